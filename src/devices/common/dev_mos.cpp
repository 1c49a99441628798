// The removal of the MOSFET kinds' internal drain and source nodes.
#include "devices/common/dev_mos.h"

#include "devices/common/dev_visit.h"

namespace {

void DEVremoveInternalNode(CircuitRecord* circuit, int* internal, int terminal)
{
    // With terminal 3, an internal node 7 is removed and zeroed, while 3 is the terminal itself
    // and stays; the zero makes a repeated call harmless.
    if (*internal != 0 && *internal != terminal) {
        CKTremoveNodeNum(circuit, *internal);
        *internal = 0;
    }
}

} // namespace

ErrorCode BSIM3unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    // Instances are read as MosInstanceHead, so a kind using this needs records that begin with
    // that layout.
    return DEVvisitAll<ModelHeader, MosInstanceHead>(head, [circuit](ModelHeader*, MosInstanceHead* here) {
        DEVremoveInternalNode(circuit, &here->drainPrimeNode, here->header.terminalNodes[MOS_DRAIN_TERMINAL]);
        DEVremoveInternalNode(circuit, &here->sourcePrimeNode, here->header.terminalNodes[MOS_SOURCE_TERMINAL]);
    });
}
