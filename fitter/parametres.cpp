/*
 * Holds tavro's keys and their defaults and reads a parameter file into one text per key. fill_par
 * passes both tables to lectura_fic_parametros, which loads all lines, sets the defaults and then
 * applies the lines in file order. The two tables and indice_par run in parallel, so a key must be
 * added at the same place in all three. Values stay text here; numbers are converted and checked
 * by the code that uses them.
 */
#include "fitter/parametres.h"

#include "core/hostfs.h"
#include "fitter/console.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

// A line is matched by its beginning and the first key that fits takes it. No key here begins with
// another one, and a new key must keep to that: "d10" would be caught by "d1", and "d10=5" would
// give d1 the value "=5".
const char* const nom_parametros_tavro[num_par_tavro] = {
    "directory", "in_file",
    "phase1", "pi1", "amplitude1",
    "phase2", "pi2", "amplitude2",
    "phase3", "pi3", "amplitude3",
    "out_file", "shells", "l123",
    "n1", "d1", "s1", "e1",
    "n2", "d2", "s2", "e2",
    "n3", "d3", "s3", "e3",
    "fl123",
    "fn1", "fd1", "fs1", "fe1",
    "fn2", "fd2", "fs2", "fe2",
    "fn3", "fd3", "fs3", "fe3",
    "stop_fit", "max_iter",
    "kmin", "kmax", "kweight",
    "space", "rmin", "rmax", "window", "wk1", "wk2", "wk3", "wk4", "tau", "rwidth",
};

// An entry left out would shift the later defaults to the wrong keys. The compiler accepts a short
// list and fills its end with null pointers, which cannot be assigned to a std::string.
const char* const val_par_tavro[num_par_tavro] = {
    "c:\\tmp\\", "gaas.ti3",
    "gaas.pha", "0", "gaas.amp",
    "gaas.pha", "0", "gaas.amp",
    "gaas.pha", "0", "gaas.amp",
    "test1.ti3", "1", "100",
    "4", "2.5", "0.001", "0.0",
    "2", "2.6", "0.002", "0",
    "1", "2.7", "0.001", "0",
    "1",
    "0", "0", "0", "1",
    "1", "1", "1", "1",
    "1", "1", "1", "1",
    "2", "200",
    "3", "11", "0",
    "k", "1", "3", "0", "", "", "", "", "1", "",
};

namespace {

// True when the line begins with the key, letter case ignored.
bool commence_par(const std::string& ligne, const char* cle)
{
    std::size_t i = 0;
    for (; cle[i] != '\0'; ++i) {
        if (i >= ligne.size())
            return false;
        // tolower is defined only for unsigned char values and EOF, and a byte above 0x7f is
        // negative where char is signed.
        if (std::tolower(static_cast<unsigned char>(ligne[i])) !=
            std::tolower(static_cast<unsigned char>(cle[i])))
            return false;
    }
    return true;
}

} // namespace

int lectura_fic_parametros(const std::string& nom_fic, int numparam,
                           const char* const nom_parametros[], std::vector<std::string>& param,
                           int& num_par_found, const char* const val_par[], std::string* refus)
{
    std::vector<std::string> lignes;
    if (!read_input_lines(nom_fic, lignes))
        quitter("Could not read file", 2,
                (nom_fic == "-" ? std::string("cannot read the parameter file from the standard input")
                                : "cannot read the parameter file " + nom_fic) +
                    ": " + std::strerror(errno));

    param.assign(static_cast<std::size_t>(numparam), std::string());
    for (int k = 0; k < numparam; ++k)
        param[k] = val_par[k];
    num_par_found = 0;

    for (std::size_t n = 0; n < lignes.size(); ++n) {
        const std::string& ligne = lignes[n];
        for (int k = 0; k < numparam; ++k) {
            if (!commence_par(ligne, nom_parametros[k]))
                continue;
            // For "shells=2" the key has 6 characters and the value starts at 7, giving "2". With
            // two blanks as separator the second stays in the value. "shells" alone gives an empty
            // value, not the default.
            std::size_t longueur_cle = std::char_traits<char>::length(nom_parametros[k]);
            // The value starts after the key and exactly one separator character.
            param[k] = ligne.size() > longueur_cle + 1 ? ligne.substr(longueur_cle + 1) : std::string();
            // A control byte (a NUL above all) would cut a file name short or hide part of a
            // value in every message: the line is refused (a tab is white space, allowed).
            for (char c : param[k]) {
                const unsigned char u = static_cast<unsigned char>(c);
                if ((u < 0x20 && c != '\t') || u == 0x7f) {
                    char octet[8];
                    std::snprintf(octet, sizeof octet, "0x%02x", u);
                    if (refus)
                        *refus = (nom_fic == "-" ? std::string("the standard input") : nom_fic) + ", line " +
                                 std::to_string(n + 1) + ": the value of \"" + nom_parametros[k] +
                                 "\" holds the control character " + octet;
                    // The values of the earlier lines, and the refused one, are already in param,
                    // so its content is not to be used after a 0.
                    return 0;
                }
            }
            // Counts lines, not different keys: two lines for d1 add 2.
            ++num_par_found;
            break;
        }
    }
    return 1;
}

int fill_par(std::vector<std::string>& par, int num_par, const std::string& nom_fic_par, std::string* refus)
{
    // A larger count would read past the end of both tables.
    if (num_par > num_par_tavro)
        num_par = num_par_tavro;
    int trouves = 0;
    return lectura_fic_parametros(nom_fic_par, num_par, nom_parametros_tavro, par, trouves, val_par_tavro, refus);
}
