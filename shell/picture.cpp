// picture.cpp - F12: the screen as a PNG file in the start directory, and its notice.
#include "shell/picture.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/fichier.h"
#include "core/workspace.h"
#include "platform/backend.h"
#include "platform/picture.h"
#include "ui/messages.h"

namespace {
constexpr std::size_t max_spectrum_part = 120;  // characters of the spectrum's name kept
}  // namespace

std::string picture_base() {
  std::string spectrum = calcul.indexer() >= 0 && !calcul.nom.empty() ? calcul.nom : "ornik";
  // A long name is cut, so that the picture's file name stays within what a directory holds.
  if (spectrum.size() > max_spectrum_part) spectrum.resize(max_spectrum_part);
  for (char& c : spectrum) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '-' && c != '.' && c != '_') c = '_';
  }
  return repprincipal + spectrum + "_" + platform::screen_name();
}

void install_picture_key() {
  // Pictures and a script's outputs are written as data is: through a temporary and a
  // rename (a picture of F12, flushed, under a name no file has; a script's output, not
  // flushed, replacing its file), so that a full disk or a kill never leaves a part of one.
  platform::set_file_writer([](const std::string& path, const std::string& bytes, platform::write_kind kind) {
    const write_result r = kind == platform::write_kind::picture
                               ? create_file(path, bytes)
                               : replace_file(path, bytes, flush_mode::scratch);
    return r == write_result::ok;
  });
  platform::set_picture_handler([] {
    const auto kept = platform::save_screen();
    const std::string path = platform::write_numbered_png(picture_base());
    if (!path.empty())
      winmessage("Picture of the screen written:", path.substr(path.find_last_of('/') + 1));
    else
      winmessage("The picture could not be written:", std::strerror(errno));
    platform::restore_screen(*kept);
  });
}

std::string menu_screen_name(const std::string& help_name) {
  std::string stem = help_name.substr(0, help_name.rfind('.'));
  if (stem.size() > 2 && std::tolower(static_cast<unsigned char>(stem[0])) == 'm' && stem[1] == '_')
    stem = stem.substr(2);
  return stem + "_menu";
}
