#include "fitter/console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {
const char* programme_ = "console";  // the program's name in the messages
} // namespace

void console_programme(const char* nom)
{
    programme_ = nom;
    std::signal(SIGXFSZ, SIG_IGN);
}

int fin_console(int statut)
{
    errno = 0;
    const bool vide = std::fflush(stdout) == 0;
    const int e = errno;
    if (vide && !std::ferror(stdout))
        return statut;
    std::fprintf(stderr, "%s: cannot write the standard output: %s\n", programme_,
                 e != 0 ? std::strerror(e) : "write error");
    return 2;
}

void attendre_touche()
{
    std::fflush(stdout);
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

void quitter(const char* texte, int statut)
{
    std::fputs(texte, stdout);
    attendre_touche();
    std::exit(fin_console(statut));
}

void quitter(const char* texte, int statut, const std::string& detalle)
{
    std::fputs(texte, stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s: %s\n", texte[0] != '\0' ? "\n" : "", programme_, detalle.c_str());
    attendre_touche();
    std::exit(fin_console(statut));
}
