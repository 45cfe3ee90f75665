// synthetic.cpp - raw spectra (E, I0, I) of known first-shell distance, made from the
// worked example's spectrum: its pre-edge and after-edge backgrounds as a recipe extracts
// them, a synthetic first shell of the FEFF tables in place of its own EXAFS, and counting
// noise of a fixed seed on I.
//
//   series_synthetic RAW.dat RECIPE.inf PHASE AMPLITUDE COUNT R_FIRST R_LAST OUTDIR [NOISE]
//
// Spectrum i (1..COUNT) is OUTDIR/sNNNNNN.dat with the distance R_FIRST + (i - 1) (R_LAST -
// R_FIRST) / (COUNT - 1), N = 4, sigma^2 = 0.005, lambda = 100, E0 = 0 (tavro's form of the
// formula); OUTDIR/distances.txt holds the distances, one a line. NOISE (default 1) scales
// the counting noise sqrt(I). RECIPE must end with the background extraction (BACKGROUND 2).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/hostfs.h"
#include "core/workspace.h"
#include "fitter/tavro.h"
#include "numeric/exafs_tavro.h"
#include "series/series.h"

int main(int argc, char** argv) {
  if (argc < 9) {
    std::fputs("usage: series_synthetic RAW.dat RECIPE.inf PHASE AMPLITUDE COUNT R_FIRST R_LAST OUTDIR [NOISE]\n", stderr);
    return 2;
  }
  const int count = std::atoi(argv[5]);
  const float r0 = std::strtof(argv[6], nullptr), r1 = std::strtof(argv[7], nullptr);
  const std::string out = argv[8];
  const double noise = argc > 9 ? std::strtod(argv[9], nullptr) : 1.0;
  std::string why;

  // The backgrounds of the raw spectrum: the recipe replayed, l_bas1 the pre-edge and
  // ligne_bas2 the after-edge polynomial over the signal's points.
  series_config c;
  c.recipe_file = argv[2];
  c.mode = 5;
  if (!prepare_series(c, why)) {
    std::fprintf(stderr, "series_synthetic: %s\n", why.c_str());
    return 2;
  }
  make_dir(out);
  repprincipal = with_final_slash(out);
  repdetrav = out;
  name_workspace();
  series_source raw;
  raw.name = argv[1];
  const series_result r = treat_one(c, raw, 1);
  if (!r.ok || !r.has_edge || l_bas1.nnpt() == 0 || l_bas1.nnpt() != ligne_bas2.nnpt()) {
    std::fprintf(stderr, "series_synthetic: the recipe gives no background (%s)\n", r.reason.c_str());
    return 2;
  }
  remove_file(calcul.inf_path());
  done lu;
  if (!read_data_file(argv[1], 3, lu, why)) {
    std::fprintf(stderr, "series_synthetic: %s\n", why.c_str());
    return 2;
  }
  if (!leer_tabla(argv[3], pha[0], why) || !leer_tabla(argv[4], amp[0], why)) {
    std::fprintf(stderr, "series_synthetic: %s\n", why.c_str());
    return 2;
  }
  fit_setup s;
  s.nshell = 1;
  s.a[0] = 4, s.a[2] = 0.005f, s.a[3] = 100, s.a[4] = 0;
  fit_tables_ready(s);

  std::mt19937 rng(20261225);
  std::FILE* distances = std::fopen((out + "/distances.txt").c_str(), "w");
  if (!distances) return 2;
  for (int i = 1; i <= count; ++i) {
    s.a[1] = count > 1 ? r0 + (r1 - r0) * static_cast<float>(i - 1) / static_cast<float>(count - 1) : r0;
    fit_install(s);
    std::string text;
    text.reserve(static_cast<std::size_t>(lu.nnpt()) * 40);
    int j = 0;  // the signal's point at or after this energy
    for (int p = 0; p < lu.nnpt(); ++p) {
      const float e = lu.data(0, p), i0 = lu.data(1, p);
      float mu = std::log(lu.data(1, p) / lu.data(2, p));
      const float rel = e - r.edge;
      while (j < l_bas1.nnpt() && l_bas1.data(0, j) < rel) ++j;
      if (j < l_bas1.nnpt() && l_bas1.data(0, j) == rel) {
        const float pre = l_bas1.data(1, j), after = ligne_bas2.data(1, j);
        const float k = 0.5122f * std::sqrt(rel);
        mu = pre + (after - pre) * (1 + func_EXAFS(k));
      }
      double intensity = i0 * std::exp(-static_cast<double>(mu));
      intensity += noise * std::sqrt(intensity) * std::normal_distribution<double>(0, 1)(rng);
      char line[96];
      std::snprintf(line, sizeof line, "%.4f %.6f %.6f\n", e, i0, intensity);
      text += line;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/s%06d.dat", i);
    std::FILE* f = std::fopen((out + name).c_str(), "w");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) return 2;
    std::fprintf(distances, "%.6f\n", s.a[1]);
  }
  std::fclose(distances);
  return 0;
}
