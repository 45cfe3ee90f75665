// baseline_calc.cpp - the two-section baseline: one cubic in x fitted over two sections.
#include <vector>

#include "core/workspace.h"
#include "treatments/straighten.h"

int redres(float debut1, float fin1, float debut2, float fin2, float a[4], const int lista_[4]) {
  if (calcul.nnpt() <= 0 || calcul.dimen() < 2) return 0;
  std::vector<int> indices;
  ajouter_intervalle(indices, debut1, fin1);
  ajouter_intervalle(indices, debut2, fin2);
  if (!ajuster_cubique(indices, 0.0f, a, lista_)) return 0;
  std::vector<int> tous(calcul.nnpt());
  for (int i = 0; i < calcul.nnpt(); ++i) tous[i] = i;
  soustraire_cubique(a, 0.0f, 0.0f, tous);
  return 1;
}
