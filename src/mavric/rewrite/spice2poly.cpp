// spice2poly: y = c0 + c1·x1 + ... + cn·xn + the products of each degree,
// with the analytic partials (which are also the AC gains).
#include "mavric/rewrite/rewrite.h"

namespace {

enum : int { POLY_MAX_DEGREE = 32 };

// The index tuple of one product: idx[0] <= idx[1] <= ... (0-based inputs).
struct PolyTerm {
    int degree = 0;
    int idx[POLY_MAX_DEGREE] = {};

    // The next tuple in the older order: within a degree the rightmost
    // index that can still rise rises and the ones after it follow it;
    // after the last tuple of a degree comes the first of the next.
    bool advance(int inputs)
    {
        for (int i = degree - 1; i >= 0; i--) {
            if (idx[i] < inputs - 1) {
                idx[i]++;
                for (int k = i + 1; k < degree; k++)
                    idx[k] = idx[i];
                return true;
            }
        }
        if (degree == POLY_MAX_DEGREE)
            return false;
        degree++;
        for (int k = 0; k < degree; k++)
            idx[k] = 0;
        return true;
    }
};

// Adds one term c·Πx to y and its partials.
void poly_add_term(const PolyTerm& term, double c, const double* x, double* y, double* dy)
{
    double product = c;
    for (int k = 0; k < term.degree; k++)
        product *= x[term.idx[k]];
    *y += product;
    for (int p = 0; p < term.degree; p++) {
        if (p > 0 && term.idx[p] == term.idx[p - 1])
            continue;  // each input once, at its first place
        int count = 0;
        double others = c;
        for (int k = 0; k < term.degree; k++) {
            if (k == p)
                continue;
            others *= x[term.idx[k]];
            count += term.idx[k] == term.idx[p];
        }
        dy[term.idx[p]] += (count + 1) * others;
    }
}

enum : int { POLY_MAX_INPUTS = 64 };

void spice2poly(mif_call_args* args)
{
    int inputs = cm_port_count(args, 0);
    if (inputs > POLY_MAX_INPUTS)  // the card refuses more; the arrays stay safe regardless
        inputs = POLY_MAX_INPUTS;
    double x[POLY_MAX_INPUTS];
    double dy[POLY_MAX_INPUTS] = {};
    for (int j = 0; j < inputs; j++)
        x[j] = cm_port(args, 0, j)->isNull ? 0 : cm_input(args, 0, j);
    const mif_param_value* coef = cm_param(args, 0);
    double y = 0;
    PolyTerm term;
    for (int t = 0; t < coef->size; t++) {
        poly_add_term(term, coef->elements[t].rvalue, x, &y, dy);
        if (inputs == 0 || !term.advance(inputs))
            break;
    }
    bool ac = args->analysisKind == MIF_AC;
    if (!ac)
        cm_output(args, 1) = y;
    for (int j = 0; j < inputs; j++) {
        if (cm_port(args, 0, j)->isNull)
            continue;
        if (ac)
            cm_ac_gain(args, 1, 0, 0, j) = { dy[j], 0 };
        else
            cm_partial(args, 1, 0, 0, j) = dy[j];
    }
}

const int poly_output_kinds[] = { pk_diff_voltage, pk_diff_current, pk_voltage, pk_current };
const char* const poly_output_texts[] = { "vd", "id", "v", "i" };

const mif_conn_desc poly_rows[] = {
    { .name = "in", .description = "controlling inputs", .direction = MIF_IN, .defaultPortKind = pk_diff_voltage,
      .defaultKindText = "vd", .allowedKindCount = REWRITE_INPUT_KIND_COUNT, .allowedKinds = rewrite_input_kinds,
      .allowedKindTexts = rewrite_input_texts, .isArray = 1, .hasLowerBound = 1, .lowerBound = 1,
      .hasUpperBound = 1, .upperBound = POLY_MAX_INPUTS },
    { .name = "out", .description = "output", .direction = MIF_OUT, .defaultPortKind = pk_diff_voltage,
      .defaultKindText = "vd", .allowedKindCount = 4, .allowedKinds = poly_output_kinds,
      .allowedKindTexts = poly_output_texts },
};

const mif_param_desc poly_params[] = {
    { .name = "coef", .description = "polynomial coefficients", .dataKind = MIF_REAL, .isArray = 1 },
};

} // namespace

const cm_kit_model spice2poly_model = {
    .name = "spice2poly",
    .description = "POLY controlled source",
    .function = spice2poly,
    .connectionCount = 2,
    .connections = poly_rows,
    .paramCount = 1,
    .params = poly_params,
};
