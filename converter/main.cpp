// meldor: converts the chi.dat output of FEFF into an ".exk" file for ornik.
#include "converter/meldor.h"

int main(int argc, char** argv)
{
    return meldor_main(argc, argv);
}
