// tavro: batch fit of the EXAFS formula, driven by a parameter file.
#include "fitter/tavro.h"

#include "fitter/console.h"
#include "fitter/json.h"

#include <cstdio>
#include <getopt.h>
#include <new>
#include <string>

namespace {

const char* const usage_ = "usage: tavro [--json FILE] [parameter_file | -]\n";

const char* const aide_ =
    "usage: tavro [--json FILE] [parameter_file | -]\n"
    "Fits the EXAFS formula of one to three shells to a chi(k) file, with the phase and\n"
    "amplitude of each shell taken from tables, and writes the fitted curve.\n"
    "  parameter_file  the keys of the fit (default: param.inp of the current directory;\n"
    "                  - reads them from the standard input)\n"
    "  --json FILE     also write the results, their statistics and the inputs as one\n"
    "                  JSON object (--json=FILE as well)\n"
    "  --help          this text        --version   the version\n"
    "  --              ends the options (a parameter file named -x: tavro -- -x)\n"
    "Exit status: 0 fitted and written; 1 singular system or not enough memory;\n"
    "2 an input cannot be read or used, a result cannot be written, or the command line\n"
    "is wrong.\n"
    "See man tavro for the parameter file's keys.\n";

}  // namespace

// Reads the options, then passes the optional file name to tavro_run and its status to
// fin_console. json_output is set before the run starts.
int main(int argc, char** argv)
{
    console_programme("tavro");
    const option options[] = {{"json", required_argument, nullptr, 'j'},
                              {"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'V'},
                              {nullptr, 0, nullptr, 0}};
    opterr = 0;  // the messages below name the program, whatever argv[0] is
    // The leading colon makes getopt_long return ':' for a missing argument and '?' for an unknown
    // option, so the two can be told apart. Only --json lets the loop go on; any other result ends
    // the program through option_commune. When --json is repeated, the last name stays.
    for (int c; (c = getopt_long(argc, argv, ":h", options, nullptr)) != -1;) {
        if (c != 'j')
            return option_commune(c, argv, aide_, usage_);
        if (std::string(optarg) == "-")
            return erreur_usage("--json -: the standard output holds the results table; name a file", usage_);
        json_output = optarg;
    }
    // optind is the first argument that is not an option. For "tavro a.inp b.inp" it is 1 and argc
    // is 3, so the message names b.inp.
    if (argc - optind > 1)
        return erreur_usage("one parameter file at most; \"" + std::string(argv[optind + 1]) + "\" is one too many",
                            usage_);
    try {
        const std::string nom = optind < argc ? argv[optind] : "";
        // A null pointer tells "no argument" from a name that was given, even an empty one.
        return fin_console(tavro_run(optind < argc ? &nom : nullptr));
    } catch (const std::bad_alloc&) {
        // An input too large for the memory there is: said plainly, as the allocators do.
        std::fflush(stdout);
        // The message is a literal, so reporting the lack of memory needs no new string.
        std::fputs("tavro: not enough memory\n", stderr);
        return fin_console(1);
    }
}
