// ask.h - how the data core asks and tells the user something without knowing the screen.
//
// Index
//   ask_question_fn / ask_message_fn   the two handler types
//   set_ask_handlers                   installs the handlers (the shell installs its boxes)
//   reset_ask_handlers                 back to the console defaults
//   ask_question                       asks a two-line question, returns the answer key
//   ask_message                        shows a two-line message
//
// The console defaults (programs without a screen): ask_question prints both lines on
// standard output and reads one line from standard input, answering its first character
// (0 at end of input, which every caller takes as "no"); ask_message prints both lines on
// standard error.
#pragma once

#include <functional>
#include <string>

// A question of two lines; returns the character of the key the user answered with.
using ask_question_fn = std::function<int(const std::string& line1, const std::string& line2)>;
// A message of two lines.
using ask_message_fn = std::function<void(const std::string& line1, const std::string& line2)>;

// Installs the handlers; an empty function keeps the console default for that one.
void set_ask_handlers(ask_question_fn question, ask_message_fn message);
// Restores the console defaults.
void reset_ask_handlers();
// Asks a two-line question through the installed handler; returns the answer character.
int ask_question(const std::string& line1, const std::string& line2);
// Shows a two-line message through the installed handler.
void ask_message(const std::string& line1, const std::string& line2);
