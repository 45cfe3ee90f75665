// tfi.h - the inverse transform of one shell and the extraction of its phase and amplitude.
//
// Index
//   signe                  sign of a float
//   plage_k                the k rows of the last "FOURIER T." block of a transform
//   limites_tfi            the four R limits and their rows on a transform
//   transformee_filtree    the transform kept between the limits, tapered to 0 outside
//   vers_k                 an inverse-transformed array back to (k, chi) rows
//   tfi__                  the filter curve (drapeau 1) or the inverse transform (drapeau 2)
//   phase_amplitude        phase and amplitude of the shell from a one-sided inverse transform
//   ffti                   the "Inverse FFT" screen on calcul
//
// Work array: 2048 complex points, 1-based as four1 takes them (element m at 2m + 1, 2m + 2);
// element m of the R side stands for row m of the transform (R = m dR). The limits in the
// order of the box and the cursors: Start 1, Start 2, End 1, End 2; their rows s1, s2, e1, e2
// are the first rows whose R is not below them.
#pragma once

#include <vector>

#include "core/fichier.h"

// -1 for a negative a, else 1.
float signe(float a);

// The k rows h..h2 (k = j pas) that the inverse transforms of the transform f cover: items
// 3 ("LIMIT 1") and 6 ("LIMIT 4") of the last "FOURIER T." block of its history, divided by
// pas and truncated; rows 50 to 700 (k 1.5 to 21) when the block or a value is missing. The
// first row is at least 1 (k > 0) and the last at most 2047. false when no row is left.
bool plage_k(const fichier& f, float pas, int& h, int& h2);

// The rows of four R limits on a transform (column 0 R, column 1 |F|).
struct limites_tfi {
  int s1 = 0, s2 = 0, e1 = 0, e2 = 0;
};
// Rows of the limits x[0..3] on the transform f; false when they are out of order, lie
// beyond the last row, or leave no row for the tapers to read beside s2 and e1
// (s2 + 1 and e1 - 1 must be rows of the table).
bool lignes_limites(const fichier& f, const float x[4], limites_tfi& l);
// The inner limits on the rising and falling flanks of a peak: |F|(s2) <= |F|(s2 + 1) and
// |F|(e1) <= |F|(e1 - 1).
bool sur_les_flancs(const fichier& f, const limites_tfi& l);

// The work array (2 * 2048 + 1 floats, 1-based) of the transform f kept between the limits:
// rows s2..e1 as they are, rows s1..s2 F(s2) ((m - s1) / d)^alpha and rows e1..e2
// F(e1) ((e2 - m) / d')^beta, the exponents continuing the ratio of the modulus beside the
// inner limits; every other element 0. With miroir, element 2048 - m holds the conjugate of
// every filled element m >= 1. false (array unusable) when an element is not finite.
bool transformee_filtree(const fichier& f, const limites_tfi& l, bool miroir,
                         std::vector<float>& a);

// dest becomes rows j = h..h2 of the inverse-transformed array a: k = j pas and
// chi = Re a_j / (k^n 2048), of type index type; names of src. false (dest untouched) when a
// value is not finite.
bool vers_k(const std::vector<float>& a, const fichier& src, float pas, int n, int h, int h2,
            int type, fichier& dest);

// drapeau 1: tampon becomes (R, modulus of the filtered element of each row) of calcul.
// drapeau 2: tampon becomes the inverse transform (k, chi) of the filtered calcul over the
// k rows of plage_k, type n + 8 (n = type of calcul - 5). Returns 1, or 0 when the limits
// are refused (lignes_limites, sur_les_flancs) or a value would not be finite (tampon is
// then untouched).
int tfi__(const float x[4], int drapeau);

// Why an extraction was refused (0 = done).
enum class refus_pa {
  aucun = 0,  // done
  voisins,    // fewer than 1 neighbour
  limites,    // limits out of order or outside the table, or not on the flanks of a peak
  non_fini    // a phase or amplitude value would not be finite
};

// Phase and amplitude of the shell kept between the limits x of the transform f (of power
// n = type - 5), on 700 rows k = j pas, j = 0..699, from the one-sided inverse transform
// f_j: amplitude A_j = |f_j| 2 distance^2 / nvoisins / k^(n-1) (type 13) and phase
// -(phi_j + 2 k distance) (type 12), phi_j = arctan(Im f_j / Re f_j) + pi/2 unwrapped by pi
// where successive values jump by about pi; element 0 is taken as 0.01 + 0.01i. amp and
// pha are untouched when it is refused.
refus_pa phase_amplitude(const fichier& f, const float x[4], int nvoisins, float distance,
                         float pas, fichier& amp, fichier& pha);

// The "Inverse FFT" screen on calcul (a ".tf1" to ".tf3").
void ffti();
