// The FEFF path file reader of the converter on any bytes, and the tables of what it takes.
#include <cmath>

#include "converter/feffpath.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = as_file(data, size);
  feff_path p;
  std::string error;
  if (!read_feff_path(path, p, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::vector<double> k, phi, amp;
  path_phase_amplitude(p, k, phi, amp);
  // the grid runs from 0 to the last k of the file, one value of each table per point
  if (k.empty() || k.front() != 0 || phi.size() != k.size() || amp.size() != k.size()) std::abort();
  if (std::fabs(k.back() - p.k.back()) > path_step) std::abort();
  return 0;
}
