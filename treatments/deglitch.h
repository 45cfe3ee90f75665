// deglitch.h - deglitching: the points of a spectrum between two abscissas replaced by the
// straight line that joins the curve's values at the two ends.
//
// Index
//   deglitch(xdepart, xfin)   the bridged copy of calcul into tampon (no screen)
//   deglitch()                the "Deglitching" screen on calcul
//
// The screen works through a numbered sequence of glitches whose limits it remembers for
// the rest of the run: F9 bridges the current glitch into tampon, F4 makes the result the
// current spectrum, writes the block "DEGLITCH" ("START:", "END:") and goes on to the next
// glitch (lengthening the sequence after its last one), F5 with no result waiting skips to
// the next glitch, F8 jumps to any glitch number up to the total. Leaving the screen
// shortens the total by one. No previous state is set aside.
#pragma once

// tampon becomes a copy of calcul whose last row, at the points a .. b - 1 (a and b the
// numbers of abscissas below xdepart and below xfin, b kept within the table), lies on the
// line from (xdepart, value at point a) with the slope (value at b - value at a) / (xfin -
// xdepart). Point b, the points outside and the other rows keep their values. Returns the
// number of points bridged (0 when the two ends fall between the same two points, or lie
// too close together for a finite slope: tampon is then an unchanged copy).
int deglitch(float xdepart, float xfin);

// The deglitching screen on calcul.
void deglitch();
