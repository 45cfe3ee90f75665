// meldor: converts the chi.dat output of FEFF into an ".exk" file for ornik, or a FEFF path
// file into a phase and an amplitude file (meldor --path feffNNNN.dat NAME).
#include "converter/feffpath.h"
#include "converter/meldor.h"

#include "fitter/console.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char* const aide_ =
    "usage: meldor [chi.dat out.exk]\n"
    "       meldor --path feffNNNN.dat NAME\n"
    "Converts the chi(k) of a FEFF chi.dat into a two-column .exk file for ornik and tavro\n"
    "(without arguments: chi.dat into feff.exk); with --path, a FEFF path file into the\n"
    "phase and amplitude tables NAME.pha and NAME.amp.\n"
    "  --help          this text        --version   the version\n"
    "Exit status: 0 converted; 1 not enough memory; 2 an input cannot be read or holds no\n"
    "data, an output cannot be written, or the arguments are wrong.\n";

}  // namespace

int main(int argc, char** argv)
{
    console_programme("meldor");
    if (option_seule(argc, argv, aide_))
        return fin_console(0);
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
