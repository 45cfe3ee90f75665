// parts.cpp - slicing a series into parts, the record a finished part leaves, the merge.
#include "series/parts.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/hostfs.h"

namespace {

// Accepts plain decimal digits only, so a sign, a blank or an empty text is refused. The limit of
// 12 characters is tested before the loop, which keeps x below 10^12 and within a 64-bit long. v
// is written only on success.
bool whole_number(const std::string& t, long max, long& v) {
  if (t.empty() || t.size() > 12) return false;
  long x = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    x = x * 10 + (c - '0');
  }
  if (x > max) return false;
  v = x;
  return true;
}

std::string part_name(const part_spec& p) {
  return "part " + std::to_string(p.index) + " of " + std::to_string(p.count);
}

std::string record_path(const std::string& out, const part_spec& part) {
  return with_final_slash(out) + part_stem(part) + ".done";
}

// Reads a part's record; false when it is missing or not a record.
bool read_record(const std::string& path, part_record& r) {
  // Each line is recognised by its first word, so the order of the lines is free and unknown words
  // are skipped. All five entries must parse; on false, r may already hold some of them.
  std::vector<std::string> lines;
  if (!read_lines(path, lines)) return false;
  bool p = false, t = false, s = false, f = false, u = false;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "part") {
      std::string of;
      // The word "of" is checked as well as the two numbers, so "part 2 4" does not pass for "part
      // 2 of 4".
      p = static_cast<bool>(in >> r.part.index >> of >> r.part.count) && of == "of";
    } else if (key == "spectra") {
      t = static_cast<bool>(in >> r.total);
    } else if (key == "positions") {
      s = static_cast<bool>(in >> r.begin >> r.end);
    } else if (key == "failed") {
      f = static_cast<bool>(in >> r.failed);
    } else if (key == "run") {
      u = static_cast<bool>(in >> r.run);
    }
  }
  return p && t && s && f && u;
}

// The lines of a table file counted, and its first line kept; false when it cannot be
// read. A last line without its line break is counted apart (a file cut short).
struct table_count {
  long lines = 0;
  bool cut = false;
  std::string first;
};
bool count_lines(const std::string& path, table_count& c) {
  std::ifstream in(resolve_path(path), std::ios::binary);
  if (!in) return false;
  std::string line;
  c = table_count{};
  while (std::getline(in, line)) {
    if (c.lines == 0) c.first = line;
    // getline reaches the end of the file only when the last line has no line break. A whole file
    // ends the loop at the next getline, which reads nothing. With "a\nb", lines is 1 and cut is
    // true.
    if (in.eof()) {
      c.cut = true;
      break;
    }
    ++c.lines;
  }
  // Reaching the end is normal here; only a read error makes the count unusable.
  return !in.bad();
}

// Appends the file path to staged, leaving out its first `skip` lines.
bool append_file(staged_file& staged, const std::string& path, int skip) {
  std::ifstream in(resolve_path(path), std::ios::binary);
  if (!in) return false;
  std::string line;
  // A file with fewer lines than skip counts as a failure. After the skip, the stream stands at
  // the first byte to copy.
  for (int k = 0; k < skip; ++k)
    if (!std::getline(in, line)) return false;
  std::vector<char> buf(1 << 20);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // The last block is usually shorter than the buffer and puts the stream in a failed state, so
    // the bytes read are taken from gcount before the loop tests the stream again.
    std::streamsize n = in.gcount();
    if (n > 0 && !append_staged(staged, std::string_view(buf.data(), static_cast<std::size_t>(n))))
      return false;
  }
  return !in.bad();
}

}  // namespace

bool parse_part(const std::string& text, part_spec& part, std::string& error) {
  std::size_t slash = text.find('/');
  long i = 0, n = 0;
  // The short-circuit order keeps substr from being called without a slash. A second slash ends up
  // in the text of N and is refused there as a non-digit. "0/4" fails on i < 1 and "5/4" on i > n.
  if (slash == std::string::npos || !whole_number(text.substr(0, slash), 100000, i) ||
      !whole_number(text.substr(slash + 1), 100000, n) || n < 1 || i < 1 || i > n) {
    error = "--part " + text + ": I/N is wanted, part I of N with 1 <= I <= N (N at most 100000)";
    return false;
  }
  part.index = static_cast<int>(i);
  part.count = static_cast<int>(n);
  return true;
}

void part_slice(long total, const part_spec& part, long& begin, long& end) {
  if (part.count <= 0 || total <= 0) {
    begin = 0;
    end = total > 0 ? total : 0;
    return;
  }
  // In 128 bits: total * index cannot overflow.
  using wide = __int128;
  begin = static_cast<long>(static_cast<wide>(total) * (part.index - 1) / part.count);
  end = static_cast<long>(static_cast<wide>(total) * part.index / part.count);
}

std::string part_stem(const part_spec& part) {
  if (part.count <= 0) return "series";
  return "series." + std::to_string(part.index) + "-of-" + std::to_string(part.count);
}

std::string run_fingerprint(const std::vector<std::string>& words) {
  // FNV-1a, 64 bits, over each word followed by a zero byte.
  std::uint64_t h = 1469598103934665603ull;
  for (const std::string& w : words) {
    for (unsigned char c : w) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // The XOR with zero changes nothing, but the multiplication after it marks the end of the
    // word, so "ab", "c" and "a", "bc" do not feed the same steps.
    h ^= 0;
    h *= 1099511628211ull;
  }
  // 16 hexadecimal digits, padded with zeros, and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, h);
  return text;
}

// Must come before the part's tables are written again: merge_parts takes the record as proof that
// they are finished, and an old one would vouch for new, partial tables.
int begin_part(const std::string& out, const part_spec& part) {
  std::string path = record_path(out, part);
  if (!file_exists(path)) return 1;
  return remove_file(path);
}

// Call it only once both tables have their final names. The words and their order on each line are
// what read_record parses, so the two must change together. An empty run would make the record
// unreadable.
bool finish_part(const std::string& out, const part_record& r) {
  std::string text = "part " + std::to_string(r.part.index) + " of " + std::to_string(r.part.count) +
                     "\nspectra " + std::to_string(r.total) + "\npositions " +
                     std::to_string(r.begin) + " " + std::to_string(r.end) + "\nfailed " +
                     std::to_string(r.failed) + "\nrun " + r.run + "\n";
  return replace_file(record_path(out, r.part), text) == write_result::ok;
}

long failed_rows(const std::string& tsv) {
  std::ifstream in(resolve_path(tsv), std::ios::binary);
  if (!in) return -1;
  std::string line;
  long failed = 0;
  for (bool title = true; std::getline(in, line); title = false) {
    if (title) continue;
    // a and b are the first and second tabs, so the status starts at b + 1. The tab after "failed"
    // is part of the comparison, so a longer word that begins the same way is not counted. A line
    // with fewer than two tabs is passed over.
    std::size_t a = line.find('\t');
    std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos && line.compare(b + 1, 7, "failed\t") == 0) ++failed;
  }
  return failed;
}

merge_result merge_parts(const std::string& out,
                         const std::function<bool(const std::string&, std::string&)>& pictures) {
  merge_result m;
  if (!dir_exists(out)) {
    m.status = 2;
    m.messages.push_back(out + ": no such directory");
    return m;
  }
  const std::string dir = with_final_slash(out);
  // N from the names of the parts' files: series.I-of-N.{tsv,jsonl,done}.
  std::map<int, std::set<int>> seen;  // N -> the I seen
  for (const dir_entry& e : list_dir(out, "series.*-of-*.*")) {
    int i = 0, n = 0;
    char ext[16] = {};
    char tail = 0;
    // A result of exactly 3 means nothing follows the extension: "series.1-of-4.tsv.part" also
    // fills tail, gives 4 and is left out. The width 15 leaves room for the null in ext.
    if (std::sscanf(e.name.c_str(), "series.%d-of-%d.%15[a-z]%c", &i, &n, ext, &tail) == 3 &&
        (std::strcmp(ext, "tsv") == 0 || std::strcmp(ext, "jsonl") == 0 ||
         std::strcmp(ext, "done") == 0) &&
        n >= 1 && i >= 1 && i <= n && e.name == part_stem({i, n}) + "." + ext)
      seen[n].insert(i);
  }
  // From here each early return reports 1; status becomes 0 only at the very end.
  m.status = 1;
  if (seen.empty()) {
    m.messages.push_back(dir + ": no part to merge (series.I-of-N.tsv)");
    return m;
  }
  if (seen.size() > 1) {
    std::string counts;
    for (auto& [n, is] : seen) counts += (counts.empty() ? "" : ", ") + std::to_string(n);
    m.messages.push_back(dir + ": parts of runs cut in different numbers of parts (" + counts +
                         "); remove those of the runs not to merge");
    return m;
  }
  // One key is left at this point. The loop below runs over 1 to N rather than over the parts
  // seen, so a part that left no file at all is named too.
  const int n = seen.begin()->first;
  m.parts = n;
  std::string header, run;
  long total = -1;
  // A part with a problem adds a message and the loop goes on, so that one call names all the
  // parts to run again.
  for (int i = 1; i <= n; ++i) {
    part_spec p{i, n};
    const std::string stem = dir + part_stem(p);
    part_record r;
    table_count tsv, jsonl;
    bool have_tsv = count_lines(stem + ".tsv", tsv);
    bool have_jsonl = count_lines(stem + ".jsonl", jsonl);
    if (!have_tsv || !have_jsonl) {
      m.messages.push_back(part_name(p) + " is missing: " + stem + (have_tsv ? ".jsonl" : ".tsv") +
                           " cannot be read");
      continue;
    }
    if (!read_record(stem + ".done", r) || r.part.index != i || r.part.count != n) {
      m.messages.push_back(part_name(p) + " is incomplete: it has not finished (no record " +
                           stem + ".done)");
      continue;
    }
    long rows = r.end - r.begin;
    // The first part with a usable record sets the total and the fingerprint that the later ones
    // must match.
    if (total < 0) {
      total = r.total;
      run = r.run;
    } else if (r.total != total || r.run != run) {
      m.messages.push_back(part_name(p) + " belongs to another run than part 1 (" + stem +
                           ".done): run it again");
      continue;
    }
    long begin = 0, end = 0;
    // The slice is computed again from the total instead of taken from the record. As all N parts
    // must pass this test, their rows joined in order cover the whole list.
    part_slice(r.total, p, begin, end);
    if (r.begin != begin || r.end != end) {
      m.messages.push_back(part_name(p) + " is incomplete: " + stem + ".done names positions " +
                           std::to_string(r.begin) + " to " + std::to_string(r.end - 1) +
                           ", its slice is " + std::to_string(begin) + " to " +
                           std::to_string(end - 1));
      continue;
    }
    // The .tsv has a title line and the .jsonl has none: a slice of 3 spectra needs 4 lines in the
    // first and 3 in the second. An empty slice passes with the title line alone.
    if (tsv.cut || tsv.lines - 1 != rows || jsonl.cut || jsonl.lines != rows) {
      m.messages.push_back(part_name(p) + " is incomplete: " + std::to_string(tsv.lines > 0 ? tsv.lines - 1 : 0) +
                           " rows in " + stem + ".tsv and " + std::to_string(jsonl.lines) +
                           " in " + stem + ".jsonl for its " + std::to_string(rows) +
                           " spectra");
      continue;
    }
    if (i == 1 || header.empty()) {
      header = tsv.first;
    } else if (tsv.first != header) {
      m.messages.push_back(part_name(p) + ": the columns of " + stem +
                           ".tsv are not those of the other parts");
      continue;
    }
    // The failures come from the record, not from a new count of the rows.
    m.failed += r.failed;
    m.rows += rows;
  }
  if (!m.messages.empty()) {
    m.messages.push_back("nothing merged: run the parts named again, then --merge");
    return m;
  }
  // Each table written whole beside its place, then both put in place.
  staged_file tables[2];
  const char* exts[2] = {".tsv", ".jsonl"};
  // Both tables are written and closed before either is put in place, so an error while writing
  // leaves earlier series.tsv and series.jsonl as they were.
  for (int t = 0; t < 2; ++t) {
    const std::string target = dir + "series" + exts[t];
    bool ok = open_staged(target, tables[t]) == write_result::ok;
    for (int i = 1; ok && i <= n; ++i)
      ok = append_file(tables[t], dir + part_stem({i, n}) + exts[t], t == 0 && i > 1 ? 1 : 0);
    if (ok) ok = close_staged(tables[t]) == write_result::ok;
    if (!ok) {
      m.messages.push_back(target + ": cannot be written (" + std::strerror(errno) + ")");
      // Both are discarded whichever one failed; when t is 0 the second has not been opened yet.
      discard_staged(tables[0]);
      discard_staged(tables[1]);
      return m;
    }
  }
  for (int t = 0; t < 2; ++t) {
    if (!commit_staged(tables[t])) {
      m.messages.push_back(dir + "series" + exts[t] + ": cannot be put in place (" +
                           std::strerror(errno) + ")");
      discard_staged(tables[1]);
      return m;
    }
  }
  // Called after the commits because the drawing works from the joined table in out. When it
  // fails, the status stays 1 although both tables are in place.
  if (pictures) {
    std::string why;
    if (!pictures(out, why)) {
      m.messages.push_back("the pictures were not drawn: " + why);
      return m;
    }
  }
  // With failed spectra the tables are complete and in place, yet the status is 1.
  m.status = m.failed > 0 ? 1 : 0;
  if (m.failed > 0)
    m.messages.push_back(std::to_string(m.failed) + " of " + std::to_string(m.rows) +
                         " spectra were not treated: see their rows in " + dir + "series.tsv");
  return m;
}
