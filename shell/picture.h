// picture.h - F12 in ornik: a picture of the current screen in the start directory.
//
// Index
//   picture_base          the file name a picture of the screen gets, before its number
//   install_picture_key   makes F12 write the picture and show where it went
//   menu_screen_name      the screen label of a menu, from its help file's name
#pragma once

#include <string>

// repprincipal + the spectrum's name (calcul's file name without extension, "ornik" when no
// spectrum is read, its first 120 characters when longer) + "_" + the label of the screen
// shown (platform::screen_name); letters, digits, "-", "." and "_" of the spectrum's name
// kept, any other character made "_".
std::string picture_base();

// F12 on any screen: the screen is written as picture_base() + "_N.png" (N the first number
// not yet used), then a notice names the file until a key is pressed; the screen is then
// put back as it was, so the notice is in no picture and the screen goes on undisturbed.
void install_picture_key();

// "main_menu" for "M_main.hlp", "lec_exp_menu" for "lec_exp.hlp": the help file's name
// without its extension and without a leading "m_", then "_menu".
std::string menu_screen_name(const std::string& help_name);
