// window_loader.cpp - the window backend loaded at run time, so that the script mode starts
// without SDL2 and the many libraries it brings.
//
// The window backend (sdl_window.cpp and SDL2) is built as a module, ornik_window.so, that
// ornik loads when a window opens; the module takes the screen, mouse and keyboard state
// from ornik itself. A program that links sdl_window.cpp directly (the window tests) uses
// that definition instead of this one.
#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/detail.h"

namespace platform {
namespace detail {

namespace {

// The directory of the running program, with its final "/" ("" when it cannot be known).
std::string program_dir() {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<std::size_t>(n));
      return path.substr(0, path.rfind('/') + 1);
    }
    buf.resize(buf.size() * 2);
  }
}

}  // namespace

std::unique_ptr<backend> make_window_backend(const options& opts) {
  // Where the module is installed, relative to the program (the build tree is laid out the
  // same way).
  const std::string module = program_dir() + XAS_WINDOW_MODULE;
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    end_program(1, "ornik: cannot open the window: " + std::string(why ? why : module));
  }
  using factory = backend* (*)(const options&);
  auto make = reinterpret_cast<factory>(::dlsym(handle, "ornik_window_backend"));
  if (make == nullptr) end_program(1, "ornik: cannot open the window: " + module + " is not ornik's window module");
  // The module stays loaded to the end of the program: the backend's code lives in it.
  return std::unique_ptr<backend>(make(opts));
}

}  // namespace detail
}  // namespace platform
