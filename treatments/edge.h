// edge.h - edge determination: the derivative of a spectrum and the shift of its energies
// so that the edge lies at 0.
//
// Index
//   copiderive     a copy of a spectrum whose ordinates are its first derivative
//   decaler        every abscissa of a spectrum moved by -e0 (further rows kept)
//   fseuil         the "Edge Determination" screen on calcul
//
// The screen shows calcul in colour 14 and its derivative (tampon, "Deriv.") in colour 12
// with one cursor. F3 places the edge with the mouse, F8 takes a typed position, F9 sets
// calcul aside as "pre_edge", refers its abscissas to the edge and writes the block
// "EDGE POSITION" with the line pair "Position" / the edge with 2 decimals; execution and
// acceptance are one step, and F9 does nothing more in the same visit.
#pragma once

#include "core/fichier.h"

// destination becomes a copy of source (name, type) holding two rows: the abscissas of
// source and the derivative of its row 1 (mean of the two one-sided slopes inside, the
// one-sided slope at the ends); a difference of abscissas below 0.001 in magnitude counts
// as +0.001. The destination is named "Deriv.". A source of fewer than two points gives
// a derivative of 0.
void copiderive(fichier& destination, const fichier& source);

// Every abscissa of arg becomes x - e0; the ordinates and any further rows stay.
void decaler(fichier& arg, float e0);

// The edge screen on calcul.
void fseuil();
