// sanitizer.h - XAS_ASAN: defined when the address sanitizer is built in (GCC or clang). It
// cannot start under a limit of address space (ulimit -v), so the tests that set one skip.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define XAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XAS_ASAN 1
#endif
#endif
