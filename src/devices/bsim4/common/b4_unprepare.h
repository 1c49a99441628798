// The undoing of a BSIM4 setup before the next one: for every instance,
// owned or not, an internal drain or source node that differs from its
// terminal is removed and its number cleared, so that the next setup makes
// it anew. The other internal nodes keep their numbers (the setup keeps a
// node whose number is already set). Returns 0.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_visit.h"

namespace b4_unprepare_detail {

inline void B4removeNode(CircuitRecord* circuit, int* internal, int terminal)
{
    if (*internal != 0 && *internal != terminal) {
        CKTremoveNodeNum(circuit, *internal); // its result is not looked at
        *internal = 0;
    }
}

} // namespace b4_unprepare_detail

template <class Model, class Instance> ErrorCode B4unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<Model, Instance>(head, [circuit](Model*, Instance* here) {
        const int* t = here->header.terminalNodes; // drain, gate, source, bulk
        b4_unprepare_detail::B4removeNode(circuit, &here->dNodePrime, t[0]);
        b4_unprepare_detail::B4removeNode(circuit, &here->sNodePrime, t[2]);
    });
}
