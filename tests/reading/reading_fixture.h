// reading_fixture.h - a fresh workspace in a directory of its own for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/workspace.h"
#include "shell/lecture.h"
#include "tests/support/workspace_fixture.h"

namespace reading_test {

// A pixel file of n counts: value(p) for pixel p, then the text tail.
template <class F>
std::string pixel_text(int n, F value, const std::string& tail) {
  std::string s;
  for (int p = 0; p < n; ++p) s += std::to_string(value(p)) + "\r\n";
  if (!s.empty() && tail.empty()) s.resize(s.size() - 2);  // the last count ends the file
  return s + tail;
}

// A fresh workspace (tests/support) with the reading's own state at its start values too.
class Workspace : public fresh_workspace {
 protected:
  void SetUp() override {
    fresh_workspace::SetUp();
    reset_lecture_state();
    repertoire_maitre.clear();
    mensaje.clear();
    formation_absorption = 0;
    flag_experimental = 0;
    for (auto& n : nomfic) n.clear();
  }
};

}  // namespace reading_test
