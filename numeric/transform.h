// transform.h - the Fourier transform of an EXAFS signal from k (A^-1) to distance R (A), on
// plain arrays: the computation that ornik's transform screen and tavro's fit in R space
// share.
//
// Index
//   pas_tf, points_tf, lignes_tf, pas_r     the k grid, the transform size, the result rows
//   noms_fenetre, fenetre_tf                the window names, the window and its limits
//   regrille_k                              a signal (k or E) on the regular k grid
//   grille_tf_max                           the most steps of that grid
//   bessi0                                  modified Bessel function I0 (Kaiser window)
//   poids_fenetre                           the window's weight at each transformed point
//   refus_tf                                why a transform was refused
//   plan_tf, prepare_tf                     the transformed points and weights of one k column
//   applique_tf                             the 205 complex rows of one signal on that column
//   resultat_tf, transforme_k               both in one call: R, |F|, Re F, Im F
//
// The transformed points i1..i4 are those of the abscissa column from the first point at or
// above x1 to the first point at or above x4 (i1 made even, the count made even); element
// p + m0 of the 2048-point array receives y_p w_p k_p^n, m0 the place of the first abscissa
// k0 on the grid: k0 / pas, taken to the nearest whole number when k0 lies within a
// thousandth of a step of a multiple of pas, else cut. On the regular grid of regrille_k,
// made of multiples of pas, element m thus stands for k = m pas. The result rows m = 0..204 hold R = m pi / (2048 pas), |F|, Re F and Im F of
// F_m = sum_j a_j exp(+2 pi i j m / 2048) (no normalising factor).
#pragma once

#include <vector>

// The k step of the transform grid, A^-1.
inline constexpr float pas_tf = 0.03f;
// Complex points of the transform.
inline constexpr int points_tf = 2048;
// Rows of the result (R from 0 to about 10.43 A).
inline constexpr int lignes_tf = 205;
// Distance step of the result rows for the k step pas: pi / (2048 pas), A.
double pas_r(float pas);

// Window names by number (0 Hanning, 1 Sinus, 2 Parzen, 3 Kaiser), as the screen shows them.
extern const char* const noms_fenetre[4];

// A window and its limits. Kaiser (numw 3) uses x1, x4 and tau only.
struct fenetre_tf {
  int numw = 0;            // 0 Hanning, 1 Sinus, 2 Parzen, 3 Kaiser
  float x1 = 0, x2 = 0;    // rising flank, k (A^-1)
  float x3 = 0, x4 = 0;    // falling flank, k (A^-1)
  float tau = 1.0f;        // Kaiser shape parameter
};

// The most steps of the regular grid (a million: the transform takes the first 2048 points).
inline constexpr double grille_tf_max = 1e6;

// The signal (x[p], y[p]), p = 0..n-1, x increasing, as its linear interpolation kx, ky on
// the regular grid k0 + i pas, i = 1 .. nb - 2, after turning every abscissa E (eV above
// the edge) into k = 0.5122 sqrt(E) when ek is true: k0 is the first multiple of pas at or
// above the lowest abscissa (the lowest abscissa itself when it lies within a thousandth of
// a step of a multiple), nb = trunc((max - k0) / pas), max the highest abscissa. Every grid
// point is thus a whole multiple of pas. Returns the number of points kept; with fewer
// than 4 points on the new grid 0 is returned, with more than grille_tf_max steps -1 (kx
// and ky are then left as they were). Negative energies (below the edge) have no k and are
// dropped before the conversion.
int regrille_k(const float* x, const float* y, int n, float pas, bool ek,
               std::vector<float>& kx, std::vector<float>& ky);

// I0(x), the modified Bessel function of the first kind of order zero, by the polynomial
// approximations of Abramowitz and Stegun 9.8.1 (|x| < 3.75) and 9.8.2 (above).
float bessi0(float x);

// The weights of the window f at the points i1..i4 of the abscissa column k (k1..k4 the
// abscissae of the points i1..i4): Hanning sin^2, Sinus sin and Parzen linear flanks below
// i2 and from i3 on, 1 between; Kaiser I0(tau sqrt(1 - u^2)) / I0(tau) with
// u = (2k - (k1 + k4)) / (k4 - k1), u^2 at most 0.99998. Element p - i1 holds the weight of
// point p.
std::vector<float> poids_fenetre(const float* k, int i1, int i2, int i3, int i4,
                                 const fenetre_tf& f);

// Why a transform was refused (0 = done).
enum class refus_tf {
  aucun = 0,   // the transform is done
  ordre,       // the limits are not in increasing order, or the power is not 1 to 3
  largeur,     // a flank of the window has no width on the grid (a taper would be 0/0)
  tableau,     // the last transformed point would land on element 2048 or beyond
  non_fini     // a value of the transform is not finite
};

// What a k column, a window and a power make of any signal on that column: the points
// i1..i4 transformed, the place of point 0 in the array, the window's weight w_p and k_p^n
// of each.
struct plan_tf {
  int i1 = 0, i4 = -1;
  int decalage = 0;             // element of the array that point 0 would take
  std::vector<float> poids;     // w_p of point p at p - i1
  std::vector<float> kn;        // k_p^n of point p at p - i1
};

// The plan of the k column k[0..npt-1] for the window f, the step pas and the power n.
refus_tf prepare_tf(const float* k, int npt, const fenetre_tf& f, float pas, int n, plan_tf& plan);

// The transform of the signal y on the plan's column: re[m], im[m] for the rows
// m = 0..205 - 1 (resized to lignes_tf). refus_tf::non_fini when a modulus is not finite.
refus_tf applique_tf(const plan_tf& plan, const float* y, std::vector<float>& re, std::vector<float>& im);

// The four columns of a transform, lignes_tf rows each.
struct resultat_tf {
  std::vector<float> r, module, re, im;
};

// prepare_tf then applique_tf of (k, y) with the rows' R and |F| into out (untouched when
// the transform is refused).
refus_tf transforme_k(const float* k, const float* y, int npt, const fenetre_tf& f, float pas, int n,
                      resultat_tf& out);
