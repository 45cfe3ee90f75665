#include "converter/feffpath.h"

#include "converter/spline.h"
#include "core/done.h"
#include "core/fichier.h"
#include "core/hostfs.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where field `count` (from 1) of the line ends: the position after its last character.
std::size_t end_of_field(const std::string& line, int count)
{
    std::size_t i = 0;
    for (int f = 0; f < count && i < line.size(); ++f) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
    }
    return i;
}

// A number read as a whole number, held within the range of int.
int whole(double v)
{
    if (!(v > -2e9))
        return -2000000000;
    return v < 2e9 ? static_cast<int>(v) : 2000000000;
}

// The fields of a line, separated by blanks or tabs.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The whole field as a finite number (FEFF writes 6.1002E+00, 0.1046E+01, -0.000).
bool number(const std::string& field, double& value)
{
    if (field.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    return end == field.c_str() + field.size() && std::isfinite(value);
}

// The labels of a line "2 4.000 2.4479 ... nleg, deg, reff, rnrmav(bohr), edge" paired with
// the numbers before them; false when the line is not of that form.
bool labelled_values(const std::string& line, std::vector<std::pair<std::string, double>>& out)
{
    std::vector<std::string> f = fields(line);
    std::vector<double> values;
    std::size_t i = 0;
    for (double v = 0; i < f.size() && number(f[i], v); ++i)
        values.push_back(v);
    if (values.empty() || i == f.size())
        return false;
    std::string rest = line.substr(end_of_field(line, static_cast<int>(i)));
    std::vector<std::string> labels;
    for (std::size_t start = 0;;) {
        std::size_t comma = rest.find(',', start);
        labels.push_back(lower(trim(rest.substr(start, comma - start))));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    out.clear();
    for (std::size_t j = 0; j < labels.size() && j < values.size(); ++j)
        out.push_back({labels[j], values[j]});
    return true;
}

// The column labels of a line, "red factor" taken as one label and the "@#" that ends the
// last label left off.
std::vector<std::string> column_labels(const std::string& line)
{
    std::vector<std::string> f = fields(lower(line));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        std::string label = f[i];
        if (label.size() >= 2 && label.compare(label.size() - 2, 2, "@#") == 0)
            label.erase(label.size() - 2);
        if (label == "red" && i + 1 < f.size() && f[i + 1].rfind("factor", 0) == 0) {
            label = "red factor";
            ++i;
        }
        if (!label.empty())
            out.push_back(label);
    }
    return out;
}

// The columns the tables need, by their labels in the file.
const char* const needed_labels[6] = {"k", "real[2*phc]", "mag[feff]", "phase[feff]", "red factor", "lambda"};

// True for the line of column labels: "k" and at least one other label the tables need,
// in any order.
bool is_column_header(const std::vector<std::string>& labels)
{
    bool k = false, other = false;
    for (const std::string& label : labels) {
        k = k || label == "k";
        for (int c = 1; c < 6; ++c)
            other = other || label == needed_labels[c];
    }
    return k && other;
}

} // namespace

bool read_feff_path(const std::string& name, feff_path& path, std::string& error)
{
    const std::string shown = name == "-" ? "the standard input" : name; // in the messages
    std::vector<std::string> lines;
    if (!read_input_lines(name, lines)) {
        error = "cannot read " + shown + ": " + std::strerror(errno);
        return false;
    }
    path = feff_path();
    bool path_line = false, atoms_open = false, atoms_label = false;
    std::size_t path_line_no = 0; // the line of "nleg, deg, reff", from 1
    int column[6] = {-1, -1, -1, -1, -1, -1};
    std::size_t columns = 0; // fields a point line must hold
    std::size_t first_point = lines.size();
    for (std::size_t n = 0; n < lines.size() && first_point == lines.size(); ++n) {
        const std::string& line = lines[n];
        std::vector<std::pair<std::string, double>> labelled;
        if (!path_line && line.find("nleg") != std::string::npos && labelled_values(line, labelled)) {
            bool nleg = false, deg = false, reff = false;
            for (const auto& [label, value] : labelled) {
                if (label == "nleg")
                    nleg = true, path.nleg = whole(value);
                else if (label == "deg")
                    deg = true, path.degeneracy = value;
                else if (label == "reff")
                    reff = true, path.reff = value;
            }
            path_line = nleg && deg && reff;
            path_line_no = n + 1;
            continue;
        }
        std::vector<std::string> labels = column_labels(line);
        if (labels == std::vector<std::string>{"x", "y", "z", "pot", "at#"}) {
            atoms_open = atoms_label = true;
            continue;
        }
        if (is_column_header(labels)) {
            // The atoms come between the path line and the column header; without their
            // label the header is not the one FEFF writes.
            if (path_line && !atoms_label) {
                error = shown + ", line " + std::to_string(n + 1) +
                        ": the column header comes without a line \"x y z pot at#\" before it listing the "
                        "path's atoms; not a FEFF path file";
                return false;
            }
            for (int c = 0; c < 6; ++c) {
                for (std::size_t j = 0; j < labels.size(); ++j)
                    if (labels[j] == needed_labels[c])
                        column[c] = static_cast<int>(j);
                if (column[c] < 0) {
                    error = shown + " is not a FEFF path file (its column header has no \"" + needed_labels[c] +
                            "\" column)";
                    return false;
                }
                columns = std::max(columns, static_cast<std::size_t>(column[c]) + 1);
            }
            first_point = n + 1;
            continue;
        }
        if (atoms_open) {
            std::vector<std::string> f = fields(line);
            feff_atom atom;
            double pot = 0, iz = 0;
            if (f.size() >= 6 && number(f[0], atom.x) && number(f[1], atom.y) && number(f[2], atom.z) &&
                number(f[3], pot) && number(f[4], iz)) {
                atom.pot = whole(pot);
                atom.iz = whole(iz);
                atom.symbol = f[5];
                atom.note = trim(line.substr(end_of_field(line, 6)));
                path.atoms.push_back(atom);
            } else {
                atoms_open = false;
            }
        }
    }
    if (!path_line || column[0] < 0) {
        error = shown + " is not a FEFF path file (it has no " +
                (path_line ? std::string("") : std::string("line \"nleg, deg, reff, ...\"")) +
                (!path_line && column[0] < 0 ? " and no " : "") +
                (column[0] < 0 ? "column header \"k real[2*phc] mag[feff] phase[feff] red factor lambda\""
                               : "") +
                ")";
        return false;
    }
    // Half the path length sets the amplitude's mean-free-path loss exp(-2 R_eff / lambda):
    // a value that is not a length of this world gives tables of zeros or of infinities.
    if (!(path.reff > 0) || path.reff > path_reff_max) {
        char reff[64];
        std::snprintf(reff, sizeof reff, "%g", path.reff);
        error = shown + ", line " + std::to_string(path_line_no) + ": R_eff is " + reff +
                " A; it must be above 0 and at most " + std::to_string(static_cast<int>(path_reff_max)) + " A";
        return false;
    }
    for (std::size_t n = first_point; n < lines.size(); ++n) {
        std::vector<std::string> f = fields(lines[n]);
        if (f.empty() || f[0][0] == '#')
            continue;
        const std::string where = shown + ", line " + std::to_string(n + 1) + ": ";
        double v[6];
        bool ok = f.size() >= columns;
        for (int c = 0; ok && c < 6; ++c)
            ok = number(f[static_cast<std::size_t>(column[c])], v[c]);
        if (!ok) {
            error = where + "not a point of " + std::to_string(columns) + " numbers";
            return false;
        }
        if (!path.k.empty() && !(v[0] > path.k.back())) {
            error = where + "k is not above the k of the line before";
            return false;
        }
        if (!(v[5] > 0)) {
            error = where + "the mean free path is not positive";
            return false;
        }
        path.k.push_back(v[0]);
        path.real_2phc.push_back(v[1]);
        path.mag.push_back(v[2]);
        path.phase.push_back(v[3]);
        path.red.push_back(v[4]);
        path.lambda.push_back(v[5]);
    }
    if (path.k.size() < 4) {
        error = shown + " holds " + std::to_string(path.k.size()) + " k point(s); a path needs at least four";
        return false;
    }
    // The tables run from 0 to the last k: a last k not above 0 leaves them empty, and one
    // far beyond any EXAFS range would ask for a grid no memory holds.
    if (!(path.k.back() > 0) || path.k.back() > path_k_max) {
        char last[64];
        std::snprintf(last, sizeof last, "%g", path.k.back());
        error = shown + ": the last k is " + last + "; it must be above 0 and at most " +
                std::to_string(static_cast<int>(path_k_max)) + " A^-1";
        return false;
    }
    return true;
}

void path_phase_amplitude(const feff_path& path, std::vector<double>& k, std::vector<double>& phi,
                          std::vector<double>& amp)
{
    // phi and A at the file's own points first, each then splined on its own.
    const std::size_t n = path.k.size();
    std::vector<double> phi_file(n), amp_file(n);
    for (std::size_t i = 0; i < n; ++i) {
        phi_file[i] = path.real_2phc[i] + path.phase[i];
        amp_file[i] = path.mag[i] * path.red[i] * std::exp(-2.0 * path.reff / path.lambda[i]);
    }
    cubic_spline s_phi, s_amp;
    s_phi.build(path.k, phi_file);
    s_amp.build(path.k, amp_file);
    // Grid 0, 0.01, ... up to the last k of the file (a last k written 20.000 is reached).
    const long points = static_cast<long>(std::floor(path.k.back() / path_step + 1e-6)) + 1;
    k.clear();
    phi.clear();
    amp.clear();
    for (long j = 0; j < points; ++j) {
        const double kj = static_cast<double>(j) * path_step;
        k.push_back(kj);
        phi.push_back(s_phi(kj));
        amp.push_back(s_amp(kj));
    }
}

int meldor_path_main(const std::string& input, const std::string& name)
{
    feff_path path;
    std::string error;
    if (!read_feff_path(input, path, error)) {
        std::fprintf(stderr, "meldor: %s\n", error.c_str());
        return 2;
    }
    std::printf("\nFEFF path file %s\n", input.c_str());
    std::printf("R_eff (A):   %.4f\n", path.reff);
    std::printf("Degeneracy:  %.3f\n", path.degeneracy);
    std::printf("Legs:        %d\n", path.nleg);
    std::printf("Atoms:\n");
    for (const feff_atom& at : path.atoms)
        std::printf("  %-3s Z=%-3d %10.4f %10.4f %10.4f%s%s\n", at.symbol.c_str(), at.iz, at.x, at.y, at.z,
                    at.note.empty() ? "" : "  ", at.note.c_str());

    std::vector<double> k, phi, amp;
    path_phase_amplitude(path, k, phi, amp);
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (!(std::fabs(phi[i]) <= FLT_MAX) || !(std::fabs(amp[i]) <= FLT_MAX)) {
            std::fflush(stdout);
            std::fprintf(stderr, "meldor: %s: the phase or amplitude at k = %.2f lies beyond the range of a float\n",
                         input.c_str(), k[i]);
            return 2;
        }
    }
    done table_phi, table_amp;
    const int n = static_cast<int>(k.size());
    table_phi.define(2, n);
    table_amp.define(2, n);
    for (int j = 0; j < n; ++j) {
        const std::size_t i = static_cast<std::size_t>(j);
        table_phi.ldata(0, j, static_cast<float>(k[i]));
        table_phi.ldata(1, j, static_cast<float>(phi[i]));
        table_amp.ldata(0, j, static_cast<float>(k[i]));
        table_amp.ldata(1, j, static_cast<float>(amp[i]));
    }
    for (const auto& [table, ext] : {std::pair<const done*, const char*>{&table_phi, ".pha"}, {&table_amp, ".amp"}}) {
        if (write_data_file(name + ext, *table) != write_result::ok) {
            const int e = errno;
            std::fflush(stdout);
            std::fprintf(stderr, "meldor: cannot write %s%s: %s\n", name.c_str(), ext, std::strerror(e));
            return 2;
        }
    }
    std::printf("\nPhase file %s.pha and amplitude file %s.amp written: %d points, k from 0 to %.2f\n",
                name.c_str(), name.c_str(), n, k.back());
    return 0;
}
