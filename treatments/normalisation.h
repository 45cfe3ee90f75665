// normalisation.h - two-point normalisation: the ordinates rescaled linearly so that the
// curve is 0 at one abscissa ("Pos. 0") and 1 at another ("Pos. 1").
//
// Index
//   interpol          the ordinate of a spectrum at an abscissa, through numpt points
//   normalisation     the normalised copy of calcul into tampon (no screen)
//   look_for_1        the guide cubic over a straightened range, into ligne_b
//   plage_redressee   the range of the last "STRAIGHTEN" block of a history
//   fnormalisation    the "Normalisation" screen on calcul
//
// The screen draws calcul with two cursors and, when its history holds a "STRAIGHTEN"
// block, the guide cubic fitted over the last straightened range in colour 9. F9
// normalises into tampon, F4 sets calcul aside as "pre_nor", makes the result current and
// writes the block "NORMALISATION" ("Start:", "End:" with 2 decimals, "Step:" the
// difference of the cursors' ordinates with 6 decimals).
#pragma once

#include "core/fichier.h"

// The refusals of normalisation.
enum class normalisation_refus {
  aucun,            // done
  abscisses_egales, // an interpolation window holds two equal abscissas
  valeurs_egales,   // the two reference values are equal or differ by less than 1e-6 of
                    // their magnitude
  non_fini,         // a value is not finite
};

// The ordinate of arg (row 1) at x, by the polynomial through numpt consecutive points:
// from the point two below the number j of abscissas below x (j - 2), the window moved
// inside the table at either end. NaN when arg holds no point or the window holds two equal
// abscissas (no interpolation is possible there).
float interpol(int numpt, float x, const fichier& arg);

// tampon becomes a copy of calcul (name, type) whose row 1 is (y - y0) / (y1 - y0), y0 and
// y1 interpolated through 4 points at poszero and posun; the abscissas and any further
// rows are carried over unchanged. On a refusal tampon is left an unchanged copy of
// calcul.
normalisation_refus normalisation(float poszero, float posun);

// tampon becomes a copy of calcul; the cubic a[0] + a[1] x + a[2] x^2 + a[3] x^3 is fitted
// to the points from the first at or above debut to the first at or above fin (each with
// standard deviation 0.01), the coefficients with lista_[i] = 1 held at their values in a;
// ligne_b receives two rows over those points: the abscissas and the cubic's values. 1, or
// 0 (ligne_b untouched) when the range holds fewer points than free coefficients or the
// cubic's values are not finite.
int look_for_1(float debut, float fin, float a[4], const int lista_[4]);

// The start and end of the last "STRAIGHTEN" block of f's history (its first and second
// value lines). false when there is none or its values are not numbers.
bool plage_redressee(const fichier& f, float& debut, float& fin);

// The normalisation screen on calcul.
void fnormalisation();
