// The chi.dat reader of the converter on any bytes.
#include "converter/meldor.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = as_file(data, size);
  std::vector<float> chi[2];
  std::vector<ligne_rejetee> rejected;
  const int n = lec_chi(path, chi, &rejected);
  if (n >= 0 && (chi[0].size() != static_cast<std::size_t>(n) || chi[1].size() != chi[0].size()))
    std::abort();
  return 0;
}
