// picture.cpp - F12: the screen as a PNG file in the start directory, and its notice.
#include "shell/picture.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/fichier.h"
#include "core/workspace.h"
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
