// main.cpp - ornik: start-up, title, main menu loop, end.
#include "core/workspace.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "shell/menus.h"
#include "shell/picture.h"

int main(int argc, char** argv) {
  platform::start(argc, argv);
  workspace_startup();
  install_ask_boxes();
  install_picture_key();
  initfond();
  presentation_EXAFS();
  ornik_main_loop();
  closegraph();
  return 0;
}
