// main.cpp - ornik: start-up, title, main menu loop, end.
#include <csignal>
#include <cstdio>
#include <new>
#include <string>

#include "core/workspace.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "shell/menus.h"
#include "shell/picture.h"

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) fails the write that crosses it, as a full disk does,
  // rather than ending the session in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    platform::start(argc, argv);
    workspace_startup();
    std::string error;
    // Without a working directory of its own no spectrum could be read or treated.
    if (!prendre_repdetrav(error)) platform::end_program(1, "ornik: " + error);
    install_ask_boxes();
    install_picture_key();
    install_close_question();
    initfond();
    presentation_EXAFS();
    ornik_main_loop();
    closegraph();
  } catch (const std::bad_alloc&) {
    // An input too large for the memory there is: said plainly, as the allocators do.
    std::fflush(stdout);
    std::fputs("ornik: not enough memory\n", stderr);
    return 1;
  }
  return 0;
}
