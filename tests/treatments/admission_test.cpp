// Which operation the current spectrum may enter from the treatment menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/traitement.h"

namespace {

using a = admission_action;

// Type indices of the file-type table.
enum { dat = 0, pix = 1, log_ = 2, abs_ = 3, eex = 4, exk = 5, tf1 = 6, tf2 = 7, tf3 = 8,
       ti1 = 9, ti2 = 10, ti3 = 11, pha = 12, amp = 13, ene = 14, fit = 15 };

struct choice_case {
  int choice, t, numphas, numamp;
  a action;
  int bound;
  std::string etat;
};

TEST(admission_choix, EachChoiceRunsRestoresOrRefusesByTheTypeOfCalcul) {
  const std::vector<choice_case> cases = {
      {0, abs_, 0, 0, a::quit, 0, ""},
      {1, tf1, 0, 0, a::run, 0, ""},              // limit: always
      {2, fit, 0, 0, a::run, 0, ""},              // calibration: always
      {3, exk, 0, 0, a::run, 0, ""},              // deglitching an .exk is allowed
      {3, tf1, 0, 0, a::refuse_type, 0, ""},      // ... a .tf1 is refused, no restore offered
      {4, exk, 0, 0, a::analis, 5, "pre_lis"},
      {5, abs_, 0, 0, a::run, 0, ""},
      {5, -1, 0, 0, a::beep, 0, ""},
      {6, abs_, 0, 0, a::help, 0, ""},
      {7, exk, 0, 0, a::analis, 3, "pre_rdr"},
      {8, abs_, 0, 0, a::analis, 3, "pre_nor"},
      {9, abs_, 0, 0, a::analis, 3, "pre_edge"},
      {10, abs_, 0, 0, a::analis, 3, "pre_lbas"},
      {11, abs_, 0, 0, a::analis, 3, "pre_lbas"},
      {12, tf3, 0, 0, a::run, 0, ""},
      {13, eex, 0, 0, a::analis, 5, "pre_tf"},
      {13, abs_, 0, 0, a::analis, -1, "pre_tf"},  // bound -1: never directly
      {14, tf2, 0, 0, a::analis, 8, "pre_tfi"},
      {14, exk, 0, 0, a::analis, -1, "pre_tfi"},
      {15, ti2, 0, 0, a::analis, 8, "pre_tfi"},
      {16, exk, 1, 1, a::refuse_type, 0, ""},     // not allowed even with both files
      {16, ti1, 1, 0, a::refuse_files, 0, ""},    // no amplitude file
      {16, ti1, 0, 1, a::refuse_files, 0, ""},    // no phase file
      {16, ti3, 2, 3, a::run, 0, ""},
      {16, fit, 1, 1, a::run, 0, ""},            // a fitted curve is a chi(k) too
      {16, pha, 1, 1, a::refuse_type, 0, ""},     // an extracted phase starts at k = 0
      {16, amp, 1, 1, a::refuse_type, 0, ""},
      {16, ene, 1, 1, a::refuse_type, 0, ""},
      {16, tf3, 1, 1, a::refuse_type, 0, ""},
      {17, abs_, 0, 0, a::analis, 3, "pre_lbas"},  // the spline background shares the way back
      {17, eex, 0, 0, a::analis, 3, "pre_lbas"},
      {18, abs_, 0, 0, a::unknown, 0, ""},
      {-3, abs_, 0, 0, a::unknown, 0, ""},
  };
  for (const choice_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "choice " << c.choice << " type " << c.t);
    const admission adm = admission_choix(c.choice, c.t, c.numphas, c.numamp);
    EXPECT_EQ(adm.action, c.action);
    if (c.action == a::analis) {
      EXPECT_EQ(adm.bound, c.bound);
      EXPECT_EQ(adm.etat, c.etat);
    }
  }
}

TEST(analis_decision, RunsUpToTheBoundThenOffersTheStateWhenOneWasSetAside) {
  struct step_case {
    int t, condition, points;
    analis_etape step;
  };
  const std::vector<step_case> cases = {
      {5, 5, 0, analis_etape::run},           // an .exk straight into smoothing
      {3, 3, 0, analis_etape::run},
      {5, 3, 0, analis_etape::no_file},       // straightening an .exk, nothing set aside
      {5, 3, 120, analis_etape::ask_replace},
      {3, -1, 7, analis_etape::ask_replace},  // an .abs asked for the transform
      {3, -1, 0, analis_etape::no_file},
  };
  for (const step_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.t << " bound " << c.condition);
    EXPECT_EQ(analis_decision(c.t, c.condition, c.points), c.step);
  }
}

}  // namespace
