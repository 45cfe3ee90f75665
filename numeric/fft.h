// fft.h - fast Fourier transforms and FFT smoothing (1-based float arrays, twiddle factors
// advanced by a double-precision recurrence, computed once per size and sign and kept).
//
// Index
//   four1    in-place complex FFT of nn points (nn a power of two)
//   realft   FFT of 2n real points into the packed positive-frequency half, and its inverse
//   smooft_room  number of elements smooft needs in its array
//   smooft   low-pass smoothing of y[1..n] through realft
#pragma once

// Danielson-Lanczos FFT after bit-reversal reordering. data[1..2nn] holds nn complex points
// (real, imaginary interleaved) and is replaced by H(n) = sum_k h(k) exp(isign 2 pi i k n / nn).
// isign = -1 gives nn times the inverse transform. nn must be a power of two: any other count
// ends the program through nrerror (it would address elements beyond the array).
void four1(float data[], int nn, int isign);
// Transform of 2n real points data[1..2n] (isign = 1): data[1] = value at frequency 0,
// data[2] = real value at frequency n, data[2k+1], data[2k+2] = frequency k, k = 1..n-1.
// isign = -1 is the inverse from that packed form, scaled by n. n must be a power of two
// (checked as in four1).
void realft(float data[], int n, int isign);
// Elements y[1..m] that smooft(y, n, pts) uses: m the smallest power of two >= 2 and
// >= n + (int)(2 pts + 0.5). A pts that is negative or not a number counts as 0, and one
// above 65536 as 65536.
int smooft_room(int n, float pts);
// Smooths y[1..n] (n >= 2; fewer points are left as they are) in place by removing frequencies above about 1/pts after taking
// out the straight line through the end points. y must have room for m values, m the
// smallest power of two >= 2 and >= n + (int)(2 pts + 0.5) (smooft_room); y[n+1..m] are work
// space. pts is taken as smooft_room takes it.
void smooft(float y[], int n, float pts);
