// The B4SOI initial conditions: for every instance of every model (no
// owner filter), each of the five initial voltages not given on the card
// is taken from the present solution relative to the source terminal:
// icVBS from the body, icVDS from the drain, icVGS from the internal gate,
// icVES from the backgate, icVPS from the body contact. Given ones stay;
// the evaluation applies the channel type.
#include "devices/soi/b4soi/b4soi_tables.h"

#include "devices/common/dev_visit.h"

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

template <auto Field> void B4SOIfromSolution(I* here, const double* rhs, int node, double vs)
{
    if (!DEVisGiven<B4SOIinstanceTable, Field>(here))
        here->*Field = rhs[node] - vs;
}

} // namespace

ErrorCode B4SOIinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitAll<M, I>(head, [rhs](M*, I* here) {
        const double vs = rhs[here->sourceNode];
        B4SOIfromSolution<&I::icVBS>(here, rhs, here->bodyNode, vs);
        B4SOIfromSolution<&I::icVDS>(here, rhs, here->drainNode, vs);
        B4SOIfromSolution<&I::icVGS>(here, rhs, here->gateInternalNode, vs);
        B4SOIfromSolution<&I::icVES>(here, rhs, here->backgateNode, vs);
        B4SOIfromSolution<&I::icVPS>(here, rhs, here->bodyContactNode, vs);
    });
}
