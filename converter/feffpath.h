// feffpath: a FEFF path file (feffNNNN.dat, as FEFF 6 and FEFF 8.5 write it) turned into
// the phase and amplitude tables that ornik and tavro fit with.
//
//   feff_atom            one atom of the path, as the file lists it
//   feff_path            what a path file holds: R_eff, degeneracy, atoms and the columns used
//   read_feff_path       reads a path file by the labels of its header lines
//   path_phase_amplitude phi(k) and A(k) of a path on a regular k grid
//   path_step            step of that grid (0.01 A^-1)
//   meldor_path_main     `meldor --path feffNNNN.dat NAME`: writes NAME.pha and NAME.amp
//
// With these tables chi(k) = N / R^2 * A(k) / k * sin(2 k R + phi(k)) * exp(-2 sigma^2 k^2):
//   phi(k) = real[2*phc](k) + phase[feff](k)       (the first column already holds twice
//                                                    the central atom's phase shift)
//   A(k)   = mag[feff](k) * red factor(k) * exp(-2 R_eff / lambda(k))
// formed at the file's own k points first, then each put on the grid by a not-a-knot
// cubic spline (FEFF's k steps, 0.1 to 1 A^-1, are too coarse for a straight line, and a
// fit reads the tables without interpolation).
#pragma once

#include <string>
#include <vector>

// Step of the k grid of the phase and amplitude tables (A^-1).
inline constexpr double path_step = 0.01;
// Largest last k of a path file (A^-1): FEFF's paths end near 20, and the grid up to it
// then holds at most 10001 points.
inline constexpr double path_k_max = 100.0;

// Largest R_eff of a path file (A): FEFF's paths are a few A long, and the amplitude's
// mean-free-path loss of a longer one is nothing a table can hold.
inline constexpr double path_reff_max = 100.0;

// One atom of the path: its position (A), potential index, atomic number and symbol.
struct feff_atom {
    double x = 0, y = 0, z = 0;
    int pot = 0;
    int iz = 0;
    std::string symbol;
    std::string note; // what follows the symbol ("absorbing atom" for the first)
};

// What a path file holds that the tables need.
struct feff_path {
    int nleg = 0;              // number of legs of the path
    double degeneracy = 0;     // "deg": number of equivalent paths
    double reff = 0;           // "reff": half the path length (A)
    std::vector<feff_atom> atoms;
    // Columns at the file's k points (named in the file by these labels).
    std::vector<double> k;         // "k" (A^-1)
    std::vector<double> real_2phc; // "real[2*phc]": twice the central atom's phase
    std::vector<double> mag;       // "mag[feff]"
    std::vector<double> phase;     // "phase[feff]"
    std::vector<double> red;       // "red factor"
    std::vector<double> lambda;    // "lambda": mean free path (A)
};

// Reads the path file name ("-": the standard input). The header line that ends with "nleg, deg, reff, ..." gives
// nleg, deg and reff by its labels; the lines after "x y z pot at#" the atoms; the line of
// column labels (k, real[2*phc], mag[feff], phase[feff], red factor, lambda, in any order
// and among others) says which column is which, and every line after it is one k point.
// Returns true, or false with error saying what is wrong: the file cannot be read, lacks
// one of these header lines or labels (then it is not a path file; the "x y z pot at#"
// line must come before the column header), has an R_eff not above 0 or above
// path_reff_max (the message names the line), or holds a point that
// is not numbers, a k not above the one before, a lambda that is not positive, fewer
// than four points, or a last k not above 0 or above path_k_max.
bool read_feff_path(const std::string& name, feff_path& path, std::string& error);

// phi and A of the path on the grid k = 0, path_step, ... up to the file's last k; k
// receives the grid. Needs a path as read_feff_path gives it.
void path_phase_amplitude(const feff_path& path, std::vector<double>& k, std::vector<double>& phi,
                          std::vector<double>& amp);

// meldor's path mode, `meldor --path FILE NAME` (FILE "-": the standard input). Prints R_eff, the degeneracy and
// the path's atoms, writes NAME.pha and NAME.amp in the two-column data format. Returns the
// exit status: 0 when both tables were written, 2 for a file that is not a path file or
// tables that cannot be written (a message on standard error says which and why).
int meldor_path_main(const std::string& input, const std::string& name);
