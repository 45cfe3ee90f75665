// baseline.cpp - the "Dic baseline" screen: a cubic fitted over two sections at once and
// subtracted from the whole spectrum.
#include "treatments/straighten.h"

void ligne_base_dic() { ecran_redres(2); }
