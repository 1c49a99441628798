// The parts of the BSIM4 prepare that do not depend on the kind's records.
#include "devices/bsim4/common/b4_prepare.h"

#include "circuit/util/hooks.h"
#include "devices/common/dev_node.h"

// Supports the prepare templates with three steps that need no model or instance type: the noise
// query, the choice of each internal node and the fetching of matrix elements. The node step must
// come first, since the row and column numbers of the elements are read from the node fields it
// fills. Both later steps return an error code, which the templates pass up to end the walk.
bool B4noiseAnalysisRequested()
{
    // An unset hook counts as no noise analysis; the pointer is tested before the call.
    return utilHooks.defaultTaskHasJob && utilHooks.defaultTaskHasJob("Noise Analysis");
}

ErrorCode B4node(CircuitRecord* circuit, char* instanceName, int* field, bool needed, const char* suffix,
    int otherwise, int nodesetFrom, bool copyNodeset)
{
    if (!needed) {
        *field = otherwise;
        return ERR_OK;
    }
    // Example: with bulk node 4 and no body network the field holds 4; if a later setup needs the
    // node, 4 becomes 0 here, so the bulk's number is not taken for an internal node.
    if (*field == otherwise)
        *field = 0;
    return DEVinternalNode(circuit, field, instanceName, suffix, nodesetFrom, copyNodeset);
}

namespace {

using enum B4Node;

// Columns: row node, column node, in B4Element order.
constexpr int B4elementPairs[B4_ELEMENT_COUNT][2] = {
    { B4N_DP, B4N_BP }, { B4N_GP, B4N_BP }, { B4N_SP, B4N_BP }, { B4N_BP, B4N_DP }, { B4N_BP, B4N_GP },
    { B4N_BP, B4N_SP }, { B4N_BP, B4N_BP }, { B4N_D, B4N_D }, { B4N_GP, B4N_GP }, { B4N_S, B4N_S },
    { B4N_DP, B4N_DP }, { B4N_SP, B4N_SP }, { B4N_D, B4N_DP }, { B4N_GP, B4N_DP }, { B4N_GP, B4N_SP },
    { B4N_S, B4N_SP }, { B4N_DP, B4N_SP }, { B4N_DP, B4N_D }, { B4N_DP, B4N_GP }, { B4N_SP, B4N_GP },
    { B4N_SP, B4N_S }, { B4N_SP, B4N_DP }, { B4N_Q, B4N_Q }, { B4N_Q, B4N_BP }, { B4N_Q, B4N_DP },
    { B4N_Q, B4N_SP }, { B4N_Q, B4N_GP }, { B4N_DP, B4N_Q }, { B4N_SP, B4N_Q }, { B4N_GP, B4N_Q },
    // gate resistance
    { B4N_G, B4N_G }, { B4N_G, B4N_GP }, { B4N_GP, B4N_G }, { B4N_G, B4N_DP }, { B4N_G, B4N_SP },
    { B4N_G, B4N_BP }, { B4N_GM, B4N_DP }, { B4N_GM, B4N_GP }, { B4N_GM, B4N_GM }, { B4N_GM, B4N_G },
    { B4N_GM, B4N_SP }, { B4N_GM, B4N_BP }, { B4N_DP, B4N_GM }, { B4N_GP, B4N_GM }, { B4N_G, B4N_GM },
    { B4N_SP, B4N_GM }, { B4N_BP, B4N_GM },
    // body network
    { B4N_DP, B4N_DB }, { B4N_SP, B4N_SB }, { B4N_DB, B4N_DP }, { B4N_DB, B4N_DB }, { B4N_DB, B4N_BP },
    { B4N_DB, B4N_B }, { B4N_BP, B4N_DB }, { B4N_BP, B4N_B }, { B4N_BP, B4N_SB }, { B4N_SB, B4N_SP },
    { B4N_SB, B4N_BP }, { B4N_SB, B4N_B }, { B4N_SB, B4N_SB }, { B4N_B, B4N_DB }, { B4N_B, B4N_BP },
    { B4N_B, B4N_SB }, { B4N_B, B4N_B },
    // bias-dependent series resistances
    { B4N_D, B4N_GP }, { B4N_D, B4N_SP }, { B4N_D, B4N_BP }, { B4N_S, B4N_DP }, { B4N_S, B4N_GP },
    { B4N_S, B4N_BP },
};
static_assert(std::size(B4elementPairs) == B4_ELEMENT_COUNT);
// Spot checks against the names.
static_assert(B4elementPairs[B4_GM_G][0] == B4N_GM && B4elementPairs[B4_GM_G][1] == B4N_G);
static_assert(B4elementPairs[B4_SB_B][0] == B4N_SB && B4elementPairs[B4_SB_B][1] == B4N_B);
// The table's last pair: were one left out above, the tail would be zero-filled, reading as B4N_D
// twice, and this check would fail.
static_assert(B4elementPairs[B4_S_BP][0] == B4N_S && B4elementPairs[B4_S_BP][1] == B4N_BP);

} // namespace

ErrorCode B4getElements(SparseMatrix* matrix, const int (&nodes)[B4N_COUNT], bool gate, bool body, bool rds,
    SparseElement* (&elements)[B4_ELEMENT_COUNT])
{
    for (int k = 0; k < B4_ELEMENT_COUNT; k++) {
        // The groups are contiguous, so the first element of the next group ends each one: 0 to 29
        // always, 30 to 46 gate, 47 to 63 body, 64 to 69 rds.
        const bool taken = k < B4_G_G || (k < B4_DP_DB ? gate : k < B4_D_GP ? body : rds);
        if (!taken)
            continue;
        // A failure leaves this pointer null and the later ones untouched.
        if (!(elements[k] = sparse_element_at(matrix, nodes[B4elementPairs[k][0]], nodes[B4elementPairs[k][1]])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}
