// The stamp of the B4SOI load. The prepare lists the entries each
// instance uses, in the order of the table below, and gives it slots in
// its model's stamp store: one per right-hand-side entry (its row) and one
// per matrix entry whose element is not the ground's (its element). After
// each evaluation the frame copies the used values with their signs to
// the slots, on the evaluation's thread; the serial stamp then adds the
// slots of every instance in array order, reading the store front to
// back, with no voltage, record or table. Each element and row receives
// its additions in the table's order, as an addition per entry would.
#include "devices/soi/b4soi/b4soi_stamp.h"

#include "circuit/util/memory.h"

#include <cmath>
#include <cstddef>

namespace {

// The right-hand-side rows an entry adds to.
enum B4SOIrhsRow : unsigned char {
    ROW_G, ROW_DP, ROW_SP, ROW_E, ROW_GE, ROW_GM, ROW_P, ROW_B, ROW_DB, ROW_SB, ROW_T, ROW_D, ROW_S, ROW_COUNT,
};

struct B4SOIstampRow {
    bool rhs; // a right-hand-side row (target a B4SOIrhsRow), else an element (a B4SOIelement)
    unsigned char target;
    signed char sign; // +1 adds, -1 subtracts
    unsigned when; // the conditions, all needed
};

constexpr unsigned NOT_FD = B4SOI_WHEN_NOT_FD;

constexpr B4SOIstampRow R(B4SOIrhsRow row, int sign, unsigned when = 0)
{
    return { true, static_cast<unsigned char>(row), static_cast<signed char>(sign), when };
}
constexpr B4SOIstampRow E(B4SOIelement element, int sign, unsigned when = 0)
{
    return { false, static_cast<unsigned char>(element), static_cast<signed char>(sign), when };
}

// In B4SOIstampValue order.
constexpr B4SOIstampRow B4SOIstampTable[B4SOI_STAMP_COUNT] = {
    // The right-hand sides first, then the matrix from B4SOI_SV_RG1_GE_GE.
    R(ROW_G, -1), R(ROW_DP, +1), R(ROW_SP, +1, B4SOI_WHEN_NO_RB), R(ROW_SP, +1, B4SOI_WHEN_RB), R(ROW_E, -1),
    R(ROW_GE, -1, B4SOI_WHEN_RG2), R(ROW_GM, -1, B4SOI_WHEN_RG3), R(ROW_P, +1, B4SOI_WHEN_BC),
    R(ROW_B, -1, NOT_FD | B4SOI_WHEN_NO_RB), R(ROW_DB, -1, NOT_FD | B4SOI_WHEN_RB),
    R(ROW_B, -1, NOT_FD | B4SOI_WHEN_RB), R(ROW_SB, -1, NOT_FD | B4SOI_WHEN_RB), R(ROW_T, -1, B4SOI_WHEN_SH),
    R(ROW_D, -1, B4SOI_WHEN_RDS), R(ROW_S, +1, B4SOI_WHEN_RDS),
    // Gate resistance.
    E(B4SOI_GE_GE, +1, B4SOI_WHEN_RG1), E(B4SOI_G_GE, -1, B4SOI_WHEN_RG1), E(B4SOI_GE_G, -1, B4SOI_WHEN_RG1),
    E(B4SOI_GE_GE, +1, B4SOI_WHEN_RG2), E(B4SOI_GE_G, +1, B4SOI_WHEN_RG2), E(B4SOI_GE_DP, +1, B4SOI_WHEN_RG2),
    E(B4SOI_GE_SP, +1, B4SOI_WHEN_RG2), E(B4SOI_G_GE, -1, B4SOI_WHEN_RG2),
    E(B4SOI_GE_B, +1, B4SOI_WHEN_RG2 | NOT_FD),
    E(B4SOI_GE_GE, +1, B4SOI_WHEN_RG3), E(B4SOI_GE_GM, -1, B4SOI_WHEN_RG3), E(B4SOI_GM_GE, -1, B4SOI_WHEN_RG3),
    E(B4SOI_GM_GM, +1, B4SOI_WHEN_RG3), E(B4SOI_GM_DP, +1, B4SOI_WHEN_RG3), E(B4SOI_GM_G, +1, B4SOI_WHEN_RG3),
    E(B4SOI_GM_SP, +1, B4SOI_WHEN_RG3), E(B4SOI_GM_E, +1, B4SOI_WHEN_RG3),
    E(B4SOI_GM_B, +1, B4SOI_WHEN_RG3 | NOT_FD), E(B4SOI_DP_GM, +1, B4SOI_WHEN_RG3),
    E(B4SOI_G_GM, -1, B4SOI_WHEN_RG3), E(B4SOI_SP_GM, +1, B4SOI_WHEN_RG3), E(B4SOI_E_GM, +1, B4SOI_WHEN_RG3),
    // Backgate.
    E(B4SOI_DP_E, +1, B4SOI_WHEN_SOI), E(B4SOI_SP_E, +1, B4SOI_WHEN_SOI), E(B4SOI_G_E, +1, B4SOI_WHEN_SOI1),
    E(B4SOI_B_E, -1, B4SOI_WHEN_SOI1),
    E(B4SOI_E_DP, +1), E(B4SOI_E_SP, +1), E(B4SOI_DP_E, +1), E(B4SOI_SP_E, +1), E(B4SOI_E_G, +1),
    E(B4SOI_G_E, +1),
    // Body.
    E(B4SOI_E_B, -1, NOT_FD), E(B4SOI_G_B, -1, NOT_FD | B4SOI_WHEN_RG01), E(B4SOI_G_B, +1, NOT_FD | B4SOI_WHEN_RG23),
    E(B4SOI_DP_B, -1, NOT_FD), E(B4SOI_SP_B, -1, NOT_FD), E(B4SOI_B_E, +1, NOT_FD), E(B4SOI_B_G, +1, NOT_FD),
    E(B4SOI_B_DP, +1, NOT_FD), E(B4SOI_B_SP, +1, NOT_FD), E(B4SOI_B_B, +1, NOT_FD),
    // Body resistance network.
    E(B4SOI_DP_DB, +1, NOT_FD | B4SOI_WHEN_RB), E(B4SOI_SP_SB, +1, NOT_FD | B4SOI_WHEN_RB),
    E(B4SOI_DB_DP, +1, NOT_FD | B4SOI_WHEN_RB), E(B4SOI_DB_DB, +1, NOT_FD | B4SOI_WHEN_RB),
    E(B4SOI_DB_B, -1, NOT_FD | B4SOI_WHEN_RB), E(B4SOI_SB_SP, +1, NOT_FD | B4SOI_WHEN_RB),
    E(B4SOI_SB_B, -1, NOT_FD | B4SOI_WHEN_RB), E(B4SOI_SB_SB, +1, NOT_FD | B4SOI_WHEN_RB),
    E(B4SOI_B_DB, -1, NOT_FD | B4SOI_WHEN_RB), E(B4SOI_B_SB, -1, NOT_FD | B4SOI_WHEN_RB),
    E(B4SOI_B_B, +1, NOT_FD | B4SOI_WHEN_RB),
    // Source and drain resistance as bias-dependent elements.
    E(B4SOI_D_B, +1, NOT_FD | B4SOI_WHEN_RDS), E(B4SOI_S_B, +1, NOT_FD | B4SOI_WHEN_RDS),
    E(B4SOI_D_G, +1, B4SOI_WHEN_RDS), E(B4SOI_D_SP, +1, B4SOI_WHEN_RDS), E(B4SOI_S_DP, +1, B4SOI_WHEN_RDS),
    E(B4SOI_S_G, +1, B4SOI_WHEN_RDS),
    E(B4SOI_E_E, +1),
    // Gate rows.
    E(B4SOI_G_G, +1, B4SOI_WHEN_RG0), E(B4SOI_G_DP, +1, B4SOI_WHEN_RG0), E(B4SOI_G_SP, +1, B4SOI_WHEN_RG0),
    E(B4SOI_G_G, +1, B4SOI_WHEN_RG1), E(B4SOI_G_DP, +1, B4SOI_WHEN_RG1), E(B4SOI_G_SP, +1, B4SOI_WHEN_RG1),
    E(B4SOI_G_G, +1, B4SOI_WHEN_RG23), E(B4SOI_G_DP, +1, B4SOI_WHEN_RG23), E(B4SOI_G_SP, +1, B4SOI_WHEN_RG23),
    // Drain and source rows.
    E(B4SOI_DP_G, +1), E(B4SOI_DP_DP, +1), E(B4SOI_DP_SP, -1), E(B4SOI_DP_D, -1), E(B4SOI_SP_G, +1),
    E(B4SOI_SP_DP, -1), E(B4SOI_SP_SP, +1), E(B4SOI_SP_S, -1), E(B4SOI_D_D, +1), E(B4SOI_D_DP, -1),
    E(B4SOI_S_S, +1), E(B4SOI_S_SP, -1),
    // Body contact and the gate-to-contact tunnelling.
    E(B4SOI_B_P, -1, B4SOI_WHEN_BC), E(B4SOI_P_B, +1, B4SOI_WHEN_BC), E(B4SOI_P_P, +1, B4SOI_WHEN_BC),
    E(B4SOI_G_G, +1), E(B4SOI_P_P, -1, B4SOI_WHEN_BC), E(B4SOI_P_G, -1, B4SOI_WHEN_BC),
    E(B4SOI_G_P, +1, B4SOI_WHEN_BC), E(B4SOI_B_B, -1, B4SOI_WHEN_TIED), E(B4SOI_B_G, -1, B4SOI_WHEN_TIED),
    E(B4SOI_G_B, +1, B4SOI_WHEN_TIED),
    // Self-heating.
    E(B4SOI_DP_T, +1, B4SOI_WHEN_SH), E(B4SOI_SP_T, +1, B4SOI_WHEN_SH), E(B4SOI_B_T, +1, B4SOI_WHEN_SH),
    E(B4SOI_E_T, +1, B4SOI_WHEN_SH), E(B4SOI_G_T, +1, B4SOI_WHEN_SH), E(B4SOI_T_T, +1, B4SOI_WHEN_SH),
    E(B4SOI_T_G, +1, B4SOI_WHEN_SH), E(B4SOI_T_B, +1, B4SOI_WHEN_SH), E(B4SOI_T_DP, +1, B4SOI_WHEN_SH),
    E(B4SOI_T_SP, +1, B4SOI_WHEN_SH), E(B4SOI_T_E, +1, B4SOI_WHEN_SH | B4SOI_WHEN_SOI),
};

// The signs as factors: adding -1 times a value is subtracting it, bit for
// bit.
constexpr auto B4SOIstampSign = [] {
    struct Signs {
        double s[B4SOI_STAMP_COUNT];
        constexpr double operator[](int k) const { return s[k]; }
    } out {};
    for (int k = 0; k < B4SOI_STAMP_COUNT; k++)
        out.s[k] = B4SOIstampTable[k].sign;
    return out;
}();

} // namespace

unsigned B4SOIstampConditions(const B4SOIinstance* here, int rdsmod)
{
    unsigned w = 0;
    static constexpr unsigned gate[4] = {
        B4SOI_WHEN_RG0 | B4SOI_WHEN_RG01, B4SOI_WHEN_RG1 | B4SOI_WHEN_RG01, B4SOI_WHEN_RG2 | B4SOI_WHEN_RG23,
        B4SOI_WHEN_RG3 | B4SOI_WHEN_RG23,
    };
    if (here->rgatemod >= 0 && here->rgatemod <= 3)
        w |= gate[here->rgatemod];
    w |= here->rbodymod ? B4SOI_WHEN_RB : B4SOI_WHEN_NO_RB;
    if (here->soimod != 2)
        w |= B4SOI_WHEN_NOT_FD;
    if (here->soimod == 1)
        w |= B4SOI_WHEN_SOI1;
    if (here->soimod != 0)
        w |= B4SOI_WHEN_SOI;
    if (here->bodyMod == B4SOI_BODY_RESISTOR)
        w |= B4SOI_WHEN_BC;
    if (here->bodyMod == B4SOI_BODY_TIED)
        w |= B4SOI_WHEN_TIED;
    if (here->selfHeat)
        w |= B4SOI_WHEN_SH;
    if (rdsmod != 0)
        w |= B4SOI_WHEN_RDS;
    return w;
}

bool B4SOIstampEntryUsed(int k, unsigned conditions)
{
    const unsigned when = B4SOIstampTable[k].when;
    return (conditions & when) == when;
}

void B4SOIstampPrepare(B4SOIinstance* h, int rdsmod, const SparseElement* ground)
{
    const unsigned conditions = B4SOIstampConditions(h, rdsmod);
    int n = 0;
    for (int k = 0; k < B4SOI_STAMP_COUNT; k++) {
        if (k == B4SOI_SV_RG1_GE_GE)
            h->stampRhsCount = n;
        if (B4SOIstampEntryUsed(k, conditions))
            h->stampEntries[n++] = static_cast<unsigned char>(k);
    }
    h->stampEntryCount = n;
    // Nothing reads the ground's element: what it would receive is lost.
    int slots = 0;
    for (int j = h->stampRhsCount; j < n; j++) {
        const int k = h->stampEntries[j];
        if (h->elements[B4SOIstampTable[k].target] != ground)
            h->stampSlotEntries[slots++] = static_cast<unsigned char>(k);
    }
    h->stampSlotCount = slots;
    h->stampRhs = nullptr;
    h->stampSlots = nullptr;
}

// A run's counts fit its bytes.
static_assert(B4SOI_STAMP_VALUES <= 255);

void B4SOIplaceStamp(B4SOIinstance* h, B4SOIstampRun* run, B4SOIrhsSlot* rhs, B4SOIstampSlot* slots)
{
    const int rows[ROW_COUNT] = {
        h->gateInternalNode, h->head.drainPrimeNode, h->head.sourcePrimeNode, h->backgateNode, h->gateNode,
        h->gateMidNode, h->bodyContactNode, h->bodyNode, h->drainBodyNode, h->sourceBodyNode, h->tempNode,
        h->drainNode, h->sourceNode,
    };
    *run = { static_cast<unsigned char>(h->stampRhsCount), static_cast<unsigned char>(h->stampSlotCount),
        static_cast<unsigned char>(h->debug != 0) };
    h->stampRhs = rhs;
    for (int j = 0; j < h->stampRhsCount; j++)
        rhs[j] = { rows[B4SOIstampTable[h->stampEntries[j]].target], 0.0 };
    h->stampSlots = slots;
    for (int s = 0; s < h->stampSlotCount; s++)
        slots[s] = { h->elements[B4SOIstampTable[h->stampSlotEntries[s]].target], 0.0 };
}

void B4SOIreleaseStampStore(B4SOIstampStore* store)
{
    mem_release(store->runs);
    mem_release(store->rhs);
    mem_release(store->slots);
    *store = {};
}

void B4SOIaddMatrixValues(const B4SOIinstance* h, const double* re, const double* im)
{
    const int n = h->stampEntryCount;
    for (int j = h->stampRhsCount; j < n; j++) {
        const int k = h->stampEntries[j];
        SparseElement* element = h->elements[B4SOIstampTable[k].target];
        element->Re += B4SOIstampSign[k] * re[k];
        if (im)
            sparse_im(element) += B4SOIstampSign[k] * im[k];
    }
}

void B4SOIfillSmallSignal(B4SOIinstance* h, const double* re, const double* cap)
{
    // Adding a value times -1 is subtracting it, and the sign commutes
    // with the factors the loads apply (omega, s), bit for bit.
    B4SOIsmallSignalEntry* entry = h->smallSignal;
    for (int j = h->stampRhsCount; j < h->stampEntryCount; j++, entry++) {
        const int k = h->stampEntries[j];
        entry->element = h->elements[B4SOIstampTable[k].target];
        entry->re = B4SOIstampSign[k] * re[k];
        entry->cap = B4SOIstampSign[k] * cap[k];
    }
    h->smallSignalFresh = 1;
}

void B4SOIaddDebugDiagonals(const B4SOIinstance* h)
{
    if (h->debug == 0)
        return;
    for (int k = 0; k < B4SOI_DEBUG_NODES; k++)
        h->elements[B4SOI_DEBUG_FIRST + k]->Re += 1.0;
}

void B4SOIcopyStampValues(B4SOIinstance* h)
{
    const double* v = h->stampValues;
    B4SOIrhsSlot* rhs = h->stampRhs;
    for (int j = 0; j < h->stampRhsCount; j++) {
        const int k = h->stampEntries[j];
        rhs[j].value = B4SOIstampSign[k] * v[k];
    }
    B4SOIstampSlot* slot = h->stampSlots;
    for (int s = 0; s < h->stampSlotCount; s++) {
        const int k = h->stampSlotEntries[s];
        slot[s].value = B4SOIstampSign[k] * v[k];
    }
}

namespace {

// One instance's slots added; its debug nodes are the caller's.
inline void B4SOIaddSlots(const B4SOIrhsSlot* r, int rhsCount, const B4SOIstampSlot* s, int slotCount, double* rhs)
{
    for (int j = 0; j < rhsCount; j++)
        rhs[r[j].row] += r[j].value;
    for (int j = 0; j < slotCount; j++)
        s[j].element->Re += s[j].value;
}

void B4SOIstampDebug(const B4SOIinstance* h, double* rhs)
{
    for (int k = 0; k < B4SOI_DEBUG_NODES; k++)
        rhs[h->debugNodes[k]] = h->debugValues[k];
    B4SOIaddDebugDiagonals(h);
}

} // namespace

void B4SOIstampInstance(B4SOIinstance* h, double* rhs)
{
    B4SOIcopyStampValues(h);
    B4SOIaddSlots(h->stampRhs, h->stampRhsCount, h->stampSlots, h->stampSlotCount, rhs);
    if (h->debug != 0)
        B4SOIstampDebug(h, rhs);
}

void B4SOIfetchStampElements(const B4SOIinstance* h)
{
    for (int j = h->stampRhsCount; j < h->stampEntryCount; j++)
        __builtin_prefetch(h->elements[B4SOIstampTable[h->stampEntries[j]].target], 1);
}

void B4SOIstampMatrix(B4SOImodel* model, CircuitRecord* circuit)
{
    // The store's three blocks front to back, which the processor sees
    // coming; the elements of one instance lie mostly side by side, and
    // after the previous instance's. (Asking for the next instance's
    // elements ahead was no faster.)
    const B4SOIstampRun* run = model->stampStore.runs;
    const B4SOIrhsSlot* r = model->stampStore.rhs;
    const B4SOIstampSlot* s = model->stampStore.slots;
    double* rhs = circuit->rhs;
    const int count = model->instanceCount;
    for (int i = 0; i < count; i++) {
        const int rhsCount = run[i].rhsCount, slotCount = run[i].slotCount;
        B4SOIaddSlots(r, rhsCount, s, slotCount, rhs);
        if (run[i].debug && model->instanceArray[i]->debug != 0)
            B4SOIstampDebug(model->instanceArray[i], rhs);
        r += rhsCount;
        s += slotCount;
    }
}
