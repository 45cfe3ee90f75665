// window_module.cpp - the entry of the window module ornik_window.so (see window_loader.cpp).
#include <memory>

#include "platform/backend.h"
#include "platform/detail.h"

namespace platform::detail {
std::unique_ptr<backend> make_window_backend(const options& opts);  // sdl_window.cpp
}  // namespace platform::detail

extern "C" __attribute__((visibility("default"))) platform::detail::backend* ornik_window_backend(
    const platform::options& opts) {
  return platform::detail::make_window_backend(opts).release();
}
