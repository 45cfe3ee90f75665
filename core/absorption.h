// absorption.h - the absorption of one pixel formed from its counts, as the reading of
// pixel files forms it (and the series engine for the rows of an HDF5 stack).
//
// Index
//   absorption_pixel      absorption of one pixel from 2, 3 or 4 counts
#pragma once

// Absorption of one pixel combined from nf = 2, 3 or 4 files: ln(I0 / I),
// ln(I0 / (I - Iblack)), ln((I0 - I0black) / (I - Iblack)); 0 when the numerator (tested
// first) or the denominator is not above 0.
float absorption_pixel(int nf, float i, float i0, float inoir, float i0noir);
