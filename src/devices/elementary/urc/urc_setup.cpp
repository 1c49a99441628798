// Expanding URC instances into graded ladders, and removing them again.
#include "devices/elementary/urc/urc_defs.h"

#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The segment kinds, found by name once per expansion.
struct UrcKinds {
    // Device type indices, used both to create the ladder's models and to set the diode model's
    // parameters.
    int resistor;
    int capacitor;
    int diode;
};

// Only fatal messages are sent; the caller returns the error code itself, since nothing is shown
// without a front end.
void URCreport(const char* format, const char* name)
{
    const char* names[] = { name };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, format, names);
}

// The front end makes the names, so without one no ladder can be built or looked up and
// ERR_IMPOSSIBLE is returned.
ErrorCode URCuid(CircuitRecord* circuit, char** uid, const char* parent, const char* suffix, int kind)
{
    if (!activeFrontEnd || !activeFrontEnd->newUid)
        return ERR_IMPOSSIBLE;
    return activeFrontEnd->newUid(circuit, uid, parent, suffix, kind, nullptr);
}

ErrorCode URCsetReal(const char* keyword, double value, int type, InstanceHeader** instance)
{
    ParamValue v {};
    v.rValue = value;
    return CKTinstanceParamByName(keyword, &v, type, instance);
}

ErrorCode URCsetModelReal(const char* keyword, double value, int type, ModelHeader** model)
{
    ParamValue v {};
    v.rValue = value;
    return CKTmodelParamByName(keyword, &v, type, model);
}

// Makes one segment instance named after the line, between two nodes,
// owned like the line.
ErrorCode URCsegment(CircuitRecord* circuit, UrcInstance* line, ModelHeader* model, const char* format, int lump,
                     NodeRecord* first, NodeRecord* second, const char* keyword, double value)
{
    char suffix[32];
    // The lump number keeps the names of one line's segments apart: format "rlo%d" with lump 2
    // gives "rlo2".
    std::snprintf(suffix, sizeof suffix, format, lump);
    char* uid = nullptr;
    if (ErrorCode error = URCuid(circuit, &uid, line->header.instanceName, suffix, UID_INSTANCE))
        return error;
    InstanceHeader* segment = nullptr;
    if (ErrorCode error = CKTaddInstance(circuit, model, &segment, uid))
        return error;
    // The order of the two nodes matters for shunt segments: the internal node must be the first,
    // because URCunprepare removes whatever node it finds there. With the order swapped it would
    // remove the reference node.
    if (ErrorCode error = CKTconnectTerminal(circuit, segment, 1, first))
        return error;
    if (ErrorCode error = CKTconnectTerminal(circuit, segment, 2, second))
        return error;
    if (ErrorCode error = URCsetReal(keyword, value, model->modelType, &segment))
        return error;
    segment->owner = line->header.owner;
    return ERR_OK;
}

ErrorCode URCnode(CircuitRecord* circuit, UrcInstance* line, const char* format, int lump, NodeRecord** node)
{
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, format, lump);
    return CKTaddNodeUnknown(circuit, node, line->header.instanceName, suffix);
}

// Builds the ladder from both ends inward. Each lump adds a resistor on the left and one on the
// right, with shunts from the new nodes to the reference, and the last lump joins the two halves
// at a single middle node.
ErrorCode URCexpand(CircuitRecord* circuit, const UrcKinds& kinds, UrcModel* model, UrcInstance* here)
{
    const char* name = here->header.instanceName;
    double k = model->k;
    // The grading needs k > 1 (k = 1 divides zero by zero, k <= 0 has no
    // logarithm), and a ladder needs at least one lump.
    if (!(k > 1)) {
        URCreport("%s: uniform RC line grading ratio k must be greater than 1", name);
        return ERR_BAD_VALUE;
    }
    if (DEVgiven(here->given, URC_LUMPS_GIVEN) && here->lumps <= 0) {
        URCreport("%s: uniform RC line needs at least one lump", name);
        return ERR_BAD_VALUE;
    }
    double r = here->length * model->rperl;
    double c = here->length * model->cperl;
    double is = here->length * model->isperl;
    // A lump count on the line wins over the computed one, and fmax then has no effect.
    int n = DEVgiven(here->given, URC_LUMPS_GIVEN) ? here->lumps : URClumpCount(k, model->fmax, r, c);
    // With k = 2, n = 3 and R = 1400 this gives 1400 / (2 * 7) = 100, so each side has 100, 200
    // and 400, which is 700 per side and 1400 in all.
    double r1 = r * (k - 1) / (2 * (std::pow(k, n) - 1));
    // With k = 2 and n = 3, d = 4 * 3 - 2 = 10. For C = 10 pF c1 is 1 pF, and the shunts are 1, 1,
    // 2, 2 and a single 4 in the middle, 10 pF together.
    double d = std::pow(k, n - 1) * (k + 1) - 2;
    double c1 = c * (k - 1) / d;
    double i1 = is * (k - 1) / d;
    double rd = here->length * n * model->rsperl;
    bool diodes = DEVgiven(model->given, URC_ISPERL_GIVEN);

    ModelHeader* shunt = nullptr;
    char* uid = nullptr;
    // The suffixes "diodemod", "capmod" and "resmod" are the only link back to the ladder:
    // URCunprepare and URCpzPrepare find its models by these names.
    if (ErrorCode error = URCuid(circuit, &uid, name, diodes ? "diodemod" : "capmod", UID_MODEL))
        return error;
    if (ErrorCode error = CKTaddModel(circuit, diodes ? kinds.diode : kinds.capacitor, &shunt, uid))
        return error;
    if (diodes) {
        // Diodes take the first lump's values from their model and are scaled by area, so the
        // model must hold c1 and i1. Capacitors get their full value per segment and need nothing
        // set on the model.
        if (ErrorCode error = URCsetModelReal("cjo", c1, kinds.diode, &shunt))
            return error;
        if (ErrorCode error = URCsetModelReal("rs", rd, kinds.diode, &shunt))
            return error;
        if (ErrorCode error = URCsetModelReal("is", i1, kinds.diode, &shunt))
            return error;
    }
    ModelHeader* series = nullptr;
    if (ErrorCode error = URCuid(circuit, &uid, name, "resmod", UID_MODEL))
        return error;
    if (ErrorCode error = CKTaddModel(circuit, kinds.resistor, &series, uid))
        return error;

    NodeRecord* left = CKTnodeOfNumber(circuit, here->header.terminalNodes[0]);
    NodeRecord* right = CKTnodeOfNumber(circuit, here->header.terminalNodes[1]);
    NodeRecord* ref = CKTnodeOfNumber(circuit, here->header.terminalNodes[2]);
    // Grading factor k^(i-1) of the current lump: 1 for the outermost, multiplied by k at the end
    // of each pass.
    double p = 1;
    for (int i = 1; i <= n; i++) {
        NodeRecord* hi = nullptr;
        if (ErrorCode error = URCnode(circuit, here, "hi%d", i, &hi))
            return error;
        // In the last lump lo stays equal to hi, so both resistors meet at one node. With n = 1
        // the whole ladder is two resistors of R/2 and one shunt.
        NodeRecord* lo = hi;
        if (i < n) {
            if (ErrorCode error = URCnode(circuit, here, "lo%d", i, &lo))
                return error;
        }
        if (ErrorCode error = URCsegment(circuit, here, series, "rlo%d", i, left, lo, "resistance", p * r1))
            return error;
        if (ErrorCode error = URCsegment(circuit, here, series, "rhi%d", i, hi, right, "resistance", p * r1))
            return error;
        if (diodes) {
            if (ErrorCode error = URCsegment(circuit, here, shunt, "dlo%d", i, lo, ref, "area", p))
                return error;
            // The middle node already has its shunt from the lo side. A second one would count its
            // capacitance twice and make URCunprepare remove the node twice.
            if (i < n) {
                if (ErrorCode error = URCsegment(circuit, here, shunt, "dhi%d", i, hi, ref, "area", p))
                    return error;
            }
        } else {
            if (ErrorCode error = URCsegment(circuit, here, shunt, "clo%d", i, lo, ref, "capacitance", p * c1))
                return error;
            if (i < n) {
                if (ErrorCode error = URCsegment(circuit, here, shunt, "chi%d", i, hi, ref, "capacitance", p * c1))
                    return error;
            }
        }
        p *= k;
        // The next lump hangs between the two nodes just made, one step closer to the middle.
        left = lo;
        right = hi;
    }
    return ERR_OK;
}

// The ladder's model of a kind ("resmod", "capmod", "diodemod"), or null.
ErrorCode URCladderModel(CircuitRecord* circuit, UrcInstance* here, const char* suffix, ModelHeader** found)
{
    *found = nullptr;
    char* uid = nullptr;
    ErrorCode error = URCuid(circuit, &uid, here->header.instanceName, suffix, UID_MODEL);
    // ERR_EXISTS is the expected answer for an expanded line, whose model already took this name;
    // the lookup then goes on with that name.
    if (error && error != ERR_EXISTS)
        return error;
    int type = -1;
    return CKTlookupModel(circuit, &type, found, uid);
}

} // namespace

int URClumpCount(double k, double fmax, double r, double c)
{
    // Example with the default model and length 10: R = 10000 and C = 1e-11, so w is about 628.
    // With k = 1.5 the grading is 1/3, and ln(628 / 9) / ln(1.5) is about 10.47, cut to 10 lumps.
    double w = 2 * std::numbers::pi * fmax * r * c;
    if (w < 35)
        return 3;
    double grading = (k - 1) / k;
    double n = std::log(w * grading * grading) / std::log(k);
    // For k close to 1 the logarithm's argument can fall below 1 and n turn negative; such results
    // also end up as 3.
    return n > 3 ? static_cast<int>(n) : 3;
}

ErrorCode URCprepare(SparseMatrix*, ModelHeader* head, CircuitRecord* circuit, int*)
{
    // Looked up before the visit, so that all lines of this pass share the same indices.
    UrcKinds kinds = { CKTdeviceTypeIndex("Resistor"), CKTdeviceTypeIndex("Capacitor"),
                       CKTdeviceTypeIndex("Diode") };
    return DEVvisitModels<UrcModel>(head, [&](UrcModel* model) {
        // Only k, fmax, rperl and cperl have defaults. They must be in place before the lines are
        // visited, as URCexpand reads the fields without testing their given bits.
        if (!DEVgiven(model->given, URC_K_GIVEN))
            model->k = 1.5;
        if (!DEVgiven(model->given, URC_FMAX_GIVEN))
            model->fmax = 1e9;
        if (!DEVgiven(model->given, URC_RPERL_GIVEN))
            model->rperl = 1000;
        if (!DEVgiven(model->given, URC_CPERL_GIVEN))
            model->cperl = 1e-12;
        return DEVvisitAllOf<UrcModel, UrcInstance>(
            model, [&](UrcModel*, UrcInstance* here) { return URCexpand(circuit, kinds, model, here); });
    });
}

ErrorCode URCpzPrepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // The circuit setup has normally expanded the lines already; their
    // segments then take part in the pole-zero analysis on their own.
    bool expanded = false;
    // One line with a "resmod" model is enough to count the circuit as expanded. That model is the
    // one to test because both the diode and the capacitor form create it.
    DEVvisitAll<ModelHeader, UrcInstance>(head, [&](ModelHeader*, UrcInstance* here) {
        ModelHeader* found = nullptr;
        if (!expanded && URCladderModel(circuit, here, "resmod", &found) == ERR_OK)
            expanded = true;
    });
    if (expanded)
        return ERR_OK;
    return URCprepare(matrix, head, circuit, stateCount);
}

// Carries on past a line that fails and returns the first error met, so one bad line does not keep
// the other ladders in the circuit.
ErrorCode URCunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    ErrorCode failure = ERR_OK;
    DEVvisitAll<UrcModel, UrcInstance>(head, [&](UrcModel* model, UrcInstance* here) {
        ModelHeader* shunt = nullptr;
        // Must make the same choice as URCexpand, from the same given bit, or the shunt model
        // would not be found.
        const char* suffix = DEVgiven(model->given, URC_ISPERL_GIVEN) ? "diodemod" : "capmod";
        if (ErrorCode error = URCladderModel(circuit, here, suffix, &shunt)) {
            // No ladder for this line: the others are still removed.
            if (!failure)
                failure = error;
            return;
        }
        // Every internal node is terminal 1 of exactly one shunt segment.
        DEVvisitAllOf<ModelHeader, InstanceHeader>(
            shunt, [&](ModelHeader*, InstanceHeader* segment) { CKTremoveNodeNum(circuit, segment->terminalNodes[0]); });
        // Comes after the node removal above, which reads the node numbers from this model's
        // segments.
        CKTremoveModel(circuit, shunt);
        ModelHeader* series = nullptr;
        if (ErrorCode error = URCladderModel(circuit, here, "resmod", &series)) {
            if (!failure)
                failure = error;
            return;
        }
        // The resistors share the nodes already removed through the shunts, so only their model is
        // left to take out.
        CKTremoveModel(circuit, series);
    });
    return failure;
}
