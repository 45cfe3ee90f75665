// help.h - the on-line help viewer: a help text file shown as a scrollable list.
//
// Index
//   installed_help_dir   the help directory installed beside the program
//   help_dir_for         where help files are taken from, for a start directory
//   help_file            the full name of a help file of this run
//   help_lines           the entries of a help file's list
//   onlhelp              shows a help file
//
// Help files: plain text, one display line per line, 59 characters a line at most. They
// are looked for in the start directory's "hlp/" when it exists, else in the installed
// directory share/ornik/hlp beside the program's bin/.
#pragma once

#include <string>
#include <vector>

// The installed help directory: <directory of the program>/../share/ornik/hlp/, made
// absolute; empty when the program's own path cannot be read.
std::string installed_help_dir();
// The help directory for start directory start (with a final "/"): start + "hlp/" when
// that directory exists, else installed + (a final "/" added) when installed is a
// directory, else start + "hlp/" (where nothing will be found).
std::string help_dir_for(const std::string& start, const std::string& installed);
// Full name of help file name for this run (repprincipal and the installed directory),
// spelt as it is on disk when it exists in another letter case.
std::string help_file(const std::string& name);
// The list of help file nomfic: "ON LINE HELP ", then each of its lines without its line
// end (a last line without line break included). False when the file cannot be read.
bool help_lines(const std::string& nomfic, std::vector<std::string>& lines);

// Shows help file nomfic (full name) as a list in 20-line column boxes; returns when the
// user leaves it with Esc, Enter or Tab, the screen cleared. Nothing happens when the file
// cannot be read.
void onlhelp(const std::string& nomfic);
