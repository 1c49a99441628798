// The HiSIMHV stamps: the 86 elements of an instance with the row and the
// column of the conductance and capacitance matrices each one takes, in
// the matrices' order (so the stamps read them front to back), and the DC
// and small-signal forms.
//
// An entry between an electrical node and the temperature or an NQS node
// is multiplied by the channel type (the biases are type times the node
// voltages, the temperature and NQS unknowns are not); the entries among
// t, qi and qb are not. The substrate column holds conductances only.
// The bulk row's source column, which the impact-ionisation current's
// dependence on vdse gives, has an element of its own (the 86th): without
// it a source node behind a series resistance would leave that part of
// the Norton current unbalanced and shift the operating point.
//
// The setup lists the places an instance has, without those on the
// ground (whose element nothing reads), so the loads walk that short list; the small-signal initialisation
// writes the nonzero entries of the two matrices in the list's order, the
// type factor applied, beside their elements, so the small-signal and
// pole-zero loads stream one block per instance.
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>

namespace {

using I = HSMHVinstance;

struct HSMHVstampPlace {
    SparseElement* I::*element;
    signed char row, column; // ports
};

constexpr HSMHVstampPlace HSMHVstampPlaces[] = {
    { &I::elem_d_d, HSMHV_P_D, HSMHV_P_D },
    { &I::elem_d_dp, HSMHV_P_D, HSMHV_P_DP },
    { &I::elem_d_gp, HSMHV_P_D, HSMHV_P_GP },
    { &I::elem_d_s, HSMHV_P_D, HSMHV_P_S },
    { &I::elem_d_bp, HSMHV_P_D, HSMHV_P_BP },
    { &I::elem_d_db, HSMHV_P_D, HSMHV_P_DB },
    { &I::elem_d_sub, HSMHV_P_D, HSMHV_P_SUB },
    { &I::elem_d_t, HSMHV_P_D, HSMHV_P_T },
    { &I::elem_dp_d, HSMHV_P_DP, HSMHV_P_D },
    { &I::elem_dp_dp, HSMHV_P_DP, HSMHV_P_DP },
    { &I::elem_dp_gp, HSMHV_P_DP, HSMHV_P_GP },
    { &I::elem_dp_s, HSMHV_P_DP, HSMHV_P_S },
    { &I::elem_dp_sp, HSMHV_P_DP, HSMHV_P_SP },
    { &I::elem_dp_bp, HSMHV_P_DP, HSMHV_P_BP },
    { &I::elem_dp_sub, HSMHV_P_DP, HSMHV_P_SUB },
    { &I::elem_dp_t, HSMHV_P_DP, HSMHV_P_T },
    { &I::elem_dp_qi, HSMHV_P_DP, HSMHV_P_QI },
    { &I::elem_g_g, HSMHV_P_G, HSMHV_P_G },
    { &I::elem_g_gp, HSMHV_P_G, HSMHV_P_GP },
    { &I::elem_gp_d, HSMHV_P_GP, HSMHV_P_D },
    { &I::elem_gp_dp, HSMHV_P_GP, HSMHV_P_DP },
    { &I::elem_gp_g, HSMHV_P_GP, HSMHV_P_G },
    { &I::elem_gp_gp, HSMHV_P_GP, HSMHV_P_GP },
    { &I::elem_gp_s, HSMHV_P_GP, HSMHV_P_S },
    { &I::elem_gp_sp, HSMHV_P_GP, HSMHV_P_SP },
    { &I::elem_gp_bp, HSMHV_P_GP, HSMHV_P_BP },
    { &I::elem_gp_t, HSMHV_P_GP, HSMHV_P_T },
    { &I::elem_gp_qi, HSMHV_P_GP, HSMHV_P_QI },
    { &I::elem_gp_qb, HSMHV_P_GP, HSMHV_P_QB },
    { &I::elem_s_d, HSMHV_P_S, HSMHV_P_D },
    { &I::elem_s_gp, HSMHV_P_S, HSMHV_P_GP },
    { &I::elem_s_s, HSMHV_P_S, HSMHV_P_S },
    { &I::elem_s_sp, HSMHV_P_S, HSMHV_P_SP },
    { &I::elem_s_bp, HSMHV_P_S, HSMHV_P_BP },
    { &I::elem_s_sb, HSMHV_P_S, HSMHV_P_SB },
    { &I::elem_s_sub, HSMHV_P_S, HSMHV_P_SUB },
    { &I::elem_s_t, HSMHV_P_S, HSMHV_P_T },
    { &I::elem_sp_d, HSMHV_P_SP, HSMHV_P_D },
    { &I::elem_sp_dp, HSMHV_P_SP, HSMHV_P_DP },
    { &I::elem_sp_gp, HSMHV_P_SP, HSMHV_P_GP },
    { &I::elem_sp_s, HSMHV_P_SP, HSMHV_P_S },
    { &I::elem_sp_sp, HSMHV_P_SP, HSMHV_P_SP },
    { &I::elem_sp_bp, HSMHV_P_SP, HSMHV_P_BP },
    { &I::elem_sp_sub, HSMHV_P_SP, HSMHV_P_SUB },
    { &I::elem_sp_t, HSMHV_P_SP, HSMHV_P_T },
    { &I::elem_sp_qi, HSMHV_P_SP, HSMHV_P_QI },
    { &I::elem_bp_d, HSMHV_P_BP, HSMHV_P_D },
    { &I::elem_bp_dp, HSMHV_P_BP, HSMHV_P_DP },
    { &I::elem_bp_gp, HSMHV_P_BP, HSMHV_P_GP },
    { &I::elem_bp_s, HSMHV_P_BP, HSMHV_P_S },
    { &I::elem_bp_sp, HSMHV_P_BP, HSMHV_P_SP },
    { &I::elem_bp_bp, HSMHV_P_BP, HSMHV_P_BP },
    { &I::elem_bp_b, HSMHV_P_BP, HSMHV_P_B },
    { &I::elem_bp_db, HSMHV_P_BP, HSMHV_P_DB },
    { &I::elem_bp_sb, HSMHV_P_BP, HSMHV_P_SB },
    { &I::elem_bp_t, HSMHV_P_BP, HSMHV_P_T },
    { &I::elem_bp_qb, HSMHV_P_BP, HSMHV_P_QB },
    { &I::elem_b_bp, HSMHV_P_B, HSMHV_P_BP },
    { &I::elem_b_b, HSMHV_P_B, HSMHV_P_B },
    { &I::elem_db_d, HSMHV_P_DB, HSMHV_P_D },
    { &I::elem_db_bp, HSMHV_P_DB, HSMHV_P_BP },
    { &I::elem_db_db, HSMHV_P_DB, HSMHV_P_DB },
    { &I::elem_db_t, HSMHV_P_DB, HSMHV_P_T },
    { &I::elem_sb_s, HSMHV_P_SB, HSMHV_P_S },
    { &I::elem_sb_bp, HSMHV_P_SB, HSMHV_P_BP },
    { &I::elem_sb_sb, HSMHV_P_SB, HSMHV_P_SB },
    { &I::elem_sb_t, HSMHV_P_SB, HSMHV_P_T },
    { &I::elem_t_d, HSMHV_P_T, HSMHV_P_D },
    { &I::elem_t_dp, HSMHV_P_T, HSMHV_P_DP },
    { &I::elem_t_gp, HSMHV_P_T, HSMHV_P_GP },
    { &I::elem_t_s, HSMHV_P_T, HSMHV_P_S },
    { &I::elem_t_sp, HSMHV_P_T, HSMHV_P_SP },
    { &I::elem_t_bp, HSMHV_P_T, HSMHV_P_BP },
    { &I::elem_t_t, HSMHV_P_T, HSMHV_P_T },
    { &I::elem_qi_dp, HSMHV_P_QI, HSMHV_P_DP },
    { &I::elem_qi_gp, HSMHV_P_QI, HSMHV_P_GP },
    { &I::elem_qi_sp, HSMHV_P_QI, HSMHV_P_SP },
    { &I::elem_qi_bp, HSMHV_P_QI, HSMHV_P_BP },
    { &I::elem_qi_t, HSMHV_P_QI, HSMHV_P_T },
    { &I::elem_qi_qi, HSMHV_P_QI, HSMHV_P_QI },
    { &I::elem_qb_dp, HSMHV_P_QB, HSMHV_P_DP },
    { &I::elem_qb_gp, HSMHV_P_QB, HSMHV_P_GP },
    { &I::elem_qb_sp, HSMHV_P_QB, HSMHV_P_SP },
    { &I::elem_qb_bp, HSMHV_P_QB, HSMHV_P_BP },
    { &I::elem_qb_t, HSMHV_P_QB, HSMHV_P_T },
    { &I::elem_qb_qb, HSMHV_P_QB, HSMHV_P_QB },
};
static_assert(std::size(HSMHVstampPlaces) == HSMHV_ELEMENT_COUNT);

constexpr bool HSMHVisAux(int port)
{
    return port == HSMHV_P_T || port == HSMHV_P_QI || port == HSMHV_P_QB;
}

// What a place needs of the instance: a substrate node, a temperature
// node, the NQS nodes (bits 1, 2, 4).
constexpr unsigned HSMHVneeds(int port)
{
    return port == HSMHV_P_SUB ? 1u : port == HSMHV_P_T ? 2u : (port == HSMHV_P_QI || port == HSMHV_P_QB) ? 4u : 0u;
}

struct HSMHVplaceInfo {
    unsigned needs;
    unsigned char entry; // row * HSMHV_SS_COLUMNS + column in the matrices
    bool typed;          // one of the row and the column is t, qi or qb
};

constexpr std::array<HSMHVplaceInfo, HSMHV_ELEMENT_COUNT> HSMHVplaceInfos = [] {
    std::array<HSMHVplaceInfo, HSMHV_ELEMENT_COUNT> infos {};
    for (std::size_t k = 0; k < infos.size(); k++) {
        const HSMHVstampPlace& p = HSMHVstampPlaces[k];
        infos[k] = { HSMHVneeds(p.row) | HSMHVneeds(p.column),
            static_cast<unsigned char>(HSMHVrowOf(p.row) * HSMHV_SS_COLUMNS + p.column),
            HSMHVisAux(p.row) != HSMHVisAux(p.column) };
    }
    return infos;
}();
static_assert(HSMHV_SS_ROWS * HSMHV_SS_COLUMNS <= 256 && HSMHV_ELEMENT_COUNT <= 256);

// What the instance has, in the bits of HSMHVneeds.
unsigned HSMHVhas(const HSMHVmodel* model, const HSMHVinstance* here)
{
    return (here->header.terminalNodes[4] >= 1 ? 1u : 0u) | (here->coselfheat >= 1 ? 2u : 0u)
        | (model->HSMHV_conqs != 0 ? 4u : 0u);
}

} // namespace

void HSMHVlistStamps(const HSMHVmodel* model, HSMHVinstance* here, const SparseElement* ground)
{
    const unsigned has = HSMHVhas(model, here);
    int n = 0;
    for (std::size_t k = 0; k < HSMHVplaceInfos.size(); k++) {
        const HSMHVplaceInfo& info = HSMHVplaceInfos[k];
        const HSMHVstampPlace& p = HSMHVstampPlaces[k];
        SparseElement* e = here->*p.element;
        // Nothing reads the ground's element: what it receives is lost.
        if ((info.needs & ~has) || e == ground)
            continue;
        here->stampPlace[n++] = static_cast<unsigned char>(k);
    }
    here->stampCount = n;
    // Matrices never written hold zeros: an empty stream, without reading
    // them.
    if (here->smallSignalStored)
        HSMHVstreamSmallSignal(model, here);
    else
        here->smallSignalCount = 0;
}

void HSMHVstreamSmallSignal(const HSMHVmodel* model, HSMHVinstance* here)
{
    const double type = model->HSMHV_type;
    const double* g = &here->smallSignalConductance[0][0];
    const double* c = &here->smallSignalCapacitance[0][0];
    int n = 0;
    for (int k = 0; k < here->stampCount; k++) {
        const int place = here->stampPlace[k];
        const HSMHVplaceInfo& info = HSMHVplaceInfos[place];
        const unsigned at = info.entry;
        if (g[at] == 0.0 && c[at] == 0.0)
            continue;
        // The factor is 1 or -1: f g + y (f c) is f (g + y c) to the bit
        // but for the sign of an exact zero, which an element's sum of
        // additions to +0 never keeps.
        const double f = info.typed ? type : 1.0;
        here->smallSignalEntries[n++] = { here->*HSMHVstampPlaces[place].element, f * g[at], f * c[at] };
    }
    here->smallSignalCount = n;
}

void HSMHVstampDc(const HSMHVmodel* model, HSMHVinstance* here, const double (*m)[HSMHV_SS_COLUMNS])
{
    const double type = model->HSMHV_type;
    const double* g = &m[0][0];
    for (int k = 0; k < here->stampCount; k++) {
        const int place = here->stampPlace[k];
        const HSMHVplaceInfo& info = HSMHVplaceInfos[place];
        const double v = g[info.entry];
        if (v == 0.0)
            continue;
        const double f = info.typed ? type : 1.0;
        (here->*HSMHVstampPlaces[place].element)->Re += f * v;
    }
}

void HSMHVstampSmallSignal(const HSMHVinstance* here, double yReal, double yImag)
{
    const HSMHVsmallSignalEntry* x = here->smallSignalEntries;
    const int n = here->smallSignalCount;
    if (yImag != 0.0) {
        for (int k = 0; k < n; k++) {
            x[k].element->Re += x[k].g + yReal * x[k].c;
            x[k].element->Im += yImag * x[k].c;
        }
    } else {
        for (int k = 0; k < n; k++)
            x[k].element->Re += x[k].g + yReal * x[k].c;
    }
}

namespace {

constexpr std::size_t HSMHV_LINE = 64;

template <int write> void HSMHVprefetchRange(const void* start, std::size_t bytes)
{
    const char* p = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += HSMHV_LINE)
        __builtin_prefetch(p + at, write);
    __builtin_prefetch(p + bytes - 1, write);
}

} // namespace

void HSMHVprefetchLoad(const HSMHVinstance* here)
{
    HSMHVprefetchRange<0>(here, offsetof(HSMHVinstance, elem_d_d));
    HSMHVprefetchRange<1>(&here->eval, sizeof(here->eval));
    HSMHVprefetchRange<0>(&here->elem_d_d, offsetof(HSMHVinstance, coselfheat) - offsetof(HSMHVinstance, elem_d_d));
    HSMHVprefetchRange<0>(&here->stampCount, sizeof(here->stampCount) + sizeof(here->stampPlace));
    HSMHVprefetchRange<0>(&here->coselfheat, offsetof(HSMHVinstance, ngcon) - offsetof(HSMHVinstance, coselfheat));
    HSMHVprefetchRange<1>(&here->deviceMode, sizeof(here->deviceMode) + sizeof(here->evaluationCount));
    for (const double* v : { &here->tv.gateConductance, &here->tv.bodyConductanceB, &here->tv.bodyConductanceS,
             &here->tv.thermalResistance, &here->tv.thermalCapacitance, &here->tv.powerRatio, &here->bin.powrat })
        __builtin_prefetch(v);
    __builtin_prefetch(&here->off);
}

void HSMHVprefetchElements(const HSMHVinstance* here, const CircuitRecord* circuit)
{
    for (int k = 0; k < here->stampCount; k++)
        __builtin_prefetch(here->*HSMHVstampPlaces[here->stampPlace[k]].element, 1);
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    HSMHVprefetchRange<1>(s0, sizeof(double) * HSMHV_STATE_COUNT_NQS);
    for (int port = HSMHV_P_D; port <= HSMHV_P_QB; port++) {
        const int node = HSMHVportNode(here, port);
        __builtin_prefetch(circuit->rhsOld + node);
        __builtin_prefetch(circuit->rhs + node, 1);
    }
}

void HSMHVprefetchSmallSignal(const HSMHVinstance* here, int entries)
{
    __builtin_prefetch(&here->header.nextInstance);
    HSMHVprefetchRange<0>(&here->smallSignalCount,
        offsetof(HSMHVinstance, smallSignalEntries) - offsetof(HSMHVinstance, smallSignalCount)
            + sizeof(here->smallSignalEntries[0]) * static_cast<std::size_t>(entries));
}

void HSMHVprefetchSmallSignalElements(const HSMHVinstance* here)
{
    const HSMHVsmallSignalEntry* x = here->smallSignalEntries;
    const int n = here->smallSignalCount;
    for (int k = 0; k < n; k++)
        __builtin_prefetch(x[k].element, 1);
}
