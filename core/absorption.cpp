// absorption.cpp - the absorption of one pixel from its counts.
#include "core/absorption.h"

#include <cmath>

float absorption_pixel(int nf, float i, float i0, float inoir, float i0noir) {
  float num = nf == 4 ? i0 - i0noir : i0;
  float den = nf == 2 ? i : i - inoir;
  if (!(num > 0.0f)) return 0.0f;
  if (!(den > 0.0f)) return 0.0f;
  return std::log(num / den);
}
