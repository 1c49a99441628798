// The Fourier report: each vector resampled over the last period of the
// fundamental onto an even grid, its harmonics by a direct Fourier sum
// (dftHarmonics), and a table of frequency, magnitude, phase and both
// normalised to the fundamental, with the total harmonic distortion.
//
// Settings, read at every call: nfreqs (harmonics 0 ... nfreqs-1, 10),
// polydegree (degree of the resampling polynomials, 1; 0 uses the samples
// as they are), fourgridsize (points of the grid, 200), numdgt (digits, 6).
#include "frontend/spectrum/spectrum.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_minmax.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/wordlist.h"
#include "circuit/pssan.h"
#include "circuit/util/errors.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FourierSettings {
    int harmonics;
    int degree;
    int gridSize;
    int digits;  // numdgt as set, below 1 when not
};

int fourier_int(const char* name, int fallback)
{
    int value = 0;
    return cp_getvar(name, CP_INT, &value) ? value : fallback;
}

FourierSettings fourier_settings()
{
    FourierSettings s {};
    s.harmonics = fourier_int("nfreqs", 10);
    if (s.harmonics < 1)
        s.harmonics = 10;
    s.degree = fourier_int("polydegree", 1);
    if (s.degree < 0)
        s.degree = 1;
    s.gridSize = fourier_int("fourgridsize", 200);
    if (s.gridSize < 1)
        s.gridSize = 200;
    s.digits = ft_numdgt;
    return s;
}

// The harmonics of one vector.
struct FourierResult {
    std::vector<double> frequency;
    std::vector<double> magnitude;
    std::vector<double> phase;
    std::vector<double> normMagnitude;
    std::vector<double> normPhase;
    double distortion = 0.0;
    int gridSize = 0;
};

// Step 4: the values over the last period on the grid (or the samples
// themselves with degree 0). False after the message that ends the report.
bool fourier_resample(const vec_record* v, const vec_record* scale, double fundamental, const FourierSettings& s,
                      std::vector<double>* values)
{
    int length = v->vr_length;
    if (s.degree == 0) {
        values->assign(v->vr_real, v->vr_real + length);
        return true;
    }
    const double* range = vec_minmax(scale, true);
    double lo = range[0];
    double hi = range[1];
    double period = 1.0 / fundamental;
    if (hi - lo < period) {
        std::fputs("Error: wavelength longer than time span\n", cp_cur_err);
        return false;
    }
    if (hi - lo > period)
        lo = hi - period;
    std::vector<double> grid(static_cast<size_t>(s.gridSize));
    for (int i = 0; i < s.gridSize; i++)
        grid[static_cast<size_t>(i)] = lo + i * (hi - lo) / s.gridSize;
    values->assign(static_cast<size_t>(s.gridSize), 0.0);
    if (!ft_interpolate(s.degree, v->vr_real, values->data(), scale->vr_real, length, grid.data(), s.gridSize)) {
        std::fputs("Error: can't interpolate\n", cp_cur_err);
        return false;
    }
    return true;
}

// "%.*g" with the report's digits, one fewer for a negative number.
std::string fourier_number(double x, int digits)
{
    int p = digits > 0 ? digits : 6;
    if (x < 0)
        p--;
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", p, x);
    return text;
}

// Step 6: the table of one vector.
void fourier_print(const char* name, const FourierResult& r, const FourierSettings& s)
{
    char zero[32];
    int base = std::snprintf(zero, sizeof zero, "%1.1e", 0.0);
    int w = base + (s.digits < 1 ? 4 : s.digits - 2);
    FILE* out = cp_cur_out;
    std::fprintf(out, "Fourier analysis for %s:\n", name);
    std::fprintf(out, "  No. Harmonics: %d, THD: %g %%, Gridsize: %d, Interpolation Degree: %d\n\n", s.harmonics,
                 r.distortion, r.gridSize, s.degree);
    std::fprintf(out, "Harmonic %-*s %-*s %-*s %-*s %-*s\n", w, "Frequency", w, "Magnitude", w, "Phase", w,
                 "Norm. Mag", w, "Norm. Phase");
    std::fprintf(out, "-------- %-*s %-*s %-*s %-*s %-*s\n", w, "---------", w, "---------", w, "-----", w,
                 "---------", w, "-----------");
    for (int i = 0; i < s.harmonics; i++) {
        size_t k = static_cast<size_t>(i);
        std::fprintf(out, " %-4d    %-*s %-*s %-*s %-*s %-*s\n", i, w, fourier_number(r.frequency[k], s.digits).c_str(),
                     w, fourier_number(r.magnitude[k], s.digits).c_str(), w,
                     fourier_number(r.phase[k], s.digits).c_str(), w,
                     fourier_number(r.normMagnitude[k], s.digits).c_str(), w,
                     fourier_number(r.normPhase[k], s.digits).c_str());
    }
    std::fputs("\n", out);
}

// Steps 4 to 6 for one vector; false when the report must stop.
bool fourier_vector(const vec_record* v, const vec_record* scale, double fundamental, const FourierSettings& s)
{
    std::vector<double> values;
    if (!fourier_resample(v, scale, fundamental, s, &values))
        return false;
    FourierResult r;
    r.gridSize = static_cast<int>(values.size());
    size_t n = static_cast<size_t>(s.harmonics);
    for (std::vector<double>* column : { &r.frequency, &r.magnitude, &r.phase, &r.normMagnitude, &r.normPhase })
        column->assign(n, 0.0);
    ErrorCode code = dftHarmonics(r.gridSize, s.harmonics, &r.distortion, values.data(), r.frequency.data(),
                                  r.magnitude.data(), r.phase.data(), r.normMagnitude.data(), r.normPhase.data(),
                                  fundamental);
    if (code != ERR_OK) {
        report_error_code(code, "fourier");
        return false;
    }
    fourier_print(v->vr_name, r, s);
    return true;
}

} // namespace

int ft_fourier_report(const WordListNode* words)
{
    if (!plot_cur)
        return 1;
    const vec_record* scale = plot_cur->pl_scalevec;
    if (!scale) {
        std::fputs("Error: no vectors loaded.\n", cp_cur_err);
        return 1;
    }
    FourierSettings settings = fourier_settings();
    if (!(scale->vr_flags & VF_REAL)) {
        std::fputs("Error: fourier needs real time scale\n", cp_cur_err);
        return 1;
    }
    const char* first = words && words->word ? words->word : "";
    const char* cursor = first;
    const double* parsed = numparse(&cursor);
    if (!parsed || !(*parsed > 0.0)) {
        std::fprintf(cp_cur_err, "Error: bad fund freq %s\n", first);
        return 1;
    }
    double fundamental = *parsed;
    expr_node* chain = ft_parse_wordlist(words->next, 1);
    int status = 0;
    for (expr_node* tree = chain; tree && status == 0; tree = tree->en_next) {
        for (const vec_record* v = ft_evaluate(tree); v; v = v->vr_link) {
            if (v->vr_length != scale->vr_length) {
                std::fprintf(cp_cur_err, "Error: lengths don't match: %d, %d\n", v->vr_length, scale->vr_length);
                continue;
            }
            if (!(v->vr_flags & VF_REAL)) {
                std::fprintf(cp_cur_err, "Error: %s isn't real!\n", v->vr_name);
                continue;
            }
            if (!fourier_vector(v, scale, fundamental, settings)) {
                status = 1;
                break;
            }
        }
    }
    expr_node_free(chain);
    return status;
}

void com_fourier(WordListNode* words)
{
    ft_fourier_report(words);
}
