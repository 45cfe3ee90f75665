// exafs_tavro.cpp - the batch fitter's tables and parameters, and its form of the formula.
#include "numeric/exafs_tavro.h"

done pha[3];
done amp[3];
done der_pha[3];
done der_amp[3];
int nshell = 0;
float a[15];

namespace {

exafs_model modele_tavro() {
  exafs_model m;
  m.form = exafs_form::tavro;
  m.nshell = nshell < 0 ? 0 : (nshell > 3 ? 3 : nshell);
  for (int s = 0; s < 3; s++) {
    m.pha[s] = &pha[s];
    m.amp[s] = &amp[s];
    m.der_pha[s] = &der_pha[s];
    m.der_amp[s] = &der_amp[s];
  }
  m.fixpar = fixpar;
  return m;
}

}  // namespace

const exafs_model& exafs_tavro() {
  modele_exafs = modele_tavro();
  index_tables(modele_exafs);  // afresh: the tables may have changed since the last fit
  return modele_exafs;
}

float func_EXAFS(float x, int i, const float* aa) {
  return couche_exafs(modele_tavro(), i, x, aa).chi;
}

float func_EXAFS(float x) {
  const exafs_model m = modele_tavro();
  float y = 0.0f;
  for (int s = 0; s < m.nshell; s++) y += couche_exafs(m, s, x, a).chi;
  return y;
}
