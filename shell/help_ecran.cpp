// help_ecran.cpp - the help viewer on the screen.
#include <string>
#include <vector>

#include "shell/help.h"
#include "shell/lecture.h"

void onlhelp(const std::string& nomfic) {
  std::vector<std::string> lines;
  if (!help_lines(nomfic, lines)) return;
  list_shape shape = list_layout(lines);
  show_list("Use arrows to displace", "To quit -Scape-", shape.boxes, shape.width, shape.lines);
}
