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
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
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
    bool typed; // one of the row and the column is t, qi or qb
};

constexpr std::array<HSMHVplaceInfo, HSMHV_ELEMENT_COUNT> HSMHVplaceInfos = [] {
    std::array<HSMHVplaceInfo, HSMHV_ELEMENT_COUNT> infos {};
    for (std::size_t k = 0; k < infos.size(); k++) {
        const HSMHVstampPlace& p = HSMHVstampPlaces[k];
        infos[k] = { HSMHVneeds(p.row) | HSMHVneeds(p.column), HSMHVisAux(p.row) != HSMHVisAux(p.column) };
    }
    return infos;
}();

// What the instance has, in the bits of HSMHVneeds.
unsigned HSMHVhas(const HSMHVmodel* model, const HSMHVinstance* here)
{
    return (here->header.terminalNodes[4] >= 1 ? 1u : 0u) | (here->coselfheat >= 1 ? 2u : 0u)
        | (model->HSMHV_conqs != 0 ? 4u : 0u);
}

} // namespace

int HSMHVportNode(const HSMHVinstance* here, int port)
{
    const int* t = here->header.terminalNodes;
    switch (port) {
    case HSMHV_P_D: return t[0];
    case HSMHV_P_DP: return here->drainPrimeNode;
    case HSMHV_P_G: return t[1];
    case HSMHV_P_GP: return here->gatePrimeNode;
    case HSMHV_P_S: return t[2];
    case HSMHV_P_SP: return here->sourcePrimeNode;
    case HSMHV_P_BP: return here->bodyPrimeNode;
    case HSMHV_P_B: return t[3];
    case HSMHV_P_DB: return here->drainBodyNode;
    case HSMHV_P_SB: return here->sourceBodyNode;
    case HSMHV_P_SUB: return t[4] >= 1 ? t[4] : 0;
    case HSMHV_P_T: return t[5] >= 1 ? t[5] : 0;
    case HSMHV_P_QI: return here->qiNqsNode;
    case HSMHV_P_QB: return here->qbNqsNode;
    }
    return 0;
}

namespace {

// Adds f (g + yReal c) to each element's real part and f yImag c to its
// imaginary part (none when yImag is 0); no c: g alone.
void HSMHVstampMatrices(const HSMHVmodel* model, HSMHVinstance* here, const double (*g)[HSMHV_SS_COLUMNS],
    const double (*c)[HSMHV_SS_COLUMNS], double yReal, double yImag)
{
    const double type = model->HSMHV_type;
    const unsigned has = HSMHVhas(model, here);
    for (std::size_t k = 0; k < HSMHVplaceInfos.size(); k++) {
        const HSMHVplaceInfo& info = HSMHVplaceInfos[k];
        if (info.needs & ~has)
            continue;
        const HSMHVstampPlace& p = HSMHVstampPlaces[k];
        const int r = HSMHVrowOf(p.row);
        const double gv = g[r][p.column];
        const double cv = c ? c[r][p.column] : 0.0;
        if (gv == 0.0 && cv == 0.0)
            continue;
        const double f = info.typed ? type : 1.0;
        SparseElement* e = here->*p.element;
        e->Re += f * (gv + yReal * cv);
        if (yImag != 0.0)
            e->Im += f * yImag * cv;
    }
}

} // namespace

void HSMHVstampDc(const HSMHVmodel* model, HSMHVinstance* here, const double (*m)[HSMHV_SS_COLUMNS])
{
    HSMHVstampMatrices(model, here, m, nullptr, 0.0, 0.0);
}

void HSMHVstampSmallSignal(const HSMHVmodel* model, HSMHVinstance* here, double yReal, double yImag)
{
    HSMHVstampMatrices(model, here, here->smallSignalConductance, here->smallSignalCapacitance, yReal, yImag);
}
