// pictures.h - one picture per fitted parameter that varies over a series: the parameter
// against the spectrum number, its standard uncertainty as an error bar (PNG, 640 x 400).
//
// Index
//   picture_names    the file name of each table column drawn (R1.png, N1.png, sigma2_1.png ...)
//   draw_pictures    the pictures of a finished series.tsv
//   remove_pictures  the pictures an earlier run left
//
// Read from OUT/series.tsv once the run has ended (rows of failed spectra are left out);
// each picture is written through a temporary and a rename. The labels use the 8 x 8 font of
// console-setup-linux, as ornik's screens do.
#pragma once

#include <string>

// Draws OUT/<column>.png for every fitted parameter column of out/series.tsv whose value is
// not the same on every fitted row. True, or false with the reason in why (no font, a file
// that cannot be written); a table without fitted rows gives no picture and true.
bool draw_pictures(const std::string& out, std::string& why);
// Removes the pictures of the parameter columns from out.
void remove_pictures(const std::string& out);
