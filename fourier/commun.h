// commun.h - what the three Fourier screens do alike on top of the treatment protocol: the
// plot shows either the input (a transform or a k signal) with its cursors or one curve
// alone (a result of the other space), and the keys that read the input as a transform are
// refused once it is not one.
//
// Index
//   (est_transformee: fourier/tf.h)
//   vue_fourier       the plot's two views: calcul with its cursors, or one curve alone
#pragma once

#include <vector>

#include "core/fichier.h"
#include "fourier/tf.h"
#include "treatments/protocol.h"


// The two views of a Fourier screen's plot.
class vue_fourier {
 public:
  explicit vue_fourier(ecran_traitement& e) : e_(e) {}
  // f alone in colour couleur, unzoomed; the cursors (which stand on the other axis) are
  // put away until revenir.
  void montrer(fichier& f, int couleur);
  // The executed result in tampon shown alone in colour 12; test_exec set.
  void montrer_resultat() {
    montrer(tampon_(), 12);
    e_.test_exec = 1;
  }
  // calcul alone in colour 14, unzoomed, with the cursors put away by montrer; test_exec
  // cleared.
  void revenir();
  // The cursors put away stay away (an acceptance turned them off for good).
  void oublier() { ranges_.clear(); }
  // F6: comparison on or off for the file shown (tampon while a result is shown, else
  // calcul).
  void comparer();

 private:
  static fichier& tampon_();
  ecran_traitement& e_;
  std::vector<int> ranges_;  // the cursors put away by montrer
};
