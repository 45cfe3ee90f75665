// exafs.cpp - the EXAFS formula of one shell and the model function of the fits.
#include "numeric/exafs.h"

#include <cmath>

#include "core/done.h"
#include "numeric/nr.h"

exafs_model modele_exafs;
int fixpar[15];

float table_value(const done& t, float k) { return table_value(t, table_grid(), k); }

float table_value(const done& t, const table_grid& g, float k) {
  const int n = t.nnpt();
  if (n < 1 || t.dimen() < 2 || !t.holds_values()) return 0.0f;
  // Same search as locate on column 0 seen from 1: the count of tabulated k below k is the
  // 0-based index of the first point at or above it.
  int j = g.covers(t.col(0), n) ? g.index(k) : bracket_index(t.col(0), n, k);
  if (j > n - 1) j = n - 1;
  return t.col(1)[j];
}

void index_tables(exafs_model& m) {
  auto grid = [](const done* t) {
    return t && t->nnpt() > 0 && t->holds_values() ? table_grid(t->col(0), t->nnpt()) : table_grid();
  };
  for (int s = 0; s < 3; s++) {
    m.pha_grid[s] = grid(m.pha[s]);
    m.amp_grid[s] = grid(m.amp[s]);
    m.der_pha_grid[s] = grid(m.der_pha[s]);
    m.der_amp_grid[s] = grid(m.der_amp[s]);
  }
}

float exponencial(float val) {
  if (val < -8.0f) val = -8.0f;
  if (val > 8.0f) val = 8.0f;
  return std::exp(val);
}

exafs_couche couche_exafs(const exafs_model& m, int s, float x, const float* a0) {
  if (s < 0 || s > 2) return exafs_couche{};  // no such shell: no contribution
  const float* p = a0 + 5 * s;
  const float n = p[0], r = p[1], sigma2 = p[2], lambda = p[3], e0 = p[4];
  const bool ornik = m.form == exafs_form::ornik;
  exafs_couche e;
  if (ornik && std::fabs(e0) <= 0.0001f) {
    e.kp = x;
  } else {
    const float q = x * x - static_cast<float>(c_E0 * e0);
    e.kp = q > 0.0f ? std::sqrt(q) : (q < 0.0f ? -std::sqrt(-q) : 0.0f);
  }
  e.phi = m.pha[s] ? table_value(*m.pha[s], m.pha_grid[s], e.kp) : 0.0f;
  e.amp = m.amp[s] ? table_value(*m.amp[s], m.amp_grid[s], e.kp) : 0.0f;
  float mfp;
  float dw;
  if (ornik) {
    mfp = lambda <= 0.0001f ? 1.0f : std::exp(-2.0f * r / lambda);
    dw = std::exp(-2.0f * sigma2 * e.kp * e.kp);
  } else {
    mfp = exponencial(-2.0f * r / a0[3]);  // one mean free path, in the slot of shell 1
    dw = exponencial(-2.0f * sigma2 * e.kp * e.kp);
  }
  const float arg = 2.0f * e.kp * r + e.phi;
  e.s = std::sin(arg);
  e.c = std::cos(arg);
  e.h = mfp * dw / (e.kp * r * r);
  e.chi = (n / (r * r)) * mfp * e.amp / e.kp * e.s * dw;
  return e;
}

void fder_exafs(float x, float a[], float* y, float dyda[], int na) {
  const exafs_model& m = modele_exafs;
  if (m.nshell < 1) nrerror("EXAFS model used before its tables were set");
  const float* a0 = a + 1;
  const bool tavro = m.form == exafs_form::tavro;
  const float c = static_cast<float>(c_E0);
  for (int j = 1; j <= na; j++) dyda[j] = 0.0f;
  float sum = 0.0f;
  float chi_r = 0.0f;  // sum of chi_s R_s, for the common mean free path
  for (int s = 0; s < m.nshell; s++) {
    const exafs_couche e = couche_exafs(m, s, x, a0);
    const float* p = a0 + 5 * s;
    const float n = p[0], r = p[1], sigma2 = p[2], lambda = p[3], e0 = p[4];
    sum += e.chi;
    chi_r += e.chi * r;
    // The derivatives are written without dividing by N, A or tan(2 k' R + phi), so that
    // they stay finite where one of these is zero: d/dN = chi / N, and
    // chi k' / tan = N h A k' cos. d/dR = 2 chi (-1/R + k'/tan) leaves out the R of the
    // mean-free-path factor (-2 chi / lambda); that term is a multiple of d/dN, so with N
    // free the minimum reached is the same.
    float d[5];
    d[0] = e.h * e.amp * e.s;
    d[1] = 2.0f * (-e.chi / r + e.kp * n * e.h * e.amp * e.c);
    d[2] = -2.0f * e.kp * e.kp * e.chi;
    d[3] = 0.0f;
    d[4] = 0.0f;
    if (!tavro && lambda >= 0.001f) d[3] = 2.0f * e.chi * r / (lambda * lambda);
    // d/dE0 of a free E0; ornik's form has it where the model holds the derivative tables
    const bool e0_libre = !(m.fixpar && m.fixpar[5 * s + 4] != 0);
    if (e0_libre && (tavro || (m.der_pha[s] && m.der_amp[s]))) {
      const float u = e.kp / std::sqrt(e.kp * e.kp + static_cast<float>(c_E0 * e0));
      const float dphi =
          u * (m.der_pha[s] ? table_value(*m.der_pha[s], m.der_pha_grid[s], e.kp) : 0.0f);
      const float damp =
          u * (m.der_amp[s] ? table_value(*m.der_amp[s], m.der_amp_grid[s], e.kp) : 0.0f);
      // (-1/k' + A'/A - 4 sigma2 k' + (2R + phi') / tan) (-c / 2k') chi
      d[4] = ((-1.0f / e.kp - 4.0f * sigma2 * e.kp) * e.chi + n * e.h * damp * e.s +
              (2.0f * r + dphi) * n * e.h * e.amp * e.c) *
             (-c / (2.0f * e.kp));
    }
    for (int k = 0; k < 5; k++)
      if (5 * s + k + 1 <= na) dyda[5 * s + k + 1] = d[k];
  }
  if (tavro && na >= 4) {
    const float lambda1 = a0[3];
    const float l2 = lambda1 >= 0.0001f ? lambda1 * lambda1 : 1e-8f;
    dyda[4] = 2.0f * chi_r / l2;
  }
  *y = sum;
}
