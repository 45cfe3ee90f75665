// meldor: conversion of a FEFF chi.dat file into a two-column ".exk" file.
//
//   nom_chi_defaut, nom_exk_defaut   file names used when meldor runs without arguments
//   lec_chi_illisible, lec_chi_sans_entete   what lec_chi returns when it cannot convert
//   es_cabecera                      tells whether a line is the column header of chi.dat
//   getfloat                         one blank-separated field of a line, as a float
//   lec_chi                          reads the k and chi columns of a chi.dat file
//   save                             writes the points as a two-column data file
//   meldor_main                      the whole program run
#pragma once

#include <string>
#include <vector>

// Input read when meldor is started without arguments.
inline constexpr const char* nom_chi_defaut = "chi.dat";
// Output written when meldor is started without arguments.
inline constexpr const char* nom_exk_defaut = "feff.exk";

// lec_chi result: the file could not be opened or read (a directory, for one).
inline constexpr int lec_chi_illisible = -1;
// lec_chi result: no column-header line was found, so no line is known to be data.
inline constexpr int lec_chi_sans_entete = -2;

// Column-header line of chi.dat: after any leading "#" and blanks, the column names
// k, chi, mag, phase and "@#" (letter case ignored), as FEFF 6 and FEFF 8.5 write it.
bool es_cabecera(const std::string& ligne);

// Field num (counted from 0) of the line, fields being separated by one or more spaces,
// read as a decimal number as far as its leading text forms one (0 when it forms none or
// its value lies beyond the range of a float). *present, when given, tells whether the
// field exists and begins with a decimal number that a float can hold.
float getfloat(int num, const std::string& phrase, bool* present = nullptr);

// One line of the input that lec_chi could not take as a point.
struct ligne_rejetee {
    int numero;        // line number in the file, from 1
    std::string texte; // the line as read
};

// Reads the chi.dat file nom_fic ("-": the standard input): the lines up to the column header are skipped; then each
// line gives one point, k (field 0) and chi (field 1), appended to chi[0] and chi[1].
// Lines that begin with "#" and blank lines are skipped; a line whose first two fields are
// not numbers is left out and listed in rejetees. Returns the number of points, or
// lec_chi_illisible / lec_chi_sans_entete.
int lec_chi(const std::string& nom_fic, std::vector<float> chi[2],
            std::vector<ligne_rejetee>* rejetees = nullptr);

// Writes the npt points of chi (k in chi[0], chi in chi[1]) to nomfic as a two-column data
// file ("-": the standard output). Returns 1, or 0 with errno set when the file cannot be
// created or written (a file that was there before is left intact).
int save(const std::vector<float> chi[2], int npt, const std::string& nomfic);

// The whole conversion of meldor once its command line is read: args is empty (the usage
// texts, then chi.dat into feff.exk) or holds the input and output names ("-" for the
// standard input and output). Returns the exit status: 0 when the file was converted, 2
// when the input cannot be read, holds no column header or no data line after it, or the
// output cannot be written.
int meldor_main(const std::vector<std::string>& args);
