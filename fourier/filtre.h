// filtre.h - Fourier filtering: one band of distances taken out of an EXAFS signal.
//
// Index
//   filtre (pas, x1, x2)   the transform of calcul with the band set to 0, back to (k, chi)
//   filtre ()              the "FFT Filter" screen on calcul
//
// The rows of the band are those from the first row whose R is not below x1 to the first
// row whose R is not below x2 (the last row for an end beyond the table). Every other row m
// of the transform goes into element m of the 2048-point array and its conjugate into
// element 2048 - m; the inverse transform over the k rows of the last "FOURIER T." block
// (plage_k, fourier/tfi.h) gives chi = Re a_j / (k^n 2048), the k^n weight divided out.
#pragma once

// tampon becomes the filtered signal (k, chi) of the transform calcul (type n + 5), of type
// 5 (".exk"). Returns 1, or 0 when calcul is not a transform or its k range leaves no row
// (tampon is then untouched).
int filtre(float pas, float x1, float x2);

// The "FFT Filter" screen on calcul (a ".tf1" to ".tf3").
void filtre();
