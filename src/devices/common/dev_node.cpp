// The internal nodes of the kinds.
#include "devices/common/dev_node.h"

// A nonzero *internal ends the call at once, so a repeated preparation neither creates a node nor
// copies the nodeset again.
ErrorCode DEVinternalNode(
    CircuitRecord* circuit, int* internal, char* instanceName, const char* suffix, int terminal, bool copyNodeset)
{
    if (*internal != 0)
        return ERR_OK;
    NodeRecord* node = nullptr;
    ErrorCode error = CKTaddNodeUnknown(circuit, &node, instanceName, suffix);
    // ERR_EXISTS is tolerated when the call also handed back a record, which is then adopted;
    // other errors leave *internal at 0.
    if (error && !(error == ERR_EXISTS && node))
        return error;
    *internal = node->equation;
    if (copyNodeset && (circuit->optionFlags & OPTION_COPYNODESETS)) {
        const NodeRecord* outer = CKTnodeOfNumber(circuit, terminal);
        if (outer && (outer->given & NODE_NODESET_GIVEN)) {
            node->nodesetValue = outer->nodesetValue;
            node->given |= NODE_NODESET_GIVEN;
        }
    }
    return ERR_OK;
}
