// meldor: converts the chi.dat output of FEFF into an ".exk" file for ornik, or a FEFF path
// file into a phase and an amplitude file (meldor --path feffNNNN.dat NAME).
#include "converter/feffpath.h"
#include "converter/meldor.h"

#include "fitter/console.h"

#include <cstdio>
#include <getopt.h>
#include <new>
#include <string>
#include <vector>

namespace {

const char* const usage_ =
    "usage: meldor [chi.dat out.exk]\n"
    "       meldor --path feffNNNN.dat NAME\n";

const char* const aide_ =
    "usage: meldor [chi.dat out.exk]\n"
    "       meldor --path feffNNNN.dat NAME\n"
    "Converts the chi(k) of a FEFF chi.dat into a two-column .exk file for ornik and tavro\n"
    "(without arguments: chi.dat into feff.exk); with --path, a FEFF path file into the\n"
    "phase and amplitude tables NAME.pha and NAME.amp.\n"
    "  -               as chi.dat or feffNNNN.dat: the standard input; as out.exk: the\n"
    "                  standard output\n"
    "  --path FILE     (--path=FILE as well) the path file to turn into tables\n"
    "  --help          this text        --version   the version\n"
    "  --              ends the options (a file named -x: meldor -- -x out.exk)\n"
    "Exit status: 0 converted; 1 not enough memory; 2 an input cannot be read or holds no\n"
    "data, an output cannot be written, or the command line is wrong.\n";

}  // namespace

int main(int argc, char** argv)
{
    console_programme("meldor");
    const option options[] = {{"path", required_argument, nullptr, 'p'},
                              {"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'V'},
                              {nullptr, 0, nullptr, 0}};
    opterr = 0;  // the messages below name the program, whatever argv[0] is
    const char* path_file = nullptr;
    for (int c; (c = getopt_long(argc, argv, ":h", options, nullptr)) != -1;) {
        if (c != 'p')
            return option_commune(c, argv, aide_, usage_);
        path_file = optarg;
    }
    const std::vector<std::string> args(argv + optind, argv + argc);
    if (path_file != nullptr && args.size() != 1)
        return erreur_usage("--path takes the path file and one NAME for NAME.pha and NAME.amp", usage_);
    if (path_file != nullptr && args[0] == "-")
        return erreur_usage("--path writes two files, NAME.pha and NAME.amp: give a NAME, not -", usage_);
    if (path_file == nullptr && args.size() != 0 && args.size() != 2)
        return erreur_usage("give both the FEFF file and the ORNIK file, or no argument at all", usage_);
    try {
        if (path_file != nullptr)
            return fin_console(meldor_path_main(path_file, args[0]));
        return fin_console(meldor_main(args));
    } catch (const std::bad_alloc&) {
        // An input too large for the memory there is: said plainly, as the allocators do.
        std::fflush(stdout);
        std::fputs("meldor: not enough memory\n", stderr);
        return fin_console(1);
    }
}
