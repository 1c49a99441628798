// multi_input_pwl: the gate-type source. The chosen input (the smallest
// for and/nand, the largest for or/nor) is mapped through the line of two
// points, flat beyond them; nand and nor mirror the result between y1 and
// y2.
#include "mavric/rewrite/rewrite.h"

#include <cstring>

namespace {

// Evaluates one gate per call: the model text becomes a PwlGate, one connected input is picked,
// and that input alone receives the slope, as an AC gain or as the partial beside the output. The
// tables at the end describe connections and parameters by position, and multi_input_pwl reads
// them by those same positions, so a reordered row needs its index changed too. Nothing is kept
// between calls.
enum PwlGate { PWL_AND, PWL_NAND, PWL_OR, PWL_NOR, PWL_UNKNOWN };

PwlGate pwl_gate(const char* text)
{
    // The position in this list is cast to PwlGate, so both must keep the same order. The match is
    // exact and case-sensitive; null text falls through to PWL_UNKNOWN.
    static const char* const names[] = { "and", "nand", "or", "nor" };
    for (int g = 0; g < 4; g++) {
        if (text && std::strcmp(text, names[g]) == 0)
            return static_cast<PwlGate>(g);
    }
    return PWL_UNKNOWN;
}

void multi_input_pwl(mif_call_args* args)
{
    const mif_param_value* x = cm_param(args, 0);
    const mif_param_value* y = cm_param(args, 1);
    const mif_param_value* model = cm_param(args, 2);
    PwlGate gate = pwl_gate(model->size > 0 ? model->elements[0].svalue : nullptr);
    if (x->size < 2 || y->size < 2 || gate == PWL_UNKNOWN) {
        if (args->init)
            cm_core->cm_report_message(gate == PWL_UNKNOWN ? "unknown gate model; the output is 0"
                                                           : "x and y need two values each; the output is 0");
        return;
    }
    int inputs = cm_port_count(args, 0);
    int chosen = -1;
    for (int j = 0; j < inputs; j++) {
        if (cm_port(args, 0, j)->isNull)
            continue;
        double v = cm_input(args, 0, j);
        // The test for chosen < 0 comes first so that input -1 is never read. The strict
        // comparisons let the lowest index win a tie.
        bool smaller = chosen < 0 || v < cm_input(args, 0, chosen);
        bool larger = chosen < 0 || v > cm_input(args, 0, chosen);
        if ((gate == PWL_AND || gate == PWL_NAND) ? smaller : larger)
            chosen = j;
    }
    if (chosen < 0)
        return;
    double x1 = x->elements[0].rvalue;
    double x2 = x->elements[1].rvalue;
    double y1 = y->elements[0].rvalue;
    double y2 = y->elements[1].rvalue;
    double v = cm_input(args, 0, chosen);
    double out;
    double slope = 0;
    double low = x1 < x2 ? x1 : x2;
    double high = x1 < x2 ? x2 : x1;
    // The points may come in falling order: with x = 5 0 and y = 0 1, v = 6 lies past x1 and gives
    // y1 = 0. Equal x values end here with y1, which keeps the division below from a zero divisor.
    if (x1 == x2 || v <= low) {
        out = x1 <= x2 ? y1 : y2;
    } else if (v >= high) {
        out = x1 <= x2 ? y2 : y1;
    } else {
        slope = (y2 - y1) / (x2 - x1);
        out = y1 + slope * (v - x1);
    }
    if (gate == PWL_NAND || gate == PWL_NOR) {
        // With x = 1 3, y = 0 5 and v = 1.5, the line gives 1.25 at slope 2.5; mirrored, that is
        // 3.75 at slope -2.5.
        out = y1 + y2 - out;
        slope = -slope;
    }
    if (args->analysisKind == MIF_AC) {
        cm_ac_gain(args, 1, 0, 0, chosen) = { slope, 0 };
        return;
    }
    cm_output(args, 1) = out;
    cm_partial(args, 1, 0, 0, chosen) = slope;
}

// Kinds and texts pair up by index, and the count of 4 in the "out" row must follow their length.
const int pwl_output_kinds[] = { pk_diff_voltage, pk_voltage, pk_diff_current, pk_current };
const char* const pwl_output_texts[] = { "vd", "v", "id", "i" };

const mif_conn_desc pwl_rows[] = {
    { .name = "in", .description = "inputs", .direction = MIF_IN, .defaultPortKind = pk_diff_voltage,
      .defaultKindText = "vd", .allowedKindCount = REWRITE_INPUT_KIND_COUNT, .allowedKinds = rewrite_input_kinds,
      .allowedKindTexts = rewrite_input_texts, .isArray = 1, .hasLowerBound = 1, .lowerBound = 1 },
    { .name = "out", .description = "output", .direction = MIF_OUT, .defaultPortKind = pk_diff_voltage,
      .defaultKindText = "vd", .allowedKindCount = 4, .allowedKinds = pwl_output_kinds,
      .allowedKindTexts = pwl_output_texts },
};

const mif_param_desc pwl_params[] = {
    { .name = "x", .description = "x values of the two points", .dataKind = MIF_REAL, .isArray = 1 },
    { .name = "y", .description = "y values of the two points", .dataKind = MIF_REAL, .isArray = 1 },
    { .name = "model", .description = "gate: and, nand, or, nor", .dataKind = MIF_STRING, .hasDefault = 1,
      .defaultValue = { .svalue = "and" } },
};

} // namespace

const cm_kit_model multi_input_pwl_model = {
    .name = "multi_input_pwl",
    .description = "multi-input gate voltage controlled voltage source",
    .function = multi_input_pwl,
    .connectionCount = 2,
    .connections = pwl_rows,
    .paramCount = 3,
    .params = pwl_params,
};
