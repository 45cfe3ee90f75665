/*
 * Turns a FEFF chi.dat into a two-column table of k and chi. meldor_main chooses the two names,
 * lec_chi passes over the lines up to the column header and then takes the first two fields of the
 * data lines, and save writes the pairs to a file or to the standard output. A line without two
 * usable numbers does not stop the conversion: it goes into a list that meldor_main reports from.
 * System failures travel through errno, which meldor_main puts into its messages.
 */
#include "converter/meldor.h"

#include "core/fichier.h"
#include "core/hostfs.h"
#include "fitter/console.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>

namespace {

// Lower-case copy of a text.
std::string minuscules(std::string s)
{
    // tolower is defined only for EOF and unsigned char values, so an accented byte held in a
    // negative char must be cast first.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The blank-separated fields of a line (only spaces separate fields).
std::vector<std::string> champs(const std::string& phrase)
{
    std::vector<std::string> resultat;
    std::size_t i = 0;
    while (i < phrase.size()) {
        while (i < phrase.size() && phrase[i] == ' ')
            ++i;
        std::size_t debut = i;
        while (i < phrase.size() && phrase[i] != ' ')
            ++i;
        // Trailing spaces leave an empty last field, which is dropped here. A tab is an ordinary
        // character to this loop: "1", tab, "2" comes back as one field.
        if (i > debut)
            resultat.push_back(phrase.substr(debut, i - debut));
    }
    return resultat;
}

// True when the line holds nothing but blanks.
bool vide(const std::string& ligne)
{
    for (char c : ligne)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Length of the decimal number that opens the text: an optional sign, digits with an
// optional decimal point (at least one digit), then an optional exponent; 0 when the text
// does not begin with one. Hexadecimal forms, "inf" and "nan" are not decimal numbers.
std::size_t longueur_decimale(const std::string& t)
{
    // The bounds test comes first, so the scans below can run up to the end of the text without a
    // check of their own.
    auto chiffre = [&t](std::size_t i) { return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); };
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t chiffres = 0;
    for (; chiffre(i); ++i)
        ++chiffres;
    if (i < t.size() && t[i] == '.')
        for (++i; chiffre(i); ++i)
            ++chiffres;
    // A lone sign or point, as in "-" or "-.", ends here, while "5." and ".5" both pass.
    if (chiffres == 0)
        return 0;
    std::size_t fin = i;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        // The exponent counts only if it has a digit: "1.5e+" gives 3, the length of "1.5", and
        // "1.5e+2x" gives 6.
        if (chiffre(j)) {
            while (chiffre(j))
                ++j;
            fin = j;
        }
    }
    return fin;
}

} // namespace

bool es_cabecera(const std::string& ligne)
{
    // Leading "#", spaces and tabs are dropped in any mix, so "#  k chi mag phase @#" and the same
    // line without its "#" both match. The last field need only begin with "@#".
    std::size_t i = 0;
    while (i < ligne.size() && (ligne[i] == '#' || ligne[i] == ' ' || ligne[i] == '\t'))
        ++i;
    std::vector<std::string> noms = champs(minuscules(ligne.substr(i)));
    return noms.size() >= 5 && noms[0] == "k" && noms[1] == "chi" && noms[2] == "mag" &&
           noms[3] == "phase" && noms[4].compare(0, 2, "@#") == 0;
}

float getfloat(int num, const std::string& phrase, bool* present)
{
    std::vector<std::string> liste = champs(phrase);
    // Fields count from 0. A missing field gives 0.0f like a field that reads as zero, so only
    // present tells them apart.
    if (num < 0 || static_cast<std::size_t>(num) >= liste.size()) {
        if (present)
            *present = false;
        return 0.0f;
    }
    const std::string& champ = liste[static_cast<std::size_t>(num)];
    std::size_t n = longueur_decimale(champ);
    // strtod sees just the decimal prefix: "12abc" reads as 12, and "0x10" as 0 rather than 16.
    double valeur = n > 0 ? std::strtod(champ.substr(0, n).c_str(), nullptr) : 0.0;
    // A value beyond the range of a float cannot be held as one.
    bool lu = n > 0 && std::fabs(valeur) <= FLT_MAX;
    if (present)
        *present = lu;
    return lu ? static_cast<float>(valeur) : 0.0f;
}

int lec_chi(const std::string& nom_fic, std::vector<float> chi[2],
            std::vector<ligne_rejetee>* rejetees)
{
    std::vector<std::string> lignes;
    if (!read_input_lines(nom_fic, lignes))
        return lec_chi_illisible;

    bool entete_vue = false;
    int numero = 0;
    for (const std::string& ligne : lignes) {
        ++numero;
        if (!entete_vue) {
            entete_vue = es_cabecera(ligne);
            continue;
        }
        // The blank test must come first: it ensures that find_first_not_of finds a character to
        // index with.
        if (vide(ligne) || ligne[ligne.find_first_not_of(" \t")] == '#')
            continue;
        bool k_lu = false, chi_lu = false;
        float k = getfloat(0, ligne, &k_lu);
        float valeur = getfloat(1, ligne, &chi_lu);
        // A line adds to both columns or to neither, which keeps them the same length. A
        // tab-separated line fails here because its second field is missing.
        if (!k_lu || !chi_lu) {
            if (rejetees)
                rejetees->push_back({numero, ligne});
            continue;
        }
        chi[0].push_back(k);
        chi[1].push_back(valeur);
    }
    if (!entete_vue)
        return lec_chi_sans_entete;
    // The columns are appended to and never cleared, so the count is that of this file only if the
    // caller passes them empty.
    return static_cast<int>(chi[0].size());
}

int save(const std::vector<float> chi[2], int npt, const std::string& nomfic)
{
    done tabla;
    // Both columns must hold at least npt values; with npt at 0 the table is left as constructed.
    if (npt > 0) {
        tabla.define(2, npt);
        for (int j = 0; j < npt; ++j) {
            tabla.ldata(0, j, chi[0][static_cast<std::size_t>(j)]);
            tabla.ldata(1, j, chi[1][static_cast<std::size_t>(j)]);
        }
    }
    if (nomfic != "-")
        return write_data_file(nomfic, tabla) == write_result::ok ? 1 : 0;
    const std::string texte = format_data_text(tabla);
    // Clearing errno keeps a stale value from passing for the cause of this failure. The flush is
    // part of the test because buffered text may fail only when it is really written, and EIO
    // stands in when no cause was set.
    errno = 0;
    if (std::fwrite(texte.data(), 1, texte.size(), stdout) != texte.size() || std::fflush(stdout) != 0) {
        if (errno == 0)
            errno = EIO;
        return 0;
    }
    return 1;
}

int meldor_main(const std::vector<std::string>& args)
{
    std::string entree = nom_chi_defaut;
    std::string sortie = nom_exk_defaut;
    // Any count other than two falls back to the default names and prints the usage text.
    if (args.size() == 2) {
        entree = args[0];
        sortie = args[1];
    } else {
        std::fputs("\nUse: MELDOR feff_file(chi.dat) ORNIK_file(*.exk)\n\nExample:    MELDOR chi.dat c:\\tmp\\zn.exk\n\n",
                   stdout);
        std::fputs("Note: if you run just MELDOR, the equivalent command is :\nMELDOR chi.dat feff.exk\n\n",
                   stdout);
    }
    // "-": the standard input and the standard output; the messages then say so.
    const std::string nom_entree = entree == "-" ? "the standard input" : entree;
    const bool vers_sortie = sortie == "-";

    std::vector<float> chi[2];
    std::vector<ligne_rejetee> rejetees;
    int npt = lec_chi(entree, chi, &rejetees);
    if (npt == lec_chi_illisible)
        quitter("Could not read file", 2, "cannot read " + nom_entree + ": " + std::strerror(errno));
    // Pushes out the buffered usage text so that it comes before the messages on the standard
    // error.
    std::fflush(stdout);
    if (npt == lec_chi_sans_entete) {
        std::fprintf(stderr,
                     "meldor: %s has no column header line (k chi mag phase @#); nothing converted\n",
                     nom_entree.c_str());
        return 2;
    }
    // Tabs do not separate the fields of a chi.dat: a line of tab-separated columns is one field.
    const bool tabs = !rejetees.empty() && rejetees.front().texte.find('\t') != std::string::npos;
    // Only the first rejected line decides whether tabs are blamed, and tabs being true implies
    // that the list has a front element.
    if (npt == 0) {
        if (tabs)
            std::fprintf(stderr, "meldor: %s, line %d: the columns are separated by tabs, and only blanks "
                                 "separate them in a chi.dat; nothing converted\n",
                         nom_entree.c_str(), rejetees.front().numero);
        else
            std::fprintf(stderr, "meldor: %s holds no data line after its column header; nothing converted\n",
                         nom_entree.c_str());
        return 2;
    }
    if (!rejetees.empty())
        std::fprintf(stderr, "meldor: %s: %zu line(s) after the header hold no k and chi values and were "
                             "skipped, the first at line %d%s\n",
                     nom_entree.c_str(), rejetees.size(), rejetees.front().numero,
                     tabs ? " (its columns are separated by tabs, which do not separate them)" : "");
    if (!save(chi, npt, sortie)) {
        // errno is copied at once, before further library calls can change it.
        const int e = errno;
        std::fprintf(stderr, "meldor: cannot write %s: %s\n", vers_sortie ? "the standard output" : sortie.c_str(),
                     std::strerror(e));
        return 2;
    }
    // With the table on the standard output, the words go to the standard error.
    std::fputs("\nchi.dat file converted to *.exk file (ORNIK compatible)\n", vers_sortie ? stderr : stdout);
    return 0;
}
