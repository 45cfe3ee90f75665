#include "core/hostfs.h"
#include "fitter/tavro.h"

#include "core/fichier.h"
#include "fitter/console.h"
#include "fitter/json.h"
#include "fitter/parametres.h"
#include "fitter/statistics.h"
#include "numeric/exafs_tavro.h"
#include "numeric/mrq.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int fit_run(float* chisq, const float* a_fit, int stop_value, bool progreso, std::string& motivo)
{
    float aw[16];
    for (int j = 0; j < 15; ++j)
        aw[j + 1] = a_fit[j];

    const int ndata = file_to_fit.nnpt();
    const float* x = file_to_fit.col(0) - 1;
    const float* y = file_to_fit.col(1) - 1;
    std::vector<float> desviacion = fit_weights(x + 1, ndata, kweight);
    const float* sig = desviacion.data() - 1;

    const int ma = 5 * nshell;
    int lista[16];
    int mfit = 0;
    for (int j = 1; j <= ma; ++j)
        if (fixpar[j - 1] == 0)
            lista[++mfit] = j;
    if (ndata < mfit) {
        // Fewer points than free parameters: no fit is determined by these points.
        motivo = "the fitted k range holds " + std::to_string(ndata) + " point(s), fewer than the " +
                 std::to_string(mfit) + " free parameters";
        return 0;
    }

    exafs_tavro();
    float** covar = matrix(1, ma, 1, ma);
    float** alpha = matrix(1, ma, 1, ma);
    float chi2 = 0;
    int iteraciones = 0;
    nr_status estado = nr_status::ok;
    auto liberar = [&] {
        free_matrix(alpha, 1, ma, 1, ma);
        free_matrix(covar, 1, ma, 1, ma);
    };

    if (mfit == 0) {
        // Nothing to fit: the chi-square of the parameters as given.
        float* beta = vector(1, 1);
        mrqcof(x, y, sig, ndata, aw, ma, lista, 0, alpha, beta, &chi2, fder_exafs);
        free_vector(beta, 1, 1);
    } else {
        float alamda = -1;
        estado = mrqmin(x, y, sig, ndata, aw, ma, lista, mfit, covar, alpha, &chi2, fder_exafs, &alamda);
        iteraciones = 1;
        bool fini = std::isfinite(chi2);  // an infinite chi-square never stalls
        long long estancadas = 0;
        const long long limite_estancadas = static_cast<long long>(mfit) * stop_value;
        while (estado == nr_status::ok && fini &&
               static_cast<long long>(iteraciones) < static_cast<long long>(max_iter) - 1 &&
               estancadas < limite_estancadas) {
            if (progreso) {
                std::printf("Computing : Iteration...%d\r", iteraciones);
                std::fflush(stdout);
            }
            float anterior = chi2;
            estado = mrqmin(x, y, sig, ndata, aw, ma, lista, mfit, covar, alpha, &chi2, fder_exafs, &alamda);
            ++iteraciones;
            fini = std::isfinite(chi2);
            if (std::fabs(chi2 - anterior) < 0.05f)
                ++estancadas;
            else
                estancadas = 0;
        }
        if (estado == nr_status::ok) {
            alamda = 0;
            estado = mrqmin(x, y, sig, ndata, aw, ma, lista, mfit, covar, alpha, &chi2, fder_exafs, &alamda);
        }
    }
    if (estado != nr_status::ok) {
        liberar();
        motivo = estado == nr_status::singular_1 ? "GAUSSJ: Singular Matrix-1" : "GAUSSJ: Singular Matrix-2";
        return -1;
    }
    if (!std::isfinite(chi2)) {
        char texto[200];
        std::snprintf(texto, sizeof texto,
                      "the chi-square is %f after %d iteration(s): the data or the starting values "
                      "overflow the model; no fit",
                      chi2, iteraciones);
        motivo = texto;
        liberar();
        return 0;
    }
    last_fit = compute_fit_statistics(x, y, sig, ndata, aw, ma, lista, mfit, covar, chi2, iteraciones, kweight);
    for (int j = 0; j < 15; ++j)
        aa_fit[j] = aw[j + 1];
    liberar();
    *chisq = chi2;
    return 1;
}

int fit_fit(float* chisq, const float* a_fit, int stop_value)
{
    std::string motivo;
    float chi2 = 0;
    const int r = fit_run(&chi2, a_fit, stop_value, true, motivo);
    if (r < 0)
        nrerror(motivo.c_str());
    if (r == 0) {
        std::fflush(stdout);
        std::fprintf(stderr, "%stavro: %s\n", motivo.rfind("the chi-square", 0) == 0 ? "\n" : "", motivo.c_str());
        return 0;
    }
    float aw[16];
    for (int j = 0; j < 15; ++j)
        aw[j + 1] = aa_fit[j];
    imprimir_resultados(aw, chi2, last_fit.iterations);
    print_fit_statistics(last_fit);
    *chisq = chi2 / static_cast<float>(file_to_fit.nnpt());
    return 1;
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
    for (int k = 0; k < s.nshell; ++k) {
        if (s.pi[k])
            pha[k] = pha[k] + 3.1415927f;
        der_amp[k] = amp[k].der();
        der_pha[k] = pha[k].der();
    }
}

int fit_common_range(const done& experimental, const fit_setup& s, done& comun, std::string& motivo)
{
    const char* sin = "No overlap between exp file and phases and amplitudes";
    float kmin = s.range.kmin, kmax = s.range.kmax;
    comun = experimental;
    for (int pasada = 0; pasada < 2; ++pasada)
        for (int k = 0; k < s.nshell; ++k) {
            const done& tabla = pasada == 0 ? pha[k] : amp[k];
            if (overlap_grid(comun, tabla).empty()) {
                motivo = sin;
                return 0;
            }
            comun = comun + tabla;
        }
    if (comun.mini(0) > kmin)
        kmin = comun.mini(0);
    if (comun.maxi(0) < kmax)
        kmax = comun.maxi(0);
    if (kmin > kmax) {
        char texto[200];
        std::snprintf(texto, sizeof texto, "the fitted k range %g to %g lies outside the k range %g to %g that the data share",
                      s.range.kmin, s.range.kmax, comun.mini(0), comun.maxi(0));
        motivo = std::string(sin) + ": " + texto;
        return 0;
    }
    comun = comun.cut(kmin, kmax);
    if (comun.nnpt() == 0) {
        motivo = sin;
        return 0;
    }
    file_to_fit = experimental.cut(kmin, kmax);
    return 1;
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

    // The k range that the experiment and every phase and amplitude table share.
    done comun;
    std::string motivo;
    if (!fit_common_range(experimental, inicio, comun, motivo)) {
        if (motivo.size() > std::strlen("No overlap between exp file and phases and amplitudes")) {
            std::fprintf(stderr, "tavro: %s\n", motivo.substr(motivo.find(": ") + 2).c_str());
        }
        sin_solapamiento();
    }

    float chisq = 0;
    if (!fit_fit(&chisq, a, inicio.stop_value))
        return 2;
    for (int j = 0; j < 15; ++j)
        a[j] = aa_fit[j];

    done ajuste;
    ajuste.gen_func(comun.col(0), comun.nnpt(), [](float k) { return func_EXAFS(k); });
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
        const std::vector<std::string> nombres = {nom_exp, nom_out, nom_pha[0], nom_pha[1], nom_pha[2],
                                                  nom_amp[0], nom_amp[1], nom_amp[2]};
        if (!write_fit_json(fit_json(par_file, par, nombres, last_fit, guardado)))
            statut = 2;
    }
    std::fputs("Thank you for using TAVRO", stdout);
    attendre_touche();
    return statut;
}

int tavro_main(int argc, char** argv)
{
    if (!take_json_option(argc, argv, json_output)) {
        std::fputs("tavro: --json must be followed by the name of the file to write\n", stderr);
        return 2;
    }
    std::string nom_par = "param.inp";
    if (argc < 2) {
        std::printf("\nUse: TAVRO parameter_file.inp\n\nExample:  TAVRO c:\\tmp\\znpar.inp\n\n");
        std::printf("Note: if you run just TAVRO, the equivalent command is :\nTAVRO param.inp\n\n");
    } else {
        nom_par = argv[1];
    }
    std::vector<std::string> par;
    fill_par(par, num_par_tavro, nom_par);
    par_file = nom_par;
    return bigfit(par);
}
