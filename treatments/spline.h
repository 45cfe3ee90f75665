// spline.h - the spline background: the EXAFS signal chi(k) = (mu - mu0) / step with mu0 a
// cubic spline in k chosen so that the transform of k^w chi(k) holds as little as it can
// below a distance Rbkg (the method of Newville, Livins, Yacoby, Rehr and Stern,
// Phys. Rev. B 47, 14126 (1993)), and its screen "EXAFS Spline" (choice 17 of the treatment
// menu).
//
// Index
//   param_spline        every parameter of one computation, with their defaults
//   spline_defauts      the defaults on a spectrum (kmax and norm2 from its last point)
//   spline_statut       outcome of a computation (done, or why it was refused)
//   spline_resultat     the signal, mu0, the normalisation lines, k^w chi and its transform
//   noeuds_spline       the number of knots for Rbkg and a k range
//   fond_spline         the computation on a spectrum (no workspace, no screen)
//   spline__            fond_spline on calcul into tampon (".eex")
//   items_spline        the label / value lines of the block "SPLINE BACKGROUND"
//   spline_du_bloc      the parameters read back from such lines
//   texte_refus_spline  the two lines of the message of a refusal
//   fspline             the "EXAFS Spline" screen on calcul
//
// The abscissa of the spectrum is E - E0 in eV (the edge screen's "EDGE POSITION"), the
// ordinate the absorption mu. k = 0.5122 sqrt(E) in A^-1.
// - Edge step: a line fitted to the points in [pre1, pre2] and a quadratic to the points in
//   [norm1, norm2] (polifit_), step = quadratic(0) - line(0).
// - mu0(k): the natural cubic spline through n values at knots equally spaced in k from kmin
//   to kmax, n = 1 + round(2 Rbkg (kmax - kmin) / pi).
// - On the transform's grid k = m 0.03 within [kmin, kmax] (mu interpolated linearly in E),
//   chi = (mu - mu0) / step is weighted by k^w and a Hanning window over the grid's range
//   with flanks of 0.1 A^-1 and transformed by the transform screen's own transformee. The
//   real and imaginary parts of the rows R < Rbkg are linear in the n knot values: their sum
//   of squares is made least by one linear least-squares solution (lsq_svd, double
//   precision). The knot values start from the after-edge quadratic, and a direction the
//   rows do not determine (singular value below 1e-7 of the largest) keeps that value.
#pragma once

#include <string>
#include <vector>

#include "core/fichier.h"

// The parameters of one spline background.
struct param_spline {
  float rbkg = 1.0f;     // distance below which the transform is made small, A (0.3 to 3)
  int kw = 2;            // power of k weighting chi in the transform (1 to 3)
  float kmin = 0.0f;     // first knot, A^-1
  float kmax = 0.0f;     // last knot, A^-1 (default: the last point's k)
  float pre1 = -150.0f;  // pre-edge line fitted over [pre1, pre2], eV
  float pre2 = -30.0f;
  float norm1 = 150.0f;  // after-edge quadratic fitted over [norm1, norm2], eV
  float norm2 = 0.0f;    // (default: the last point's energy)
};

// The defaults on f: kmax the k of its last point, norm2 its last energy (0 without points).
param_spline spline_defauts(const fichier& f);

// Outcome of fond_spline.
enum spline_statut : int {
  spline_fait = 1,         // the result is computed
  spline_peu_points = 0,   // fewer than 4 points above the edge within [kmin, kmax]
  spline_noeuds = -1,      // fewer points there than knots
  spline_rbkg = -2,        // Rbkg not within 0.3 to 3 A
  spline_marche = -3,      // the edge step is zero or not finite
  spline_lignes = -4,      // fewer than 2 points in [pre1, pre2] or 3 in [norm1, norm2]
  spline_k = -5,           // kmin, kmax not 0 <= kmin < kmax <= the last point's k, or a
                           // range too short for two knots and the window's flanks
  spline_poids = -6,       // a k weight other than 1, 2 or 3
  spline_non_fini = -7,    // the absorption between Kmin and Kmax holds a value that is not
                           // finite
};

// What fond_spline gives.
struct spline_resultat {
  double marche = 0;                // edge step
  int noeuds = 0;                   // number of knots n
  std::vector<float> e, chi, mu0;   // the points of the spectrum with E >= 0 and k in
                                    // [kmin, kmax]: E, chi and mu0 there
  std::vector<float> e_avant, avant;  // the pre-edge line from pre1 to the last point
  std::vector<float> e_apres, apres;  // the after-edge quadratic from 0 to the last point
  std::vector<float> k_noeud, mu_noeud;  // the knots and mu0 there
  std::vector<float> k, chik;       // the transform's grid and k^w chi on it
  std::vector<float> r, module;     // the transform's rows: R and |F| of k^w chi
};

// 1 + round(2 rbkg (kmax - kmin) / pi).
int noeuds_spline(float rbkg, float kmin, float kmax);

// The spline background of src (E - E0 in column 0, mu in column 1, increasing energies)
// with the parameters p into res. spline_fait, or the refusal (res then undefined).
int fond_spline(const fichier& src, const param_spline& p, spline_resultat& res);

// fond_spline of calcul: on success tampon becomes (E, chi) over res.e with the names of
// calcul and type ".eex" (4); tampon untouched on a refusal.
int spline__(const param_spline& p, spline_resultat& res);

// The label / value lines of the block "SPLINE BACKGROUND": every parameter (with the
// digits that read back to the same float), the edge step and the number of knots.
std::vector<std::string> items_spline(const param_spline& p, const spline_resultat& res);
// The parameters of a "SPLINE BACKGROUND" block of f (the last one when num_fois is 0,
// else the num_fois-th); false when f holds no such block or a value is not a number.
bool spline_du_bloc(const fichier& f, param_spline& p, int num_fois = 0);
// Title of that block.
inline constexpr const char* titre_spline = "SPLINE BACKGROUND";

// The two lines of the message that tells why a computation was refused.
void texte_refus_spline(int statut, std::string& l1, std::string& l2);

// The "EXAFS Spline" screen on calcul.
void fspline();
