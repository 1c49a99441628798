// The initial voltages of the BSIM4 kinds: each of icVDS,
// icVGS and icVBS not given on the card is taken from rhs across the
// external terminals, without the channel type's sign. A given value is
// never overwritten. Returns 0.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"

// Table: the kind's instance table, whose given flags say which are given.
template <class Model, class Instance, const auto& Table>
ErrorCode B4initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<Model, Instance>(head, [rhs](Model*, Instance* here) {
        const int* t = here->header.terminalNodes; // drain, gate, source, bulk
        const double vs = rhs[t[2]];
        if (!DEVisGiven<Table, &Instance::icVDS>(here))
            here->icVDS = rhs[t[0]] - vs;
        if (!DEVisGiven<Table, &Instance::icVGS>(here))
            here->icVGS = rhs[t[1]] - vs;
        if (!DEVisGiven<Table, &Instance::icVBS>(here))
            here->icVBS = rhs[t[3]] - vs;
    });
}
