// operation1_calc.cpp - the computations of the one-file operations.
#include "core/workspace.h"
#include "treatments/limit.h"
#include "treatments/operation1.h"

int transformation_lineaire(float x_mul, float x_ad, float y_mul, float y_ad) {
  const int dim = calcul.dimen();
  if (dim > 2 && y_ad != 0.0f) return 0;
  copifichier(tampon, calcul);
  for (int i = 0; i < calcul.nnpt(); ++i) {
    tampon.ldata(0, i, calcul.data(0, i) * x_mul + x_ad);
    for (int c = 1; c < dim; ++c) tampon.ldata(c, i, calcul.data(c, i) * y_mul + y_ad);
  }
  tampon.data(tampon.data(), dim, tampon.nnpt());  // extremes
  return 1;
}

float cal_integral(float xi, float xf) {
  // The points integrated are the very points the limit operation keeps.
  const int n = limiter(calcul, xi, xf);
  if (n <= 0 || tampon.dimen() < 2) return 0.0f;
  float somme = 0.0f;
  for (int i = 0; i + 1 < n; ++i) {
    const float y0 = tampon.data(1, i), y1 = tampon.data(1, i + 1);
    somme += (tampon.data(0, i + 1) - tampon.data(0, i)) * (y0 + 0.5f * (y1 - y0));
  }
  return somme;
}
