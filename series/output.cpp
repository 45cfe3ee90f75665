// output.cpp - series.tsv, series.jsonl and the kept spectra of a run.
#include "series/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "core/hostfs.h"

namespace {

using json = nlohmann::ordered_json;

const char* const part = ".part";

// The uncertainty columns: the keys of the free parameters, in tavro's order, the lambda
// slots of shells 2 and 3 left out (always fixed, their lambda is shell 1's).
constexpr int u_param[13] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14};
constexpr const char* u_key[13] = {"n1", "d1", "s1", "l123", "e1", "n2", "d2",
                                   "s2", "e2", "n3", "d3", "s3", "e3"};

std::string f(double v) {
  if (!std::isfinite(v)) return "";
  char t[64];
  std::snprintf(t, sizeof t, "%f", v);
  return t;
}

// A name or a message on one table cell.
std::string cell(const std::string& s) {
  std::string o = s;
  for (char& ch : o)
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  return o;
}

std::string number_text(std::size_t n) {
  char t[32];
  std::snprintf(t, sizeof t, "%06zu", n);
  return t;
}

// Appends whole lines to fd; false on a failure.
bool append(int fd, const std::string& s) { return write_all(fd, s.data(), s.size()); }

// The number of whole lines of path, which is cut after them.
std::size_t whole_lines(const std::string& path) {
  std::string bytes;
  if (!read_file(path, bytes)) return 0;
  std::size_t lines = 0, end = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') ++lines, end = i + 1;
  // A file that cannot be cut cannot be opened to go on either: that open says why.
  if (end != bytes.size() && truncate(path.c_str(), static_cast<off_t>(end)) != 0) {
  }
  return lines;
}
// Cuts path after its first n lines.
void keep_lines(const std::string& path, std::size_t n) {
  std::string bytes;
  if (!read_file(path, bytes)) return;
  std::size_t end = 0;
  for (std::size_t i = 0; i < bytes.size() && n > 0; ++i)
    if (bytes[i] == '\n') --n, end = i + 1;
  if (truncate(path.c_str(), static_cast<off_t>(end)) != 0) {
  }
}

}  // namespace

std::string tsv_header() {
  std::string h = "number\tspectrum\tstatus";
  for (int s = 1; s <= 3; ++s) {
    const std::string n = std::to_string(s);
    h += "\tN" + n + "\tR" + n + "\tsigma2_" + n + "\tlambda" + n + "\tE0_" + n;
  }
  h += "\tchi2\titerations\tpoints\tfree\treduced_chi2\tR_factor";
  for (const char* k : u_key) h += std::string("\tu_") + k;
  return h + "\tedge\tstep\treason\n";
}

std::string tsv_row(const series_result& r) {
  std::string row = number_text(r.number) + "\t" + cell(r.spectrum) + "\t" + (r.ok ? "ok" : "failed");
  for (int s = 0; s < 3; ++s)
    for (int j = 0; j < 5; ++j) {
      row += "\t";
      // The lambda of every shell is the common one, shell 1's (as tavro prints it).
      if (r.fitted && s < r.shells) row += f(r.value[j == 3 ? 3 : 5 * s + j]);
    }
  if (r.fitted) {
    row += "\t" + f(r.chi2) + "\t" + std::to_string(r.iterations) + "\t" +
           std::to_string(r.points) + "\t" + std::to_string(r.free_parameters) + "\t" +
           f(r.reduced_chi2) + "\t" + f(r.r_factor);
  } else {
    row += "\t\t\t\t\t\t";
  }
  for (int p : u_param) {
    row += "\t";
    if (r.fitted && r.free[p]) row += f(r.uncertainty[p]);
  }
  row += "\t" + (r.has_edge ? f(r.edge) : std::string());
  row += "\t" + cell(r.step) + "\t" + cell(r.reason) + "\n";
  return row;
}

std::string jsonl_row(const series_result& r, const series_config& c) {
  json o;
  o["number"] = r.number;
  o["spectrum"] = r.spectrum;
  o["status"] = r.ok ? "ok" : "failed";
  if (!r.ok) {
    o["step"] = r.step;
    o["reason"] = r.reason;
  }
  o["edge"] = r.has_edge && std::isfinite(r.edge) ? json(r.edge) : json(nullptr);
  json recipe = json::array();
  for (const recipe_step& s : c.steps.steps) {
    // Label / value pairs as recorded (a block may use a label twice: "Start", "End").
    json values = json::array();
    for (std::size_t k = 0; k + 1 < s.lines.size(); k += 2) values.push_back({s.lines[k], s.lines[k + 1]});
    recipe.push_back({{"block", s.title}, {"values", values}});
  }
  o["recipe"] = recipe;
  // tavro's object as it wrote it (a text that does not parse would be no JSON: null then).
  o["fit"] = r.fit_json.empty() ? json(nullptr) : json::parse(r.fit_json, nullptr, false);
  if (o["fit"].is_discarded()) o["fit"] = nullptr;
  // Names are bytes: what is not UTF-8 becomes U+FFFD, so every line is JSON.
  return o.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::size_t rows_done(const std::string& out, const std::string& stem) {
  const std::string t = out + "/" + stem + ".tsv" + part, j = out + "/" + stem + ".jsonl" + part;
  if (!file_exists(t) || !file_exists(j)) return 0;
  const std::size_t lt = whole_lines(t), lj = whole_lines(j);
  const std::size_t rows = std::min(lt > 0 ? lt - 1 : 0, lj);  // the table's title line
  keep_lines(t, rows + 1);
  keep_lines(j, rows);
  return rows;
}

bool series_output::open(const std::string& out, const series_config& c, bool resume,
                         std::string& why, const std::string& stem) {
  out_ = out;
  stem_ = stem;
  c_ = &c;
  const std::string t = out + "/" + stem + ".tsv" + part, j = out + "/" + stem + ".jsonl" + part;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (resume ? O_APPEND : O_TRUNC);
  tsv_ = ::open(t.c_str(), flags, 0644);
  jsonl_ = ::open(j.c_str(), flags, 0644);
  if (tsv_ < 0 || jsonl_ < 0) {
    why = "cannot write in " + out + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if ((!resume || (fstat(tsv_, &st) == 0 && st.st_size == 0)) && !append(tsv_, tsv_header())) {
    why = "cannot write " + t + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void series_output::write(const series_result& r) {
  if (failed_) return;
  if (!append(tsv_, tsv_row(r)) || !append(jsonl_, jsonl_row(r, *c_))) {
    failed_ = true;
    error_ = std::string("cannot write the table: ") + std::strerror(errno);
    return;
  }
  if (c_->keep_treated && !r.treated_text.empty()) {
    const std::string dir = out_ + "/" + number_text(r.number);
    make_dir(dir);
    // The spectrum's own name, as ornik would save it.
    std::string base = r.spectrum;
    if (auto slash = base.find_last_of('/'); slash != std::string::npos) base = base.substr(slash + 1);
    if (auto dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    if (base.empty()) base = "spectrum";
    bool ok = replace_file(dir + "/" + base + r.treated_ext, r.treated_text) == write_result::ok &&
              replace_file(dir + "/" + base + ".inf", r.treated_history) == write_result::ok;
    for (const auto& [name, content] : r.intermediate)
      ok = ok && replace_file(dir + "/" + name, content) == write_result::ok;
    if (!ok) {
      failed_ = true;
      error_ = "cannot write the spectra kept in " + dir;
    }
  }
}

bool series_output::close(std::string& why) {
  bool ok = !failed_;
  if (failed_) why = error_;
  for (int* fd : {&tsv_, &jsonl_}) {
    if (*fd >= 0 && (fsync(*fd) != 0 || ::close(*fd) != 0) && ok) {
      ok = false;
      why = std::string("cannot write the table: ") + std::strerror(errno);
    }
    *fd = -1;
  }
  if (!ok) return false;
  for (const char* ext : {".tsv", ".jsonl"}) {
    const std::string final_name = out_ + "/" + stem_ + ext;
    if (std::rename((final_name + part).c_str(), final_name.c_str()) != 0) {
      why = "cannot rename " + final_name + part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

series_output::~series_output() {
  if (tsv_ >= 0) ::close(tsv_);
  if (jsonl_ >= 0) ::close(jsonl_);
}
