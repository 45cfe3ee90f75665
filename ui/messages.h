// messages.h - the message and question boxes every screen uses.
//
// Index
//   message boxes    winmessage, win_message, winerror, winmemoire, nofichier, winexistant:
//                    each waits for any key, then disappears
//   question boxes   won(), won(mensaje1, mensaje2), won_fic: 1 when the answer begins with
//                    y or Y, else 0 (Esc included)
//   memory_text      the line winmemoire shows for a number of free bytes
//   show_until_key   shows a box until any key is pressed, then erases it
#pragma once

#include <cstdint>
#include <string>

class boite;

// Shows box, waits for any key and erases the box. The whole key is taken: a function or
// cursor key must not leave its scan code behind for the next box, which would then vanish
// without waiting.
void show_until_key(boite& box);

// Two lines and "Press any key to follow", in the default place.
void winmessage(const std::string& message1, const std::string& message2);
// The same in the top-left corner (column 1, row 1).
void win_message(const std::string& message1, const std::string& message2);
// "First you must read", the message, "Press any key to follow".
void winerror(const std::string& message);
// The free memory in thousands of bytes.
void winmemoire();
// "No file available".
void nofichier();
// "Option unknown".
void winexistant();
// "Unknown file or path" / "Try again ? (y/*)"; 1 for yes.
int won();
// mensaje1 in red at double size, mensaje2 with a one-character answer; 1 for yes.
int won(const std::string& mensaje1, const std::string& mensaje2);
// The same in the top-left corner (column 1, row 1).
int won_fic(const std::string& mensaje1, const std::string& mensaje2);

// "523 Kb" for 523456 bytes: thousands of bytes (integer division) followed by " Kb".
std::string memory_text(std::uint64_t bytes);
