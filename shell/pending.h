// pending.h - the screens the menus lead to, as the menus call them.
//
// Each has a stand-in here that shows a message box naming the screen and returns as if the
// user had left that screen at once, so the menus go on as usual. The stand-ins are weak
// definitions: the module that implements a screen defines the same function and its
// definition is the one ornik runs (ornik takes every object of the shell library).
//
// Index
//   fichier_             the file menu loop
//   traitement           the treatment menu loop
//   lecmain              the disk explorer
//   repertoire__maitre   the master path dialog
//   chang_npix           the pixel-count dialog
//   onlhelp              the help viewer
#pragma once

#include <string>

// The file menu loop (reading, viewing, history, value listing).
void fichier_();
// The treatment menu loop, until choice 0 or Esc.
void traitement();
// The disk explorer; 1 when a file was read into calcul, 0 when the user left.
int lecmain(int index);
// The master path dialog.
void repertoire__maitre();
// The pixel-count dialog.
void chang_npix();
// Shows help file nomfic (full name) as a list; returns when the user leaves it.
void onlhelp(const std::string& nomfic);
