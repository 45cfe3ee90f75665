// fourier_fixture.h - a fresh workspace for the Fourier tests, the GaAs data and small
// transforms built for them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "fourier/tf.h"
#include "tests/treatments/workspace_fixture.h"

// A data file of the fixtures read into f with its type.
inline void lire_fixture(fichier& f, const std::string& name, int type, int dim = 2) {
  std::string err;
  ASSERT_EQ(read_data_file(std::string(FIXTURE_DIR) + "/" + name, dim, f, err), 1) << err;
  f.indexer(type);
}

// The workspace of a new run, with both slot rotations back at their start.
class fourier_test : public workspace_test {
 protected:
  void SetUp() override {
    workspace_test::SetUp();
    reset_slots();
  }
  // calcul becomes gaas_larch.exk on the transform grid, as the screen makes it.
  void gaas_sur_la_grille() {
    lire_fixture(calcul, "gaas/gaas_larch.exk", 5);
    ASSERT_GT(mis_pas_ct(pas_tf, 0), 0);
  }
  // calcul becomes the k^n Hanning (3, 4, 10, 11) transform of the signal now in calcul,
  // accepted with its "FOURIER T." block as the screen writes it.
  void transformer(int n, const char* lim1 = "3.00", const char* lim4 = "11.00") {
    fenetre_tf w;
    w.x1 = 3;
    w.x2 = 4;
    w.x3 = 10;
    w.x4 = 11;
    ASSERT_EQ(tf__(w, pas_tf, n), refus_tf::aucun);
    copifichier(calcul, tampon);
    calcul.ad_inf_lines("FOURIER T.", {"Order", std::to_string(n) + ".00", "Window", "Hanning",
                                       "LIMIT 1", lim1, "LIMIT 2", "4.00", "LIMIT 3", "10.00",
                                       "LIMIT 4", lim4, "TAU", "1.00"});
  }
};

// Row of f whose column 0 is nearest to x.
inline int ligne_pres(const fichier& f, float x) {
  int best = 0;
  for (int p = 1; p < f.nnpt(); ++p)
    if (std::fabs(f.data(0, p) - x) < std::fabs(f.data(0, best) - x)) best = p;
  return best;
}
