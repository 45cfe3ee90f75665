// Running a console program from a test, the way a script would run it.
//
//   execution        what a run left behind: exit status, standard output, standard error
//   dossier_temp     a fresh temporary directory, removed with its contents at the end
//   lancer           runs a program in a directory with standard input from /dev/null
//   lire_fichier     the whole content of a file as text
//   ecrire_fichier   writes a text file
//   lignes           splits a text at line feeds (a final line feed ends the last line)
#pragma once

#include "../support/sanitizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What a run of a program left behind.
struct execution {
    int statut = -1;    // exit status, or 128 + signal number when it was killed
    std::string sortie; // standard output
    std::string erreur; // standard error
};

// A fresh temporary directory, removed with its contents when the object goes.
class dossier_temp {
public:
    dossier_temp()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "xas_batch_XXXXXX").string();
        char* cree = mkdtemp(modele.data());
        EXPECT_NE(cree, nullptr);
        chemin_ = modele;
    }
    ~dossier_temp()
    {
        std::error_code ec;
        std::filesystem::remove_all(chemin_, ec);
    }
    dossier_temp(const dossier_temp&) = delete;
    dossier_temp& operator=(const dossier_temp&) = delete;
    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

private:
    std::filesystem::path chemin_;
};

// The whole content of a file as text ("" when it cannot be read).
inline std::string lire_fichier(const std::filesystem::path& nom)
{
    std::ifstream f(nom, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Writes a text file with exactly the given bytes.
inline void ecrire_fichier(const std::filesystem::path& nom, const std::string& texte)
{
    std::ofstream f(nom, std::ios::binary);
    f << texte;
}

// The lines of a text, split at line feeds; a final line feed ends the last line.
inline std::vector<std::string> lignes(const std::string& texte)
{
    std::vector<std::string> resultat;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) {
            resultat.push_back(texte.substr(debut));
            break;
        }
        resultat.push_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return resultat;
}

// In a child process: moves to the directory and becomes the program with its arguments;
// ends with 126 when the directory cannot be entered, 127 when the program cannot be run.
[[noreturn]] inline void devenir(const std::string& programme, const std::vector<std::string>& arguments,
                                 const std::filesystem::path& dossier)
{
    if (chdir(dossier.c_str()) != 0)
        _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programme.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(programme.c_str(), argv.data());
    _exit(127);
}

// Runs programme with the arguments in the directory dossier, standard input from
// /dev/null (not a terminal, so no key is awaited), and collects its output streams.
inline execution lancer(const std::string& programme, const std::vector<std::string>& arguments,
                        const std::filesystem::path& dossier)
{
    execution r;
    char modele_sortie[] = "/tmp/xas_out_XXXXXX";
    char modele_erreur[] = "/tmp/xas_err_XXXXXX";
    int fd_sortie = mkstemp(modele_sortie);
    int fd_erreur = mkstemp(modele_erreur);
    if (fd_sortie < 0 || fd_erreur < 0) {
        ADD_FAILURE() << "cannot create capture files";
        return r;
    }
    pid_t pid = fork();
    if (pid == 0) {
        int nul = open("/dev/null", O_RDONLY);
        dup2(nul, STDIN_FILENO);
        dup2(fd_sortie, STDOUT_FILENO);
        dup2(fd_erreur, STDERR_FILENO);
        devenir(programme, arguments, dossier);
    }
    int etat = 0;
    if (pid > 0)
        waitpid(pid, &etat, 0);
    else
        ADD_FAILURE() << "fork failed";
    close(fd_sortie);
    close(fd_erreur);
    r.sortie = lire_fichier(modele_sortie);
    r.erreur = lire_fichier(modele_erreur);
    unlink(modele_sortie);
    unlink(modele_erreur);
    if (WIFEXITED(etat))
        r.statut = WEXITSTATUS(etat);
    else if (WIFSIGNALED(etat))
        r.statut = 128 + WTERMSIG(etat);
    return r;
}
