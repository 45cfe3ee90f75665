// straighten.cpp - the "Straighten" screen: a cubic fitted over one interval, subtracted
// from the whole spectrum, the level of the start cursor added back.
#include "treatments/straighten.h"

void fredres() { ecran_redres(1); }
