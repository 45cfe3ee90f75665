// series.h - ornik-series' engine: a history replayed on many spectra, each then fitted as
// tavro fits, the results delivered in input order through one writer.
//
// Index
//   series_source     one spectrum of the series: a file, or a table in memory
//   source_list       the spectra, given one by one (streamed: nothing needs all of them)
//   edge_choice       the edge of each spectrum: the recorded one, or its own derivative's
//   series_config     what the run does: the recipe, the reading, the edge, the fit, threads
//   series_result     what became of one spectrum: its row (text and values), or its failure
//   result_sink       the one writer: called once per spectrum, in input order
//   run_series        the whole run over a list of sources
//
// How to drive it (the interface other parts of the program build on, kept stable):
//
//   series_config c;                    // fill in, see below; prepare_series checks it
//   std::string why;
//   if (!prepare_series(c, why)) ...    // status 2: a bad recipe or fit file, said in why
//   source_list next = ...;             // gives source number i (0, 1, 2 ...), false at the end
//   int status = run_series(c, next, sink);   // sink(result) in input order; 0 all treated,
//                                             // 1 some failed
//
// ornik-series' own sink is series_output (series/output.h): series.tsv and series.jsonl
// through working copies, and the kept spectra. prepare_series reads the recipe and the fit's
// tables once, in the calling process, before run_series starts its workers (they inherit
// them); c.work_dir must name a directory the workers may write in.
//
// A source is either a file path (read by --mode or by its extension, as ornik reads it) or a
// table in memory: a name and the columns E, I0, I (the absorption formed as the reading mode
// says, 5 ln(I0 / I), 6 I0 / I) or E and the absorption itself. The workers run each spectrum
// in a process of their own (fork), so that ornik's workspace, which the computations share,
// is one per worker; a source in memory is sent to its worker, a file is read there.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "series/recipe.h"

// One spectrum of the series.
struct series_source {
  std::string name;                 // file path, or the name given to a table in memory
  bool in_memory = false;           // false: read the file `name`
  std::vector<float> E;             // in memory: energies (eV); the spectrum is an absorption
                                    // (".abs") as the experimental reading makes it
  std::vector<float> I0, I;         // in memory: the two intensities (mode 5 or 6) ...
  std::vector<float> absorption;    // ... or, when I0 and I are empty, the ordinate itself
  std::string unread;               // not empty: the source could not be read, and why
};

// The spectra, one at a time: fills source number index (counted from 0) and returns true,
// or false when the list has ended. Called from the thread that called run_series, in order.
using source_list = std::function<bool(std::size_t index, series_source& source)>;

// Where each spectrum's edge comes from.
enum class edge_choice {
  recorded,    // the value of the recipe's EDGE POSITION block
  derivative,  // the spectrum's own derivative maximum, rounded to the 2 decimals of the field
};

// What a run does.
struct series_config {
  std::string recipe_file;          // the history replayed (TREATED.inf)
  int mode = 0;                     // experimental reading mode (5, 6); 0: by the extension
  edge_choice edge = edge_choice::recorded;
  std::string fit_file;             // tavro parameter file; empty: no fit
  int jobs = 1;                     // worker processes (1: in this process)
  std::string work_dir;             // a directory for the workers' working files
  bool keep_treated = false;        // results carry the treated spectrum and its history
  // Filled by prepare_series:
  recipe steps;                     // the blocks replayed
  std::vector<std::string> fit_par; // the parameter file's values (fitter/parametres.h)
};

// What became of one spectrum.
struct series_result {
  std::size_t number = 0;           // 1, 2 ... in input order
  std::string spectrum;             // the source's name
  bool ok = false;                  // treated (and fitted when the run fits)
  std::string step;                 // the failure's step ("reading", "BACKGROUND 2", "fit" ...)
  std::string reason;               // the failure's message
  float edge = 0;                   // the edge used (eV); NaN when the recipe has none
  bool has_edge = false;
  // The fit (when the run fits and the spectrum got that far):
  bool fitted = false;
  float value[15] = {};             // N, R, sigma2, lambda, E0 of each shell (counted from 0)
  int shells = 0;
  double chi2 = 0;                  // chi-square as tavro prints it
  int iterations = 0, points = 0, free_parameters = 0;
  double reduced_chi2 = 0, r_factor = 0;
  bool free[15] = {};
  double uncertainty[15] = {};      // NaN for a fixed parameter
  std::string fit_json;             // tavro's --json object of this fit
  // With keep_treated: the treated spectrum (its data-file text and type) and its history.
  std::string treated_text, treated_history, treated_ext;
  // With keep_treated: the spectrum after each step replayed, as files (name, content): the
  // data file "NN_<block>.<ext>" and its history "NN_<block>.inf", NN the step from 01.
  std::vector<std::pair<std::string, std::string>> intermediate;
};

// The one writer of the run's results: called once per spectrum, in input order, from the
// thread that called run_series.
using result_sink = std::function<void(const series_result& result)>;

// Reads and checks the recipe and the fit file of c into c.steps and c.fit_par: true, or
// false with the reason in why (a block that cannot be replayed is named there).
bool prepare_series(series_config& c, std::string& why);

// Treats every source of next with c (prepared) on c.jobs workers and gives each result to
// sink in input order, whichever finishes first; first_number is the number of the first
// source (1 unless a run goes on from rows already written). At most about 2 x jobs
// spectra are held at once. Returns 0 when every spectrum was treated, 1 when some failed.
int run_series(const series_config& c, const source_list& next, const result_sink& sink,
               std::size_t first_number = 1);

// One spectrum in this process: reading, replay, fit (what each worker does).
series_result treat_one(const series_config& c, const series_source& source, std::size_t number);
