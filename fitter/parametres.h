// Parameter file of the batch fitter tavro.
//
//   num_par_tavro            number of keys of the parameter file (54)
//   indice_par               index of each key's value in the array filled by fill_par
//   nom_parametros_tavro     the keys, in index order
//   val_par_tavro            their default values, in index order
//   lectura_fic_parametros   reads a parameter file: one text value per key, defaults kept
//   fill_par                 reads tavro's 54 keys from one parameter file
//
// A parameter file is plain text, one "key<separator>value" per line; keys are compared
// without regard to letter case, the last line of a key wins, other lines are ignored.
// Lines and values may have any length; files any number of lines.
#pragma once

#include <string>
#include <vector>

// Number of keys of tavro's parameter file: the 41 of the original format, then the fitted
// k range and weighting ("kmin", "kmax", "kweight"), then the fit in R space ("space",
// "rmin", "rmax", "window", "wk1".."wk4", "tau") and the filter width of a k-space fit of
// a filtered signal without history ("rwidth").
inline constexpr int num_par_tavro = 54;

// Index of each key's value in the array filled by fill_par (the order of the file format).
enum indice_par : int {
    p_directory, p_in_file,
    p_phase1, p_pi1, p_amplitude1,
    p_phase2, p_pi2, p_amplitude2,
    p_phase3, p_pi3, p_amplitude3,
    p_out_file, p_shells, p_l123,
    p_n1, p_d1, p_s1, p_e1,
    p_n2, p_d2, p_s2, p_e2,
    p_n3, p_d3, p_s3, p_e3,
    p_fl123,
    p_fn1, p_fd1, p_fs1, p_fe1,
    p_fn2, p_fd2, p_fs2, p_fe2,
    p_fn3, p_fd3, p_fs3, p_fe3,
    p_stop_fit, p_max_iter,
    p_kmin, p_kmax, p_kweight,
    p_space, p_rmin, p_rmax, p_window, p_wk1, p_wk2, p_wk3, p_wk4, p_tau, p_rwidth
};

// The 54 keys ("directory", "in_file", ..., "max_iter", "kmin", "kmax", "kweight", "space",
// ..., "rwidth"), in index order.
extern const char* const nom_parametros_tavro[num_par_tavro];

// The default value of each key, in index order ("c:\tmp\", "gaas.ti3", ...).
extern const char* const val_par_tavro[num_par_tavro];

// Reads the text file nom_fic and gives each of the numparam keys nom_parametros[k] its
// value in param[k] (resized to numparam): the text after the key and one separator
// character on the last line that begins with the key (letter case ignored), or else the
// default val_par[k]. num_par_found receives the number of lines that matched a key.
// The name "-" reads the standard input. Returns 1; 0 when a key's value holds a control
// character other than a tab (a NUL byte, for one), with *refus (when given) naming the
// file, the line and the key. A file that cannot be read (a directory, for one) prints
// "Could not read file", waits for a key and ends the program with status 2.
int lectura_fic_parametros(const std::string& nom_fic, int numparam,
                           const char* const nom_parametros[], std::vector<std::string>& param,
                           int& num_par_found, const char* const val_par[], std::string* refus = nullptr);

// Sets up tavro's keys and defaults and reads the parameter file nom_fic_par into par
// (num_par values, num_par = num_par_tavro). Returns 1, or 0 as lectura_fic_parametros.
int fill_par(std::vector<std::string>& par, int num_par, const std::string& nom_fic_par,
             std::string* refus = nullptr);
