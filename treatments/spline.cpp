// spline.cpp - the "EXAFS Spline" screen: the EXAFS signal over the edge step, with the
// spline background that keeps the transform empty below Rbkg.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/workspace.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "treatments/background.h"
#include "treatments/polynome.h"
#include "treatments/protocol.h"
#include "treatments/spline.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {
// The parameters at the last acceptance; accepte_ once there has been one.
param_spline p_;
bool accepte_ = false;
// Fields of the parameter box and the results they give (decimal results counted apart).
constexpr int champ_rbkg = 0, champ_poids = 1, champ_kmin = 2, champ_kmax = 3;
constexpr int champ_pre1 = 4, champ_pre2 = 5, champ_norm1 = 6, champ_norm2 = 7;
// The highest k weight the box takes.
constexpr int poids_max = 3;

// The parameters into the box, with 2 decimals shown.
void ecrire(boite& b, const param_spline& p) {
  b.asumf(champ_rbkg, p.rbkg);
  b.asumi(champ_poids, p.kw);
  b.asumf(champ_kmin, p.kmin);
  b.asumf(champ_kmax, p.kmax);
  b.asumf(champ_pre1, p.pre1);
  b.asumf(champ_pre2, p.pre2);
  b.asumf(champ_norm1, p.norm1);
  b.asumf(champ_norm2, p.norm2);
}

// The parameters the box holds.
param_spline lire(const boite& b) {
  param_spline p;
  p.rbkg = b.resf(0);
  p.kw = b.resi(0);
  p.kmin = b.resf(1);
  p.kmax = b.resf(2);
  p.pre1 = b.resf(3);
  p.pre2 = b.resf(4);
  p.norm1 = b.resf(5);
  p.norm2 = b.resf(6);
  return p;
}

// The first parameters on calcul: those of the last acceptance, with kmax and norm2 brought
// back to calcul's last point when they lie beyond it; the defaults before any acceptance.
param_spline depart() {
  const param_spline d = spline_defauts(calcul);
  if (!accepte_) return d;
  param_spline p = p_;
  if (!(p.kmax <= d.kmax + tolerance_abscisse)) p.kmax = d.kmax;
  if (!(p.norm2 <= d.norm2 + tolerance_abscisse)) p.norm2 = d.norm2;
  return p;
}

// f becomes the columns given, named nom, of type index.
void courbe(fichier& f, const std::string& nom, int index, const std::vector<float>& x,
            const std::vector<float>& y) {
  remplacer_points(f, {x, y});
  f.nomf(nom);
  f.indexer(index);
}
}  // namespace

void fspline() {
  if (!seuil_confirme()) return;

  plots_fond p(0, "EXAFS Spline");
  boite menut(1, 23, 5);
  menut.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom F7:Save       SF6: To compare");
  menut.ligne(2, "F4:Accept F8:Parameters SF7:Chi(k) / FFT");
  menut.ligne(3, "F5:Refuse F9:Execute    SF9:Help");
  menut.ligne(4, "F10:Quit");
  boite param(58, 1, 21, 13, 1, 0, 7, 1, 4, 7);
  definir_lignes(param, {{"Parameters", FIELD_NONE, 0, 10},
                         {""},
                         {"Rbkg", FIELD_FLOAT, 6},
                         {""},
                         {"k weight", FIELD_INT, 1},
                         {""},
                         {"Kmin", FIELD_FLOAT, 6},
                         {""},
                         {"Kmax", FIELD_FLOAT, 6},
                         {""},
                         {"Pre-edge", FIELD_NONE, 0, 10},
                         {""},
                         {"Start", FIELD_FLOAT, 8},
                         {""},
                         {"End", FIELD_FLOAT, 8},
                         {""},
                         {"Normalization", FIELD_NONE, 0, 10},
                         {""},
                         {"Start", FIELD_FLOAT, 8},
                         {""},
                         {"End", FIELD_FLOAT, 8}});

  // The curves of a result: mu0 and the two normalisation lines above; k^w chi, or the
  // modulus of its transform with a mark at Rbkg, below.
  fichier mu0, avant, apres, chik, module, rbkg;
  ecran_traitement e(p.haut, menut, param);
  e.ouvrir("");
  platform::name_screen("EXAFS Spline");  // the plot has no upper caption
  ecrire(param, depart());

  bool accepte = false, en_r = false;
  param_spline p_execute;
  spline_resultat res;
  // The lower plot: k^w chi, or |F| with the mark (en_r).
  auto choisir_bas = [&] {
    p.signal = en_r ? &module : &chik;
    p.repere = en_r ? &rbkg : nullptr;
    p.bas.text_dw(en_r ? "FFT modulus  Rbkg " + ftoc(p_execute.rbkg, 2)
                       : "EXAFS Signal * k" + std::to_string(p_execute.kw), 15);
  };
  e.boucle([&](int n) {
    const bool attend = e.test_exec && !accepte;
    switch (n) {
      case touche::F3:
      case touche::S_F3: noexist(); return true;  // no cursor on this screen
      case touche::F8: {
        if (accepte) {
          beep();
          return true;
        }
        const param_spline avant_edition = lire(param);
        if (!param.lireboite()) {
          ecrire(param, avant_edition);
          return true;
        }
        if (param.resi(0) > poids_max) {
          param.asumi(champ_poids, poids_max);
          beep();
        }
        return true;
      }
      case touche::F9: {
        if (accepte) {
          beep();
          return true;
        }
        if (e.test_exec) return true;
        const param_spline q = lire(param);
        const int statut = spline__(q, res);
        if (statut != spline_fait) {
          std::string l1, l2;
          texte_refus_spline(statut, l1, l2);
          winmessage(l1, l2);
          return true;
        }
        p_execute = q;
        courbe(mu0, "mu0", 3, res.e, res.mu0);
        courbe(avant, "pre_edge", 3, res.e_avant, res.avant);
        courbe(apres, "norm", 3, res.e_apres, res.apres);
        courbe(chik, "chi_k" + std::to_string(q.kw), 5, res.k, res.chik);
        courbe(module, "fft_k" + std::to_string(q.kw), q.kw + 5, res.r, res.module);
        const float haut = *std::max_element(res.module.begin(), res.module.end());
        courbe(rbkg, "Rbkg", q.kw + 5, {q.rbkg, q.rbkg}, {0.0f, haut});
        choisir_bas();
        p.montrer_resultat({&mu0, &avant, &apres});
        e.test_exec = 1;
        return true;
      }
      case touche::S_F7:
        if (!attend) {
          beep();
          return true;
        }
        en_r = !en_r;
        choisir_bas();
        p.comparer_bas = 0;
        p.montrer_signal();
        return true;
      case touche::F4:
        if (!attend) {
          beep();
          return true;
        }
        p_ = p_execute;
        accepte_ = true;
        e.accepter(&pre_lbas, "pre_lbas", titre_spline, items_spline(p_execute, res));
        p.agrandir();
        accepte = true;
        return true;
      case touche::S_F9:
        e.quitter();
        if (p.bas_montre) -p.bas;
        if (aide_ecran) aide_ecran("spline.hlp");
        e.tout_redessiner();
        if (p.bas_montre) +p.bas;
        return true;
      default: return p.touche(n, e, accepte);
    }
  });
}
