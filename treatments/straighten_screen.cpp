// straighten_screen.cpp - the screen of the straightening and of the two-section baseline:
// one or two intervals, a cubic with fixed and free coefficients, the result subtracted.
#include <string>

#include "core/workspace.h"
#include "platform/sound.h"
#include "treatments/paire.h"
#include "treatments/protocol.h"
#include "treatments/straighten.h"
#include "ui/bgraf.h"
#include "ui/boite.h"

namespace {

// The factors by which the boxes show the coefficients.
constexpr float echelle[4] = {1.0f, 1e4f, 1e6f, 1e10f};

// What one of the two screens remembers from its last acceptance.
struct memoire {
  float x[4] = {0, 0, 0, 0};  // limits S1, E1, S2, E2 (S, E for one interval)
  float y[4] = {0, 0, 0, 0};  // their cursor ordinates
  int test_ = 0;              // the limits were ever set (calcul_croix)
  float a_[4] = {0, 0, 0, 0}; // coefficients as shown, scaled
  int af_[4] = {0, 0, 0, 0};  // flags
  int temoin_ = 0;            // the screen was entered once
};
memoire redressement, ligne_base;

// The screen's fixed texts.
struct textes {
  const char* titre;
  const char* bloc;
  const char* etiquettes[4];
  const char* items[4];
};
const textes un_intervalle{"Straighten", "STRAIGHTEN", {"S:", "E:"}, {"START:", "END:"}};
const textes deux_sections{"Dic baseline",
                           "STREIGHTEN",
                           {"S1:", "E1:", "S2:", "E2:"},
                           {"START1:", "END1:", "START2:", "END2:"}};

}  // namespace

void ecran_redres(int sections) {
  const int nlim = 2 * sections;  // limits in the box
  memoire& m = sections == 1 ? redressement : ligne_base;
  const textes& t = sections == 1 ? un_intervalle : deux_sections;
  ligne_b.nomf(" ");
  ligne_b.indexer(3);
  if (!m.temoin_) m.temoin_ = 1;  // a_ and af_ start at zero

  bgraf graf1(1, nlim);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom F7:Save       SF2:Fixed/Free");
  menut.ligne(2, "F3:Start  F8:Parameters SF3:End");
  menut.ligne(3, "F4:Accept F9:Execut     SF4:Keep parameters");
  menut.ligne(4, "F5:Refuse F10:Quit      SF6:To compare");

  const int nlignes = 10 + 2 * nlim;
  boite param(59, 1, nlignes, nlignes - nlim - 4, 0, 0, nlim + 4, 1, 4, 7);
  boite drapeaux(73, 1, nlignes, nlignes - 4, 4, 0, 0, 9, 4, 7);
  // The lines of one box are defined together, in order (the box counts its fields so).
  const char* sous[4] = {"", "10e4", "10e6", "10e10"};
  param.ligne(0, "Parameters", FIELD_NONE, 0, 1, 10);
  param.ligne(1, "");
  for (int k = 0; k < nlim; ++k) {
    param.ligne(2 + 2 * k, t.etiquettes[k], FIELD_FLOAT, 8);
    param.ligne(3 + 2 * k, "");
  }
  for (int k = 0; k < 4; ++k) {
    param.ligne(2 + 2 * nlim + 2 * k, "a" + std::to_string(k), FIELD_FLOAT, 8);
    param.ligne(3 + 2 * nlim + 2 * k, sous[k]);
  }
  drapeaux.ligne(0, "");
  drapeaux.ligne(1, "");
  for (int k = 0; k < nlim; ++k) {
    drapeaux.ligne(2 + 2 * k, "X");
    drapeaux.ligne(3 + 2 * k, "");
  }
  for (int k = 0; k < 4; ++k) {
    drapeaux.ligne(2 + 2 * nlim + 2 * k, "", FIELD_INT, 1);
    drapeaux.ligne(3 + 2 * nlim + 2 * k, "");
  }

  ecran_traitement e(graf1, menut, param);
  e.ouvrir(t.titre);
  +drapeaux;
  paire_curseurs paires[2] = {{0, 0, 1}, {2, 2, 3}};
  for (int s = 0; s < sections; ++s)
    paires[s].placer(e, m.test_, m.x[2 * s], m.x[2 * s + 1]);
  for (int k = 0; k < 4; ++k) {
    param.asumf(nlim + k, m.a_[k]);
    drapeaux.asumi(k, m.af_[k]);
  }

  // Limit k as the box holds it (S, E or S1, E1, S2, E2).
  auto limite = [&](int k) { return param.resf(k); };
  e.boucle([&](int n) {
    switch (n) {
      case touche::F3:
      case touche::S_F3: {
        // One interval: F3 its start, shifted F3 its end. Two sections: F3 the first,
        // shifted F3 the second, each start then end.
        paire_curseurs& p = paires[n == touche::F3 ? 0 : sections - 1];
        if (sections == 2)
          p.choisir(e);
        else if (n == touche::F3)
          e.choisir_curseur(0, p.x0, p.y0, p.champ_debut);
        else
          e.choisir_curseur(1, p.x1, p.y1, p.champ_fin);
        return true;
      }
      case touche::F8: {
        float avant[4];
        for (int k = 0; k < nlim; ++k) avant[k] = limite(k);
        param.lireboite();
        for (int s = 0; s < sections; ++s) {
          const float d = limite(2 * s), f = limite(2 * s + 1);
          if (d > f) {
            param.asumf(2 * s, f);
            param.asumf(2 * s + 1, d);
            beep();
          }
        }
        for (int k = 0; k < nlim; ++k) {
          float v = limite(k);
          if (prendre_abscisse(calcul, v)) {
            param.asumf(k, v);
          } else {
            param.asumf(k, avant[k]);
            beep();
          }
        }
        return true;
      }
      case touche::S_F2: {
        int avant[4];
        for (int k = 0; k < 4; ++k) avant[k] = drapeaux.resi(k);
        drapeaux.lireboite();
        for (int k = 0; k < 4; ++k)
          if (drapeaux.resi(k) != 0 && drapeaux.resi(k) != 1) {
            drapeaux.asumi(k, avant[k]);
            beep();
          }
        return true;
      }
      case touche::F9: {
        float lim[4] = {0, 0, 0, 0}, a[4];
        int af[4];
        for (int k = 0; k < nlim; ++k) lim[k] = limite(k);
        for (int k = 0; k < 4; ++k) {
          a[k] = param.resf(nlim + k) / echelle[k];
          af[k] = drapeaux.resi(k);
        }
        bool egales = false;
        for (int s = 0; s < sections; ++s) egales = egales || lim[2 * s] == lim[2 * s + 1];
        if (egales || e.test_exec) {
          beep();
          return true;
        }
        const int fait = sections == 1 ? redres(lim[0], lim[1], paires[0].y0, a, af)
                                       : redres(lim[0], lim[1], lim[2], lim[3], a, af);
        if (!fait) {
          beep();  // fewer points than free coefficients
          return true;
        }
        graf1.ad_f(ligne_b, 1, 9);
        graf1.zoom_out();
        e.montrer_resultat();
        for (int k = 0; k < 4; ++k) param.asumf(nlim + k, a[k] * echelle[k]);
        return true;
      }
      case touche::F4: {
        if (!e.test_exec) {
          beep();
          return true;
        }
        std::vector<std::string> items;
        for (int k = 0; k < nlim; ++k) {
          m.x[k] = limite(k);
          items.push_back(t.items[k]);
          items.push_back(ftoc(m.x[k], 2));
        }
        for (int s = 0; s < sections; ++s) m.y[2 * s] = paires[s].y0, m.y[2 * s + 1] = paires[s].y1;
        for (int k = 0; k < 4; ++k) {
          m.a_[k] = param.resf(nlim + k);
          m.af_[k] = drapeaux.resi(k);
        }
        e.accepter(&pre_rdr, "pre_rdr", t.bloc, items);
        return true;
      }
      case touche::F5:
      case touche::S_F4:
        if (e.test_exec)
          e.refuser();
        else
          beep();
        return true;
      case touche::F10: -drapeaux; return true;
      default: return false;
    }
  });
}
