// tf.h - the Fourier transform of an EXAFS signal from k (A^-1) to distance R (A).
//
// The grid, the windows and the transform itself are numeric/transform.h's (included here),
// shared with tavro's fit in R space.
//
// Index
//   noms_mode                               computing-mode names as shown (window names:
//                                           noms_fenetre of numeric/transform.h)
//   mis_pas_ct                              calcul to k (from E) on the regular grid
//   transformee                             window, k^n weight and 2048-point FFT of a signal
//   tf__                                    transformee of calcul into tampon, with the curves
//   est_transformee                         a spectrum is a transform (".tf1" to ".tf3")
//   fft                                     the "FFT" screen on calcul
//
// The transformed points, the array places and the result rows: see numeric/transform.h.
#pragma once

#include <string>
#include <vector>

#include "core/fichier.h"
#include "numeric/transform.h"

// Computing-mode names by number (0 one weight, 1 the three weights).
extern const char* const noms_mode[2];

// Replaces the values of calcul by their linear interpolation on the grid of whole
// multiples of pas of regrille_k (numeric/transform.h), after turning every abscissa E (eV
// above the edge) into k = 0.5122 sqrt(E) when ek is not 0; calcul becomes an ".exk" (type 5). Returns the number of points kept; with
// fewer than 4 points on the new grid calcul is left as it was and 0 is returned, with more
// than grille_tf_max steps (a k range far beyond any spectrum) it is left as it was and -1
// is returned. Negative energies (below the edge) have no k and are dropped before the
// conversion.
int mis_pas_ct(float pas, int ek);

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
