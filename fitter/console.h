// Console services shared by the two console programs (tavro and meldor).
//
//   attendre_touche   waits for one key press, but only when standard input is a terminal
//   quitter           prints a closing text, waits for a key and ends the program
#pragma once

// Flushes standard output, then waits for one key press when standard input is a terminal
// (the terminal is put in non-canonical mode for that one key and restored afterwards).
// When standard input is a file, a pipe or /dev/null it returns at once, so that the
// programs run unattended in scripts and pipelines.
void attendre_touche();

// Prints texte on standard output as it stands (no line break added), waits for a key as
// attendre_touche does and ends the program with the exit status statut.
[[noreturn]] void quitter(const char* texte, int statut);
