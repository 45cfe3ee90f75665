// tavro's parameter-file reader on any bytes, then the checks of its fitted range and of
// its space (the keys of the fit in R space and of the independent points).
#include "fitter/parametres.h"
#include "fitter/statistics.h"
#include "tests/fuzz/fuzz_input.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = as_file(data, size);
  std::vector<std::string> par;
  std::string refus;
  const int lu = fill_par(par, num_par_tavro, path, &refus);
  // Refused for a control byte, with the reason; or read, every key with a value.
  if (lu == 0) {
    if (refus.find("holds the control character") == std::string::npos) std::abort();
    return 0;
  }
  if (par.size() != static_cast<std::size_t>(num_par_tavro)) std::abort();
  fit_range range;
  fit_space space;
  if (read_fit_range(par, range) && read_fit_space(par, range, space) && space.r) {
    // What is accepted is a window the transform takes in order and an R range.
    const fenetre_tf& w = space.window;
    const bool ordre = w.numw == 3 ? w.x1 < w.x4 : (w.x1 < w.x2 && w.x2 < w.x3 && w.x3 < w.x4);
    if (!ordre || !(space.rmin < space.rmax) || !(w.tau > 0) || range.kweight < 1 || range.kweight > 3)
      std::abort();
  }
  return 0;
}
