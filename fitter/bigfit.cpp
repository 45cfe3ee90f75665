#include "core/hostfs.h"
#include "fitter/tavro.h"

#include "core/fichier.h"
#include "fitter/console.h"
#include "fitter/espace_r.h"
#include "fitter/json.h"
#include "fitter/parametres.h"
#include "fitter/statistics.h"
#include "numeric/exafs_tavro.h"
#include "numeric/mrq.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

float aa_fit[15];
int max_iter = 200;
int kweight = 0;
done file_to_fit;

namespace {

// The parameter file of the run, as named on the command line (for the JSON summary).
std::string par_file;

// Integer value of a parameter text as the C conversion reads it (leading blanks skipped,
// stops at the first character that does not belong to the number, 0 without a number),
// held within the range of int.
int entier(const std::string& texte)
{
    errno = 0;
    long v = std::strtol(texte.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Real value of a parameter text as the C conversion reads it, as a float (values beyond
// the float range become infinite).
float reel(const std::string& texte)
{
    double v = std::strtod(texte.c_str(), nullptr);
    if (std::isnan(v))
        return static_cast<float>(v);
    if (v > FLT_MAX)
        return HUGE_VALF;
    if (v < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(v);
}

// "No overlap between exp file and phases and amplitudes", key press, status 2.
[[noreturn]] void sin_solapamiento()
{
    quitter("No overlap between exp file and phases and amplitudes", 2);
}

// Prints the results table of the fitted parameters aw[1..15] (counted from 1).
void imprimir_resultados(const float* aw, float chisq, int iteraciones)
{
    std::printf("\nSELVIN RESULTS\n---------------\n\n");
    std::printf("                   FIT PARAMETERS:\n");
    std::printf("     N        d(A)     sigma(A2)    Lambda(A)     E0(eV)\n");
    std::printf("\nShell 1:\n");
    for (int j = 1; j <= 5; ++j)
        std::printf("%f   ", aw[j]);
    for (int s = 1; s < nshell; ++s) {
        std::printf("\nShell %d:\n", s + 1);
        // N, d and sigma^2 of the shell, the mean free path of shell 1, the shell's E0.
        const int indices[5] = {5 * s + 1, 5 * s + 2, 5 * s + 3, 4, 5 * s + 5};
        for (int j : indices)
            std::printf("%f   ", aw[j]);
    }
    std::printf("\n\n\nchi2: %f\n", chisq);
    std::printf("Num iterations: %d\n\n", iteraciones);
}

// False, with the reason in motivo, when the chi-square of the fit is not a finite number:
// the data or the parameters overflow the model, and no iteration can mend that.
bool chi2_fini(float chi2, int iteraciones, std::string& motivo)
{
    if (std::isfinite(chi2))
        return true;
    char texto[200];
    std::snprintf(texto, sizeof texto,
                  "the chi-square is %f after %d iteration(s): the data or the starting values overflow the "
                  "model; no fit",
                  chi2, iteraciones);
    motivo = texto;
    return false;
}

// Says on standard error which numeric values of the parameter file are not numbers (they
// count as 0, as the C conversions read them).
void signaler_non_numeros(const std::vector<std::string>& par)
{
    for (int k = p_pi1; k <= p_max_iter; ++k) {
        if (k == p_amplitude1 || k == p_phase2 || k == p_amplitude2 || k == p_phase3 || k == p_amplitude3 ||
            k == p_out_file)
            continue;
        const char* texte = par[k].c_str();
        char* fin = nullptr;
        std::strtod(texte, &fin);
        if (fin == texte)
            std::fprintf(stderr, "tavro: \"%s\" is \"%s\", not a number; it counts as 0\n",
                         nom_parametros_tavro[k], texte);
    }
}

// True when the file name ends with ".eex" (letter case ignored): chi against E - E0.
bool extension_eex(const std::string& nom)
{
    if (nom.size() < 4)
        return false;
    std::string e = nom.substr(nom.size() - 4);
    for (char& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ".eex";
}

// The two-column table (k[i], y[i]).
done tabla(const std::vector<float>& k, const std::vector<float>& y)
{
    done t;
    const int n = static_cast<int>(k.size());
    float** m = matriz(2, n);
    for (int i = 0; i < n; ++i) {
        m[0][i] = k[static_cast<std::size_t>(i)];
        m[1][i] = y[static_cast<std::size_t>(i)];
    }
    t.data(m, 2, n);
    free_matriz(m);
    return t;
}

// The k derivatives of the phase and amplitude tables of the shells.
void derivar_tablas()
{
    for (int s = 0; s < nshell; ++s) {
        der_amp[s] = amp[s].der();
        der_pha[s] = pha[s].der();
    }
}

// The file names of the run for the JSON summary (see fit_json).
std::vector<std::string> nombres_json(const std::string& exp, const std::string& out, const std::string pha_[3],
                                      const std::string amp_[3])
{
    return {exp, out, pha_[0], pha_[1], pha_[2], amp_[0], amp_[1], amp_[2]};
}

// The R limits r1, r2 between the midpoints of the flanks of the filter that made a k-space
// signal, from its history (the lines of its information file): a "FOURIER T." block
// followed by an "INVERSE TF" (START_1, START_2, END_1, END_2) or "FFT FILTER" (START, END)
// block, the last one counting. False when it holds no such blocks.
bool historia_filtro(const std::vector<std::string>& lineas, float& r1, float& r2)
{
    bool transformada = false, hallado = false;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        if (lineas[i] == "FOURIER T.") {
            transformada = true;
            continue;
        }
        const bool tfi = lineas[i] == "INVERSE TF", filtro = lineas[i] == "FFT FILTER";
        if (!transformada || (!tfi && !filtro))
            continue;
        // The label / value pairs of the block, up to its end.
        std::vector<float> v;
        for (std::size_t j = i + 2; j < lineas.size() && !lineas[j - 1].empty(); j += 2) {
            char* fin = nullptr;
            const float x = std::strtof(lineas[j].c_str(), &fin);
            if (fin == lineas[j].c_str() || !std::isfinite(x))
                break;
            v.push_back(x);
        }
        if (tfi && v.size() >= 4 && (v[2] + v[3]) > (v[0] + v[1])) {
            r1 = (v[0] + v[1]) / 2;
            r2 = (v[2] + v[3]) / 2;
            hallado = true;
        } else if (filtro && v.size() >= 2 && v[1] > v[0]) {
            r1 = v[0];
            r2 = v[1];
            hallado = true;
        }
    }
    return hallado;
}

// The history of the data file nom: the lines of nom's ".inf" beside it (none when there is
// no such file).
std::vector<std::string> historia_de(const std::string& nom)
{
    const std::size_t barra = nom.rfind('/');
    const std::size_t punto = nom.rfind('.');
    const std::string base = punto != std::string::npos && (barra == std::string::npos || punto > barra)
                                 ? nom.substr(0, punto) : nom;
    std::vector<std::string> lineas;
    if (!read_lines(base + ".inf", lineas))
        lineas.clear();
    return lineas;
}

int terminar(const std::vector<std::string>& par, const std::vector<std::string>& nombres, const float* k, int n,
             const std::string& nom_out);

} // namespace

bool leer_tabla(const std::string& nomfic, done& data, std::string& motivo)
{
    motivo.clear();
    if (!read_data_file(nomfic, 2, data, motivo)) {
        if (motivo.empty())
            motivo = nomfic;
        return false;
    }
    if (data.nnpt() < 2) {
        motivo = nomfic + " holds fewer than two points";
        return false;
    }
    for (int j = 0; j < data.nnpt(); ++j)
        if (!std::isfinite(data.data(0, j)) || !std::isfinite(data.data(1, j))) {
            motivo = nomfic + ", point " + std::to_string(j + 1) + ": a value that is not a finite number";
            return false;
        }
    // The range arithmetic and the model's look-ups take k in increasing order (two equal
    // neighbours are allowed); a table out of order would give a wrong fit without a word.
    for (int j = 1; j < data.nnpt(); ++j) {
        if (data.data(0, j) < data.data(0, j - 1)) {
            char texto[160];
            std::snprintf(texto, sizeof texto, ", point %d: k = %g comes after k = %g; the k column must increase",
                          j + 1, data.data(0, j), data.data(0, j - 1));
            motivo = nomfic + texto;
            return false;
        }
    }
    return true;
}

int lec(const std::string& nomfic, done& data)
{
    std::string motivo;
    if (!leer_tabla(nomfic, data, motivo))
        quitter("Could not read file", 2, motivo);
    return data.nnpt();
}

int save(const done& fichero, const std::string& nomfic)
{
    return write_data_file(nomfic, fichero) == write_result::ok ? 1 : 0;
}

namespace {

// Levenberg-Marquardt iterations with tavro's stop rule over x, y, sig [1..ndata] and the
// model funcs (see fit_fit); r the data of a fit in R space, null in k space. bavard: the
// progress line, the results table and the statistics printed, a failure said on standard
// error and a singular system the fatal exit, as tavro does; otherwise not a word, a failure
// returned with its reason in motivo. 1 fitted (aa_fit, last_fit, *chisq the chi-square per
// point); 0 too few points or a chi-square that is not finite; -1 a singular system.
int ajuster(const float* x, const float* y, const float* sig, int ndata, mrq_model funcs, const donnees_r* r,
            float* chisq, const float* a_fit, int stop_value, bool bavard, std::string& motivo)
{
    float aw[16];
    for (int j = 0; j < 15; ++j)
        aw[j + 1] = a_fit[j];

    const int ma = 5 * nshell;
    int lista[16];
    int mfit = 0;
    for (int j = 1; j <= ma; ++j)
        if (fixpar[j - 1] == 0)
            lista[++mfit] = j;
    if (ndata < mfit) {
        // Fewer points than free parameters: no fit is determined by these points.
        motivo = std::string("the fitted ") + (r ? "R" : "k") + " range holds " + std::to_string(ndata) +
                 " point(s), fewer than the " + std::to_string(mfit) + " free parameters";
        if (bavard) {
            std::fflush(stdout);
            std::fprintf(stderr, "tavro: %s\n", motivo.c_str());
        }
        return 0;
    }

    exafs_tavro();
    float** covar = matrix(1, ma, 1, ma);
    float** alpha = matrix(1, ma, 1, ma);
    auto liberar = [&] {
        free_matrix(alpha, 1, ma, 1, ma);
        free_matrix(covar, 1, ma, 1, ma);
    };
    float chi2 = 0;
    int iteraciones = 0;
    nr_status estado = nr_status::ok;
    // A singular system ends tavro; a quiet fit stops there and says so.
    auto paso = [&](float* alamda) {
        estado = mrqmin(x, y, sig, ndata, aw, ma, lista, mfit, covar, alpha, &chi2, funcs, alamda);
        if (bavard)
            nr_exit_if_singular(estado);
        return estado == nr_status::ok;
    };

    if (mfit == 0) {
        // Nothing to fit: the chi-square of the parameters as given.
        float* beta = vector(1, 1);
        mrqcof(x, y, sig, ndata, aw, ma, lista, 0, alpha, beta, &chi2, funcs);
        free_vector(beta, 1, 1);
    } else {
        float alamda = -1;
        bool bien = paso(&alamda);
        iteraciones = 1;
        bool fini = std::isfinite(chi2);  // an infinite chi-square never stalls
        long long estancadas = 0;
        const long long limite_estancadas = static_cast<long long>(mfit) * stop_value;
        // The progress line is for a person watching: only on a terminal, never into a
        // file or a pipe that a script reads.
        const bool progression = bavard && isatty(STDOUT_FILENO) != 0;
        while (bien && fini && static_cast<long long>(iteraciones) < static_cast<long long>(max_iter) - 1 &&
               estancadas < limite_estancadas) {
            if (progression) {
                std::printf("Computing : Iteration...%d\r", iteraciones);
                std::fflush(stdout);
            }
            float anterior = chi2;
            bien = paso(&alamda);
            ++iteraciones;
            fini = std::isfinite(chi2);
            if (std::fabs(chi2 - anterior) < 0.05f)
                ++estancadas;
            else
                estancadas = 0;
        }
        alamda = 0;
        if (bien)
            paso(&alamda);
    }
    if (estado != nr_status::ok) {
        liberar();
        motivo = estado == nr_status::singular_1 ? "GAUSSJ: Singular Matrix-1" : "GAUSSJ: Singular Matrix-2";
        return -1;
    }
    if (!chi2_fini(chi2, iteraciones, motivo)) {
        if (bavard) {
            std::fflush(stdout);
            std::fprintf(stderr, "\ntavro: %s\n", motivo.c_str());
        }
        liberar();
        return 0;
    }
    last_fit = compute_fit_statistics(x, y, sig, ndata, aw, ma, lista, mfit, covar, chi2, iteraciones, kweight,
                                      fit_space_in_use);
    if (r) {
        last_fit.kfirst = r->kfirst();
        last_fit.klast = r->klast();
    }

    for (int j = 0; j < 15; ++j)
        aa_fit[j] = aw[j + 1];
    if (bavard) {
        imprimir_resultados(aw, chi2, iteraciones);
        print_fit_statistics(last_fit);
    }
    liberar();
    *chisq = chi2 / static_cast<float>(ndata);
    return 1;
}

// The k-space fit of file_to_fit (see fit_fit).
int ajuster_k(float* chisq, const float* a_fit, int stop_value, bool bavard, std::string& motivo)
{
    const int ndata = file_to_fit.nnpt();
    const float* x = file_to_fit.col(0) - 1;
    const float* y = file_to_fit.col(1) - 1;
    std::vector<float> desviacion = fit_weights(x + 1, ndata, kweight);
    return ajuster(x, y, desviacion.data() - 1, ndata, fder_exafs, nullptr, chisq, a_fit, stop_value, bavard,
                   motivo);
}

} // namespace

int fit_fit(float* chisq, const float* a_fit, int stop_value)
{
    std::string motivo;
    return ajuster_k(chisq, a_fit, stop_value, true, motivo) == 1 ? 1 : 0;
}

int fit_start(const std::vector<std::string>& par, fit_setup& s)
{
    signaler_non_numeros(par);
    s.nshell = entier(par[p_shells]);
    if (s.nshell < 1 || s.nshell > 3) {
        std::fprintf(stderr, "tavro: \"shells\" is %s; it must be 1, 2 or 3\n", par[p_shells].c_str());
        return 2;
    }
    const int cle_a[15] = {p_n1, p_d1, p_s1, p_l123, p_e1, p_n2, p_d2, p_s2, p_l123, p_e2,
                           p_n3, p_d3, p_s3, p_l123, p_e3};
    const int cle_fix[15] = {p_fn1, p_fd1, p_fs1, p_fl123, p_fe1, p_fn2, p_fd2, p_fs2, -1, p_fe2,
                             p_fn3, p_fd3, p_fs3, -1, p_fe3};
    for (int j = 0; j < 15; ++j) {
        s.a[j] = reel(par[cle_a[j]]);
        s.fixpar[j] = cle_fix[j] < 0 ? 1 : entier(par[cle_fix[j]]);
    }
    // A starting value that is not a finite float would only give a curve of nan or inf.
    for (int j = 0; j < 5 * s.nshell; ++j) {
        if (!std::isfinite(s.a[j])) {
            std::fprintf(stderr, "tavro: \"%s\" is %s; it must be a finite number\n",
                         nom_parametros_tavro[cle_a[j]], par[cle_a[j]].c_str());
            return 2;
        }
    }
    if (!read_fit_range(par, s.range))
        return 2;
    if (!read_fit_space(par, s.range, s.space))
        return 2;
    s.max_iter = entier(par[p_max_iter]);
    s.stop_value = entier(par[p_stop_fit]);
    const int cle_pi[3] = {p_pi1, p_pi2, p_pi3};
    for (int k = 0; k < 3; ++k)
        s.pi[k] = entier(par[cle_pi[k]]) != 0;
    return 0;
}

void fit_install(const fit_setup& s)
{
    nshell = s.nshell;
    for (int j = 0; j < 15; ++j) {
        a[j] = s.a[j];
        fixpar[j] = s.fixpar[j];
    }
    kweight = s.range.kweight;
    max_iter = s.max_iter;
}

void fit_tables_ready(const fit_setup& s)
{
    for (int k = 0; k < 3; ++k)
        if (s.pi[k])
            pha[k] = pha[k] + 3.1415927f;
    derivar_tablas();
}

int fit_one(const done& datos, bool energie, const std::string& nom_exp, const std::vector<std::string>& historia,
            const fit_setup& s, bool bavard, std::vector<float>& k_curva, std::string& motivo)
{
    const char* sin = "No overlap between exp file and phases and amplitudes";
    done experimental = datos;
    // In R space the data go on the transform grid first (an ".eex" from E - E0 to k).
    donnees_r datos_r;
    if (s.space.r) {
        if (!regriller_r(experimental, energie, nom_exp, datos_r)) {
            motivo = "the data do not go on the grid of the transform (see standard error)";
            return 0;
        }
        experimental = tabla(datos_r.k, datos_r.chi);
    }

    // The k range that the experiment and every phase and amplitude table share.
    done comun = experimental;
    for (int pasada = 0; pasada < 2; ++pasada)
        for (int k = 0; k < s.nshell; ++k) {
            const done& t = pasada == 0 ? pha[k] : amp[k];
            if (overlap_grid(comun, t).empty()) {
                if (bavard)
                    sin_solapamiento();
                motivo = sin;
                return 0;
            }
            comun = comun + t;
        }

    float chisq = 0;
    int ajustado = 0;
    if (s.space.r) {
        if (!preparer_espace_r(datos_r, s.space, kweight, comun.mini(0), comun.maxi(0))) {
            motivo = "the window or the R range of the fit in R space is refused (see standard error)";
            return 0;
        }
        fit_space_in_use = s.space;
        ajustado = ajuster(datos_r.x.data(), datos_r.y.data(), datos_r.sig.data(), datos_r.points(), modele_r,
                           &datos_r, &chisq, a, s.stop_value, bavard, motivo);
        fit_space_in_use = fit_space{};
        // The model over the data's k range that the tables cover, unfiltered.
        k_curva.clear();
        for (float kk : datos_r.k)
            if (kk >= comun.mini(0) && kk <= comun.maxi(0))
                k_curva.push_back(kk);
        return ajustado;
    }

    float kmin = s.range.kmin, kmax = s.range.kmax;
    if (comun.mini(0) > kmin)
        kmin = comun.mini(0);
    if (comun.maxi(0) < kmax)
        kmax = comun.maxi(0);
    if (kmin > kmax) {
        char texto[200];
        std::snprintf(texto, sizeof texto,
                      "the fitted k range %g to %g lies outside the k range %g to %g that the data share",
                      s.range.kmin, s.range.kmax, comun.mini(0), comun.maxi(0));
        if (bavard) {
            std::fprintf(stderr, "tavro: %s\n", texto);
            sin_solapamiento();
        }
        motivo = std::string(sin) + ": " + texto;
        return 0;
    }
    comun = comun.cut(kmin, kmax);
    if (comun.nnpt() == 0) {
        if (bavard)
            sin_solapamiento();
        motivo = sin;
        return 0;
    }

    file_to_fit = experimental.cut(kmin, kmax);
    // A filtered signal holds fewer independent points than points: dR from the filter of
    // its history, or from "rwidth".
    fit_space_in_use = s.space;
    float r1 = 0, r2 = 0;
    const bool filtrada = historia_filtro(historia, r1, r2);
    if (!filtrada && std::isfinite(s.space.rwidth))
        r2 = s.space.rwidth;
    if ((filtrada || std::isfinite(s.space.rwidth)) && file_to_fit.nnpt() > 0) {
        fit_space_in_use.r1 = r1;
        fit_space_in_use.r2 = r2;
        fit_space_in_use.k1 = file_to_fit.data(0, 0);
        fit_space_in_use.k2 = file_to_fit.data(0, file_to_fit.nnpt() - 1);
    }
    ajustado = ajuster_k(&chisq, a, s.stop_value, bavard, motivo);
    fit_space_in_use = fit_space{};  // a later fit of this process starts from k space
    k_curva.assign(comun.col(0), comun.col(0) + comun.nnpt());
    return ajustado;
}

int bigfit(const std::vector<std::string>& par)
{
    // Names are joined as the parameter file gives them, then put in this system's form, so
    // that parameter files written with drive letters and backslashes still find their files.
    const std::string& dir = par[p_directory];
    auto nom = [&dir](const std::string& fic) { return host_path(dir + fic); };
    const std::string nom_exp = nom(par[p_in_file]);
    const std::string nom_out = nom(par[p_out_file]);
    const std::string nom_pha[3] = {nom(par[p_phase1]), nom(par[p_phase2]), nom(par[p_phase3])};
    const std::string nom_amp[3] = {nom(par[p_amplitude1]), nom(par[p_amplitude2]),
                                    nom(par[p_amplitude3])};

    fit_setup inicio;
    if (const int st = fit_start(par, inicio))
        return st;
    fit_install(inicio);

    done experimental;
    lec(nom_exp, experimental);
    for (int s = 0; s < nshell; ++s)
        lec(nom_pha[s], pha[s]);
    for (int s = 0; s < nshell; ++s)
        lec(nom_amp[s], amp[s]);
    fit_tables_ready(inicio);

    std::vector<float> k;
    std::string motivo;
    if (fit_one(experimental, extension_eex(nom_exp), nom_exp, historia_de(nom_exp), inicio, true, k, motivo) != 1)
        return 2;
    return terminar(par, nombres_json(nom_exp, nom_out, nom_pha, nom_amp), k.data(), static_cast<int>(k.size()),
                    nom_out);
}

namespace {

int terminar(const std::vector<std::string>& par, const std::vector<std::string>& nombres, const float* k, int n,
             const std::string& nom_out)
{
    for (int j = 0; j < 15; ++j)
        a[j] = aa_fit[j];

    done ajuste;
    ajuste.gen_func(k, n, [](float kk) { return func_EXAFS(kk); });
    int statut = 0;
    const bool guardado = save(ajuste, nom_out);
    if (guardado) {
        std::printf("\nFit file saved\n\n");
    } else {
        const int e = errno;
        std::fflush(stdout);
        std::fprintf(stderr, "tavro: cannot write %s: %s\n", nom_out.c_str(), std::strerror(e));
        statut = 2;
    }
    if (!json_output.empty()) {
        if (!write_fit_json(fit_json(par_file, par, nombres, last_fit, guardado)))
            statut = 2;
    }
    std::fputs("Thank you for using TAVRO\n", stdout);
    attendre_touche();
    return statut;
}

} // namespace

int tavro_run(const std::string* nom_fichier)
{
    std::string nom_par = "param.inp";
    if (nom_fichier == nullptr) {
        std::printf("\nUse: TAVRO parameter_file.inp\n\nExample:  TAVRO c:\\tmp\\znpar.inp\n\n");
        std::printf("Note: if you run just TAVRO, the equivalent command is :\nTAVRO param.inp\n\n");
    } else {
        nom_par = *nom_fichier;
    }
    std::vector<std::string> par;
    std::string refus;
    if (!fill_par(par, num_par_tavro, nom_par, &refus))
        quitter("Could not read file", 2, refus);
    par_file = nom_par;
    return bigfit(par);
}
