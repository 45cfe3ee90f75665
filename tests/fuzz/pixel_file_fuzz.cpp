// The pixel-file reader on any bytes, with a pixel count of 1 to 2048 (the first two bytes).
#include "core/workspace.h"
#include "shell/lecture.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  n_pix = size >= 2 ? 1 + ((data[0] << 8 | data[1]) % 2048) : 1024;
  const std::string path = as_file(data, size);
  std::string error;
  const int npt = lec(1, 2, path, error);
  if (npt < 0 ? error.empty() : npt != n_pix - 1) std::abort();
  return 0;
}
