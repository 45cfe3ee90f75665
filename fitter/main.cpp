// tavro: batch fit of the EXAFS formula, driven by a parameter file.
#include "fitter/tavro.h"

#include "fitter/console.h"

#include <cstdio>
#include <new>

namespace {

const char* const aide_ =
    "usage: tavro [parameter_file] [--json FILE]\n"
    "Fits the EXAFS formula of one to three shells to a chi(k) file, with the phase and\n"
    "amplitude of each shell taken from tables, and writes the fitted curve.\n"
    "  parameter_file  the keys of the fit (default: param.inp of the current directory)\n"
    "  --json FILE     also write the results, their statistics and the inputs as one\n"
    "                  JSON object\n"
    "  --help          this text        --version   the version\n"
    "Exit status: 0 fitted and written; 1 singular system or not enough memory;\n"
    "2 an input cannot be read or used, or a result cannot be written.\n"
    "See man tavro for the parameter file's keys.\n";

}  // namespace

int main(int argc, char** argv)
{
    console_programme("tavro");
    if (option_seule(argc, argv, aide_))
        return fin_console(0);
    try {
        return fin_console(tavro_main(argc, argv));
    } catch (const std::bad_alloc&) {
        // An input too large for the memory there is: said plainly, as the allocators do.
        std::fflush(stdout);
        std::fputs("tavro: not enough memory\n", stderr);
        return fin_console(1);
    }
}
