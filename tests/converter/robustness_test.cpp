// meldor where its files fail it: a file-size limit in the middle of the save, standard
// output that cannot be written, columns separated by tabs, an input that cannot be read.
#include "../fitter/lancer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string fixtures = FIXTURE_DIR;
const std::string meldor = MELDOR_BIN;

// Limits and redirections are set by a shell, hence this detour through /bin/sh. The command finds
// the converter's path in $M and starts it with exec, so that the status returned is the
// converter's.
execution sous_shell(const std::string& commande, const std::filesystem::path& dossier)
{
    return lancer("/bin/sh", {"-c", "M=" + meldor + "; " + commande}, dossier);
}

TEST(MeldorRobustness, AFileSizeLimitFailsTheSaveLikeAFullDisk)
{
    dossier_temp dossier;
    // The earlier content shows whether a failed save leaves the previous file whole.
    ecrire_fichier(dossier / "out.exk", "old\n");
    // 401 points, about 9 kB, against a limit of 1 or 2 kB.
    execution r = sous_shell("ulimit -f 2 && exec \"$M\" " + fixtures + "/gaas/chi.dat out.exk", dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    // Going over the limit raises SIGXFSZ, which by default kills the process. Status 2 with this
    // message requires the converter to outlive the signal and report the failed write.
    EXPECT_EQ(r.erreur, "meldor: cannot write out.exk: File too large\n");
    EXPECT_EQ(lire_fichier(dossier / "out.exk"), "old\n");
    int fichiers = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dossier.chemin()))
        ++fichiers;
    EXPECT_EQ(fichiers, 1);  // no temporary left beside it
}

TEST(MeldorRobustness, StandardOutputThatCannotBeWrittenIsAFailure)
{
    dossier_temp dossier;
    // /dev/full refuses every write with "no space left". As standard output is buffered, the
    // error may show only when it is flushed.
    execution r = sous_shell("exec \"$M\" " + fixtures + "/gaas/chi.dat out.exk > /dev/full", dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.erreur, "meldor: cannot write the standard output: No space left on device\n");
}

TEST(MeldorRobustness, ColumnsSeparatedByTabsAreSaidToBe)
{
    dossier_temp dossier;
    ecrire_fichier(dossier / "tabs.dat",
                   "      k          chi          mag           phase @#\n"
                   "1.0500\t-2.1534E-02\t3.0E-02\t1.2\n2.0000\t1.2000E-01\t1.3E-01\t2.5\n");
    execution r = lancer(meldor, {"tabs.dat", "out.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.erreur, "meldor: tabs.dat, line 2: the columns are separated by tabs, and only blanks separate "
                        "them in a chi.dat; nothing converted\n");
    EXPECT_FALSE(std::filesystem::exists(dossier / "out.exk"));
}

TEST(MeldorRobustness, AnInputThatCannotBeReadIsNamedWithTheReason)
{
    // A missing file fails when opened, a directory only when read; both must give the same
    // sentence on standard output and their own reason on standard error.
    dossier_temp dossier;
    std::filesystem::create_directory(dossier / "dir.dat");
    for (const auto& [entree, raison] : {std::pair<std::string, std::string>{"missing.dat", "No such file or directory"},
                                         {"dir.dat", "Is a directory"}}) {
        execution r = lancer(meldor, {entree, "out.exk"}, dossier.chemin());
        EXPECT_EQ(r.statut, 2);
        EXPECT_EQ(r.sortie, "Could not read file\n");
        EXPECT_EQ(r.erreur, "meldor: cannot read " + entree + ": " + raison + "\n");
    }
}

} // namespace
