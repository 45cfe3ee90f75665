// operation1.h - the one-file operations: a linear transformation of both axes of the
// current spectrum, and the integral of its ordinate between two abscissas.
//
// Index
//   transformation_lineaire   x' = x X* + X+, y' = y Y* + Y+ into tampon (no screen)
//   cal_integral              the trapezoidal integral between two abscissas (no screen)
//   operation1                the "Operations" screen on calcul
//
// The screen switches between the two operations with shifted F7. An accepted
// transformation replaces calcul and writes the block "OPERATION"; an accepted integral
// leaves calcul as it is and writes the block "INTEGRATION". No previous state is set aside.
#pragma once

// tampon becomes a copy of calcul with the abscissas x * x_mul + x_ad and the ordinates
// y * y_mul + y_ad. A spectrum of more than two columns (a transform: R, |F|, Re F, Im F)
// has every value column scaled by y_mul together, and an offset y_ad other than 0 is
// refused for it (0, tampon untouched), since it would not keep the columns consistent.
// 1 when done.
int transformation_lineaire(float x_mul, float x_ad, float y_mul, float y_ad);

// The integral of the ordinate of calcul by the trapezoidal rule over the points from the
// last one below xi to the last one below xf (a start before the first point starts there,
// an end at or before the first abscissa ends at the last point); tampon receives those
// points, all columns. 0 when calcul holds no point.
float cal_integral(float xi, float xf);

// The "Operations" screen on calcul.
void operation1();
