// tavro's parameter-file reader on any bytes.
#include "fitter/parametres.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = as_file(data, size);
  std::vector<std::string> par;
  fill_par(par, num_par_tavro, path);
  if (par.size() != static_cast<std::size_t>(num_par_tavro)) std::abort();
  return 0;
}
