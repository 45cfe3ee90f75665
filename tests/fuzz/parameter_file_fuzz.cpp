// tavro's parameter-file reader on any bytes.
#include "fitter/parametres.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = as_file(data, size);
  std::vector<std::string> par;
  std::string refus;
  const int lu = fill_par(par, num_par_tavro, path, &refus);
  // Read, every key with a value; or refused for a control byte, with the reason.
  if (lu == 1 && par.size() != static_cast<std::size_t>(num_par_tavro)) std::abort();
  if (lu == 0 && refus.find("holds the control character") == std::string::npos) std::abort();
  return 0;
}
