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
// ground (whose element nothing reads), and marks those on the ground.
// The DC form folds each element's additions straight from the branch
// terms, by a sequence fixed at compile time for each form (the nodes the
// instance has, its orientation, the series resistors), chosen once a
// load, and skips the places on the ground; the small-signal
// initialisation writes the nonzero entries of the two matrices in the
// list's order, the type factor applied, beside their elements, so the
// small-signal and pole-zero loads stream one block per instance.
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "devices/hisim/hisimhv/hsmhv_rows.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

using B = HSMHVblock;

constexpr std::size_t HSMHV_LINE = 64;

struct HSMHVstampPlace {
    SparseElement* B::*element;
    signed char row, column; // ports
};

constexpr HSMHVstampPlace HSMHVstampPlaces[] = {
    { &B::elem_d_d, HSMHV_P_D, HSMHV_P_D },
    { &B::elem_d_dp, HSMHV_P_D, HSMHV_P_DP },
    { &B::elem_d_gp, HSMHV_P_D, HSMHV_P_GP },
    { &B::elem_d_s, HSMHV_P_D, HSMHV_P_S },
    { &B::elem_d_bp, HSMHV_P_D, HSMHV_P_BP },
    { &B::elem_d_db, HSMHV_P_D, HSMHV_P_DB },
    { &B::elem_d_sub, HSMHV_P_D, HSMHV_P_SUB },
    { &B::elem_d_t, HSMHV_P_D, HSMHV_P_T },
    { &B::elem_dp_d, HSMHV_P_DP, HSMHV_P_D },
    { &B::elem_dp_dp, HSMHV_P_DP, HSMHV_P_DP },
    { &B::elem_dp_gp, HSMHV_P_DP, HSMHV_P_GP },
    { &B::elem_dp_s, HSMHV_P_DP, HSMHV_P_S },
    { &B::elem_dp_sp, HSMHV_P_DP, HSMHV_P_SP },
    { &B::elem_dp_bp, HSMHV_P_DP, HSMHV_P_BP },
    { &B::elem_dp_sub, HSMHV_P_DP, HSMHV_P_SUB },
    { &B::elem_dp_t, HSMHV_P_DP, HSMHV_P_T },
    { &B::elem_dp_qi, HSMHV_P_DP, HSMHV_P_QI },
    { &B::elem_g_g, HSMHV_P_G, HSMHV_P_G },
    { &B::elem_g_gp, HSMHV_P_G, HSMHV_P_GP },
    { &B::elem_gp_d, HSMHV_P_GP, HSMHV_P_D },
    { &B::elem_gp_dp, HSMHV_P_GP, HSMHV_P_DP },
    { &B::elem_gp_g, HSMHV_P_GP, HSMHV_P_G },
    { &B::elem_gp_gp, HSMHV_P_GP, HSMHV_P_GP },
    { &B::elem_gp_s, HSMHV_P_GP, HSMHV_P_S },
    { &B::elem_gp_sp, HSMHV_P_GP, HSMHV_P_SP },
    { &B::elem_gp_bp, HSMHV_P_GP, HSMHV_P_BP },
    { &B::elem_gp_t, HSMHV_P_GP, HSMHV_P_T },
    { &B::elem_gp_qi, HSMHV_P_GP, HSMHV_P_QI },
    { &B::elem_gp_qb, HSMHV_P_GP, HSMHV_P_QB },
    { &B::elem_s_d, HSMHV_P_S, HSMHV_P_D },
    { &B::elem_s_gp, HSMHV_P_S, HSMHV_P_GP },
    { &B::elem_s_s, HSMHV_P_S, HSMHV_P_S },
    { &B::elem_s_sp, HSMHV_P_S, HSMHV_P_SP },
    { &B::elem_s_bp, HSMHV_P_S, HSMHV_P_BP },
    { &B::elem_s_sb, HSMHV_P_S, HSMHV_P_SB },
    { &B::elem_s_sub, HSMHV_P_S, HSMHV_P_SUB },
    { &B::elem_s_t, HSMHV_P_S, HSMHV_P_T },
    { &B::elem_sp_d, HSMHV_P_SP, HSMHV_P_D },
    { &B::elem_sp_dp, HSMHV_P_SP, HSMHV_P_DP },
    { &B::elem_sp_gp, HSMHV_P_SP, HSMHV_P_GP },
    { &B::elem_sp_s, HSMHV_P_SP, HSMHV_P_S },
    { &B::elem_sp_sp, HSMHV_P_SP, HSMHV_P_SP },
    { &B::elem_sp_bp, HSMHV_P_SP, HSMHV_P_BP },
    { &B::elem_sp_sub, HSMHV_P_SP, HSMHV_P_SUB },
    { &B::elem_sp_t, HSMHV_P_SP, HSMHV_P_T },
    { &B::elem_sp_qi, HSMHV_P_SP, HSMHV_P_QI },
    { &B::elem_bp_d, HSMHV_P_BP, HSMHV_P_D },
    { &B::elem_bp_dp, HSMHV_P_BP, HSMHV_P_DP },
    { &B::elem_bp_gp, HSMHV_P_BP, HSMHV_P_GP },
    { &B::elem_bp_s, HSMHV_P_BP, HSMHV_P_S },
    { &B::elem_bp_sp, HSMHV_P_BP, HSMHV_P_SP },
    { &B::elem_bp_bp, HSMHV_P_BP, HSMHV_P_BP },
    { &B::elem_bp_b, HSMHV_P_BP, HSMHV_P_B },
    { &B::elem_bp_db, HSMHV_P_BP, HSMHV_P_DB },
    { &B::elem_bp_sb, HSMHV_P_BP, HSMHV_P_SB },
    { &B::elem_bp_t, HSMHV_P_BP, HSMHV_P_T },
    { &B::elem_bp_qb, HSMHV_P_BP, HSMHV_P_QB },
    { &B::elem_b_bp, HSMHV_P_B, HSMHV_P_BP },
    { &B::elem_b_b, HSMHV_P_B, HSMHV_P_B },
    { &B::elem_db_d, HSMHV_P_DB, HSMHV_P_D },
    { &B::elem_db_bp, HSMHV_P_DB, HSMHV_P_BP },
    { &B::elem_db_db, HSMHV_P_DB, HSMHV_P_DB },
    { &B::elem_db_t, HSMHV_P_DB, HSMHV_P_T },
    { &B::elem_sb_s, HSMHV_P_SB, HSMHV_P_S },
    { &B::elem_sb_bp, HSMHV_P_SB, HSMHV_P_BP },
    { &B::elem_sb_sb, HSMHV_P_SB, HSMHV_P_SB },
    { &B::elem_sb_t, HSMHV_P_SB, HSMHV_P_T },
    { &B::elem_t_d, HSMHV_P_T, HSMHV_P_D },
    { &B::elem_t_dp, HSMHV_P_T, HSMHV_P_DP },
    { &B::elem_t_gp, HSMHV_P_T, HSMHV_P_GP },
    { &B::elem_t_s, HSMHV_P_T, HSMHV_P_S },
    { &B::elem_t_sp, HSMHV_P_T, HSMHV_P_SP },
    { &B::elem_t_bp, HSMHV_P_T, HSMHV_P_BP },
    { &B::elem_t_t, HSMHV_P_T, HSMHV_P_T },
    { &B::elem_qi_dp, HSMHV_P_QI, HSMHV_P_DP },
    { &B::elem_qi_gp, HSMHV_P_QI, HSMHV_P_GP },
    { &B::elem_qi_sp, HSMHV_P_QI, HSMHV_P_SP },
    { &B::elem_qi_bp, HSMHV_P_QI, HSMHV_P_BP },
    { &B::elem_qi_t, HSMHV_P_QI, HSMHV_P_T },
    { &B::elem_qi_qi, HSMHV_P_QI, HSMHV_P_QI },
    { &B::elem_qb_dp, HSMHV_P_QB, HSMHV_P_DP },
    { &B::elem_qb_gp, HSMHV_P_QB, HSMHV_P_GP },
    { &B::elem_qb_sp, HSMHV_P_QB, HSMHV_P_SP },
    { &B::elem_qb_bp, HSMHV_P_QB, HSMHV_P_BP },
    { &B::elem_qb_t, HSMHV_P_QB, HSMHV_P_T },
    { &B::elem_qb_qb, HSMHV_P_QB, HSMHV_P_QB },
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

// The same bits as the DC form reads them (the temperature by its node).
unsigned HSMHVdcHas(const HSMHVmodel* model, const HSMHVinstance* here)
{
    return (here->header.terminalNodes[4] >= 1 ? 1u : 0u) | (here->header.terminalNodes[5] >= 1 ? 2u : 0u)
        | (model->HSMHV_conqs != 0 ? 4u : 0u);
}

// The places an instance with the nodes `has` stamps, by bit (place k in
// word k / 64).
struct HSMHVplaceMask {
    std::uint64_t bits[2];
};
constexpr std::array<HSMHVplaceMask, 8> HSMHVplacesOf = [] {
    std::array<HSMHVplaceMask, 8> masks {};
    for (unsigned has = 0; has < 8; has++) {
        for (std::size_t k = 0; k < HSMHVplaceInfos.size(); k++) {
            if (!(HSMHVplaceInfos[k].needs & ~has))
                masks[has].bits[k / 64] |= std::uint64_t { 1 } << (k % 64);
        }
    }
    return masks;
}();

// The element fields of the electrical nodes alone lead the record: a
// load without the optional nodes reads those only.
constexpr int HSMHV_PLAIN_ELEMENTS = [] {
    int n = 0;
    for (const HSMHVplaceInfo& info : HSMHVplaceInfos)
        n += info.needs == 0 ? 1 : 0;
    return n;
}();

// The number of the cache line holding p.
std::intptr_t HSMHVlineOf(const void* p)
{
    return static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(p) / HSMHV_LINE);
}

} // namespace

void HSMHVlistStamps(const HSMHVmodel* model, HSMHVinstance* here, const SparseElement* ground)
{
    static_assert(HSMHV_ELEMENT_COUNT <= 128);
    HSMHVblock* block = here->block;
    block->groundPlaces[0] = block->groundPlaces[1] = 0;
    for (std::size_t k = 0; k < HSMHVplaceInfos.size(); k++) {
        // Nothing reads the ground's element: what it receives is lost.
        if (block->*HSMHVstampPlaces[k].element == ground)
            block->groundPlaces[k / 64] |= std::uint64_t { 1 } << (k % 64);
    }
    block->elementsRead = HSMHVdcHas(model, here) == 0 ? HSMHV_PLAIN_ELEMENTS : HSMHV_ELEMENT_COUNT;
    // The distinct lines of the elements the DC form stamps, in the order
    // of the places.
    const HSMHVplaceMask& places = HSMHVplacesOf[HSMHVdcHas(model, here)];
    const std::intptr_t groundLine = HSMHVlineOf(ground);
    int lines = 0;
    for (int word = 0; word < 2 && lines >= 0; word++) {
        for (std::uint64_t bits = places.bits[word] & ~block->groundPlaces[word]; bits != 0 && lines >= 0;
             bits &= bits - 1) {
            const SparseElement* e = block->*HSMHVstampPlaces[64 * word + std::countr_zero(bits)].element;
            const std::intptr_t distance = HSMHVlineOf(e) - groundLine;
            if (distance < INT32_MIN || distance > INT32_MAX) {
                lines = -1;
                break;
            }
            const auto line = static_cast<std::int32_t>(distance);
            if (std::find(block->elementLines, block->elementLines + lines, line) != block->elementLines + lines)
                continue;
            if (lines == HSMHV_ELEMENT_LINES)
                lines = -1;
            else
                block->elementLines[lines++] = line;
        }
    }
    block->elementLineCount = lines;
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
    // The places the instance has, but those on the ground.
    const unsigned has = HSMHVhas(model, here);
    int n = 0;
    for (std::size_t place = 0; place < HSMHVplaceInfos.size(); place++) {
        const HSMHVplaceInfo& info = HSMHVplaceInfos[place];
        if ((info.needs & ~has) || (here->block->groundPlaces[place / 64] & (std::uint64_t { 1 } << (place % 64))))
            continue;
        const unsigned at = info.entry;
        if (g[at] == 0.0 && c[at] == 0.0)
            continue;
        // The factor is 1 or -1: f g + y (f c) is f (g + y c) to the bit
        // but for the sign of an exact zero, which an element's sum of
        // additions to +0 never keeps.
        const double f = info.typed ? type : 1.0;
        here->smallSignalEntries[n++] = { here->block->*HSMHVstampPlaces[place].element, f * g[at], f * c[at] };
    }
    here->smallSignalCount = n;
}

namespace {

constexpr unsigned HSMHVdcChargeMask(unsigned form, std::size_t k)
{
    bool on = true;
    if (k == HSMHV_C_QTH)
        on = (form & HSMHV_DC_TEMP) != 0;
    if (k == HSMHV_C_QINQS || k == HSMHV_C_QBNQS)
        on = (form & HSMHV_DC_NQS) != 0;
    return on ? HSMHVchargeQuantities[k] & HSMHVdcQuantities(form) : 0u;
}

// The additions of each element of the form, in the order the rows'
// terms and their quantities give them (the currents' first, then the
// charges', each a derivative of a term added or subtracted), for the
// places the form has in the matrices' order; places without additions
// are left out.
constexpr std::size_t HSMHV_DC_MAX_ADDS = 1024;
struct HSMHVdcProgram {
    std::size_t places;
    unsigned char place[HSMHV_ELEMENT_COUNT];
    unsigned short currentFirst[HSMHV_ELEMENT_COUNT + 1];
    unsigned short chargeFirst[HSMHV_ELEMENT_COUNT + 1];
    unsigned char term[HSMHV_DC_MAX_ADDS], quantity[HSMHV_DC_MAX_ADDS];
    signed char sign[HSMHV_DC_MAX_ADDS];
};

template <std::size_t count, typename Mask>
constexpr std::size_t HSMHVdcAdds(HSMHVdcProgram* p, std::size_t n, const HSMHVrowTerm (&rows)[count], int row,
    int column, Mask mask)
{
    for (const HSMHVrowTerm& t : rows) {
        if (t.row != row)
            continue;
        for (int q = 0; q < HSMHV_Q_COUNT; q++) {
            if (!(mask(static_cast<std::size_t>(t.index)) & HSMHVbit(q)))
                continue;
            const int side = HSMHVquantityPorts[q].a == column ? 1 : HSMHVquantityPorts[q].b == column ? -1 : 0;
            if (side == 0)
                continue;
            p->term[n] = static_cast<unsigned char>(t.index);
            p->quantity[n] = static_cast<unsigned char>(q);
            p->sign[n] = static_cast<signed char>(side * t.sign);
            n++;
        }
    }
    return n;
}

constexpr HSMHVdcProgram HSMHVmakeDcProgram(unsigned form)
{
    HSMHVdcProgram p {};
    std::size_t n = 0, places = 0;
    const unsigned has = form & (HSMHV_DC_SUB | HSMHV_DC_TEMP | HSMHV_DC_NQS);
    for (std::size_t k = 0; k < HSMHV_ELEMENT_COUNT; k++) {
        if (HSMHVplaceInfos[k].needs & ~has)
            continue;
        const int row = HSMHVrowOf(HSMHVstampPlaces[k].row), column = HSMHVstampPlaces[k].column;
        const std::size_t start = n;
        p.currentFirst[places] = static_cast<unsigned short>(n);
        n = HSMHVdcAdds(
            &p, n, HSMHVrowCurrents, row, column, [form](std::size_t i) { return HSMHVdcCurrentMask(form, i); });
        const std::size_t charges = n;
        n = HSMHVdcAdds(
            &p, n, HSMHVrowCharges, row, column, [form](std::size_t i) { return HSMHVdcChargeMask(form, i); });
        if (n == start)
            continue;
        p.chargeFirst[places] = static_cast<unsigned short>(charges);
        p.place[places++] = static_cast<unsigned char>(k);
    }
    p.currentFirst[places] = p.chargeFirst[places] = static_cast<unsigned short>(n);
    p.places = places;
    return p;
}

template <unsigned form> struct HSMHVdcPlan {
    static constexpr HSMHVdcProgram program = HSMHVmakeDcProgram(form);
};

template <int sign> inline double HSMHVadd(double sum, double v)
{
    if constexpr (sign > 0)
        return sum + v;
    else
        return sum - v;
}

template <const HSMHVdcProgram& P, std::size_t first, std::size_t... i>
inline double HSMHVfoldCurrents(double sum, const HSMHVbranches& br, std::index_sequence<i...>)
{
    ((sum = HSMHVadd<P.sign[first + i]>(sum, br.current[P.term[first + i]].d[P.quantity[first + i]])), ...);
    return sum;
}

// A charge's addition is c0 times its derivative: (c0 s) d is s (c0 d)
// to the bit for a sign s.
template <const HSMHVdcProgram& P, std::size_t first, std::size_t... i>
inline double HSMHVfoldCharges(double sum, const HSMHVbranches& br, double c0, std::index_sequence<i...>)
{
    ((sum = HSMHVadd<P.sign[first + i]>(sum, c0 * br.charge[P.term[first + i]].d[P.quantity[first + i]])), ...);
    return sum;
}

// One element of the form; its sum, when not zero, times the type where
// the entry is typed. Nothing for an element on the ground (the matrix's
// trash element, which nothing reads).
template <const HSMHVdcProgram& P, bool charges, std::size_t k>
inline void HSMHVstampPlaceDc(
    HSMHVblock* here, const std::uint64_t* ground, const HSMHVbranches& br, double c0, double type)
{
    constexpr std::size_t place = P.place[k];
    constexpr std::size_t first = P.currentFirst[k], chargeFirst = P.chargeFirst[k], last = P.currentFirst[k + 1];
    // A place with charge additions alone adds nothing without them.
    if constexpr (!charges && chargeFirst == first)
        return;
    if (ground[place / 64] & (std::uint64_t { 1 } << (place % 64)))
        return;
    // A sum that starts at its first addition rather than at +0 + it
    // differs only when that is -0, and then only in the sign of a zero
    // sum, which adds nothing either way.
    double v;
    if constexpr (chargeFirst > first && P.sign[first] > 0)
        v = HSMHVfoldCurrents<P, first + 1>(br.current[P.term[first]].d[P.quantity[first]], br,
            std::make_index_sequence<chargeFirst - first - 1>());
    else
        v = HSMHVfoldCurrents<P, first>(0.0, br, std::make_index_sequence<chargeFirst - first>());
    if constexpr (charges && last > chargeFirst)
        v = HSMHVfoldCharges<P, chargeFirst>(v, br, c0, std::make_index_sequence<last - chargeFirst>());
    // +0 and -0 alone have no bit set but the sign's (a NaN is added).
    if ((std::bit_cast<std::uint64_t>(v) << 1) == 0u)
        return;
    SparseElement* e = here->*HSMHVstampPlaces[place].element;
    if constexpr (HSMHVplaceInfos[place].typed)
        e->Re += type * v;
    else
        e->Re += v;
}

// The charges' additions (with the load's charge flag and a nonzero c0)
// chosen once for all places.
template <const HSMHVdcProgram& P, bool charges, std::size_t... k>
inline void HSMHVstampPlacesDc(
    HSMHVblock* here, const HSMHVbranches& br, double c0, double type, std::index_sequence<k...>)
{
    const std::uint64_t ground[2] = { here->groundPlaces[0], here->groundPlaces[1] };
    (HSMHVstampPlaceDc<P, charges, k>(here, ground, br, c0, type), ...);
}

// t.v less the derivatives in `mask` times the quantities, in the order of
// the quantities.
template <unsigned mask> inline double HSMHVnortonOf(double s, const double* d, const double* x)
{
    if constexpr (mask == 0u) {
        return s;
    } else {
        constexpr int q = std::countr_zero(mask);
        return HSMHVnortonOf<mask & (mask - 1u)>(s - d[q] * x[q], d, x);
    }
}

// Each current's Norton value once (a current that feeds two rows is the
// same number in both), then each row's sum of its currents'.
template <unsigned form, std::size_t... k>
inline void HSMHVnortonCurrents(const HSMHVbranches& br, const double* x, double* n, std::index_sequence<k...>)
{
    ((n[k] = HSMHVdcCurrentMask(form, k) ? HSMHVnortonOf<HSMHVdcCurrentMask(form, k)>(br.current[k].v,
                                               br.current[k].d, x)
                                         : 0.0),
        ...);
}

template <unsigned form, std::size_t... k>
inline void HSMHVrowSums(const double* norton, double* row, std::index_sequence<k...>)
{
    ((HSMHVdcCurrentMask(form, static_cast<std::size_t>(HSMHVrowCurrents[k].index)) != 0u
             ? (void)(row[HSMHVrowCurrents[k].row] += HSMHVrowCurrents[k].sign * norton[HSMHVrowCurrents[k].index])
             : (void)0),
        ...);
}

// The charges' reduced currents: the stored charge current plus c0 times
// the Norton value of the charge's derivatives alone.
template <unsigned form, std::size_t... k>
inline void HSMHVnortonCharges(
    const HSMHVbranches& br, const double* x, double c0, double* reduced, std::index_sequence<k...>)
{
    ((reduced[k] = br.chargeCurrent[k]
          + c0 * HSMHVnortonOf<HSMHVchargeQuantities[k] & HSMHVdcQuantities(form)>(0.0, br.charge[k].d, x)),
        ...);
}

// Row k's right-hand side (times the type but for rows t, qi and qb),
// not for the rows the form lacks.
template <unsigned form, int k>
inline void HSMHVwriteRow(const HSMHVblock* here, double* rhs, const double* row, double type)
{
    if constexpr (k == R_T && !(form & HSMHV_DC_TEMP))
        return;
    else if constexpr ((k == R_QI || k == R_QB) && !(form & HSMHV_DC_NQS))
        return;
    else if constexpr (k < R_T)
        rhs[HSMHVportNode(here, k)] -= type * row[k];
    else
        rhs[HSMHVportNode(here, k + 1)] -= row[k];
}

template <unsigned form, std::size_t... r>
inline void HSMHVwriteRows(
    const HSMHVblock* here, double* rhs, const double* row, double type, std::index_sequence<r...>)
{
    (HSMHVwriteRow<form, static_cast<int>(r)>(here, rhs, row, type), ...);
}

template <unsigned form>
void HSMHVdcForm(const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* c, const HSMHVbranches& br,
    const HSMHVloadBiases& b)
{
    const double type = model->HSMHV_type;
    // The right-hand side.
    double row[HSMHV_SS_ROWS] = {};
    double norton[HSMHV_I_COUNT];
    HSMHVnortonCurrents<form>(br, b.x, norton, std::make_index_sequence<HSMHV_I_COUNT>());
    HSMHVrowSums<form>(norton, row, std::make_index_sequence<std::size(HSMHVrowCurrents)>());
    const double c0 = c->integCoeffs[0];
    if (b.charges) {
        double reduced[HSMHV_C_COUNT];
        HSMHVnortonCharges<form>(br, b.x, c0, reduced, std::make_index_sequence<HSMHV_C_COUNT>());
        reduced[HSMHV_C_QB] = -(reduced[HSMHV_C_QD] + reduced[HSMHV_C_QG] + reduced[HSMHV_C_QS]);
        for (const HSMHVrowTerm& t : HSMHVrowCharges)
            row[t.row] += t.sign * reduced[t.index];
    }
    HSMHVwriteRows<form>(here, c->rhs, row, type, std::make_index_sequence<HSMHV_SS_ROWS>());
    // The matrix G + c0 C, the charges' additions only with a nonzero c0.
    constexpr auto places = std::make_index_sequence<HSMHVdcPlan<form>::program.places>();
    if (b.charges && c0 != 0.0)
        HSMHVstampPlacesDc<HSMHVdcPlan<form>::program, true>(here, br, c0, type, places);
    else
        HSMHVstampPlacesDc<HSMHVdcPlan<form>::program, false>(here, br, c0, type, places);
}

using HSMHVdcFormFunction = void (*)(
    const HSMHVmodel*, HSMHVblock*, CircuitRecord*, const HSMHVbranches&, const HSMHVloadBiases&);

template <std::size_t... f>
constexpr std::array<HSMHVdcFormFunction, sizeof...(f)> HSMHVdcFormTable(std::index_sequence<f...>)
{
    return { &HSMHVdcForm<static_cast<unsigned>(f)>... };
}
constexpr std::array<HSMHVdcFormFunction, HSMHV_DC_FORMS> HSMHVdcForms
    = HSMHVdcFormTable(std::make_index_sequence<HSMHV_DC_FORMS>());

} // namespace

void HSMHVloadDc(const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* circuit, const HSMHVbranches& br,
    const HSMHVloadBiases& b)
{
    HSMHVdcForms[br.dcForm](model, here, circuit, br, b);
}

void HSMHVstampSmallSignal(const HSMHVinstance* here, double yReal, double yImag)
{
    const HSMHVsmallSignalEntry* x = here->smallSignalEntries;
    const int n = here->smallSignalCount;
    if (yImag != 0.0) {
        for (int k = 0; k < n; k++) {
            x[k].element->Re += x[k].g + yReal * x[k].c;
            sparse_im(x[k].element) += yImag * x[k].c;
        }
    } else {
        for (int k = 0; k < n; k++)
            x[k].element->Re += x[k].g + yReal * x[k].c;
    }
}

namespace {

template <int write> void HSMHVprefetchRange(const void* start, std::size_t bytes)
{
    const char* p = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += HSMHV_LINE)
        __builtin_prefetch(p + at, write);
    __builtin_prefetch(p + bytes - 1, write);
}

// The same requests for a size known at compile time, without the loop.
template <int write, std::size_t bytes, std::size_t... k>
inline void HSMHVprefetchLines(const char* p, std::index_sequence<k...>)
{
    static_assert(bytes > 0);
    (__builtin_prefetch(p + HSMHV_LINE * k, write), ...);
    __builtin_prefetch(p + bytes - 1, write);
}
template <int write, std::size_t bytes> inline void HSMHVprefetchFixed(const void* start)
{
    HSMHVprefetchLines<write, bytes>(
        static_cast<const char*>(start), std::make_index_sequence<(bytes + HSMHV_LINE - 1) / HSMHV_LINE>());
}

// The solution and right-hand side entries of every port.
template <int... port>
void HSMHVprefetchNodes(const HSMHVblock* here, const CircuitRecord* circuit, std::integer_sequence<int, port...>)
{
    ((__builtin_prefetch(circuit->rhsOld + HSMHVportNode(here, port)),
         __builtin_prefetch(circuit->rhs + HSMHVportNode(here, port), 1)),
        ...);
}

} // namespace

void HSMHVprefetchLoad(const HSMHVblock* here, int elements, int lines, bool charges, bool nqs, bool evaluated)
{
    // With `elements` beyond the electrical nodes' the element fields of
    // the optional nodes, then the header, the nodes, the flags, the body
    // resistances, the temperature values, the first `lines` element
    // lines, the electrical nodes' element fields (the counts of an
    // instance before: a model's instances mostly have the same nodes),
    // then the evaluation's outputs, of which the charges and the NQS
    // values only when read, the charges also when the evaluation is
    // expected to write them. The noise, overlap and table values at the
    // end are left alone: no load reads them, and the evaluation's stores
    // need not wait for their lines.
    static_assert(offsetof(HSMHVblock, elem_d_sub) == 0
        && offsetof(HSMHVblock, elem_qb_qb) + sizeof(SparseElement*)
            == sizeof(SparseElement*) * (HSMHV_ELEMENT_COUNT - HSMHV_PLAIN_ELEMENTS)
        && offsetof(HSMHVblock, elem_qb_qb) < offsetof(HSMHVblock, record)
        && offsetof(HSMHVblock, corg) < offsetof(HSMHVblock, elementLines)
        && offsetof(HSMHVblock, powrat) < offsetof(HSMHVblock, elementLines)
        && offsetof(HSMHVblock, elementLines) < offsetof(HSMHVblock, elem_d_d)
        && offsetof(HSMHVblock, elem_d_d) + sizeof(SparseElement*) * HSMHV_PLAIN_ELEMENTS
            == offsetof(HSMHVblock, eval));
    const std::size_t used
        = static_cast<std::size_t>(std::clamp(elements, 0, int { HSMHV_ELEMENT_COUNT }));
    const std::size_t listed = static_cast<std::size_t>(std::clamp(lines, 0, int { HSMHV_ELEMENT_LINES }));
    if (used > HSMHV_PLAIN_ELEMENTS)
        HSMHVprefetchFixed<0, sizeof(SparseElement*) * (HSMHV_ELEMENT_COUNT - HSMHV_PLAIN_ELEMENTS)>(&here->elem_d_sub);
    HSMHVprefetchRange<0>(&here->record,
        offsetof(HSMHVblock, elementLines) - offsetof(HSMHVblock, record) + sizeof(std::int32_t) * listed);
    HSMHVprefetchFixed<0, sizeof(SparseElement*) * HSMHV_PLAIN_ELEMENTS>(&here->elem_d_d);
    __builtin_prefetch(&here->deviceMode, 1);
    const HSMHVevaluation& e = here->eval;
    constexpr std::size_t outputs = offsetof(HSMHVevaluation, qDrain) - offsetof(HSMHVevaluation, rdBias);
    constexpr std::size_t chargeValues = offsetof(HSMHVevaluation, nqsTau) - offsetof(HSMHVevaluation, qDrain);
    constexpr std::size_t nqsValues = offsetof(HSMHVevaluation, noiseFlicker) - offsetof(HSMHVevaluation, nqsTau);
    HSMHVprefetchFixed<1, outputs>(&e);
    if (charges || evaluated)
        HSMHVprefetchFixed<1, chargeValues>(&e.qDrain);
    if (nqs)
        HSMHVprefetchFixed<1, nqsValues>(&e.nqsTau);
}

void HSMHVprefetchElements(const HSMHVblock* here, const CircuitRecord* circuit, bool charges, bool nqs)
{
    // The elements of the places the load stamps, but the ground's: by
    // their lines where the setup could list them.
    if (const int lines = here->elementLineCount; lines >= 0) {
        const std::uintptr_t ground = reinterpret_cast<std::uintptr_t>(&circuit->matrix->TrashElement) / HSMHV_LINE;
        for (int k = 0; k < lines; k++)
            __builtin_prefetch(reinterpret_cast<const void*>(
                                   (ground + static_cast<std::uintptr_t>(std::intptr_t { here->elementLines[k] }))
                                   * HSMHV_LINE),
                1);
    } else {
        const unsigned has = (here->header.terminalNodes[4] >= 1 ? 1u : 0u)
            | (here->header.terminalNodes[5] >= 1 ? 2u : 0u) | (nqs ? 4u : 0u);
        const HSMHVplaceMask& places = HSMHVplacesOf[has];
        for (int word = 0; word < 2; word++) {
            for (std::uint64_t bits = places.bits[word] & ~here->groundPlaces[word]; bits != 0; bits &= bits - 1)
                __builtin_prefetch(here->*HSMHVstampPlaces[64 * word + std::countr_zero(bits)].element, 1);
        }
    }
    // State 0: the biases, and the charges only for a load that
    // integrates them.
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const int all = nqs ? int { HSMHV_STATE_COUNT_NQS } : int { HSMHV_STATE_COUNT };
    const int states = charges ? all : int { HSMHV_st_qb };
    HSMHVprefetchRange<1>(s0, sizeof(double) * static_cast<std::size_t>(states));
    HSMHVprefetchNodes(here, circuit, std::make_integer_sequence<int, HSMHV_P_QB + 1>());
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
