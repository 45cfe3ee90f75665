// main.cpp - ornik-series: a whole series of spectra treated as one was treated in ornik,
// then fitted as tavro fits, in one process.
#include <getopt.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/hostfs.h"
#include "series/output.h"
#include "series/series.h"

namespace {

const char* const usage_text =
    "Usage: ornik-series --recipe TREATED.inf [options] SPECTRUM...\n"
    "\n"
    "Treats every SPECTRUM as the spectrum whose history TREATED.inf is was treated in ornik\n"
    "(its blocks replayed in order with the values they record), fits each with a tavro\n"
    "parameter file when --fit is given, and writes one row per spectrum, in input order.\n"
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
    "  --keep             each treated spectrum and its history in DIR/NNNNNN/\n"
    "  --force            replace the results of an earlier run in DIR\n"
    "  --resume           go on from the rows an interrupted run wrote in DIR\n"
    "  --help, --version\n"
    "\n"
    "DIR receives series.tsv, series.jsonl and a picture of each fitted parameter that\n"
    "varies. Exit status: 0 every spectrum treated, 1 some failed (their rows say why), 2 a\n"
    "bad command line, recipe or parameter file.\n";

int bad(const std::string& why) {
  std::fprintf(stderr, "ornik-series: %s\n", why.c_str());
  return 2;
}

// Progress on standard error: spectra done of the total, rate, time left.
struct progress {
  bool on = false;
  std::size_t total = 0, done = 0, skipped = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now(), last{};
  void tick(bool final_line = false) {
    if (!on) return;
    ++done;
    const auto now = std::chrono::steady_clock::now();
    if (!final_line && now - last < std::chrono::milliseconds(200)) return;
    last = now;
    const double t = std::chrono::duration<double>(now - start).count();
    const double rate = t > 0 ? static_cast<double>(done) / t : 0;
    const double left = rate > 0 ? static_cast<double>(total - skipped - done) / rate : 0;
    std::fprintf(stderr, "\r%zu of %zu spectra, %.0f a second, %.0f s left   ", done + skipped,
                 total, rate, left);
    std::fflush(stderr);
  }
};

}  // namespace

int main(int argc, char** argv) {
  series_config c;
  std::string out = "series", edge = "recorded";
  std::vector<std::string> spectra;
  bool force = false, resume = false;
  c.jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  if (c.jobs < 1) c.jobs = 1;

  enum { o_recipe = 256, o_mode, o_edge, o_fit, o_list, o_keep, o_force, o_resume, o_help, o_version };
  const option longs[] = {
      {"recipe", required_argument, nullptr, o_recipe}, {"mode", required_argument, nullptr, o_mode},
      {"edge", required_argument, nullptr, o_edge},     {"fit", required_argument, nullptr, o_fit},
      {"list", required_argument, nullptr, o_list},     {"keep", no_argument, nullptr, o_keep},
      {"force", no_argument, nullptr, o_force},         {"resume", no_argument, nullptr, o_resume},
      {"help", no_argument, nullptr, o_help},           {"version", no_argument, nullptr, o_version},
      {nullptr, 0, nullptr, 0}};
  auto whole = [](const char* text, int& v) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 0 || n > 4096) return false;
    v = static_cast<int>(n);
    return true;
  };
  opterr = 0;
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
      case 'h':
      case o_help: std::fputs(usage_text, stdout); return 0;
      case o_version: std::printf("ornik-series %s\n", XAS_VERSION); return 0;
      default:
        return bad(std::string("unknown option or missing value: ") + argv[optind - 1] +
                   "\n" + usage_text);
    }
  }
  for (int i = optind; i < argc; ++i) spectra.emplace_back(argv[i]);
  if (c.recipe_file.empty()) return bad(std::string("no --recipe given\n") + usage_text);
  if (edge == "recorded") c.edge = edge_choice::recorded;
  else if (edge == "derivative") c.edge = edge_choice::derivative;
  else return bad("--edge " + edge + ": recorded or derivative");
  if (spectra.empty()) return bad("no spectrum given");
  if (force && resume) return bad("--force and --resume exclude each other");

  std::string why;
  if (!prepare_series(c, why)) return bad(why);

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(out, ec);
  if (!dir_exists(out)) return bad(out + ": cannot be made");
  const bool earlier = file_exists(out + "/series.tsv") || file_exists(out + "/series.tsv.part");
  if (earlier && !force && !resume)
    return bad(out + " holds the results of an earlier run: --force replaces them, --resume "
                     "goes on with them");
  if (resume && file_exists(out + "/series.tsv") && !file_exists(out + "/series.tsv.part"))
    return bad(out + ": that run ended; nothing to resume");
  const std::size_t skip = resume ? rows_done(out) : 0;
  if (skip > spectra.size()) return bad(out + " holds more rows than spectra are given");
  if (force) {
    for (const char* f : {"series.tsv", "series.jsonl", "series.tsv.part", "series.jsonl.part"})
      fs::remove(fs::path(out) / f, ec);
  }

  series_output writer;
  if (!writer.open(out, c, resume && skip > 0, why)) return bad(why);
  c.work_dir = (fs::absolute(out) / ".work").string();
  fs::remove_all(c.work_dir, ec);
  fs::create_directories(c.work_dir, ec);

  progress p;
  p.on = isatty(STDERR_FILENO) == 1;
  p.total = spectra.size();
  p.skipped = skip;
  const int status = run_series(
      c,
      [&](std::size_t i, series_source& s) {
        if (skip + i >= spectra.size()) return false;
        s.name = spectra[skip + i];
        return true;
      },
      [&](const series_result& r) {
        writer.write(r);
        p.tick();
      },
      skip + 1);
  if (p.on) std::fputc('\n', stderr);
  fs::remove_all(c.work_dir, ec);
  if (!writer.close(why)) return bad(why);
  if (status != 0)
    std::fprintf(stderr, "ornik-series: some spectra were not treated: see the status, step and "
                         "reason columns of %s/series.tsv\n", out.c_str());
  return status;
}
