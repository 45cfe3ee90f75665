// script.h - the script reader and the script backend.
//
// What this header holds:
//   - script_action, parse_script: one line of a script and the reader of a whole script
//   - make_script_backend: the backend that takes its input from parsed actions
//
// The format is described in docs/script.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detail.h"

namespace platform {

// One action of a script.
struct script_action {
  enum kind_t { key, move, click, snap, screen, close, expect } kind = key;
  int line = 0;              // line number in the script (from 1)
  std::uint16_t code = 0;    // key: the key code
  int x = 0, y = 0;          // move, click: the pointer position
  bool at = false;           // click: moves to x, y first
  int button = 0;            // click: MOUSE_LEFT or MOUSE_RIGHT
  std::string name;          // snap, screen: the output file name without extension;
                             // expect: the text looked for
  std::shared_ptr<const std::string> source;  // the line as written, shared by its actions
};

// Reads a script: every line becomes zero or more actions (`type` and `line` give one per
// key). On a malformed line returns false with a message "<origin> line N: <why>: <line>".
bool parse_script(std::string_view text, std::string_view origin, std::vector<script_action>& out,
                  std::string& error);

// The backend that plays `actions`, writing snap and screen files into `dir`.
std::unique_ptr<detail::backend> make_script_backend(std::vector<script_action> actions, std::string dir);

// The number of mouse polls in a row that find a key next in the script before the run is
// taken as waiting for mouse input that the script does not give.
constexpr int stuck_mouse_polls = 1000;

// The number of mouse polls in a row without news after which a program polling the mouse
// has drawn all that the last input caused (the mouse loops query at most three times a
// round), so that a waiting snap or screen line is written.
constexpr int settle_polls = 12;

}  // namespace platform
