// reading_fixture.h - a fresh workspace in a directory of its own for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/workspace.h"
#include "shell/lecture.h"

namespace reading_test {

// Writes text to path.
inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A pixel file of n counts: value(p) for pixel p, then the text tail.
template <class F>
std::string pixel_text(int n, F value, const std::string& tail) {
  std::string s;
  for (int p = 0; p < n; ++p) s += std::to_string(value(p)) + "\r\n";
  if (!s.empty() && tail.empty()) s.resize(s.size() - 2);  // the last count ends the file
  return s + tail;
}

// Every workspace object emptied, names given, start directory = a new temporary one.
class Workspace : public ::testing::Test {
 protected:
  std::string dir;  // the start directory of the test, with a final "/"

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "reading-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl + "/";
    for (fichier* f : {&calcul, &calibre, &energie, &I, &I0, &Inoir, &I0noir, &tampon})
      *f = fichier();
    for (auto& f : compara) f = fichier();
    for (auto& f : am) f = fichier();
    for (auto& f : ph) f = fichier();
    workspace_startup(dir);
    reset_lecture_state();
    repertoire_maitre.clear();
    mensaje.clear();
    formation_absorption = 0;
    flag_experimental = 0;
    for (auto& n : nomfic) n.clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace reading_test
