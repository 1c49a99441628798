// The SOI3 small-signal load at the circuit's omega, from the operating
// point the last load left: the conductances of the DC stamps (soi3_stamp.cpp)
// as the real part; the stored intrinsic capacitances with the overlaps,
// the junction and diffusion capacitances and the thermal capacitances as
// the imaginary part.
#include "devices/soi/soi3/soi3_load.h"
#include "devices/soi/soi3/soi3_tables.h"

#include "devices/common/dev_visit.h"

namespace {

using I = SOI3instance;
using M = SOI3model;

// The elements of the capacitance matrix by row and column.
constexpr int SOI3capElements[5][6] = {
    { SOI3_GF_GF, SOI3_GF_DP, SOI3_GF_SP, SOI3_GF_T, SOI3_GF_GB, SOI3_GF_B },
    { SOI3_DP_GF, SOI3_DP_DP, SOI3_DP_SP, SOI3_DP_T, SOI3_DP_GB, SOI3_DP_B },
    { SOI3_SP_GF, SOI3_SP_DP, SOI3_SP_SP, SOI3_SP_T, SOI3_SP_GB, SOI3_SP_B },
    { SOI3_GB_GF, SOI3_GB_DP, SOI3_GB_SP, SOI3_GB_T, SOI3_GB_GB, SOI3_GB_B },
    { SOI3_B_GF, SOI3_B_DP, SOI3_B_SP, SOI3_B_T, SOI3_B_GB, SOI3_B_B },
};

void SOI3addImag(I* here, int element, double value)
{
    if (SparseElement* e = here->elements[element])
        sparse_im(e) += value;
}

// A capacitance c between the node of row and column a and the body.
void SOI3toBody(SOI3capMatrix* m, int row, double c)
{
    m->gc[row][row == SOI3_ROW_DP ? SOI3_COL_DP : SOI3_COL_SP] += c;
    m->gc[row][SOI3_COL_B] -= c;
    m->gc[SOI3_ROW_B][row == SOI3_ROW_DP ? SOI3_COL_DP : SOI3_COL_SP] -= c;
    m->gc[SOI3_ROW_B][SOI3_COL_B] += c;
}

void SOI3loadAcInstance(const M* model, I* here, const CircuitRecord* c)
{
    const double omega = c->omega;
    const double* s0 = c->stateVectors[0] + here->header.stateBase;
    const double m = here->m;
    const double t = model->type;
    SOI3overlaps o;
    SOI3overlapCapacitances(model, here, &o);
    SOI3capMatrix x;
    SOI3capacitanceStamps(s0 + SOI3_STATE_CAPS, o, omega, &x);
    SOI3toBody(&x, SOI3_ROW_DP, omega * (here->capbd + s0[SOI3_STATE_CBJT_D]));
    SOI3toBody(&x, SOI3_ROW_SP, omega * (here->capbs + s0[SOI3_STATE_CBJT_S]));
    const int n = here->thermalStageCount;
    for (int row = 0; row < 5; row++) {
        for (int column = 0; column < 6; column++) {
            if (column != SOI3_COL_T)
                SOI3addImag(here, SOI3capElements[row][column], m * x.gc[row][column]);
        }
    }
    // The real part: the DC conductances without capacitive terms.
    SOI3stampMatrix(model, here, nullptr, SOI3bipolarCaps {}, nullptr, nullptr);
    if (n == 0)
        return;
    const double cts[SOI3_MAX_STAGES] = { here->ct, here->ct1, here->ct2, here->ct3, here->ct4 };
    SOI3addImag(here, SOI3_T_T, m * omega * cts[0]);
    static constexpr int chain[4][3] = { { SOI3_T_T1, SOI3_T1_T, SOI3_T1_T1 }, { SOI3_T1_T2, SOI3_T2_T1, SOI3_T2_T2 },
        { SOI3_T2_T3, SOI3_T3_T2, SOI3_T3_T3 }, { SOI3_T3_T4, SOI3_T4_T3, SOI3_T4_T4 } };
    for (int i = 1; i < n; i++) {
        SOI3addImag(here, chain[i - 1][0], -m * omega * cts[i - 1]);
        SOI3addImag(here, chain[i - 1][1], -m * omega * cts[i - 1]);
        SOI3addImag(here, chain[i - 1][2], m * omega * (cts[i - 1] + cts[i]));
    }
    // The couplings to the temperature rise: the intrinsic charges and the
    // diffusion charges (the junction capacitances have none).
    const double sT = omega * s0[SOI3_STATE_CBJT_S + 1];
    const double dT = omega * s0[SOI3_STATE_CBJT_D + 1];
    SOI3addImag(here, SOI3_GF_T, m * t * x.gc[SOI3_ROW_GF][SOI3_COL_T]);
    SOI3addImag(here, SOI3_DP_T, m * t * (x.gc[SOI3_ROW_DP][SOI3_COL_T] - dT));
    SOI3addImag(here, SOI3_SP_T, m * t * (x.gc[SOI3_ROW_SP][SOI3_COL_T] - sT));
    SOI3addImag(here, SOI3_GB_T, m * t * x.gc[SOI3_ROW_GB][SOI3_COL_T]);
    SOI3addImag(here, SOI3_B_T, m * t * (sT + dT + x.gc[SOI3_ROW_B][SOI3_COL_T]));
}

} // namespace

ErrorCode SOI3loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<M, I>(head, [circuit](M* model, I* here) { SOI3loadAcInstance(model, here, circuit); });
}
