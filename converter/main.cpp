// meldor: converts the chi.dat output of FEFF into an ".exk" file for ornik.
#include "converter/meldor.h"

#include "fitter/console.h"

#include <cstdio>
#include <new>

int main(int argc, char** argv)
{
    console_programme("meldor");
    try {
        return fin_console(meldor_main(argc, argv));
    } catch (const std::bad_alloc&) {
        // An input too large for the memory there is: said plainly, as the allocators do.
        std::fflush(stdout);
        std::fputs("meldor: not enough memory\n", stderr);
        return fin_console(1);
    }
}
