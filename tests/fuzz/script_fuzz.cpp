// ornik's script reader on any bytes.
#include "platform/script.h"

#include <cstdlib>

// Passes the bytes to parse_script as a text view and aborts when a refusal comes back without an
// error message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::script_action> actions;
  std::string error;
  if (!platform::parse_script(text, "fuzz", actions, error) && error.empty()) std::abort();
  return 0;
}
