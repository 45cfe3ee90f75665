// tavro: batch fit of the EXAFS formula, driven by a parameter file.
#include "fitter/tavro.h"

int main(int argc, char** argv)
{
    return tavro_main(argc, argv);
}
