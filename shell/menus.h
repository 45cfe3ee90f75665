// menus.h - ornik's menu screens, their common answer loop, the title and the two top loops.
//
// Index
//   answer_menu          show a menu, read its choice, show its help on the help choice
//   mmain ... minformations   the menu screens: each returns the choice, 0 for Esc
//   presentation_EXAFS   the title screen
//   informations         the system menu loop
//   ornik_main_loop      the main menu loop until the user confirms leaving
//   install_ask_boxes    routes the data core's questions and messages to the screen's boxes
//   install_close_question  closing the window asks the main menu's question of leaving
#pragma once

#include <string>
#include <vector>

class boite;

// The menu answer loop: draws m_boite (and the companion boxes shown with it) and reads it;
// the answer is the integer of its choice field, 0 on Esc. On the help choice help_flag the
// boxes are hidden, the menu's help file `help_name` (a name in the help directory) is shown
// and the menu is read again. The boxes are
// hidden before the answer is returned.
int answer_menu(boite& m_boite, int help_flag, const std::string& help_name,
                const std::vector<boite*>& companions = {});

// Main menu: 0 Quit, 1 System, 2 Files, 3 Treatment, 4 Help.
int mmain();
// File menu: read, view, information and edit choices 1 to 10, 11 Help.
int mfichier();
// Reading menu of treatment and comparison files: choices 1 to 14 by file type, 15 Help.
int mlecture();
// Special files menu: 1 phase, 2 amplitude, 3 energy-pixel, 4 reference, 5 Help.
int mlecture_special();
// Experimental files menu: 1 to 4 pixel files, 5 and 6 three-column files, 7 Help.
int mlecture_experim();
// Treatment menu: operations 1 to 16, 6 Help; five boxes read through the header.
int mtraiter();
// System menu: 0 Main Menu, 1 memory, 2 explorer, 3 master path, 4 pixel count, 5 Help.
int minformations();

// The title screen; waits for a key, then clears the title area.
void presentation_EXAFS();
// The system menu loop until its answer is 0.
void informations();
// The main menu loop: returns once the user has confirmed leaving.
void ornik_main_loop();
// Installs the overwrite question and the messages of saving as the screen's boxes.
void install_ask_boxes();
// Closing the window asks "You are going to leave ORNIK" over the current screen.
void install_close_question();
