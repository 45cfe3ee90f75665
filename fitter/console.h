// Console services shared by the two console programs (tavro and meldor).
//
//   attendre_touche   waits for one key press, but only when standard input is a terminal
//   quitter           prints a closing text, waits for a key and ends the program
//   console_programme names the program for its messages; a file-size limit fails a write
//   fin_console       the exit status, once standard output is known to be written whole
//   afficher_version  "<name> <version>" for --version
//   erreur_usage      a command-line mistake: what is wrong and the usage, status 2
//   option_commune    the options every console program takes (--help, --version, mistakes)
#pragma once

#include <string>

// Flushes standard output, then waits for one key press when standard input is a terminal
// (the terminal is put in non-canonical mode for that one key and restored afterwards).
// When standard input is a file, a pipe or /dev/null it returns at once, so that the
// programs run unattended in scripts and pipelines.
void attendre_touche();

// Prints texte on standard output as a line (a line break added when it lacks one), waits
// for a key as attendre_touche does and ends the program with the exit status statut.
[[noreturn]] void quitter(const char* texte, int statut);
// The same, with what failed and why on standard error after the text ("tavro: " detalle).
[[noreturn]] void quitter(const char* texte, int statut, const std::string& detalle);

// Names the running program ("tavro", "meldor") for the messages of fin_console, and makes a
// file-size limit (ulimit -f) fail the write that crosses it, as a full disk does, instead of
// killing the program in the middle of a save.
void console_programme(const char* nom);

// Flushes standard output and returns statut, or 2 after a message on standard error when
// any of it could not be written (a full disk, > /dev/full): results lost are a failure.
int fin_console(int statut);

// Prints "<name> <version>" and a line break on standard output.
void afficher_version();

// A command-line mistake: "<name>: <quoi>" (when quoi is not empty) and the usage text,
// both on standard error. Returns 2, the status of a wrong command line.
int erreur_usage(const std::string& quoi, const char* usage);

// The cases that every console program's getopt_long loop shares ("h" optstring ":h", long
// options "help" giving 'h' and "version" giving 'V'): 'h' prints aide, 'V' the version
// (both then status 0 once standard output is written), ':' an option without its value and
// any other code an unknown option (erreur_usage, status 2). Returns that exit status.
int option_commune(int code, char** argv, const char* aide, const char* usage);
