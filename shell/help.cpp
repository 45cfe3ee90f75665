// help.cpp - where the help files are and what their lists hold (the viewer's screen is in
// help_ecran.cpp).
#include "shell/help.h"

#include <unistd.h>

#include "core/fichier.h"
#include "core/hostfs.h"
#include "shell/lecture.h"

std::string installed_help_dir() {
  std::string exe(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
  // readlink cuts an overlong path without saying so and adds no final zero, so a count equal to
  // the 4096-byte buffer is treated as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= exe.size()) return "";
  exe.resize(static_cast<std::size_t>(n));
  auto slash = exe.find_last_of('/');
  if (slash == std::string::npos) return "";
  // A program at /opt/bin/ornik gives /opt/bin/../share/ornik/hlp, which absolute_dir then makes
  // absolute.
  std::string dir = absolute_dir(exe.substr(0, slash) + "/../share/ornik/hlp");
  return dir == "/" ? dir : dir + "/";
}

std::string help_dir_for(const std::string& start, const std::string& installed) {
  const std::string local = start + "hlp/";
  if (dir_exists(local)) return local;
  if (!installed.empty() && dir_exists(installed))
    return with_final_slash(installed);
  return local;
}

std::string help_file(const std::string& name) {
  return resolve_path(help_dir_for(repprincipal, installed_help_dir()) + name);
}

bool help_lines(const std::string& nomfic, std::vector<std::string>& lines) {
  // The title goes in first because read_lines adds the file's lines after it; a failed read drops
  // the title too.
  lines.assign(1, "ON LINE HELP ");
  if (read_lines(nomfic, lines)) return true;
  lines.clear();
  return false;
}
