// hostfs.cpp - file and directory services on POSIX, names matched without case as a
// fallback.
#include "core/hostfs.h"

#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Gives POSIX file and directory access in which a path that does not exist as spelled is looked
// up again without regard to case by resolve_path. Writing goes through a staged_file: open_staged
// creates a temporary beside the target, append_staged fills it, close_staged closes it, and
// commit_staged moves it into place or discard_staged drops it, so the target keeps its old
// content until the commit. The first error is kept in the staged file's why and makes the later
// steps fail. Each temporary carries its process id in its name, by which remove_dead_temporaries
// finds what ended processes left behind.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool exists_exactly(const std::string& path) {
  struct stat st;
  // With lstat a symbolic link counts as existing even when its target is gone.
  return ::lstat(path.c_str(), &st) == 0;
}

// Sorted names of the directory dir ("." for an empty dir), "." and ".." left out.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  // readdir gives no fixed order; sorting makes resolve_path pick the same name each time when
  // several differ only in case.
  std::sort(names.begin(), names.end());
  return names;
}

std::string parent_of(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

}  // namespace

std::string host_path(const std::string& path) {
  std::string out = path;
  // A drive prefix is dropped and the rest kept, so "C:\data\a.dat" becomes "/data/a.dat" and
  // "C:a.dat" becomes the relative "a.dat".
  if (out.size() >= 2 && out[1] == ':' && std::isalpha(static_cast<unsigned char>(out[0])))
    out.erase(0, 2);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string with_final_slash(const std::string& dir) {
  // An empty dir gives "/", the root, which is why list_dir and remove_dead_temporaries turn an
  // empty base into "." first.
  return !dir.empty() && dir.back() == '/' ? dir : dir + "/";
}

// Walks the path one part at a time, keeping a part that exists as spelled and otherwise taking
// the first name in sorted order that matches without case. With "data/a.dat" on disk,
// "Data/A.DAT" gives "data/a.dat", while "Data/new.txt" gives "data/new.txt", so a new file lands
// in the existing directory.
std::string resolve_path(const std::string& path) {
  if (path.empty() || exists_exactly(path)) return path;
  std::string done_part;  // resolved prefix, ending with "/" or empty
  std::size_t pos = 0;
  if (path[0] == '/') {
    done_part = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!part.empty()) {
      std::string candidate = done_part + part;
      if (!exists_exactly(candidate)) {
        std::string want = lower(part);
        bool found = false;
        if (part != "." && part != "..") {
          for (const std::string& n : names_in(done_part))
            if (lower(n) == want) {
              candidate = done_part + n;
              found = true;
              break;
            }
        }
        if (!found) {
          // Nothing below a part that exists in no spelling can exist either: the rest of
          // the path is kept as given, in one step (a long path costs its length, once).
          done_part += path.substr(pos);
          return done_part;
        }
      }
      done_part = candidate;
    }
    if (slash == std::string::npos) break;
    // The test keeps the root "/" and repeated slashes from producing a double slash.
    if (done_part.empty() || done_part.back() != '/') done_part += '/';
    pos = slash + 1;
  }
  return done_part;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(resolve_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t file_size(const std::string& path) {
  struct stat st;
  // A missing path and a directory both give -1, which keeps them apart from an empty file's 0.
  if (::stat(resolve_path(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool dir_exists(const std::string& path) {
  struct stat st;
  return ::stat(resolve_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int make_dir(const std::string& path) {
  if (dir_exists(path)) return 1;
  ::mkdir(path.c_str(), 0777);
  // The outcome is judged by what exists now, not by mkdir's result, so a directory another
  // process made in the meantime counts as success. Only the last level is created; a missing
  // parent gives 0.
  return dir_exists(path) ? 1 : 0;
}

int change_dir(const std::string& path) { return ::chdir(resolve_path(path).c_str()) == 0 ? 1 : 0; }

std::string current_dir() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    // ERANGE means the buffer is too short, so it is doubled and the call repeated; other errors
    // fall back to ".".
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

// Works on the text alone, without looking at the disk or following links. From "/home/u",
// "../x/./y" gives "/home/x/y"; the result has no final slash unless it is the root.
std::string absolute_dir(const std::string& path) {
  std::string full = (!path.empty() && path[0] == '/') ? path : current_dir() + "/" + path;
  std::vector<std::string> parts;
  std::stringstream ss(full);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." at the root has nothing to remove and is dropped.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

namespace {

// The whole of an open stream into bytes; false when a read fails.
bool read_stream(std::FILE* f, std::string& bytes) {
  std::string whole;
  std::vector<char> chunk(1 << 16);
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) whole.append(chunk.data(), n);
  if (std::ferror(f)) return false;  // a part of the file is not the file
  // The caller's bytes change only once the whole stream has been read.
  bytes.swap(whole);
  return true;
}

}  // namespace

bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    // write may take fewer bytes than asked, so the loop moves on by what was taken; an
    // interrupted call is simply repeated.
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool read_file(const std::string& path, std::string& bytes) {
  const std::string real = resolve_path(path);
  struct stat st;
  if (::stat(real.c_str(), &st) != 0) return false;
  // fopen can open a directory for reading and fail only at the first read, so it is refused here
  // with a clear errno.
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(real.c_str(), "rb"), std::fclose);
  if (!f) return false;
  return read_stream(f.get(), bytes);
}

// Appends to lines without clearing it. For "a\r\nb" the lines are "a" and "b" and the ends 3 and
// 4, each end being the offset just past the line break. A final line break adds no empty line.
void split_lines(const std::string& bytes, std::vector<std::string>& lines, std::vector<std::size_t>* ends) {
  std::size_t k = 0;
  while (k < bytes.size()) {
    const std::size_t e = bytes.find('\n', k);
    std::string line = bytes.substr(k, e == std::string::npos ? std::string::npos : e - k);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    k = e == std::string::npos ? bytes.size() : e + 1;
    if (ends != nullptr) ends->push_back(k);
  }
}

bool read_lines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  if (!read_file(path, bytes)) return false;
  split_lines(bytes, lines);
  return true;
}

bool read_input_lines(const std::string& path, std::vector<std::string>& lines) {
  if (path != "-") return read_lines(path, lines);
  std::string bytes;
  if (!read_stream(stdin, bytes)) return false;
  split_lines(bytes, lines);
  return true;
}

write_result open_staged(const std::string& path, staged_file& staged) {
  staged = staged_file{};
  std::string target = resolve_path(path);
  struct stat st;
  bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return write_result::not_opened;
  }
  // The temporary goes in the target's own directory because rename and link cannot cross file
  // systems.
  std::string dir = parent_of(target);
  std::string name = target.substr(dir.size());
  std::string tmpl = dir + "." + name + "." + std::to_string(::getpid()) + ".XXXXXX";
  std::vector<char> tbuf(tmpl.begin(), tmpl.end());
  tbuf.push_back('\0');
  int fd = ::mkstemp(tbuf.data());
  if (fd < 0) return write_result::not_opened;
  // mkstemp creates the file readable by its owner only, so the mode is set explicitly: that of
  // the file being replaced, or what a plain creation would give, 0644 under a umask of 022.
  mode_t mode;
  if (existed) {
    mode = st.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  staged.tmp = tbuf.data();
  staged.target = target;
  staged.fd = fd;
  // A failure here still returns ok; the recorded reason makes append_staged refuse and
  // close_staged remove the temporary and report it.
  if (::fchmod(fd, mode) != 0) staged.why = errno;
  return write_result::ok;
}

bool append_staged(staged_file& staged, std::string_view bytes) {
  if (staged.fd < 0 || staged.why != 0) return false;
  // Cleared so that a write that stops without setting errno is reported as EIO rather than as a
  // stale error.
  errno = 0;
  if (!write_all(staged.fd, bytes.data(), bytes.size())) {
    staged.why = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

write_result close_staged(staged_file& staged, flush_mode flush) {
  if (staged.fd < 0) return write_result::failed;
  if (staged.why == 0 && flush == flush_mode::to_disk && ::fsync(staged.fd) != 0) staged.why = errno;
  // close can report a delayed write error, so it counts as a failure too, but an earlier reason
  // is kept.
  if (::close(staged.fd) != 0 && staged.why == 0) staged.why = errno;
  staged.fd = -1;
  if (staged.why != 0) {
    const int why = staged.why;
    ::unlink(staged.tmp.c_str());
    staged = staged_file{};
    errno = why;  // the reason the write failed, for the caller's message
    return write_result::failed;
  }
  return write_result::ok;
}

write_result stage_file(const std::string& path, const std::string& bytes, staged_file& staged,
                        flush_mode flush) {
  const write_result r = open_staged(path, staged);
  if (r != write_result::ok) return r;
  // The result can be ignored because a failure stays in staged.why, which close_staged checks.
  append_staged(staged, bytes);
  return close_staged(staged, flush);
}

bool commit_staged(staged_file& staged, bool replace) {
  // Only a closed, uncommitted stage can be committed; a second call returns false.
  if (staged.tmp.empty() || staged.fd >= 0) return false;
  // a new name: the link fails when the name exists, then the temporary goes either way
  const bool ok = replace ? ::rename(staged.tmp.c_str(), staged.target.c_str()) == 0
                          : ::link(staged.tmp.c_str(), staged.target.c_str()) == 0;
  const int why = errno;
  if (!ok || !replace) ::unlink(staged.tmp.c_str());
  staged.tmp.clear();
  // unlink may have changed errno, so the reason for the rename or link result is restored.
  errno = why;
  return ok;
}

// Works on an open or a closed stage, and does nothing to the disk after a commit, since tmp is
// then empty.
void discard_staged(staged_file& staged) {
  if (staged.fd >= 0) ::close(staged.fd);
  staged.fd = -1;
  staged.why = 0;
  if (!staged.tmp.empty()) ::unlink(staged.tmp.c_str());
  staged.tmp.clear();
}

write_result replace_file(const std::string& path, const std::string& bytes, flush_mode flush) {
  staged_file staged;
  const write_result r = stage_file(path, bytes, staged, flush);
  if (r != write_result::ok) return r;
  return commit_staged(staged) ? write_result::ok : write_result::failed;
}

write_result create_file(const std::string& path, const std::string& bytes) {
  staged_file staged;
  const write_result r = stage_file(path, bytes, staged);
  if (r != write_result::ok) return r;
  return commit_staged(staged, false) ? write_result::ok : write_result::failed;
}

write_result copy_file(const std::string& source, const std::string& destination, flush_mode flush) {
  std::string bytes;
  // The source is read whole before the destination is touched; not_opened can therefore mean an
  // unreadable source as well as a destination that could not be staged.
  if (!read_file(source, bytes)) return write_result::not_opened;
  return replace_file(destination, bytes, flush);
}

long temporary_owner(const std::string& name) {
  // "." name "." pid "." and the six characters mkstemp chose
  if (name.size() < 10 || name[0] != '.') return 0;
  // For ".a.dat.1234.AbCdEf", 18 characters long, last is 11, the dot before the six characters,
  // and the search back from there finds the dot at 6, leaving 1234 as the pid.
  const std::size_t last = name.size() - 7;
  if (name[last] != '.') return 0;
  for (std::size_t k = last + 1; k < name.size(); ++k)
    if (!std::isalnum(static_cast<unsigned char>(name[k]))) return 0;
  const std::size_t dot = name.rfind('.', last - 1);
  // Rejects a name with no part before the pid, an empty pid, and one of more than 10 digits.
  if (dot == std::string::npos || dot == 0 || dot + 1 == last || last - dot > 11) return 0;
  long pid = 0;
  for (std::size_t k = dot + 1; k < last; ++k) {
    if (name[k] < '0' || name[k] > '9') return 0;
    pid = pid * 10 + (name[k] - '0');
  }
  return pid > 0 && pid <= INT_MAX ? pid : 0;
}

int remove_dead_temporaries(const std::string& dir) {
  std::string base = resolve_path(dir);
  if (base.empty()) base = ".";
  base = with_final_slash(base);
  int removed = 0;
  for (const std::string& n : names_in(base)) {
    const long pid = temporary_owner(n);
    // This process's own temporaries may still be in use.
    if (pid == 0 || pid == ::getpid()) continue;
    // gone: no such process (a process of another user answers EPERM and counts as alive)
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (::lstat((base + n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink((base + n).c_str()) == 0) ++removed;
  }
  return removed;
}

int remove_file(const std::string& path) {
  std::string target = resolve_path(path);
  ::unlink(target.c_str());
  // Success means the name is gone afterwards, so a file that was already missing gives 1.
  return exists_exactly(target) ? 0 : 1;
}

bool match_pattern(const std::string& pattern, const std::string& name) {
  // "*.*" also takes names without a dot, which the matching below would refuse.
  if (pattern == "*.*" || pattern == "*") return true;
  std::string p = lower(pattern), n = lower(name);
  // Iterative wildcard match with one backtrack point for the last "*".
  std::size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string::npos) {
      // On a mismatch the last "*" takes one more character and matching resumes after it: "*.dat"
      // on "a.b.dat" fails at "b" after the first dot, then succeeds from the second.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::vector<dir_entry> list_dir(const std::string& dir, const std::string& pattern) {
  std::vector<dir_entry> out;
  std::string base = resolve_path(dir);
  if (base.empty()) base = ".";
  base = with_final_slash(base);
  for (const std::string& n : names_in(base)) {
    if (!match_pattern(pattern, n)) continue;
    dir_entry e;
    e.name = n;
    struct stat st;
    // An entry whose stat fails, such as a dangling link, is still listed, with the default fields
    // of dir_entry.
    if (::stat((base + n).c_str(), &st) == 0) {
      e.is_dir = S_ISDIR(st.st_mode);
      e.size = e.is_dir ? 0 : static_cast<std::int64_t>(st.st_size);
    }
    out.push_back(e);
  }
  return out;
}

std::uint64_t free_memory() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t value = 0;
  std::string unit;
  while (in >> key >> value) {
    // Drops the rest of the line, the unit kB, so that the next read starts at a key; the kB value
    // is scaled by 1024 to bytes.
    std::getline(in, unit);
    if (key == "MemAvailable:") return value * 1024;
  }
  // Without a MemAvailable line the count of free physical pages is used, or 0 when it is unknown.
  long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}
