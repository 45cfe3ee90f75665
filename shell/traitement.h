// traitement.h - the treatment menu: which operation the current spectrum may enter, and
// the way back to the state an operation last started from.
//
// Index
//   admission_action, admission, admission_choix   what the menu does with a choice (no screen)
//   analis_etape, analis_decision                  the three ways of analis (no screen)
//   refusal texts                                  the messages of refused operations
//   traitement                 the treatment menu loop
//   analis                     runs an operation, or restores its state first, or refuses
//   atention_remplace_calcul   asks whether calcul may be replaced by a state set aside
//   option                     the replacement choice dialog
//
// The file-type table is ordered along the treatment chain, so an operation is admitted
// when the type index t of calcul is at most the operation's bound: bound 3 takes ".dat",
// ".pix", ".log" and ".abs"; bound 5 adds ".eex" and ".exk"; bound -1 never admits
// directly. When t is past the bound the menu offers the state that the operation set aside
// at its last acceptance.
#pragma once

#include <functional>
#include <string>

class fichier;

// What the treatment menu does with a choice.
enum class admission_action {
  quit,          // choice 0 (or Esc): leave the menu
  run,           // run the operation on calcul as it is
  analis,        // admission by bound and state: see analis_decision
  refuse_type,   // "This operation is not allowed" / "for your treatment file"
  refuse_files,  // "This operation needs" / "a PHA (phase) file and an AMP (amplitude) file"
  beep,          // a beep and nothing else (one-file operations without a spectrum)
  help,          // the menu's help file
  unknown        // "Option unknown"
};

// The decision for one choice.
struct admission {
  admission_action action = admission_action::unknown;
  int bound = 0;          // analis: the admission bound on the type index
  std::string etat;       // analis: name of the state the operation sets aside
};

// The admission of menu choice `choice` for a calcul of type index t, with numphas phase
// and numamp amplitude files read.
admission admission_choix(int choice, int t, int numphas, int numamp);

// The ways of analis for an operation of bound `condition` on a calcul of type index t
// whose state object holds etat_points points.
enum class analis_etape {
  run,          // t <= condition: run on calcul as it is
  no_file,      // the state was never set aside: "No file" / " for this operation "
  ask_replace   // ask to replace calcul by the state, then run
};
analis_etape analis_decision(int t, int condition, int etat_points);

// First and second line of the refusals.
extern const char* const texte_non_permis[2];
extern const char* const texte_pha_amp[2];
extern const char* const texte_pas_etat[2];

// The treatment menu loop, until choice 0 or Esc.
void traitement();
// Runs func on calcul when its type index is at most condition; otherwise offers to
// replace calcul by the state pre set aside under the name text and runs func after a
// successful restore; or shows "No file" / " for this operation ". Always 1.
int analis(int condition, fichier& pre, const std::string& text,
           const std::function<void()>& func);
// The replacement question for the state pre: 1 when the user chose to replace calcul
// (after the save dialog for calcul when he asked for it), else 0.
int atention_remplace_calcul(fichier& pre);
// The choice dialog naming calcul (n_cal) and the state (n_pre); the number typed, 0 when
// abandoned.
int option(const std::string& n_cal, const std::string& n_pre);
