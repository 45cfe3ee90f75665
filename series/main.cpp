// main.cpp - ornik-series: a whole series of spectra treated as one was treated in ornik,
// then fitted as tavro fits, in one process.
#include <getopt.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/hostfs.h"
#include "series/hdf5_stack.h"
#include "series/output.h"
#include "series/parts.h"
#include "series/pictures.h"
#include "series/series.h"

namespace {

// Treats a list of spectra, or the rows of one HDF5 dataset, by one recorded recipe and writes one
// table row per spectrum. The command line is first turned into a configuration and checked, then
// the run's slice of the input is worked out, less the rows an earlier run left when resuming.
// run_series pulls spectra through one callback and hands results back through another, which
// writes the rows and moves the progress line. Rows go to working copies that take their final
// names only when the writer is closed, so an interrupted run can be resumed. Merging finished
// parts is a separate short path that needs no recipe.
const char* const usage_text =
    "Usage: ornik-series --recipe TREATED.inf [options] SPECTRUM...\n"
    "       ornik-series --recipe TREATED.inf [options] --hdf5 FILE --data PATH --axis PATH ...\n"
    "       ornik-series --merge DIR\n"
    "\n"
    "Treats every SPECTRUM as one spectrum was treated in ornik: the blocks of its history\n"
    "TREATED.inf are replayed in order with the values they record. With --fit each treated\n"
    "spectrum is fitted as tavro fits it. One row per spectrum, in input order.\n"
    "\n"
    "  --recipe FILE      the history to replay (the .inf saved beside a treated spectrum)\n"
    "  --mode N           read each spectrum as ornik's experimental reading mode N: 5 three\n"
    "                     columns E, I0, I with the absorption ln(I0/I), 6 with I0/I; without\n"
    "                     it, each is read as the treatment file its extension names\n"
    "  --edge recorded    the edge of the recipe's EDGE POSITION block (default)\n"
    "  --edge derivative  each spectrum's own derivative maximum\n"
    "  --fit FILE         a tavro parameter file; its in_file is each treated spectrum, its\n"
    "                     phase and amplitude tables are read once\n"
    "  -j N               worker processes (default: the number of cores)\n"
    "  -o DIR             the output directory (default series), made if missing\n"
    "  --list FILE        more spectra, one path a line (- for standard input)\n"
    "  --keep             each spectrum after every step, with its history, in DIR/NNNNNN/\n"
    "  --force            replace the results of an earlier run in DIR\n"
    "  --resume           go on from the rows an interrupted run wrote in DIR\n"
    "  --part I/N         treat only the I-th of N equal slices of the spectra (by position,\n"
    "                     numbered as in the whole run) into DIR/series.I-of-N.tsv, .jsonl\n"
    "  --merge DIR        join the N parts in DIR into series.tsv and series.jsonl in input\n"
    "                     order; a part missing or incomplete is named (status 1)\n"
    "\n"
    "A series stored in one HDF5 (NeXus) file, one spectrum a row:\n"
    "  --hdf5 FILE        the file; then no SPECTRUM is given\n"
    "  --data PATH        the 2-D dataset of the spectra (I), one per row\n"
    "  --axis PATH        the 1-D axis: energies in eV, or pixels with --calibration\n"
    "  --monitor PATH     I0 (1-D, or 2-D one per row); the absorption is ln(I0/I); without\n"
    "                     it each row is an absorption already\n"
    "  --dark PATH        dark current of I, subtracted from I\n"
    "  --dark-monitor PATH  dark current of I0, subtracted from I0\n"
    "  --calibration FILE.ene  the energy-pixel table the pixels of the axis are turned by\n"
    "  --rows A:B         rows A to B - 1 only (numbered from 0, as in the dataset)\n"
    "  --help, --version\n"
    "\n"
    "DIR receives series.tsv, series.jsonl and a picture of each fitted parameter that\n"
    "varies. Exit status: 0 every spectrum treated, 1 some failed (their rows say why), 2 a\n"
    "bad command line, recipe or parameter file.\n";

// A new directory for the workers' working files: under $TMPDIR when set, else /dev/shm
// (memory), else /tmp. Empty when none can be made.
std::string scratch_dir() {
  std::vector<std::string> bases;
  // An empty TMPDIR counts as unset; otherwise the pattern would start at the root directory.
  if (const char* t = std::getenv("TMPDIR"); t && *t) bases.emplace_back(t);
  bases.emplace_back("/dev/shm");
  bases.emplace_back("/tmp");
  for (const std::string& b : bases) {
    std::string pattern = b + "/ornik-series.XXXXXX";
    // mkdtemp replaces the six X in place, hence the writable data() of a local string. A base
    // that is missing or not writable just makes it fail, and the next base is tried.
    if (mkdtemp(pattern.data())) return pattern;
  }
  return "";
}

// Set by an interruption (SIGINT, SIGTERM, SIGHUP): no further spectrum is started, the ones
// under way end, and the run stops with its rows in the working copies for --resume. A
// second interruption ends the program at once.
volatile sig_atomic_t stop_requested = 0;
// Does only what is allowed inside a signal handler: sets a flag and restores the default action
// of the signal received. That reset is what lets a second signal of the same kind end the
// program. The flag is read when the next spectrum is asked for and again after run_series
// returns.
void on_stop(int sig) {
  stop_requested = 1;
  signal(sig, SIG_DFL);
}

// Returns the status as well as printing, so that a refusal in main is a single return statement.
int bad(const std::string& why) {
  std::fprintf(stderr, "ornik-series: %s\n", why.c_str());
  return 2;
}

// Progress on standard error: spectra done of the total, rate, time left.
struct progress {
  bool on = false;
  // done counts this run's spectra only, skipped those taken over from an earlier run. Their sum
  // must not pass total, as the time left is an unsigned subtraction.
  std::size_t total = 0, done = 0, skipped = 0;
  // last starts at the clock's epoch, not at the start of the run, so the first tick normally
  // shows a line without waiting 200 ms.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now(), last{};
  // One spectrum more; the line is written again at most five times a second.
  void tick() {
    if (!on) return;
    // Counted before the time check, so spectra that finish between two displays still enter the
    // next one.
    ++done;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(200)) return;
    last = now;
    show(now);
  }
  // The last line, and the end of it.
  void finish() {
    if (!on) return;
    show(std::chrono::steady_clock::now());
    std::fputc('\n', stderr);
  }
  void show(std::chrono::steady_clock::time_point now) {
    const double t = std::chrono::duration<double>(now - start).count();
    const double rate = t > 0 ? static_cast<double>(done) / t : 0;
    // Skipped rows count as finished but not towards the rate. With total 100, skipped 40 and 10
    // done in 5 s, the rate is 2 a second, the line shows 50 of 100, and (100 - 40 - 10) / 2 = 25
    // s are left. A rate of 0 gives 0 rather than a division by zero.
    const double left = rate > 0 ? static_cast<double>(total - skipped - done) / rate : 0;
    // The carriage return rewrites the same terminal line; the trailing blanks cover what a longer
    // previous line would leave behind.
    std::fprintf(stderr, "\r%zu of %zu spectra, %.0f a second, %.0f s left   ", done + skipped,
                 total, rate, left);
    std::fflush(stderr);
  }
};

}  // namespace

// A refusal returns 2 through bad, an interrupted run 130, a merge its own status, and a completed
// run the status of run_series.
int main(int argc, char** argv) {
  series_config c;
  std::string out = "series", edge = "recorded";
  std::vector<std::string> spectra;
  bool force = false, resume = false;
  part_spec part;
  std::string merge_dir;
  hdf5_request stack_request;
  // Kept apart from the request because its values alone cannot tell: --rows 0: leaves first and
  // end at their defaults, yet still needs --hdf5.
  bool stack_options = false;  // a dataset option given
  c.jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  // sysconf gives -1 when the number of cores is unknown; one worker is then used.
  if (c.jobs < 1) c.jobs = 1;

  // Numbering from 256 keeps the long options clear of the character codes getopt_long returns for
  // -j, -o and -h.
  enum { o_recipe = 256, o_mode, o_edge, o_fit, o_list, o_keep, o_force, o_resume, o_help, o_version,
         o_part, o_merge, o_hdf5, o_data, o_axis, o_monitor, o_dark, o_dark_monitor, o_calibration,
         o_rows };
  const option longs[] = {
      {"recipe", required_argument, nullptr, o_recipe}, {"mode", required_argument, nullptr, o_mode},
      {"edge", required_argument, nullptr, o_edge},     {"fit", required_argument, nullptr, o_fit},
      {"list", required_argument, nullptr, o_list},     {"keep", no_argument, nullptr, o_keep},
      {"force", no_argument, nullptr, o_force},         {"resume", no_argument, nullptr, o_resume},
      {"help", no_argument, nullptr, o_help},           {"version", no_argument, nullptr, o_version},
      {"part", required_argument, nullptr, o_part},     {"merge", required_argument, nullptr, o_merge},
      {"hdf5", required_argument, nullptr, o_hdf5},     {"data", required_argument, nullptr, o_data},
      {"axis", required_argument, nullptr, o_axis},     {"monitor", required_argument, nullptr, o_monitor},
      {"dark", required_argument, nullptr, o_dark},
      {"dark-monitor", required_argument, nullptr, o_dark_monitor},
      {"calibration", required_argument, nullptr, o_calibration},
      {"rows", required_argument, nullptr, o_rows},
      {nullptr, 0, nullptr, 0}};
  // Accepts a whole decimal number from 0 to 4096 and leaves v alone otherwise. "12x" fails
  // because end stops at the x, an empty text because end has not moved, and a number too big for
  // long because strtol then returns a limit outside the range. 0 passes, so -j tests for it
  // separately.
  auto whole = [](const char* text, int& v) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 0 || n > 4096) return false;
    v = static_cast<int>(n);
    return true;
  };
  opterr = 0;
  // The leading + stops the parsing at the first argument that is not an option: whatever follows
  // the first SPECTRUM is taken as a spectrum, even if it begins with a dash.
  for (int o; (o = getopt_long(argc, argv, "+j:o:h", longs, nullptr)) != -1;) {
    switch (o) {
      case o_recipe: c.recipe_file = optarg; break;
      case o_mode:
        if (!whole(optarg, c.mode)) return bad(std::string("--mode ") + optarg + ": not a mode number");
        break;
      case o_edge: edge = optarg; break;
      case o_fit: c.fit_file = optarg; break;
      case o_list: {
        std::vector<std::string> lines;
        const std::string from = std::string(optarg) == "-" ? "/dev/stdin" : optarg;
        if (!read_lines(from, lines)) return bad(std::string("--list ") + optarg + ": cannot be read");
        // Blank lines are dropped and take no number. Several --list options add up in the order
        // given, and the SPECTRUM arguments come after them all, which fixes the input order.
        for (std::string& l : lines)
          if (!l.empty()) spectra.push_back(std::move(l));
        break;
      }
      case o_keep: c.keep_treated = true; break;
      case o_force: force = true; break;
      case o_resume: resume = true; break;
      case 'j':
        if (!whole(optarg, c.jobs) || c.jobs < 1) return bad(std::string("-j ") + optarg + ": not a number of workers");
        break;
      case 'o': out = optarg; break;
      case o_part:
        if (std::string why; !parse_part(optarg, part, why)) return bad(why);
        break;
      case o_merge: merge_dir = optarg; break;
      case o_hdf5: stack_request.file = optarg; break;
      case o_data: stack_request.data = optarg; stack_options = true; break;
      case o_axis: stack_request.axis = optarg; stack_options = true; break;
      case o_monitor: stack_request.monitor = optarg; stack_options = true; break;
      case o_dark: stack_request.dark = optarg; stack_options = true; break;
      case o_dark_monitor: stack_request.dark_monitor = optarg; stack_options = true; break;
      case o_calibration: stack_request.calibration = optarg; stack_options = true; break;
      case o_rows:
        if (std::string why; !parse_rows(optarg, stack_request, why)) return bad(why);
        stack_options = true;
        break;
      case 'h':
      case o_help: std::fputs(usage_text, stdout); return 0;
      case o_version: std::printf("ornik-series %s\n", XAS_VERSION); return 0;
      default:
        return bad(std::string("unknown option or missing value: ") + argv[optind - 1] +
                   "\n" + usage_text);
    }
  }
  for (int i = optind; i < argc; ++i) spectra.emplace_back(argv[i]);
  if (!merge_dir.empty()) {
    // The program name, --merge and DIR make three arguments.
    if (argc > 3)
      return bad("--merge DIR is given alone: it joins the parts the runs left in DIR");
    const merge_result m = merge_parts(merge_dir, [](const std::string& dir, std::string& why) {
      // Old pictures go first, so that none stays for a parameter that is no longer drawn from the
      // joined table.
      remove_pictures(dir);
      return draw_pictures(dir, why);
    });
    for (const std::string& line : m.messages) std::fprintf(stderr, "ornik-series: %s\n", line.c_str());
    // Status 1 alone does not earn the summary line: it is printed then only if the merge also
    // counted failed spectra.
    if (m.status != 2 && (m.status == 0 || m.failed > 0))
      std::printf("%d parts, %ld spectra: %s/series.tsv\n", m.parts, m.rows, merge_dir.c_str());
    return m.status;
  }
  if (c.recipe_file.empty()) return bad(std::string("no --recipe given\n") + usage_text);
  if (edge == "recorded") c.edge = edge_choice::recorded;
  else if (edge == "derivative") c.edge = edge_choice::derivative;
  else return bad("--edge " + edge + ": recorded or derivative");
  const bool from_stack = !stack_request.file.empty();
  if (from_stack && !spectra.empty())
    return bad("--hdf5 takes the spectra from the file's rows: no SPECTRUM is given with it");
  if (!from_stack && stack_options)
    return bad("--data, --axis, --monitor, --dark, --dark-monitor, --calibration and --rows "
               "name what an --hdf5 file holds: --hdf5 FILE is needed");
  if (!from_stack && spectra.empty()) return bad("no spectrum given");
  if (force && resume) return bad("--force and --resume exclude each other");

  std::string why;
  // The recipe and the parameter file are prepared, and the stack opened, before DIR is touched,
  // so a refusal here leaves earlier results as they were.
  if (!prepare_series(c, why)) return bad(why);
  hdf5_stack stack;
  if (from_stack && !stack.open(stack_request, why)) return bad(why);

  // The slice of the list this run treats (all of it without --part), and the names of its
  // tables in DIR.
  const long total = from_stack ? stack.end_row() - stack.first_row() : static_cast<long>(spectra.size());
  long slice_begin = 0, slice_end = 0;
  // The slice is half-open and counted from 0 within the selected input, not within the dataset:
  // with --rows 9000:9100, position 0 is row 9000.
  part_slice(total, part, slice_begin, slice_end);
  const std::string stem = part_stem(part);

  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not looked at; the test that follows asks only whether DIR is there now,
  // whoever made it.
  fs::create_directories(out, ec);
  if (!dir_exists(out)) return bad(out + ": cannot be made");
  const std::string tables = out + "/" + stem;
  // A .tsv is a table brought to its end, a .tsv.part one still being written or interrupted. Both
  // names carry the stem, so one part's results do not block another part in the same DIR.
  const bool earlier = file_exists(tables + ".tsv") || file_exists(tables + ".tsv.part");
  if (earlier && !force && !resume)
    return bad(out + " holds the results of an earlier run: --force replaces them, --resume "
                     "goes on with them");
  if (resume && file_exists(tables + ".tsv") && !file_exists(tables + ".tsv.part")) {
    // A part retried after it ended (its session lost on the way back) is done already.
    if (part.count > 0 && file_exists(tables + ".done")) {
      std::fprintf(stderr, "ornik-series: %s of %s ended already\n", stem.c_str(), out.c_str());
      // A retried part reports failed spectra as status 1 again, without treating anything.
      return failed_rows(tables + ".tsv") > 0 ? 1 : 0;
    }
    return bad(out + ": that run ended; nothing to resume");
  }
  // rows_done is called only to resume because it also cuts both working copies to the rows they
  // share. A table of a title and 4 rows beside 3 JSON lines gives 3, and the fourth spectrum is
  // treated again.
  const std::size_t skip = resume ? rows_done(out, stem) : 0;
  const std::size_t count = static_cast<std::size_t>(slice_end - slice_begin);
  // Also protects the unsigned count - skip below from wrapping round.
  if (skip > count) return bad(out + " holds more rows than spectra are given");
  if (force) {
    // A file that does not exist is no error to fs::remove, so all four names can be tried.
    for (const char* f : {".tsv", ".jsonl", ".tsv.part", ".jsonl.part"})
      fs::remove(tables + f, ec);
    if (part.count == 0) remove_pictures(out);
  }
  if (part.count > 0 && !begin_part(out, part))
    return bad(tables + ".done: cannot be removed");

  // No more workers than spectra to treat (those of this part, of the files or of the rows
  // of a stack).
  c.jobs = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(c.jobs),
                                                  std::max<std::size_t>(count - skip, 1)));

  series_output writer;
  // Resuming with no complete row opens the tables as a new run does: emptied, with the title line
  // written again.
  if (!writer.open(out, c, resume && skip > 0, why, stem)) return bad(why);
  // The workers' working files (the history of each spectrum as it is treated) in a
  // directory of memory when there is one: they are opened a dozen times a spectrum.
  c.work_dir = scratch_dir();
  if (c.work_dir.empty()) return bad("cannot make a working directory (TMPDIR, /dev/shm, /tmp)");

  struct sigaction sa {};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);

  progress p;
  // The progress line is for a terminal only; a log file would fill with carriage returns.
  p.on = isatty(STDERR_FILENO) == 1;
  p.total = count;
  p.skipped = skip;
  // A file is numbered by its place in the list from 1, a row of a stack by its index.
  const std::size_t first_number = static_cast<std::size_t>(slice_begin) + skip +
                                   (from_stack ? static_cast<std::size_t>(stack.first_row()) : 1);
  done row;
  const int status = run_series(
      c,
      [&](std::size_t i, series_source& s) {
        // i counts from 0 in this run, so skip is added to reach the place in the slice. Returning
        // false ends the supply, both at the end of the slice and after an interruption.
        if (skip + i >= count || stop_requested) return false;
        const std::size_t at = static_cast<std::size_t>(slice_begin) + skip + i;
        if (!from_stack) {
          s.name = spectra[at];
          return true;
        }
        // This must agree with first_number. With --rows 9000:9100, a slice beginning at 50 and 5
        // rows skipped, i = 0 gives at = 55 and row 9055, and first_number is 50 + 5 + 9000 =
        // 9055. For files the same place is spectra[55], numbered 56.
        const long r = stack.first_row() + static_cast<long>(at);
        s.in_memory = true;
        s.name = stack.row_name(r);
        // A row that cannot be read still returns true, with the reason in s.unread: false would
        // end the whole series here.
        if (!stack.read_row(r, row, s.unread)) return true;
        s.E.assign(row.col(0), row.col(0) + row.nnpt());
        s.absorption.assign(row.col(1), row.col(1) + row.nnpt());
        return true;
      },
      [&](const series_result& r) {
        writer.write(r);
        p.tick();
      },
      first_number);
  p.finish();
  // Done before the interruption is looked at, so the working files go in either case.
  fs::remove_all(c.work_dir, ec);
  // Must come before writer.close, which would rename the partial tables to their final names and
  // make them look like those of a completed run.
  if (stop_requested) {
    std::fprintf(stderr, "ornik-series: interrupted; the rows written are in %s.tsv.part, "
                         "and the same command with --resume goes on from them\n", tables.c_str());
    return 130;
  }
  // Only here do the tables lose their .part ending; what follows reads them under their final
  // names.
  if (!writer.close(why)) return bad(why);
  // The pictures are those of the whole table: drawn by the run of the whole list, or by
  // the merge of its parts.
  if (part.count == 0 && !c.fit_file.empty() && !draw_pictures(out, why))
    std::fprintf(stderr, "ornik-series: %s\n", why.c_str());
  if (part.count > 0) {
    // The record that says this part is whole, with what tells its run from another.
    std::vector<std::string> words = {std::to_string(c.mode), edge,
                                      stack_request.file, stack_request.data, stack_request.axis,
                                      stack_request.monitor, stack_request.dark,
                                      stack_request.dark_monitor, stack_request.calibration,
                                      std::to_string(stack.first_row()),
                                      std::to_string(total)};
    for (const std::string& f : {c.recipe_file, c.fit_file}) {
      std::string bytes;
      // The contents of the recipe and parameter files go in, not their paths: a file edited
      // between two parts changes the fingerprint, a moved one does not. A missing file adds an
      // empty word, so the later words keep their places.
      words.push_back(!f.empty() && read_file(f, bytes) ? bytes : std::string());
    }
    // The whole list goes in, not this part's slice, which is left out so that parts of one run
    // can agree.
    words.insert(words.end(), spectra.begin(), spectra.end());
    const long failed = failed_rows(tables + ".tsv");
    if (!finish_part(out, {part, total, slice_begin, slice_end, failed < 0 ? 0 : failed,
                           run_fingerprint(words)}))
      return bad(tables + ".done: cannot be written");
  }
  if (status != 0)
    std::fprintf(stderr, "ornik-series: some spectra were not treated: see the status, step and "
                         "reason columns of %s.tsv\n", tables.c_str());
  return status;
}
