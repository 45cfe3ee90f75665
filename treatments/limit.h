// limit.h - the limit operation: keeps the points of a spectrum between two abscissas.
//
// Index
//   limiter   the limited copy of a spectrum into tampon (no screen)
//   limit     the "Limits Selection" screen on a spectrum (normally calcul)
//
// The screen follows the common treatment-screen protocol (treatments/protocol.h): F8 takes
// a start and an end from the parameter box, F9 limits into tampon, F4 makes the result the
// current spectrum and writes the block "LIMITATION" with "START:" and "END:" into its
// history. No previous state is set aside.
#pragma once

#include "core/fichier.h"

// tampon becomes a copy of arg holding only the points from the last point whose abscissa
// is strictly below xi to the last point strictly below xf (an increasing abscissa column),
// all columns. A start before the first point starts at the first point; an end at or before
// the first abscissa ends at the last point. Returns the number of points kept (0 when arg
// holds no point; tampon is then an empty copy of arg).
int limiter(const fichier& arg, float xi, float xf);

// The limit screen on arg: cursors, parameter box, execute, accept, refuse, compare, save.
void limit(fichier& arg);
