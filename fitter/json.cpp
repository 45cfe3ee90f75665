#include "fitter/json.h"

#include "core/hostfs.h"
#include "fitter/parametres.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string json_output;

namespace {

// A JSON string: quotes, backslashes and control characters escaped.
std::string text(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A JSON number (null when not finite), to the precision of a double.
std::string number(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

const char* const shell_keys[5] = {"N", "R", "sigma2", "lambda", "E0"};

// One object of the five values of a shell, f(j) giving the text of parameter j (from 0);
// lambda is the common mean free path, parameter 3.
template <typename F>
std::string shell_object(int shell, F f)
{
    std::string out = "{";
    const int indices[5] = {5 * shell, 5 * shell + 1, 5 * shell + 2, 3, 5 * shell + 4};
    for (int i = 0; i < 5; ++i)
        out += std::string(i ? ", " : "") + text(shell_keys[i]) + ": " + f(indices[i]);
    return out + "}";
}

template <typename F>
std::string shells_array(int shells, F f)
{
    std::string out = "[";
    for (int s = 0; s < shells; ++s)
        out += std::string(s ? ", " : "") + shell_object(s, f);
    return out + "]";
}

} // namespace

bool take_json_option(int& argc, char** argv, std::string& file)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--json")
            continue;
        if (i + 1 >= argc)
            return false;
        file = argv[i + 1];
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
        return true;
    }
    return true;
}

std::string fit_json(const std::string& parameter_file, const std::vector<std::string>& par,
                     const std::vector<std::string>& files, const fit_statistics& s, bool curve_saved)
{
    auto value = [&par](int key) { return std::strtod(par[static_cast<std::size_t>(key)].c_str(), nullptr); };
    const int start_keys[15] = {p_n1, p_d1, p_s1, p_l123, p_e1, p_n2, p_d2, p_s2, p_l123, p_e2,
                                p_n3, p_d3, p_s3, p_l123, p_e3};
    const int shells = s.shells;

    std::string o = "{\n";
    o += "  \"program\": \"tavro\",\n";
    o += "  \"parameter_file\": " + text(parameter_file) + ",\n";
    o += "  \"parameters\": {";
    for (int k = 0; k < num_par_tavro; ++k)
        o += std::string(k ? ", " : "") + text(nom_parametros_tavro[k]) + ": " + text(par[static_cast<std::size_t>(k)]);
    o += "},\n";

    o += "  \"inputs\": {\n";
    o += "    \"in_file\": " + text(files[0]) + ",\n";
    o += "    \"out_file\": " + text(files[1]) + ",\n";
    std::string phases = "[", amplitudes = "[";
    for (int sh = 0; sh < shells; ++sh) {
        phases += std::string(sh ? ", " : "") + text(files[2 + static_cast<std::size_t>(sh)]);
        amplitudes += std::string(sh ? ", " : "") + text(files[5 + static_cast<std::size_t>(sh)]);
    }
    o += "    \"phase\": " + phases + "],\n";
    o += "    \"amplitude\": " + amplitudes + "],\n";
    o += "    \"shells\": " + std::to_string(shells) + ",\n";
    o += "    \"kmin\": " + number(value(p_kmin)) + ", \"kmax\": " + number(value(p_kmax)) +
         ", \"kweight\": " + std::to_string(s.kweight) + ",\n";
    o += "    \"max_iter\": " + number(value(p_max_iter)) + ", \"stop_fit\": " + number(value(p_stop_fit)) + ",\n";
    o += "    \"start\": " + shells_array(shells, [&](int j) { return number(value(start_keys[j])); }) + ",\n";
    o += "    \"fixed\": " + shells_array(shells, [&](int j) { return std::string(s.free[j] ? "false" : "true"); }) +
         "\n";
    o += "  },\n";

    o += "  \"results\": {\n";
    o += "    \"shells\": " + shells_array(shells, [&](int j) { return number(s.value[j]); }) + ",\n";
    o += "    \"uncertainties\": " +
         shells_array(shells, [&](int j) { return s.free[j] ? number(s.uncertainty[j]) : std::string("null"); }) +
         ",\n";
    o += "    \"chi2\": " + number(s.chi2) + ", \"reduced_chi2\": " + number(s.reduced_chi2) +
         ", \"r_factor\": " + number(s.r_factor) + ",\n";
    o += "    \"points\": " + std::to_string(s.points) + ", \"free_parameters\": " + std::to_string(s.free_parameters) +
         ", \"iterations\": " + std::to_string(s.iterations) + ",\n";
    o += "    \"k_first\": " + number(s.kfirst) + ", \"k_last\": " + number(s.klast) +
         ", \"kweight\": " + std::to_string(s.kweight) + ",\n";
    const fit_space& e = s.space;
    o += std::string("    \"space\": ") + (e.r ? "\"r\"" : "\"k\"") + ", \"rmin\": " + (e.r ? number(e.rmin) : "null") +
         ", \"rmax\": " + (e.r ? number(e.rmax) : "null") + ",\n";
    o += "    \"window\": " +
         (e.r ? "{\"number\": " + std::to_string(e.window.numw) + ", \"name\": " + text(noms_fenetre[e.window.numw]) +
                    ", \"limits\": [" + number(e.window.x1) + ", " + number(e.window.x2) + ", " +
                    number(e.window.x3) + ", " + number(e.window.x4) + "], \"tau\": " + number(e.window.tau) + "}"
              : std::string("null")) +
         ",\n";
    o += "    \"independent_points\": " + number(s.independent) +
         ", \"uncertainty_scale\": " + (s.too_few_independent ? std::string("null") : number(s.uncertainty_scale)) +
         ",\n";
    const std::size_t m = s.order.size();
    o += "    \"free\": [";
    for (std::size_t j = 0; j < m; ++j)
        o += std::string(j ? ", " : "") + text(fit_parameter_names[s.order[j]]);
    o += "],\n    \"correlation_matrix\": [";
    for (std::size_t j = 0; j < m; ++j) {
        o += j ? ", [" : "[";
        for (std::size_t k = 0; k < m; ++k)
            o += std::string(k ? ", " : "") + number(s.correlation[j * m + k]);
        o += "]";
    }
    o += "],\n    \"strong_correlations\": [";
    bool first = true;
    for (std::size_t j = 0; j < m; ++j) {
        for (std::size_t k = j + 1; k < m; ++k) {
            const double c = s.correlation[j * m + k];
            if (!(std::fabs(c) > strong_correlation))
                continue;
            o += std::string(first ? "" : ", ") + "{\"a\": " + text(fit_parameter_names[s.order[j]]) +
                 ", \"b\": " + text(fit_parameter_names[s.order[k]]) + ", \"r\": " + number(c) + "}";
            first = false;
        }
    }
    o += "]\n  },\n";
    o += "  \"fit_file\": " + text(files[1]) + ",\n";
    o += std::string("  \"fit_file_saved\": ") + (curve_saved ? "true" : "false") + "\n";
    o += "}\n";
    return o;
}

bool write_fit_json(const std::string& json)
{
    if (replace_file(json_output, json) == write_result::ok)
        return true;
    std::fflush(stdout);
    std::fprintf(stderr, "tavro: cannot write %s\n", json_output.c_str());
    return false;
}
