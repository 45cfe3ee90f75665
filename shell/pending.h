// pending.h - the screens the menus lead to, gathered in one include.
//
// Index
//   fichier_             the file menu loop (shell/lecture.h)
//   traitement           the treatment menu loop (shell/traitement.h)
//   lecmain              the disk explorer (shell/explorer.h)
//   repertoire__maitre   the master path dialog (shell/settings.h)
//   chang_npix           the pixel-count dialog (shell/settings.h)
//   onlhelp              the help viewer (shell/help.h)
#pragma once

#include "shell/explorer.h"
#include "shell/help.h"
#include "shell/lecture.h"
#include "shell/settings.h"
#include "shell/traitement.h"
