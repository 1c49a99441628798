// Setting HiSIM2 up: per model its defaults (hsm2_defaults.cpp); per
// instance, in list order,
//   1. its state slots, 21 with the model's conqs, else 18;
//   2. its defaults, and corbnet, corg, the substrate resistances and
//      mphdfm from the model when not given (corbnet and corg also when
//      given other than 0 or 1, with a warning);
//   3. the internal nodes: "drain" and "source" behind the external series
//      resistances (corsrd < 0), "gate" behind the gate resistance (corg 1
//      and rshg > 0), "dbody", "body" and "sbody" of the substrate network
//      (corbnet 1); a node of an earlier preparation is kept, and a
//      network that is off leaves its terminal's node in the field;
//   4. the 45 matrix elements, those of an absent network left null; one in
//      the ground row or column is the model's ground place of its number.
// The drain (source) node is made only when that side's resistance can be
// positive: rsh > 0 with nrd (nrs) > 0, or rd (rs) > 0. Else the channel
// would hang on a node tied to its terminal by a conductance of 0.
// The unprepare removes the internal nodes again.
#include "devices/hisim/hisim2/hsm2_tables.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

#include <cstdio>
#include <iterator>

namespace {

using I = HSM2instance;

// The nodes an element joins.
enum HSM2node : unsigned char { N_D, N_G, N_S, N_B, N_DP, N_GP, N_SP, N_BP, N_DB, N_SB };

int HSM2nodeNumber(const HSM2instance* here, HSM2node node)
{
    switch (node) {
    case N_D: return here->header.terminalNodes[0];
    case N_G: return here->header.terminalNodes[1];
    case N_S: return here->header.terminalNodes[2];
    case N_B: return here->header.terminalNodes[3];
    case N_DP: return here->dNodePrime;
    case N_GP: return here->gNodePrime;
    case N_SP: return here->sNodePrime;
    case N_BP: return here->bNodePrime;
    case N_DB: return here->dbNode;
    case N_SB: return here->sbNode;
    }
    return 0;
}

struct HSM2elementPlace {
    SparseElement* I::*element;
    HSM2node row;
    HSM2node column;
};

// Columns: the element, its row and column; in the order they are obtained.
constexpr HSM2elementPlace HSM2channelElements[] = {
    { &I::HSM2DPbpElement, N_DP, N_BP },
    { &I::HSM2SPbpElement, N_SP, N_BP },
    { &I::HSM2GPbpElement, N_GP, N_BP },
    { &I::HSM2BPdpElement, N_BP, N_DP },
    { &I::HSM2BPspElement, N_BP, N_SP },
    { &I::HSM2BPgpElement, N_BP, N_GP },
    { &I::HSM2BPbpElement, N_BP, N_BP },
    { &I::HSM2DdElement, N_D, N_D },
    { &I::HSM2GPgpElement, N_GP, N_GP },
    { &I::HSM2SsElement, N_S, N_S },
    { &I::HSM2DPdpElement, N_DP, N_DP },
    { &I::HSM2SPspElement, N_SP, N_SP },
    { &I::HSM2DdpElement, N_D, N_DP },
    { &I::HSM2GPdpElement, N_GP, N_DP },
    { &I::HSM2GPspElement, N_GP, N_SP },
    { &I::HSM2SspElement, N_S, N_SP },
    { &I::HSM2DPspElement, N_DP, N_SP },
    { &I::HSM2DPdElement, N_DP, N_D },
    { &I::HSM2DPgpElement, N_DP, N_GP },
    { &I::HSM2SPgpElement, N_SP, N_GP },
    { &I::HSM2SPsElement, N_SP, N_S },
    { &I::HSM2SPdpElement, N_SP, N_DP },
};
constexpr HSM2elementPlace HSM2gateElements[] = {
    { &I::HSM2GgElement, N_G, N_G },
    { &I::HSM2GgpElement, N_G, N_GP },
    { &I::HSM2GPgElement, N_GP, N_G },
    { &I::HSM2GdpElement, N_G, N_DP },
    { &I::HSM2GspElement, N_G, N_SP },
    { &I::HSM2GbpElement, N_G, N_BP },
};
constexpr HSM2elementPlace HSM2substrateElements[] = {
    { &I::HSM2DPdbElement, N_DP, N_DB },
    { &I::HSM2SPsbElement, N_SP, N_SB },
    { &I::HSM2DBdpElement, N_DB, N_DP },
    { &I::HSM2DBdbElement, N_DB, N_DB },
    { &I::HSM2DBbpElement, N_DB, N_BP },
    { &I::HSM2DBbElement, N_DB, N_B },
    { &I::HSM2BPdbElement, N_BP, N_DB },
    { &I::HSM2BPbElement, N_BP, N_B },
    { &I::HSM2BPsbElement, N_BP, N_SB },
    { &I::HSM2SBspElement, N_SB, N_SP },
    { &I::HSM2SBbpElement, N_SB, N_BP },
    { &I::HSM2SBbElement, N_SB, N_B },
    { &I::HSM2SBsbElement, N_SB, N_SB },
    { &I::HSM2BsbElement, N_B, N_SB },
    { &I::HSM2BbpElement, N_B, N_BP },
    { &I::HSM2BdbElement, N_B, N_DB },
    { &I::HSM2BbElement, N_B, N_B },
};
static_assert(std::size(HSM2channelElements) + std::size(HSM2gateElements) + std::size(HSM2substrateElements)
    == HSM2_ELEMENT_COUNT);

// The elements of one table; `first` is the place of its first element
// among the instance's 45. An element in the ground row or column (the
// matrix's trash element) becomes the model's ground place of that number.
template <std::size_t N>
ErrorCode HSM2getElements(
    SparseMatrix* matrix, HSM2model* model, HSM2instance* here, const HSM2elementPlace (&places)[N], int first)
{
    const SparseElement* trash = sparse_element_at(matrix, 0, 0);
    int at = first;
    for (const HSM2elementPlace& place : places) {
        SparseElement* element
            = sparse_element_at(matrix, HSM2nodeNumber(here, place.row), HSM2nodeNumber(here, place.column));
        if (!element)
            return ERR_NO_MEMORY;
        here->*place.element = element == trash ? model->groundElements.at(at) : element;
        at++;
    }
    return ERR_OK;
}

// A switch given other than 0 or 1 takes the model's value, with a warning.
int HSM2switchOf(bool given, int value, int modelValue, const char* name)
{
    if (!given)
        return modelValue;
    if (value == 0 || value == 1)
        return value;
    std::printf("warning(HiSIM2): %s has been set to its default value: %d.\n", name, modelValue);
    return modelValue;
}

// The value of a parameter the card did not give.
template <auto Field> void HSM2byDefault(HSM2instance* here, double value)
{
    if (!DEVisGiven<HSM2instanceTable, Field>(here))
        here->*Field = value;
}

void HSM2instanceDefaults(const HSM2model* model, HSM2instance* here)
{
    HSM2defaultsByTable(here);
    HSM2byDefault<&I::HSM2_icVBS>(here, 0.0);
    HSM2byDefault<&I::HSM2_icVDS>(here, 0.0);
    HSM2byDefault<&I::HSM2_icVGS>(here, 0.0);
    here->HSM2_corbnet = HSM2switchOf(DEVisGiven<HSM2instanceTable, &I::HSM2_corbnet>(here), here->HSM2_corbnet,
        model->HSM2_corbnet, "CORBNET");
    HSM2byDefault<&I::HSM2_rbdb>(here, model->HSM2_rbdb);
    HSM2byDefault<&I::HSM2_rbsb>(here, model->HSM2_rbsb);
    HSM2byDefault<&I::HSM2_rbpb>(here, model->HSM2_rbpb);
    HSM2byDefault<&I::HSM2_rbps>(here, model->HSM2_rbps);
    HSM2byDefault<&I::HSM2_rbpd>(here, model->HSM2_rbpd);
    here->HSM2_corg
        = HSM2switchOf(DEVisGiven<HSM2instanceTable, &I::HSM2_corg>(here), here->HSM2_corg, model->HSM2_corg, "CORG");
    HSM2byDefault<&I::HSM2_mphdfm>(here, model->HSM2_mphdfm);
}

// The node "<name>#<suffix>" in *field when wanted (kept when an earlier
// preparation made it), else the terminal's node.
ErrorCode HSM2internalNode(
    CircuitRecord* circuit, HSM2instance* here, int* field, const char* suffix, int terminal, bool wanted)
{
    if (!wanted) {
        *field = terminal;
        return ERR_OK;
    }
    if (*field == terminal)
        *field = 0; // the terminal's node of a preparation with the network off
    return DEVinternalNode(circuit, field, here->header.instanceName, suffix, terminal, false);
}

ErrorCode HSM2makeNodes(const HSM2model* model, HSM2instance* here, CircuitRecord* circuit)
{
    const int* terminals = here->header.terminalNodes;
    const bool external = model->HSM2_corsrd < 0;
    const bool rsh = model->HSM2_rsh > 0.0;
    const bool drain = external && ((rsh && here->HSM2_nrd > 0.0) || model->HSM2_rd > 0.0);
    const bool source = external && ((rsh && here->HSM2_nrs > 0.0) || model->HSM2_rs > 0.0);
    const bool gate = here->HSM2_corg == 1 && model->HSM2_rshg > 0.0;
    const bool substrate = here->HSM2_corbnet == 1;
    if (ErrorCode error = HSM2internalNode(circuit, here, &here->dNodePrime, "drain", terminals[0], drain))
        return error;
    if (ErrorCode error = HSM2internalNode(circuit, here, &here->sNodePrime, "source", terminals[2], source))
        return error;
    if (ErrorCode error = HSM2internalNode(circuit, here, &here->gNodePrime, "gate", terminals[1], gate))
        return error;
    if (ErrorCode error = HSM2internalNode(circuit, here, &here->dbNode, "dbody", terminals[3], substrate))
        return error;
    if (ErrorCode error = HSM2internalNode(circuit, here, &here->bNodePrime, "body", terminals[3], substrate))
        return error;
    return HSM2internalNode(circuit, here, &here->sbNode, "sbody", terminals[3], substrate);
}

ErrorCode HSM2prepareInstance(
    SparseMatrix* matrix, HSM2model* model, HSM2instance* here, CircuitRecord* circuit, int* stateCount)
{
    here->header.stateBase = *stateCount;
    *stateCount += model->HSM2_conqs != 0 ? HSM2_STATE_COUNT_NQS : HSM2_STATE_COUNT;
    HSM2instanceDefaults(model, here);
    if (ErrorCode error = HSM2makeNodes(model, here, circuit))
        return error;
    constexpr int gateFirst = static_cast<int>(std::size(HSM2channelElements));
    constexpr int substrateFirst = gateFirst + static_cast<int>(std::size(HSM2gateElements));
    if (ErrorCode error = HSM2getElements(matrix, model, here, HSM2channelElements, 0))
        return error;
    if (here->HSM2_corg == 1) {
        if (ErrorCode error = HSM2getElements(matrix, model, here, HSM2gateElements, gateFirst))
            return error;
    }
    if (here->HSM2_corbnet == 1)
        return HSM2getElements(matrix, model, here, HSM2substrateElements, substrateFirst);
    return ERR_OK;
}

} // namespace

ErrorCode HSM2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return DEVvisitModels<HSM2model>(head, [&](HSM2model* model) {
        HSM2modelDefaults(model);
        return DEVvisitAllOf<HSM2model, HSM2instance>(model, [&](HSM2model*, HSM2instance* here) {
            return HSM2prepareInstance(matrix, model, here, circuit, stateCount);
        });
    });
}

ErrorCode HSM2unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<HSM2model, HSM2instance>(head, [&](HSM2model*, HSM2instance* here) {
        const int* terminals = here->header.terminalNodes;
        const struct {
            int* field;
            int terminal;
        } nodes[] = { { &here->dNodePrime, terminals[0] }, { &here->sNodePrime, terminals[2] },
            { &here->gNodePrime, terminals[1] }, { &here->bNodePrime, terminals[3] }, { &here->dbNode, terminals[3] },
            { &here->sbNode, terminals[3] } };
        for (const auto& node : nodes) {
            if (*node.field != 0 && *node.field != node.terminal) {
                CKTremoveNodeNum(circuit, *node.field);
                *node.field = 0;
            }
        }
    });
    return ERR_OK;
}

// The initial voltages not given come from the solution at the terminals.
ErrorCode HSM2initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<HSM2model, HSM2instance>(head, [&](HSM2model*, HSM2instance* here) {
        const int* t = here->header.terminalNodes;
        const double* rhs = circuit->rhs;
        if (!DEVisGiven<HSM2instanceTable, &I::HSM2_icVBS>(here))
            here->HSM2_icVBS = rhs[t[3]] - rhs[t[2]];
        if (!DEVisGiven<HSM2instanceTable, &I::HSM2_icVDS>(here))
            here->HSM2_icVDS = rhs[t[0]] - rhs[t[2]];
        if (!DEVisGiven<HSM2instanceTable, &I::HSM2_icVGS>(here))
            here->HSM2_icVGS = rhs[t[1]] - rhs[t[2]];
    });
    return ERR_OK;
}
