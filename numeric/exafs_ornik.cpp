// exafs_ornik.cpp - the interactive fit's form of the formula over the workspace tables,
// and the model curve it draws.
#include "numeric/exafs_ornik.h"

#include <cmath>

#include "core/done.h"
#include "core/workspace.h"

int phase[3];
int amplitude[3];
int nc = 0;

namespace {

// File number n as an index into the four loaded files; out-of-range numbers read file 1.
int slot(int n) { return (n >= 1 && n <= 4) ? n - 1 : 0; }

exafs_model modele_ornik() {
  exafs_model m;
  m.form = exafs_form::ornik;
  m.nshell = nc < 0 ? 1 : (nc > 2 ? 3 : nc + 1);
  for (int s = 0; s < 3; s++) {
    m.pha[s] = &ph[slot(phase[s])];
    m.amp[s] = &am[slot(amplitude[s])];
  }
  return m;
}

// dphi/dk and dA/dk of the tables of the shells whose E0 is free, as tavro forms them.
done der_pha_[3], der_amp_[3];

// Largest grid of a model curve: a point count the tables can hold.
constexpr int max_points = 32767;

}  // namespace

const exafs_model& exafs_ornik() {
  modele_exafs = modele_ornik();
  // A free E0 is fitted with the derivative of tavro's form, which reads dphi/dk and dA/dk
  // at k'; a fixed one keeps the derivative 0 and the run stays as it was.
  modele_exafs.fixpar = fixpar;
  for (int s = 0; s < modele_exafs.nshell; s++) {
    if (fixpar[5 * s + 4] != 0) continue;
    der_pha_[s] = modele_exafs.pha[s]->der();
    der_amp_[s] = modele_exafs.amp[s]->der();
    modele_exafs.der_pha[s] = &der_pha_[s];
    modele_exafs.der_amp[s] = &der_amp_[s];
  }
  return modele_exafs;
}

float func_EXAFS(int i, float x, const float* a) {
  return couche_exafs(modele_ornik(), i, x, a).chi;
}

void simula_EXAFS(const float* a, float k_ini, float k_fin) {
  const float h = 0.03f;
  const exafs_model m = modele_ornik();
  const float span = (k_fin - k_ini) / h;
  const float first = k_ini / h;
  // Reversed or non-finite limits still give one point; a span past the table size is cut.
  int n = 1;
  if (std::isfinite(span) && span > 0.0f)
    n = span >= static_cast<float>(max_points - 1) ? max_points : static_cast<int>(span) + 1;
  int g = 0;
  if (std::isfinite(first) && std::fabs(first) < 1e9f) g = static_cast<int>(first);
  float** v = matriz(2, n);
  for (int i = 0; i < n; i++) {
    const float k = static_cast<float>(g + i) * h;
    float y = 0.0f;
    for (int s = 0; s < m.nshell; s++) y += couche_exafs(m, s, k, a).chi;
    v[0][i] = k;
    v[1][i] = y;
  }
  copifichier(tampon, calcul);
  tampon.data(v, 2, n);
  tampon.indexer(15);
  free_matriz(v);
}
