// workspace_fixture.h - a run's workspace as ornik starts it, in a fresh start directory:
// the base of the tests that work on the workspace objects without the program around them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/workspace.h"
#include "tests/support/scratch_dir.h"

// Every workspace object emptied, then the start-up of a run in a new start directory
// (names given, working directory "temp" beneath, settings at their start values).
class fresh_workspace : public ::testing::Test {
 protected:
  void SetUp() override {
    for (fichier* f : {&calcul, &calibre, &energie, &I, &I0, &Inoir, &I0noir, &tampon, &pre_lis,
                       &pre_nor, &pre_edge, &pre_rdr, &pre_lbas, &pre_tf, &pre_tfi})
      *f = fichier();
    for (fichier& f : compara) f = fichier();
    for (fichier& f : am) f = fichier();
    for (fichier& f : ph) f = fichier();
    workspace_startup(dir_.path());
    dir = dir_.path() + "/";
  }

  scratch_dir dir_;  // the start directory, removed afterwards
  std::string dir;   // the same with a final "/"
};
