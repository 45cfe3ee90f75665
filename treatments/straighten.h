// straighten.h - the straightening of a spectrum by a cubic fitted over one interval, and
// the two-section baseline fitted over two intervals at once; both screens share their
// coefficient and fixed/free boxes and their keys.
//
// Index
//   ajuster_cubique   the cubic through chosen points of calcul, some coefficients held
//   ajouter_intervalle   the points of one interval
//   soustraire_cubique   the cubic subtracted into tampon, drawn into ligne_b
//   redres            one interval: straightening into tampon and ligne_b (no screen)
//   redres            two sections: baseline subtraction (treatments/baseline_calc.cpp)
//   fredres           the "Straighten" screen on calcul
//   ligne_base_dic    the "Dic baseline" screen on calcul (treatments/baseline.cpp)
//   ecran_redres      the screen both are made of (treatments/straighten_screen.cpp)
//
// Coefficients a[0..3] of a0 + a1 t + a2 t^2 + a3 t^3; flags lista_[0..3]: 0 fitted, 1 held
// at its value. The screens show a1, a2 and a3 scaled by 10^4, 10^6 and 10^10.
#pragma once

#include <vector>

// The cubic in t = x - decalage through the points of calcul of the given indices (each with
// the standard deviation 0.01): the coefficients whose flag is 0 are fitted, the others
// keep their values in a. No fit when every coefficient is held. False, a unchanged, when
// the points hold fewer distinct abscissas than free coefficients.
bool ajuster_cubique(const std::vector<int>& indices, float decalage, float a[4],
                     const int lista_[4]);

// The indices of the points of calcul from the first at or above debut to the first at or
// above fin (either order), appended to indices.
void ajouter_intervalle(std::vector<int>& indices, float debut, float fin);

// tampon becomes a copy of calcul whose ordinates are y + ajout - P(x - decalage) (further
// columns kept); ligne_b holds (x, P(x - decalage)) over the points of the indices given.
void soustraire_cubique(const float a[4], float decalage, float ajout, const std::vector<int>& trace);

// Straightening over [debut, fin]: the cubic P in u = x - x_max (x_max the highest abscissa)
// fitted to the points from the first at or above debut to the first at or above fin;
// tampon becomes a copy of calcul whose ordinates are y + yfix - P(u) (further columns kept)
// and ligne_b holds (x, P(u)) over the fitted points. 1, or 0 when the interval holds fewer
// points than free coefficients (nothing changed then).
int redres(float debut, float fin, float yfix, float a[4], const int lista_[4]);

// Two-section baseline: the cubic P in x itself fitted to the points of [debut1, fin1]
// followed by those of [debut2, fin2] (bounds as above); tampon becomes a copy of calcul
// whose ordinates are y - P(x) (further columns kept) and ligne_b holds (x, P(x)) over every
// point. 1, or 0 as above.
int redres(float debut1, float fin1, float debut2, float fin2, float a[4], const int lista_[4]);

// The "Straighten" screen on calcul.
void fredres();
// The "Dic baseline" screen on calcul.
void ligne_base_dic();
// The screen of both: sections 1 is the straightening, 2 the two-section baseline.
void ecran_redres(int sections);
