/*
 * Builds the summary of a run as one ordered JSON object and writes its text to the file named in
 * json_output. fit_json copies the parameter texts unchanged, converts some of them to numbers for
 * the inputs, and takes the results from the fit_statistics it is given. The lists per shell all
 * go through shells_array, which asks a callback for parameter j, so start values, fixed flags,
 * results and uncertainties share one index layout. write_fit_json takes the finished text, and
 * json_output must hold the file name by then.
 */
#include "fitter/json.h"

#include "core/hostfs.h"
#include "fitter/parametres.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string json_output;

namespace {

using json = nlohmann::ordered_json;

// A JSON number to nine significant digits (a float's own precision; the shortest text
// that gives it back is written), null when not finite.
json number(double v)
{
    if (!std::isfinite(v))
        return nullptr;
    // The float 0.1 arrives here as 0.10000000149...; nine digits make it 0.100000001, and reading
    // that back gives a double that prints as briefly.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return std::strtod(buf, nullptr);
}

const char* const shell_keys[5] = {"N", "R", "sigma2", "lambda", "E0"};

// One object per shell of the five values, f(j) giving parameter j (from 0); lambda is the
// common mean free path, parameter 3.
template <typename F>
json shells_array(int shells, F f)
{
    json out = json::array();
    for (int s = 0; s < shells; ++s) {
        json shell = json::object();
        // Five parameters are stored per shell, so the second shell (s = 1) reads 5, 6, 7 and 9.
        // Its own fourth slot, 8, is passed over for slot 3.
        const int indices[5] = {5 * s, 5 * s + 1, 5 * s + 2, 3, 5 * s + 4};
        for (int i = 0; i < 5; ++i)
            shell[shell_keys[i]] = f(indices[i]);
        out.push_back(std::move(shell));
    }
    return out;
}

} // namespace

std::string fit_json(const std::string& parameter_file, const std::vector<std::string>& par,
                     const std::vector<std::string>& files, const fit_statistics& s, bool curve_saved)
{
    // Text that begins with no number gives 0, and an infinite or NaN value becomes null through
    // number().
    auto value = [&par](int key) { return number(std::strtod(par[static_cast<std::size_t>(key)].c_str(), nullptr)); };
    // Keys in the order of the fit parameters, where l123 stands before e1. indice_par has another
    // order, so the indices of shells_array cannot be used on par directly.
    const int start_keys[15] = {p_n1, p_d1, p_s1, p_l123, p_e1, p_n2, p_d2, p_s2, p_l123, p_e2,
                                p_n3, p_d3, p_s3, p_l123, p_e3};
    const int shells = s.shells;
    const std::size_t m = s.order.size();

    json o = json::object();
    o["program"] = "tavro";
    o["parameter_file"] = parameter_file;
    json& parameters = o["parameters"] = json::object();
    for (int k = 0; k < num_par_tavro; ++k)
        parameters[nom_parametros_tavro[k]] = par[static_cast<std::size_t>(k)];

    json& inputs = o["inputs"] = json::object();
    inputs["in_file"] = files[0];
    inputs["out_file"] = files[1];
    json& phases = inputs["phase"] = json::array();
    json& amplitudes = inputs["amplitude"] = json::array();
    // The layout of files is fixed: 0 and 1 the data and the output, 2 to 4 the phases, 5 to 7 the
    // amplitudes. Two shells read 2 and 5, then 3 and 6.
    for (int sh = 0; sh < shells; ++sh) {
        phases.push_back(files[2 + static_cast<std::size_t>(sh)]);
        amplitudes.push_back(files[5 + static_cast<std::size_t>(sh)]);
    }
    inputs["shells"] = shells;
    inputs["kmin"] = value(p_kmin);
    inputs["kmax"] = value(p_kmax);
    inputs["kweight"] = s.kweight;
    inputs["max_iter"] = value(p_max_iter);
    inputs["stop_fit"] = value(p_stop_fit);
    inputs["start"] = shells_array(shells, [&](int j) { return value(start_keys[j]); });
    inputs["fixed"] = shells_array(shells, [&](int j) { return json(!s.free[j]); });

    json& results = o["results"] = json::object();
    results["shells"] = shells_array(shells, [&](int j) { return number(s.value[j]); });
    // Null has two sources here: a fixed parameter, and a free one whose uncertainty is NAN.
    results["uncertainties"] =
        shells_array(shells, [&](int j) { return s.free[j] ? number(s.uncertainty[j]) : json(nullptr); });
    results["chi2"] = number(s.chi2);
    results["reduced_chi2"] = number(s.reduced_chi2);
    results["r_factor"] = number(s.r_factor);
    results["points"] = s.points;
    results["free_parameters"] = s.free_parameters;
    results["iterations"] = s.iterations;
    results["k_first"] = number(s.kfirst);
    results["k_last"] = number(s.klast);
    results["kweight"] = s.kweight;
    const fit_space& e = s.space;
    results["space"] = e.r ? "r" : "k";
    results["rmin"] = e.r ? number(e.rmin) : json(nullptr);
    results["rmax"] = e.r ? number(e.rmax) : json(nullptr);
    // A braced list of pairs that each begin with a string becomes an object, while the four
    // numbers of the limits become an array. noms_fenetre is indexed only in R space, where
    // read_fit_space has checked numw.
    results["window"] = e.r ? json{{"number", e.window.numw},
                                   {"name", noms_fenetre[e.window.numw]},
                                   {"limits", {number(e.window.x1), number(e.window.x2), number(e.window.x3),
                                               number(e.window.x4)}},
                                   {"tau", number(e.window.tau)}}
                            : json(nullptr);
    results["independent_points"] = number(s.independent);
    results["uncertainty_scale"] = s.too_few_independent ? json(nullptr) : number(s.uncertainty_scale);
    json& free = results["free"] = json::array();
    json& correlation = results["correlation_matrix"] = json::array();
    json& strong = results["strong_correlations"] = json::array();
    for (std::size_t j = 0; j < m; ++j) {
        free.push_back(fit_parameter_names[s.order[j]]);
        json row = json::array();
        for (std::size_t k = 0; k < m; ++k)
            row.push_back(number(s.correlation[j * m + k]));
        correlation.push_back(std::move(row));
        // Starting at j + 1 leaves out the diagonal, which would be 1, and gives each pair once.
        // An undetermined correlation is NAN, fails the comparison below and is not listed.
        for (std::size_t k = j + 1; k < m; ++k) {
            const double c = s.correlation[j * m + k];
            if (std::fabs(c) > strong_correlation)
                strong.push_back(json{{"a", fit_parameter_names[s.order[j]]},
                                      {"b", fit_parameter_names[s.order[k]]},
                                      {"r", number(c)}});
        }
    }

    o["fit_file"] = files[1];
    o["fit_file_saved"] = curve_saved;
    // Names and values are bytes as the files give them: what is not UTF-8 is written as
    // U+FFFD, so that the text is always valid JSON.
    return o.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool write_fit_json(const std::string& text)
{
    if (replace_file(json_output, text) == write_result::ok)
        return true;
    // errno is saved first because fflush may change it before the message is built.
    const int e = errno;
    std::fflush(stdout);
    std::fprintf(stderr, "tavro: cannot write %s: %s\n", json_output.c_str(), std::strerror(e));
    return false;
}
