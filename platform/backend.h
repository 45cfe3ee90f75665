// backend.h - starting the platform from ornik's command line, and the script backend as
// tests drive it in-process.
//
// What this header holds:
//   - options, parse_options: ornik's command-line options
//   - start: the one call of ornik's main (fonts, backend, end of run)
//   - end_program, end_handler, set_end_handler: how the platform ends the program
//   - set_close_handler: what closing the window (or a script's `close`) does
//   - run_script: the script backend in-process, returning the exit status it would give
//   - text_item, text_items, screen_listing, beep_count, frame, write_png: what the
//     screen shows, as `snap` and `screen` write it
//
// Backends: the window (SDL2) shows the screen and takes real keys, mouse and sound; the
// script backend reads every action from a script (docs/script.md) and has no real time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ornik's command-line options.
struct options {
  std::string script;            // --script FILE: run the script backend on FILE
  std::string snapshots = ".";   // --snapshots DIR: where snap and screen write
  int scale = 0;                 // --scale N: window scale factor, 0 = largest that fits
  bool laptop = false;           // --laptop: the main full stop sends the keypad decimal point
  bool verbose = false;          // --verbose: the window says on stderr what it runs on (video, sound)
};

// Reads the options; on an unknown or incomplete option writes the usage on stderr and ends
// with status 2.
options parse_options(int argc, char** argv);

// ornik's start: reads the options, loads the fonts (a missing font ends with status 1 and a
// message naming the package to install), starts the chosen backend and arranges its orderly
// end when the program exits. Call once at the top of main, before initfond.
void start(int argc, char** argv);

// Starts the backend for already parsed options (start without the parsing).
void start(const options& opts);

// Ends the program with `status`, writing `message` (if not empty) and a newline on stderr.
// Goes through the end handler.
[[noreturn]] void end_program(int status, const std::string& message);

// What end_program calls; it must not return (the default writes the message and exits).
using end_handler = void (*)(int status, const std::string& message);
// Replaces the end handler; returns the previous one.
end_handler set_end_handler(end_handler handler);

// Sets what closing the window does (the close button, or a script's `close` line):
// wherever the program reads keys or polls the mouse, the screen is kept, `handler` runs
// and, when it returns true, the program ends with status 0; otherwise the screen is put
// back as it was and the program goes on. An empty handler (the default) ends the program
// at once. A close while the handler runs is ignored.
void set_close_handler(std::function<bool()> handler);

// Outcome of an in-process script run.
struct script_result {
  int status = 0;        // the exit status ornik would give: 0, 2, 3 or 4
  std::string message;   // what would be written on stderr
};

// Resets the screen, keyboard, mouse and beep count, loads the fonts, then runs `body` with
// its input taken from `script_text` (script lines), `snap` and `screen` writing into
// `snapshot_dir`. Returns status 0 when body returns, 3 when it waited for input after the
// script's end, 4 when an `expect` line's text was not on the screen, 2 for a malformed line
// (body not run). The platform state stays readable afterwards.
script_result run_script(std::string_view script_text, const std::function<void()>& body,
                         const std::string& snapshot_dir = ".");

// One text item on the screen.
struct text_item {
  int x = 0, y = 0;        // top-left corner in pixels
  int colour = 0;          // colour index
  std::string text;        // the text in UTF-8
  int w = 0, h = 0;        // extent in pixels
};

// The visible text items, top to bottom then left to right.
std::vector<text_item> text_items();
// What `screen` writes: "beeps N" and one "x y colour text" line per visible item.
std::string screen_listing();
// Tones started since the last reset.
int beep_count();
// The frame buffer: SCREEN_W * SCREEN_H colour indexes, row by row.
const std::uint8_t* frame();
// Writes the screen as an indexed PNG of 640 x 480; returns false (and errno) on failure.
bool write_png(const std::string& path);

}  // namespace platform
