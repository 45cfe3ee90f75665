// smoothing.h - smoothing of a spectrum zone by zone with the FFT low-pass filter.
//
// Index
//   lissage   one zone of calcul smoothed into tampon (no screen)
//   fliss     the "Smoothing" screen on calcul
//
// The screen works through a sequence of zones, each with its order, number of passes,
// start and end. F9 smooths the zone into tampon, F4 sets calcul aside as "pre_lis", makes
// the result current, writes the block "SMOOTHING" ("Order", "N of times", "Start", "End",
// 2 decimals each) and goes on to the next zone; F5 with no result waiting skips to the
// next remembered zone; shifted F9 shows the help file "smooth.hlp". Up to nine zones are
// remembered for the rest of the run, so that the next spectrum of a series can be treated
// the same way.
#pragma once

// tampon becomes a copy of calcul whose last row is smoothed strictly between the points
// a and b, a and b the numbers of abscissas below xdepart and below xfin (the bracketing
// points a and b and every point outside keep their values, the other rows too): the n = b -
// a values from point a + 1 to point b go through smooft with width ordre, numpas times.
// Returns 1, or 0 (tampon then an unchanged copy) when the zone brackets fewer than two
// points.
int lissage(int ordre, int numpas, float xdepart, float xfin);

// The smoothing screen on calcul.
void fliss();
