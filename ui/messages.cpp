// messages.cpp - message and question boxes built on the dialog box.
#include "ui/messages.h"

#include <string>
#include <vector>

#include "core/hostfs.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/boite.h"

namespace {

const char* const follow_text = "Press any key to follow";

// One line of a message box: its text, size and colour.
struct message_line {
  std::string text;
  int size = 1;
  int colour = YELLOW;
};

// A box of plain lines at (x, y) ((0, 0) the default place), shown until a key is pressed.
void show_message(int x, int y, const std::vector<message_line>& lines) {
  boite box(x, y, static_cast<int>(lines.size()));
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    box.ligne(i, lines[i].text, FIELD_NONE, 0, lines[i].size, lines[i].colour);
  show_until_key(box);
}

// mensaje1 (double size, red), an empty line, mensaje2 with a one-character text field;
// 1 when confirmed with an answer that begins with y or Y.
int ask(int x, int y, const std::string& mensaje1, const std::string& mensaje2) {
  boite box(x, y, 3, 2, 0, 1, 0);
  box.ligne(0, mensaje1, FIELD_NONE, 0, 2, RED);
  box.ligne(1, "");
  box.ligne(2, mensaje2, FIELD_TEXT, 1, 1, YELLOW);
  +box;
  const int confirmed = box.lireboite();
  -box;
  const std::string answer = box.resc(0);
  return confirmed == 1 && !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y') ? 1 : 0;
}

}  // namespace

void show_until_key(boite& box) {
  +box;
  bioskey(0);
  -box;
}

void winmessage(const std::string& message1, const std::string& message2) {
  show_message(0, 0, {{message1}, {message2}, {follow_text, 1, LIGHTGREEN}});
}

void win_message(const std::string& message1, const std::string& message2) {
  show_message(1, 1, {{message1}, {message2}, {follow_text, 1, LIGHTGREEN}});
}

void winerror(const std::string& message) {
  show_message(0, 0, {{"First you must read"}, {message}, {follow_text, 1, LIGHTGREEN}});
}

std::string memory_text(std::uint64_t bytes) { return std::to_string(bytes / 1000) + " Kb"; }

void winmemoire() {
  show_message(0, 0, {{"Memory left"}, {""}, {memory_text(free_memory())}, {""},
                      {follow_text, 1, LIGHTGREEN}});
}

void nofichier() { show_message(0, 0, {{"No file available"}, {follow_text, 1, LIGHTGREEN}}); }

void winexistant() {
  show_message(0, 0, {{"Option unknown", 2, RED}, {follow_text, 1, LIGHTGREEN}});
}

int won() { return ask(0, 0, "Unknown file or path", "Try again ? (y/*)"); }

int won(const std::string& mensaje1, const std::string& mensaje2) {
  return ask(0, 0, mensaje1, mensaje2);
}

int won_fic(const std::string& mensaje1, const std::string& mensaje2) {
  return ask(1, 1, mensaje1, mensaje2);
}
