// tf.h - the Fourier transform of an EXAFS signal from k (A^-1) to distance R (A).
//
// Index
//   pas_tf, points_tf, lignes_tf, pas_r     the k grid, the transform size, the result rows
//   noms_fenetre, noms_mode                 window and computing-mode names as shown
//   fenetre_tf                              the window and its limits
//   mis_pas_ct                              calcul to k (from E) on the regular grid
//   bessi0                                  modified Bessel function I0 (Kaiser window)
//   poids_fenetre                           the window's weight at each transformed point
//   transformee                             window, k^n weight and 2048-point FFT of a signal
//   tf__                                    transformee of calcul into tampon, with the curves
//   est_transformee                         a spectrum is a transform (".tf1" to ".tf3")
//   fft                                     the "FFT" screen on calcul
//
// The transformed points i1..i4 are those of the abscissa column from the first point at or
// above x1 to the first point at or above x4 (i1 made even, the count made even); element
// p + trunc(k0 / pas) of the 2048-point array, k0 the first abscissa, receives
// y_p w_p k_p^n, so element m stands for k = m pas. The result rows m = 0..204 hold
// R = m pi / (2048 pas), |F|, Re F and Im F of F_m = sum_j a_j exp(+2 pi i j m / 2048)
// (no normalising factor).
#pragma once

#include <string>
#include <vector>

#include "core/fichier.h"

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
// Computing-mode names by number (0 one weight, 1 the three weights).
extern const char* const noms_mode[2];

// A window and its limits. Kaiser (numw 3) uses x1, x4 and tau only.
struct fenetre_tf {
  int numw = 0;            // 0 Hanning, 1 Sinus, 2 Parzen, 3 Kaiser
  float x1 = 0, x2 = 0;    // rising flank, k (A^-1)
  float x3 = 0, x4 = 0;    // falling flank, k (A^-1)
  float tau = 1.0f;        // Kaiser shape parameter
};

// Replaces the values of calcul by their linear interpolation on the grid min + i pas,
// i = 1 .. nb - 2 (nb = trunc((max - min) / pas), min and max its lowest and highest
// abscissa), after turning every abscissa E (eV above the edge) into k = 0.5122 sqrt(E) when
// ek is not 0; calcul becomes an ".exk" (type 5). Returns the number of points kept; with
// fewer than 4 points on the new grid calcul is left as it was and 0 is returned, with more
// than grille_tf_max steps (a k range far beyond any spectrum) it is left as it was and -1
// is returned. Negative energies (below the edge) have no k and are dropped before the
// conversion.
int mis_pas_ct(float pas, int ek);
// The most steps of that grid (a million: the transform takes the first 2048 points).
inline constexpr double grille_tf_max = 1e6;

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

// The transform of the signal src (k, chi) with window f and power n into dest: four
// columns R, |F|, Re F, Im F of 205 rows, type n + 5, names of src. dest is untouched when
// the transform is refused.
refus_tf transformee(const fichier& src, const fenetre_tf& f, float pas, int n, fichier& dest);

// transformee of calcul into tampon; on success modul_negativ becomes (R, -|F|) and
// partimag (R, Im F) with the name and type of tampon, partimag named "imagin".
refus_tf tf__(const fenetre_tf& f, float pas, int n);

// True for a transform: type index 6 to 8, four columns and at least one point.
bool est_transformee(const fichier& f);

// The "FFT" screen on calcul (an ".eex" or ".exk"; regridded at entry).
void fft();
