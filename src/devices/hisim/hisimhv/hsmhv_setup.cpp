// Setting HiSIMHV up: per model its defaults (hsmhv_defaults.cpp); per
// instance, in list order, its state slots (34 with the model's conqs,
// else 29), its defaults, its internal nodes, its matrix elements, then its
// binned values, and the list of its stamps; after the model's instances
// its checks. After all models
// the bypass option is turned off and the trapezoidal method advised
// against, each with its line on stderr.
//
// Internal nodes: "drain" and "source" behind the series resistances
// (corsrd 1 or 3, resistance > 0), "gate" behind the gate resistance
// (corg 1, rshg > 0), "dbody", "body" and "sbody" of the body network
// (corbnet 1), "temp" for self-heating without a sixth node, "qi_nqs" and
// "qb_nqs" with conqs. A node an earlier setup made is kept, also by the
// pole-zero setup, which runs on a set-up circuit: were a prime field
// mapped back to its terminal there, its node would stay in the circuit
// unstamped. The unprepare removes the prime and body nodes and keeps
// "temp" and the NQS nodes for the next setup.
#include "devices/hisim/hisimhv/hsmhv_setup.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "circuit/util/memory.h"
#include "devices/common/dev_free.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using I = HSMHVinstance;
using B = HSMHVblock;

enum HSMHVnode : unsigned char { N_D, N_G, N_S, N_B, N_SUB, N_T, N_DP, N_GP, N_SP, N_BP, N_DB, N_SB, N_QI, N_QB };

int HSMHVnodeNumber(const HSMHVinstance* here, HSMHVnode node)
{
    switch (node) {
    case N_D: return here->header.terminalNodes[0];
    case N_G: return here->header.terminalNodes[1];
    case N_S: return here->header.terminalNodes[2];
    case N_B: return here->header.terminalNodes[3];
    case N_SUB: return here->header.terminalNodes[4];
    case N_T: return here->header.terminalNodes[5];
    case N_DP: return here->drainPrimeNode;
    case N_GP: return here->gatePrimeNode;
    case N_SP: return here->sourcePrimeNode;
    case N_BP: return here->bodyPrimeNode;
    case N_DB: return here->drainBodyNode;
    case N_SB: return here->sourceBodyNode;
    case N_QI: return here->qiNqsNode;
    case N_QB: return here->qbNqsNode;
    }
    return 0;
}

struct HSMHVelementPlace {
    SparseElement* B::*element;
    HSMHVnode row;
    HSMHVnode column;
};

// The five groups of elements, each in the order obtained: always; with a
// substrate node; with self-heating; with NQS; with NQS and self-heating.
constexpr HSMHVelementPlace HSMHVgroup1[] = {
    { &B::elem_dp_bp, N_DP, N_BP },
    { &B::elem_sp_bp, N_SP, N_BP },
    { &B::elem_gp_bp, N_GP, N_BP },
    { &B::elem_bp_d, N_BP, N_D },
    { &B::elem_bp_dp, N_BP, N_DP },
    { &B::elem_bp_sp, N_BP, N_SP },
    { &B::elem_bp_gp, N_BP, N_GP },
    { &B::elem_bp_bp, N_BP, N_BP },
    { &B::elem_d_d, N_D, N_D },
    { &B::elem_gp_gp, N_GP, N_GP },
    { &B::elem_s_s, N_S, N_S },
    { &B::elem_dp_dp, N_DP, N_DP },
    { &B::elem_sp_sp, N_SP, N_SP },
    { &B::elem_d_dp, N_D, N_DP },
    { &B::elem_gp_dp, N_GP, N_DP },
    { &B::elem_gp_sp, N_GP, N_SP },
    { &B::elem_s_sp, N_S, N_SP },
    { &B::elem_dp_sp, N_DP, N_SP },
    { &B::elem_dp_d, N_DP, N_D },
    { &B::elem_dp_gp, N_DP, N_GP },
    { &B::elem_sp_gp, N_SP, N_GP },
    { &B::elem_sp_s, N_SP, N_S },
    { &B::elem_sp_dp, N_SP, N_DP },
    { &B::elem_g_g, N_G, N_G },
    { &B::elem_g_gp, N_G, N_GP },
    { &B::elem_gp_g, N_GP, N_G },
    { &B::elem_d_db, N_D, N_DB },
    { &B::elem_s_sb, N_S, N_SB },
    { &B::elem_db_d, N_DB, N_D },
    { &B::elem_db_db, N_DB, N_DB },
    { &B::elem_db_bp, N_DB, N_BP },
    { &B::elem_bp_db, N_BP, N_DB },
    { &B::elem_bp_b, N_BP, N_B },
    { &B::elem_bp_sb, N_BP, N_SB },
    { &B::elem_sb_s, N_SB, N_S },
    { &B::elem_sb_bp, N_SB, N_BP },
    { &B::elem_sb_sb, N_SB, N_SB },
    { &B::elem_b_bp, N_B, N_BP },
    { &B::elem_b_b, N_B, N_B },
    { &B::elem_d_gp, N_D, N_GP },
    { &B::elem_d_s, N_D, N_S },
    { &B::elem_d_bp, N_D, N_BP },
    { &B::elem_dp_s, N_DP, N_S },
    { &B::elem_s_gp, N_S, N_GP },
    { &B::elem_s_d, N_S, N_D },
    { &B::elem_s_bp, N_S, N_BP },
    { &B::elem_sp_d, N_SP, N_D },
    { &B::elem_gp_d, N_GP, N_D },
    { &B::elem_gp_s, N_GP, N_S },
    { &B::elem_bp_s, N_BP, N_S },
};
constexpr HSMHVelementPlace HSMHVgroup2[] = {
    { &B::elem_d_sub, N_D, N_SUB },
    { &B::elem_dp_sub, N_DP, N_SUB },
    { &B::elem_s_sub, N_S, N_SUB },
    { &B::elem_sp_sub, N_SP, N_SUB },
};
constexpr HSMHVelementPlace HSMHVgroup3[] = {
    { &B::elem_t_t, N_T, N_T },
    { &B::elem_t_d, N_T, N_D },
    { &B::elem_t_dp, N_T, N_DP },
    { &B::elem_t_s, N_T, N_S },
    { &B::elem_t_sp, N_T, N_SP },
    { &B::elem_dp_t, N_DP, N_T },
    { &B::elem_sp_t, N_SP, N_T },
    { &B::elem_t_gp, N_T, N_GP },
    { &B::elem_t_bp, N_T, N_BP },
    { &B::elem_gp_t, N_GP, N_T },
    { &B::elem_bp_t, N_BP, N_T },
    { &B::elem_db_t, N_DB, N_T },
    { &B::elem_sb_t, N_SB, N_T },
    { &B::elem_d_t, N_D, N_T },
    { &B::elem_s_t, N_S, N_T },
};
constexpr HSMHVelementPlace HSMHVgroup4[] = {
    { &B::elem_dp_qi, N_DP, N_QI },
    { &B::elem_gp_qi, N_GP, N_QI },
    { &B::elem_gp_qb, N_GP, N_QB },
    { &B::elem_sp_qi, N_SP, N_QI },
    { &B::elem_bp_qb, N_BP, N_QB },
    { &B::elem_qi_dp, N_QI, N_DP },
    { &B::elem_qi_gp, N_QI, N_GP },
    { &B::elem_qi_sp, N_QI, N_SP },
    { &B::elem_qi_bp, N_QI, N_BP },
    { &B::elem_qi_qi, N_QI, N_QI },
    { &B::elem_qb_dp, N_QB, N_DP },
    { &B::elem_qb_gp, N_QB, N_GP },
    { &B::elem_qb_sp, N_QB, N_SP },
    { &B::elem_qb_bp, N_QB, N_BP },
    { &B::elem_qb_qb, N_QB, N_QB },
};
constexpr HSMHVelementPlace HSMHVgroup5[] = {
    { &B::elem_qi_t, N_QI, N_T },
    { &B::elem_qb_t, N_QB, N_T },
};
static_assert(std::size(HSMHVgroup1) + std::size(HSMHVgroup2) + std::size(HSMHVgroup3) + std::size(HSMHVgroup4)
        + std::size(HSMHVgroup5)
    == HSMHV_ELEMENT_COUNT);

// The elements an instance has obtained, by the first of its node roles
// with the same node number for the row and the column: roles that share
// a node (a drain without its series resistance, a body without its
// network) ask the matrix once for each element they share.
struct HSMHVelementMemo {
    int node[N_QB + 1];
    unsigned char first[N_QB + 1];
    SparseElement* element[N_QB + 1][N_QB + 1];
};

void HSMHVstartMemo(const HSMHVinstance* here, HSMHVelementMemo* memo)
{
    for (int role = 0; role <= N_QB; role++) {
        memo->node[role] = HSMHVnodeNumber(here, static_cast<HSMHVnode>(role));
        int first = 0;
        while (memo->node[first] != memo->node[role])
            first++;
        memo->first[role] = static_cast<unsigned char>(first);
        for (SparseElement*& e : memo->element[role])
            e = nullptr;
    }
}

template <std::size_t N>
ErrorCode HSMHVgetElements(
    SparseMatrix* matrix, HSMHVinstance* here, HSMHVelementMemo* memo, const HSMHVelementPlace (&places)[N])
{
    for (const HSMHVelementPlace& place : places) {
        SparseElement*& element = memo->element[memo->first[place.row]][memo->first[place.column]];
        if (!element)
            element = sparse_element_at(matrix, memo->node[place.row], memo->node[place.column]);
        if (!element)
            return ERR_NO_MEMORY;
        here->block->*place.element = element;
    }
    return ERR_OK;
}

// The node "<name>#<suffix>" in *field when wanted, made when the field
// holds none (below 1) and kept when it holds one; else the terminal's node.
ErrorCode HSMHVinternalNode(
    CircuitRecord* circuit, HSMHVinstance* here, int* field, const char* suffix, int terminal, bool wanted)
{
    if (!wanted) {
        *field = terminal;
        return ERR_OK;
    }
    if (*field < 1 || *field == terminal)
        *field = 0; // none yet, or the terminal of a setup with the network off
    return DEVinternalNode(circuit, field, here->header.instanceName, suffix, terminal, false);
}

ErrorCode HSMHVmakeNodes(HSMHVmodel* model, HSMHVinstance* here, CircuitRecord* circuit)
{
    int* terminals = here->header.terminalNodes;
    const bool series = model->HSMHV_corsrd == 1 || model->HSMHV_corsrd == 3;
    const double rd = (here->ldrift2 * model->HSMHV_rdslp2 * 1e6 + model->HSMHV_rdict2)
            * (1e6 * here->ldrift1 * model->HSMHV_rdslp1 + model->HSMHV_rdict1) * (model->HSMHV_rdvd + model->HSMHV_rd)
        + here->nrd * model->HSMHV_rsh * here->nf;
    const double rs = (here->ldrift2s * model->HSMHV_rdslp2 * 1e6 + model->HSMHV_rdict2)
            * (1e6 * here->ldrift1s * model->HSMHV_rdslp1 + model->HSMHV_rdict1) * model->HSMHV_rs
        + here->nrs * model->HSMHV_rsh * here->nf;
    const bool drain = series && rd > 0.0;
    if (drain && here->drainPrimeNode < 1 && model->HSMHV_rd == 0.0)
        model->HSMHV_rd = 1e-50; // for good: every later setup and instance sees it
    if (ErrorCode error = HSMHVinternalNode(circuit, here, &here->drainPrimeNode, "drain", terminals[0], drain))
        return error;
    here->drainConductance = 0.0;
    const bool source = series && rs > 0.0;
    if (ErrorCode error = HSMHVinternalNode(circuit, here, &here->sourcePrimeNode, "source", terminals[2], source))
        return error;
    here->sourceConductance = 0.0;
    const bool gate = here->corg == 1 && model->HSMHV_rshg > 0.0;
    if (ErrorCode error = HSMHVinternalNode(circuit, here, &here->gatePrimeNode, "gate", terminals[1], gate))
        return error;
    const bool body = here->corbnet == 1;
    if (ErrorCode error = HSMHVinternalNode(circuit, here, &here->drainBodyNode, "dbody", terminals[3], body))
        return error;
    if (ErrorCode error = HSMHVinternalNode(circuit, here, &here->bodyPrimeNode, "body", terminals[3], body))
        return error;
    if (ErrorCode error = HSMHVinternalNode(circuit, here, &here->sourceBodyNode, "sbody", terminals[3], body))
        return error;
    // The fifth node of a five-node card is the temperature node (once).
    if (here->cosubnode == 0 && terminals[4] >= 1 && terminals[5] < 1) {
        terminals[5] = terminals[4];
        terminals[4] = -1;
    }
    if (here->coselfheat >= 1 && terminals[5] < 1) {
        terminals[5] = 0;
        if (ErrorCode error = DEVinternalNode(circuit, &terminals[5], here->header.instanceName, "temp", 0, false))
            return error;
    } else if (here->coselfheat < 1) {
        terminals[5] = -1;
    }
    if (model->HSMHV_conqs != 0) {
        if (ErrorCode error = DEVinternalNode(circuit, &here->qiNqsNode, here->header.instanceName, "qi_nqs", 0, false))
            return error;
        if (ErrorCode error = DEVinternalNode(circuit, &here->qbNqsNode, here->header.instanceName, "qb_nqs", 0, false))
            return error;
    }
    return ERR_OK;
}

ErrorCode HSMHVprepareInstance(
    SparseMatrix* matrix, HSMHVmodel* model, HSMHVinstance* here, CircuitRecord* circuit, int* stateCount)
{
    here->header.stateBase = *stateCount;
    *stateCount += model->HSMHV_conqs != 0 ? HSMHV_STATE_COUNT_NQS : HSMHV_STATE_COUNT;
    HSMHVinstanceDefaults(model, here);
    if (ErrorCode error = HSMHVmakeNodes(model, here, circuit))
        return error;
    HSMHVcopyToBlock(here);
    const bool selfHeat = here->coselfheat >= 1;
    const bool nqs = model->HSMHV_conqs != 0;
    HSMHVelementMemo memo;
    HSMHVstartMemo(here, &memo);
    ErrorCode error = HSMHVgetElements(matrix, here, &memo, HSMHVgroup1);
    if (!error && here->header.terminalNodes[4] >= 1)
        error = HSMHVgetElements(matrix, here, &memo, HSMHVgroup2);
    if (!error && selfHeat)
        error = HSMHVgetElements(matrix, here, &memo, HSMHVgroup3);
    if (!error && nqs)
        error = HSMHVgetElements(matrix, here, &memo, HSMHVgroup4);
    if (!error && nqs && selfHeat)
        error = HSMHVgetElements(matrix, here, &memo, HSMHVgroup5);
    if (error)
        return error;
    HSMHVlistStamps(model, here, &matrix->TrashElement);
    HSMHVinstanceSizes(model, here);
    return ERR_OK;
}

// The instance as the later[k] of the instances k + 1 places before it in
// the list (before[k], records the setup has just written), then first of
// those (called in list order).
void HSMHVlinkLater(HSMHVinstance* (&before)[4], HSMHVinstance* here)
{
    for (HSMHVinstance*& later : here->later)
        later = nullptr;
    for (int k = 0; k < 4; k++) {
        if (before[k])
            before[k]->later[k] = here;
    }
    for (int k = 3; k > 0; k--)
        before[k] = before[k - 1];
    before[0] = here;
}

// An array of `count` blocks: a load walks the whole array each call, so
// a large one lies on large pages (see mem_alloc_large). mem_release of
// its start gives it back.
HSMHVblock* HSMHVallocateBlocks(std::size_t count)
{
    return static_cast<HSMHVblock*>(mem_alloc_large(sizeof(HSMHVblock) * count, alignof(HSMHVblock)));
}

// The instances' blocks in list order. A list whose instances all have
// blocks in the model's array keeps it (a setup of a list narrowed to some
// of them, as the sensitivity analysis makes, leaves the others' blocks in
// place); else a new array takes, in list order, what each instance's
// block held, and the old one goes.
ErrorCode HSMHVmakeBlocks(HSMHVmodel* model)
{
    int count = 0;
    bool inside = model->blocks != nullptr;
    for (auto* here = reinterpret_cast<HSMHVinstance*>(model->header.instances); here;
         here = reinterpret_cast<HSMHVinstance*>(here->header.nextInstance)) {
        count++;
        inside = inside && here->block >= model->blocks && here->block < model->blocks + model->blockCount;
    }
    if (inside)
        return ERR_OK;
    HSMHVblock* blocks = HSMHVallocateBlocks(static_cast<std::size_t>(count));
    int k = 0;
    for (auto* here = reinterpret_cast<HSMHVinstance*>(model->header.instances); here;
         here = reinterpret_cast<HSMHVinstance*>(here->header.nextInstance), k++) {
        HSMHVblock* block = blocks + k;
        if (here->block)
            std::memcpy(static_cast<void*>(block), here->block, sizeof(HSMHVblock));
        else
            std::memset(static_cast<void*>(block), 0, sizeof(HSMHVblock));
        block->record = here;
        here->block = block;
    }
    mem_release(model->blocks);
    model->blocks = blocks;
    model->blockCount = count;
    return ERR_OK;
}

void HSMHVfreeBlocks(ModelHeader* head)
{
    auto* model = reinterpret_cast<HSMHVmodel*>(head);
    for (auto* here = reinterpret_cast<HSMHVinstance*>(model->header.instances); here;
         here = reinterpret_cast<HSMHVinstance*>(here->header.nextInstance))
        here->block = nullptr;
    mem_release(model->blocks);
    model->blocks = nullptr;
    model->blockCount = 0;
}

} // namespace

void HSMHVcopyToBlock(HSMHVinstance* here)
{
    HSMHVblock* k = here->block;
    if (!k)
        return;
    k->header.stateBase = here->header.stateBase;
    std::copy(std::begin(here->header.terminalNodes), std::end(here->header.terminalNodes), k->header.terminalNodes);
    k->drainPrimeNode = here->drainPrimeNode, k->gatePrimeNode = here->gatePrimeNode;
    k->sourcePrimeNode = here->sourcePrimeNode, k->bodyPrimeNode = here->bodyPrimeNode;
    k->drainBodyNode = here->drainBodyNode, k->sourceBodyNode = here->sourceBodyNode;
    k->qiNqsNode = here->qiNqsNode, k->qbNqsNode = here->qbNqsNode;
    k->off = here->off;
    k->coselfheat = here->coselfheat, k->corbnet = here->corbnet, k->corg = here->corg;
    k->rbpb = here->rbpb, k->rbpd = here->rbpd, k->rbps = here->rbps, k->rbdb = here->rbdb, k->rbsb = here->rbsb;
    const HSMHVtempValues& t = here->tv;
    k->gateConductance = t.gateConductance, k->bodyConductanceB = t.bodyConductanceB;
    k->bodyConductanceD = t.bodyConductanceD, k->bodyConductanceS = t.bodyConductanceS;
    k->thermalResistance = t.thermalResistance, k->thermalCapacitance = t.thermalCapacitance;
    k->powerRatio = t.powerRatio, k->powrat = here->bin.powrat;
}

const HSMHVevaluation& HSMHVevaluationOf(const HSMHVinstance* here)
{
    static const HSMHVevaluation none {};
    return here->block ? here->block->eval : none;
}

ErrorCode HSMHVfreeAll(ModelHeader** head)
{
    for (ModelHeader* model = *head; model; model = model->nextModel)
        HSMHVfreeBlocks(model);
    return MUTfreeAll(head);
}

ErrorCode HSMHVremoveModel(CircuitRecord*, ModelHeader* model)
{
    HSMHVfreeBlocks(model);
    return ERR_OK;
}

ErrorCode HSMHVprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    const ErrorCode error = DEVvisitModels<HSMHVmodel>(head, [&](HSMHVmodel* model) {
        HSMHVmodelDefaults(model);
        if (ErrorCode failed = HSMHVmakeBlocks(model))
            return failed;
        HSMHVinstance* before[4] = {};
        const ErrorCode failed = DEVvisitAllOf<HSMHVmodel, HSMHVinstance>(model, [&](HSMHVmodel*, HSMHVinstance* here) {
            HSMHVlinkLater(before, here);
            return HSMHVprepareInstance(matrix, model, here, circuit, stateCount);
        });
        if (!failed)
            HSMHVmodelChecks(model);
        return failed;
    });
    if (error)
        return error;
    if (circuit->bypass == 1) {
        std::fprintf(stderr, "\nwarning(HiSIMHV): The BYPASS option is reset to 0 for reliable simulation.\n");
        circuit->bypass = 0;
    }
    if (circuit->integMethod == 1) {
        std::fprintf(stderr,
            "\nwarning(HiSIMHV): Recommend the Gear method for reliable simulation with '.options METHOD=GEAR'.\n");
    }
    return ERR_OK;
}

ErrorCode HSMHVunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<HSMHVmodel, HSMHVinstance>(head, [&](HSMHVmodel*, HSMHVinstance* here) {
        const int* terminals = here->header.terminalNodes;
        const struct {
            int* field;
            int terminal;
        } nodes[] = { { &here->drainPrimeNode, terminals[0] }, { &here->sourcePrimeNode, terminals[2] },
            { &here->gatePrimeNode, terminals[1] }, { &here->bodyPrimeNode, terminals[3] },
            { &here->drainBodyNode, terminals[3] }, { &here->sourceBodyNode, terminals[3] } };
        for (const auto& node : nodes) {
            if (*node.field != 0 && *node.field != node.terminal) {
                if (*node.field > 0)
                    CKTremoveNodeNum(circuit, *node.field);
                *node.field = 0;
            }
        }
    });
    return ERR_OK;
}

// The initial voltages not given come from the solution at the terminals.
ErrorCode HSMHVinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<HSMHVmodel, HSMHVinstance>(head, [&](HSMHVmodel*, HSMHVinstance* here) {
        const int* t = here->header.terminalNodes;
        const double* rhs = circuit->rhs;
        if (!DEVisGiven<HSMHVinstanceTable, &I::icBulkSource>(here))
            here->icBulkSource = rhs[t[3]] - rhs[t[2]];
        if (!DEVisGiven<HSMHVinstanceTable, &I::icDrainSource>(here))
            here->icDrainSource = rhs[t[0]] - rhs[t[2]];
        if (!DEVisGiven<HSMHVinstanceTable, &I::icGateSource>(here))
            here->icGateSource = rhs[t[1]] - rhs[t[2]];
    });
    return ERR_OK;
}
