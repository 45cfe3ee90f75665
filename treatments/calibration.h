// calibration.h - energy calibration of pixel spectra: the same features marked on a pixel
// spectrum and on a reference absorption in energy give the pairs of a polynomial
// energy(pixel), tabulated for every pixel of the detector in energie (".ene").
//
// Index
//   calibration_refus   why a calibration is refused
//   pcalibra            the fit of the pairs and the table in energie (no screen)
//   convertir_pixels    the abscissas of a pixel spectrum turned into energies by a table
//   calibrapix          calcul converted into energy through energie, or a message
//   fcali               the calibration screen for a pixel spectrum and a reference
//
// The screen has two plots: the pixel spectrum above, the reference below. F3 / shifted F3
// mark points on the pixel / energy plot with the mouse (a right click ends), F4 / shifted
// F4 remove a point by its number, F8 reads the degree (0 to 3), F9 fits when both plots
// hold as many points and shows the mean chi-square, F7 saves the table. The k-th point of
// one plot is paired with the k-th point of the other; only their abscissas count.
#pragma once

#include "core/fichier.h"

// The outcomes of pcalibra.
enum class calibration_refus {
  aucun,           // the table is in energie
  trop_peu,        // no pair, or fewer pairs of distinct pixels than the degree + 1
  non_croissante,  // the table would not be strictly increasing (or not finite)
};

// Fits energy = a0 + a1 m + ... + a_ordre m^ordre to the npt pairs (xpix[k], xene[k]) and,
// when the fit is admitted, makes energie a copy of calcul (name) holding two rows of n_pix
// points (the energy of pixel m, and m), type index 14; chi2 = the chi-square of the fit
// divided by npt. A refused fit leaves energie and chi2 as they were.
calibration_refus pcalibra(int ordre, int npt, const float xpix[], const float xene[],
                           float& chi2);

// The abscissa x of every point of arg becomes the row-0 value of table at trunc(x); arg
// keeps two rows (the energies and its ordinates). 1, or 0 with arg unchanged when an
// abscissa is not a pixel of the table (below 0, at or beyond its number of points, or not
// finite) or table is empty.
int convertir_pixels(fichier& arg, const fichier& table);

// convertir_pixels(calcul, energie); on a refusal a message says so and calcul stays in
// pixels. The reading of pixel files calls it when the user asks for energies.
int calibrapix();

// The calibration screen: arg must be a pixel absorption (".log"), ref an absorption in
// energy (".abs"), else an error notice and no screen.
void fcali(fichier& arg, fichier& ref);
