#include "fitter/console.h"

#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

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
    std::exit(statut);
}
