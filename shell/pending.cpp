// pending.cpp - weak stand-ins for the screens that other modules bring (see pending.h).
#include "shell/pending.h"

#include "ui/messages.h"

namespace {
// Tells the user that the screen `what` is not available in this version.
void not_available(const std::string& what, const std::string& detail = "") {
  winmessage(what + " is not available yet", detail);
}
}  // namespace

__attribute__((weak)) void fichier_() { not_available("The file menu"); }

__attribute__((weak)) void traitement() { not_available("The treatment menu"); }

__attribute__((weak)) int lecmain(int) {
  not_available("The disk explorer");
  return 0;
}

__attribute__((weak)) void repertoire__maitre() { not_available("The master path dialog"); }

__attribute__((weak)) void chang_npix() { not_available("The pixel number dialog"); }

__attribute__((weak)) void onlhelp(const std::string& nomfic) {
  not_available("The help viewer", nomfic);
}
