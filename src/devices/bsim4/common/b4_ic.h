// The initial voltages of the BSIM4v5 and BSIM4v6 kinds: each of icVDS,
// icVGS and icVBS not given on the card is taken from rhs across the
// external terminals, without the channel type's sign. A given value is
// never overwritten. Returns 0.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"

// bits: the kind's given bits of icVDS, icVGS and icVBS, in that order.
template <class Model, class Instance>
ErrorCode B4initialCond(ModelHeader* head, CircuitRecord* circuit, const int (&bits)[3])
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<Model, Instance>(head, [rhs, &bits](Model*, Instance* here) {
        const int* t = here->header.terminalNodes; // drain, gate, source, bulk
        const double vs = rhs[t[2]];
        if (!DEVgiven(here->given, bits[0]))
            here->icVDS = rhs[t[0]] - vs;
        if (!DEVgiven(here->given, bits[1]))
            here->icVGS = rhs[t[1]] - vs;
        if (!DEVgiven(here->given, bits[2]))
            here->icVBS = rhs[t[3]] - vs;
    });
}
