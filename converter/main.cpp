// meldor: converts the chi.dat output of FEFF into an ".exk" file for ornik, or a FEFF path
// file into a phase and an amplitude file (meldor --path feffNNNN.dat NAME).
#include "converter/feffpath.h"
#include "converter/meldor.h"

#include "fitter/console.h"

#include <cstdio>
#include <cstring>
#include <new>

int main(int argc, char** argv)
{
    console_programme("meldor");
    try {
        if (argc >= 2 && std::strcmp(argv[1], "--path") == 0)
            return fin_console(meldor_path_main(argc, argv));
        return fin_console(meldor_main(argc, argv));
    } catch (const std::bad_alloc&) {
        // An input too large for the memory there is: said plainly, as the allocators do.
        std::fflush(stdout);
        std::fputs("meldor: not enough memory\n", stderr);
        return fin_console(1);
    }
}
