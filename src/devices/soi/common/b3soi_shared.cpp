// The internal nodes and selectors the B3SOI prepares share.
#include "devices/soi/common/b3soi_shared.h"

#include "devices/common/dev_node.h"

ErrorCode B3SOIseriesNode(CircuitRecord* circuit, MosInstanceHead* head, int* internal, int terminal,
    double squares, double rsh, const char* suffix)
{
    // With rsh 50 but squares 0 there is no resistance, so the internal node becomes the terminal
    // itself.
    if (rsh > 0.0 && squares > 0.0) {
        // An earlier pass without resistance leaves the terminal here; clearing it keeps that
        // alias from passing for a node already made.
        if (*internal == terminal)
            *internal = 0;
        return DEVinternalNode(circuit, internal, head->header.instanceName, suffix, terminal);
    }
    *internal = terminal;
    return ERR_OK;
}

ErrorCode B3SOIownNode(CircuitRecord* circuit, MosInstanceHead* head, int* made, const char* suffix, int* node)
{
    // On an error *node keeps its previous value.
    if (ErrorCode error = DEVinternalNode(circuit, made, head->header.instanceName, suffix, 0, false))
        return error;
    *node = *made;
    return ERR_OK;
}

void B3SOIsettleSelectors(B3SOImodel* model, bool settleCapmod)
{
    const bool capmodKnown = model->capmod == 2 || model->capmod == 3;
    // Capmod 1 becomes 2 when settling, but stays 1, unwarned, when the kind keeps its own.
    model->capmodUsed = capmodKnown || !settleCapmod ? model->capmod : 2;
    if (model->capmodUsed != model->capmod && !model->capmodWarned) {
        std::printf("Warning: capmod %d not supported, using 2\n", model->capmod);
        model->capmodWarned = 1;
    }
    // B3SOInoiseDensities tests only for 1, 3 and 4, so an unsettled 0 or 5 would run as 2.
    model->noimodUsed = model->noimod >= 1 && model->noimod <= 4 ? model->noimod : 1;
    if (model->noimodUsed != model->noimod && !model->noimodWarned) {
        std::printf("Warning: noimod %d not supported, using 1\n", model->noimod);
        model->noimodWarned = 1;
    }
}
