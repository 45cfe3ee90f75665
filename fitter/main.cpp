// tavro: batch fit of the EXAFS formula, driven by a parameter file.
#include "fitter/tavro.h"

#include "fitter/console.h"

#include <cstdio>
#include <new>

int main(int argc, char** argv)
{
    console_programme("tavro");
    try {
        return fin_console(tavro_main(argc, argv));
    } catch (const std::bad_alloc&) {
        // An input too large for the memory there is: said plainly, as the allocators do.
        std::fflush(stdout);
        std::fputs("tavro: not enough memory\n", stderr);
        return fin_console(1);
    }
}
