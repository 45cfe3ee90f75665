#include "fitter/console.h"

#include <cerrno>
#include <csignal>
#include <getopt.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {
const char* programme_ = "console";  // the program's name in the messages
int erreur_sortie_ = 0;              // errno of the first flush of standard output that failed

// Flushes standard output, keeping the reason of the first failure.
void vider_sortie()
{
    errno = 0;
    if (std::fflush(stdout) != 0 && erreur_sortie_ == 0)
        erreur_sortie_ = errno;
}
} // namespace

void console_programme(const char* nom)
{
    programme_ = nom;
    std::signal(SIGXFSZ, SIG_IGN);
}

void afficher_version()
{
    std::printf("%s %s\n", programme_, XAS_VERSION);
}

int erreur_usage(const std::string& quoi, const char* usage)
{
    vider_sortie();
    if (!quoi.empty())
        std::fprintf(stderr, "%s: %s\n", programme_, quoi.c_str());
    std::fputs(usage, stderr);
    return 2;
}

int option_commune(int code, char** argv, const char* aide, const char* usage)
{
    switch (code) {
    case 'h':
        std::fputs(aide, stdout);
        return fin_console(0);
    case 'V':
        afficher_version();
        return fin_console(0);
    case ':':
        return erreur_usage(std::string(argv[optind - 1]) + " needs a value", usage);
    default:
        // A short option is named by its letter (it may stand in a cluster, -xh), a long one
        // by the argument that holds it.
        return erreur_usage("unknown option " + (optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                             : std::string(argv[optind - 1])),
                            usage);
    }
}

int fin_console(int statut)
{
    vider_sortie();
    if (!std::ferror(stdout))
        return statut;
    std::fprintf(stderr, "%s: cannot write the standard output: %s\n", programme_,
                 erreur_sortie_ != 0 ? std::strerror(erreur_sortie_) : "write error");
    return 2;
}

void attendre_touche()
{
    vider_sortie();
    std::fflush(stderr);
    if (!isatty(STDIN_FILENO))
        return;
    termios ancien{};
    if (tcgetattr(STDIN_FILENO, &ancien) != 0)
        return;
    termios brut = ancien;
    brut.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    brut.c_cc[VMIN] = 1;
    brut.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &brut);
    char c = 0;
    [[maybe_unused]] ssize_t lu = read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &ancien);
}

namespace {
// texte on standard output as a whole line.
void ligne_sortie(const char* texte)
{
    std::fputs(texte, stdout);
    const std::size_t n = std::strlen(texte);
    if (n > 0 && texte[n - 1] != '\n')
        std::fputc('\n', stdout);
}
} // namespace

void quitter(const char* texte, int statut)
{
    ligne_sortie(texte);
    attendre_touche();
    std::exit(fin_console(statut));
}

void quitter(const char* texte, int statut, const std::string& detalle)
{
    ligne_sortie(texte);
    vider_sortie();
    std::fprintf(stderr, "%s: %s\n", programme_, detalle.c_str());
    attendre_touche();
    std::exit(fin_console(statut));
}
