// Setting SOI3 instance and model parameters: the rows of the tables
// (soi3_tables.h), the off flag, the initial-voltage vector and the
// channel type flags; and the initial voltages taken from a solution.
#include "devices/soi/soi3/soi3_tables.h"

#include "devices/common/dev_visit.h"

namespace {

using I = SOI3instance;
using M = SOI3model;

// The ids are looked up in the tables at compile time, so renumbering a row needs no change here.
// ic, nsoi and psoi are found by keyword because their rows store into no field of their own; off
// is found by its field.
constexpr int SOI3_IC = DEVidOfKeyword(SOI3instanceTable, "ic");
constexpr int SOI3_OFF = DEVidOf(SOI3instanceTable, &I::off);
constexpr int SOI3_MOD_NSOI = DEVidOfKeyword(SOI3modelTable, "nsoi");
constexpr int SOI3_MOD_PSOI = DEVidOfKeyword(SOI3modelTable, "psoi");

// ic: vds, vgfs, vgbs, vbs, as many as the vector has (1 to 4); any other
// count changes nothing.
ErrorCode SOI3setInitialVoltages(I* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 4)
        return ERR_NO_PARAM;
    static constexpr double I::*fields[4] = { &I::icvds, &I::icvgfs, &I::icvgbs, &I::icvbs };
    static constexpr int bits[4] = { DEVgivenBitOf(SOI3instanceTable, &I::icvds),
        DEVgivenBitOf(SOI3instanceTable, &I::icvgfs), DEVgivenBitOf(SOI3instanceTable, &I::icvgbs),
        DEVgivenBitOf(SOI3instanceTable, &I::icvbs) };
    for (int k = 0; k < n; k++) {
        // A short vector leaves the rest alone: with two values, vds and vgfs are stored and
        // marked, while vgbs and vbs keep their values and flags. The mark matters because the
        // preparation zeroes unmarked voltages and SOI3initialCond overwrites them.
        here->*fields[k] = value->v.vec.rVec[k];
        DEVmarkGiven(here->given, bits[k]);
    }
    return ERR_OK;
}

} // namespace

ErrorCode SOI3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<I*>(instance);
    if (id == SOI3_OFF) {
        here->off = value->iValue != 0 ? 1 : 0;
        return ERR_OK;
    }
    // DEV_KIND_ROW hands the row back to this function; any other result, success or error, is
    // final.
    const ErrorCode done = DEVsetParam(SOI3instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == SOI3_IC)
        return SOI3setInitialVoltages(here, value);
    return ERR_NO_PARAM;
}

ErrorCode SOI3setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<M*>(header);
    const ErrorCode done = DEVsetParam(SOI3modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // A zero flag changes nothing.
    if (id == SOI3_MOD_NSOI || id == SOI3_MOD_PSOI) {
        if (value->iValue) {
            // Both flags write one field, so the later wins: nsoi then psoi leaves -1. Without the
            // mark the preparation would set the type to 1.
            model->type = id == SOI3_MOD_NSOI ? 1 : -1;
            DEVmarkGivenOf<SOI3modelTable, &M::type>(model);
        }
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

ErrorCode SOI3initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<M, I>(head, [rhs](M*, I* here) {
        const int* t = here->header.terminalNodes;
        const double vs = rhs[t[SOI3_SOURCE_TERMINAL]];
        // Values taken here are not marked as given, so another call takes them again from the
        // newer solution. bNode is used because the card's body terminal may be -1.
        if (!SOI3given<&I::icvbs>(here))
            here->icvbs = rhs[here->bNode] - vs;
        if (!SOI3given<&I::icvds>(here))
            here->icvds = rhs[t[SOI3_DRAIN_TERMINAL]] - vs;
        if (!SOI3given<&I::icvgfs>(here))
            here->icvgfs = rhs[t[SOI3_FRONT_GATE_TERMINAL]] - vs;
        if (!SOI3given<&I::icvgbs>(here))
            here->icvgbs = rhs[t[SOI3_BACK_GATE_TERMINAL]] - vs;
    });
}
