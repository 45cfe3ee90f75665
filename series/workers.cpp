// workers.cpp - the spectra of a series spread over worker processes, their results given
// back in input order.
//
// Every worker is a process forked once at the start, after the recipe and the fit's tables
// were read (so it holds them without reading them again); it has ornik's workspace and its
// own working directory to itself, so the computations, which share that workspace, never
// meet. The parent sends each worker at most two spectra ahead, reads the results as they
// come, and hands them to the writer in input order; it sends no spectrum more than `fenetre`
// places beyond the first result still missing, so that what it holds stays bounded whatever
// the length of the series. A worker that ends unexpectedly (a fatal exit of the numerical
// library, a signal) costs the spectra it held a failure row each, and a new worker takes its
// place.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>

#include "core/hostfs.h"
#include "core/workspace.h"
#include "series/series.h"

namespace {

// ---- Messages between the parent and a worker: length-prefixed byte strings. -----------

struct encoder {
  std::string b;
  template <class T>
  void raw(const T& v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void str(const std::string& s) {
    raw(static_cast<std::uint64_t>(s.size()));
    b += s;
  }
  void pairs(const std::vector<std::pair<std::string, std::string>>& v) {
    raw(static_cast<std::uint64_t>(v.size()));
    for (const auto& [a, b] : v) str(a), str(b);
  }
  void floats(const std::vector<float>& v) {
    raw(static_cast<std::uint64_t>(v.size()));
    if (!v.empty()) b.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
  }
};

struct decoder {
  const std::string& b;
  std::size_t at = 0;
  bool ok = true;
  template <class T>
  void raw(T& v) {
    if (at + sizeof v > b.size()) { ok = false; return; }
    std::memcpy(&v, b.data() + at, sizeof v);
    at += sizeof v;
  }
  void str(std::string& s) {
    std::uint64_t n = 0;
    raw(n);
    if (!ok || n > b.size() - at) { ok = false; return; }
    s.assign(b, at, n);
    at += n;
  }
  void pairs(std::vector<std::pair<std::string, std::string>>& v) {
    std::uint64_t n = 0;
    raw(n);
    // Each pair takes at least its two lengths.
    if (!ok || n > (b.size() - at) / (2 * sizeof n)) { ok = false; return; }
    v.resize(n);
    for (auto& [x, y] : v) str(x), str(y);
  }
  void floats(std::vector<float>& v) {
    std::uint64_t n = 0;
    raw(n);
    if (!ok || n > (b.size() - at) / sizeof(float)) { ok = false; return; }
    v.resize(n);
    if (n > 0) std::memcpy(v.data(), b.data() + at, n * sizeof(float));
    at += n * sizeof(float);
  }
};

std::string encode_job(std::size_t number, const series_source& s) {
  encoder e;
  e.raw(static_cast<std::uint64_t>(number));
  e.str(s.name);
  e.raw(static_cast<std::uint8_t>(s.in_memory));
  e.floats(s.E);
  e.floats(s.I0);
  e.floats(s.I);
  e.floats(s.absorption);
  e.str(s.unread);
  return e.b;
}

bool decode_job(const std::string& b, std::size_t& number, series_source& s) {
  decoder d{b};
  std::uint64_t n = 0;
  std::uint8_t mem = 0;
  d.raw(n);
  d.str(s.name);
  d.raw(mem);
  d.floats(s.E);
  d.floats(s.I0);
  d.floats(s.I);
  d.floats(s.absorption);
  d.str(s.unread);
  number = n;
  s.in_memory = mem != 0;
  return d.ok;
}

template <class Coder, class Result>
void fields(Coder& k, Result& r) {
  k.raw(r.number);
  k.str(r.spectrum);
  k.raw(r.ok);
  k.str(r.step);
  k.str(r.reason);
  k.raw(r.edge);
  k.raw(r.has_edge);
  k.raw(r.fitted);
  k.raw(r.value);
  k.raw(r.shells);
  k.raw(r.chi2);
  k.raw(r.iterations);
  k.raw(r.points);
  k.raw(r.free_parameters);
  k.raw(r.reduced_chi2);
  k.raw(r.r_factor);
  k.raw(r.free);
  k.raw(r.uncertainty);
  k.str(r.fit_json);
  k.str(r.treated_text);
  k.str(r.treated_history);
  k.str(r.treated_ext);
  k.pairs(r.intermediate);
}
// The const overload for the encoder.
void encode_fields(encoder& e, const series_result& r) { fields(e, const_cast<series_result&>(r)); }

bool send(int fd, const std::string& msg) {
  const std::uint64_t n = msg.size();
  return write_all(fd, reinterpret_cast<const char*>(&n), sizeof n) &&
         write_all(fd, msg.data(), msg.size());
}
// Reads exactly n bytes; false at the end of the stream or on an error.
bool read_all(int fd, char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}
bool receive(int fd, std::string& msg) {
  std::uint64_t n = 0;
  if (!read_all(fd, reinterpret_cast<char*>(&n), sizeof n)) return false;
  if (n > (std::uint64_t{1} << 34)) return false;
  msg.resize(n);
  return read_all(fd, msg.data(), n);
}

// The workspace of this process, in its own working directory.
void own_workspace(const std::string& dir) {
  make_dir(dir);
  repprincipal = with_final_slash(dir);
  repdetrav = dir;
  name_workspace();
}

// ---- One worker. --------------------------------------------------------------------------

struct worker {
  pid_t pid = -1;
  int to = -1, from = -1;            // pipe ends: jobs to it, results from it
  std::deque<std::size_t> held;      // numbers of the spectra sent and not answered
  std::size_t room = 65536;          // bytes the pipe to it holds
};

// The loop of a worker process: a job in, a result out, until the parent closes the pipe.
[[noreturn]] void worker_loop(const series_config& c, int in, int out, const std::string& dir) {
  own_workspace(dir);
  std::string msg;
  while (receive(in, msg)) {
    std::size_t number = 0;
    series_source s;
    if (!decode_job(msg, number, s)) break;
    const series_result r = treat_one(c, s, number);
    encoder e;
    encode_fields(e, r);
    if (!send(out, e.b)) break;
  }
  std::fflush(nullptr);
  _exit(0);
}

// Starts worker k; the pipes of the other workers are closed in it.
bool start_worker(const series_config& c, int k, std::vector<worker>& all) {
  int down[2], up[2];
  if (pipe(down) != 0) return false;
  if (pipe(up) != 0) {
    close(down[0]);
    close(down[1]);
    return false;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
    return false;
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (std::size_t j = 0; j < all.size(); ++j) {
      if (all[j].to >= 0) close(all[j].to);
      if (all[j].from >= 0) close(all[j].from);
    }
    close(down[1]);
    close(up[0]);
    worker_loop(c, down[0], up[1], c.work_dir + "/w" + std::to_string(k + 1));
  }
  close(down[0]);
  close(up[1]);
  // Pipes as large as the system lets them be (a megabyte by default): a spectrum and its
  // result then pass at once.
  for (int fd : {down[1], up[0]}) fcntl(fd, F_SETPIPE_SZ, 1 << 20);
  const int room = fcntl(down[1], F_GETPIPE_SZ);
  all[k].room = room > 0 ? static_cast<std::size_t>(room) : 65536;
  all[k].pid = pid;
  all[k].to = down[1];
  all[k].from = up[0];
  all[k].held.clear();
  return true;
}

// Waits for worker w to end and says how.
std::string reap(worker& w) {
  int status = 0;
  std::string how = "its worker ended";
  if (w.pid > 0 && waitpid(w.pid, &status, 0) == w.pid) {
    if (WIFSIGNALED(status))
      how = "its worker was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
            strsignal(WTERMSIG(status)) + ")";
    else if (WIFEXITED(status))
      how = "its worker ended with status " + std::to_string(WEXITSTATUS(status)) +
            " (a fatal error of the computation, said on standard error)";
  }
  if (w.to >= 0) close(w.to);
  if (w.from >= 0) close(w.from);
  w.to = w.from = -1;
  w.pid = -1;
  return how;
}

}  // namespace

int run_series(const series_config& c, const source_list& next, const result_sink& sink,
               std::size_t first_number) {
  int status = 0;
  auto deliver = [&](const series_result& r) {
    if (!r.ok) status = 1;
    sink(r);
  };

  if (c.jobs <= 1) {
    own_workspace(c.work_dir + "/w1");
    series_source s;
    for (std::size_t i = 0; next(i, s); ++i) {
      deliver(treat_one(c, s, first_number + i));
      s = series_source{};
    }
    return status;
  }

  signal(SIGPIPE, SIG_IGN);
  std::vector<worker> all(static_cast<std::size_t>(c.jobs));
  for (int k = 0; k < c.jobs; ++k)
    if (!start_worker(c, k, all)) {
      all.resize(static_cast<std::size_t>(k));
      break;
    }
  if (all.empty()) {
    // No process could be started: the whole series in this one.
    series_config one = c;
    one.jobs = 1;
    return run_series(one, next, sink, first_number);
  }

  const std::size_t fenetre = 8 * all.size() + 64;  // spectra ahead of the first missing one
  std::map<std::size_t, series_result> waiting;     // results that came early
  std::map<std::size_t, std::string> names;         // the spectra sent, by number
  std::size_t sent = 0, delivered = 0;              // counted from 0
  bool more = true;
  std::string pending;                              // a spectrum taken, not sent yet
  std::size_t pending_number = 0;

  auto failed = [&](std::size_t number, const std::string& why) {
    series_result r;
    r.number = number;
    r.spectrum = names[number];
    r.step = "worker";
    r.reason = why;
    waiting[number] = std::move(r);
  };
  auto flush = [&] {
    for (auto it = waiting.find(first_number + delivered); it != waiting.end();
         it = waiting.find(first_number + delivered)) {
      deliver(it->second);
      names.erase(it->first);
      waiting.erase(it);
      ++delivered;
    }
  };

  for (;;) {
    // Send while a worker has room and the window allows. A second spectrum goes to a busy
    // worker only when it fits in half its pipe, so that neither side can wait on the
    // other's full pipe (the worker writing a result, the parent a spectrum).
    for (std::size_t k = 0; k < all.size(); ++k) {
      worker& w = all[k];
      while (w.pid > 0 && w.held.size() < 2) {
        if (pending.empty()) {
          if (!more || sent >= delivered + fenetre) break;
          series_source s;
          if (!next(sent, s)) {
            more = false;
            break;
          }
          pending_number = first_number + sent;
          names[pending_number] = s.name;
          ++sent;
          pending = encode_job(pending_number, s);
        }
        if (!w.held.empty() && pending.size() + 64 > w.room / 2) break;
        if (send(w.to, pending)) {
          w.held.push_back(pending_number);
        } else {
          failed(pending_number, reap(w));
          for (std::size_t n : w.held) failed(n, "its worker ended");
          start_worker(c, static_cast<int>(k), all);
        }
        pending.clear();
      }
    }
    flush();
    std::size_t outstanding = 0;
    for (const worker& w : all) outstanding += w.held.size();
    if (!more && pending.empty() && outstanding == 0) break;

    std::vector<pollfd> fds;
    std::vector<std::size_t> which;
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].pid > 0 && !all[k].held.empty()) {
        fds.push_back({all[k].from, POLLIN, 0});
        which.push_back(k);
      }
    if (fds.empty()) break;
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t f = 0; f < fds.size(); ++f) {
      if (!(fds[f].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      worker& w = all[which[f]];
      std::string msg;
      series_result r;
      bool good = receive(w.from, msg);
      if (good) {
        decoder d{msg};
        fields(d, r);
        good = d.ok && !w.held.empty() && r.number == w.held.front();
      }
      if (good) {
        w.held.pop_front();
        waiting[r.number] = std::move(r);
      } else {
        const std::string why = reap(w);
        for (std::size_t n : w.held) failed(n, why);
        w.held.clear();
        start_worker(c, static_cast<int>(which[f]), all);
      }
    }
  }
  flush();
  for (worker& w : all) {
    if (w.to >= 0) close(w.to);
    w.to = -1;
  }
  for (worker& w : all)
    if (w.pid > 0) reap(w);
  return status;
}
