// What the junction and Schottky-gate FET kinds of this family share: the
// part of the instance record that holds the internal nodes and the fifteen
// matrix elements (FetCore, embedded by every such record as the member
// `fet`), the layout of the first thirteen state slots, and the operations
// that act on that part alone, written once over the kind's records:
//
//   JFETinitialCond<Instance, VdsGiven, VgsGiven>  initial VDS and VGS from the
//                  solution, for the values not given (JFET, JFET2);
//   JFETunprepare<Instance>   removes the internal source and drain nodes
//                  (JFET, JFET2, MES);
//   JFET2trunc<Instance>      the truncation estimate of the gate-source
//                  charge (slot 9) and the gate-drain charge (slot 11)
//                  (JFET, JFET2, MES, HFET2).
//
// The templates read the fields they need by name (here->fet, here->icVDS,
// here->given), never through a shared offset. The record stays trivial.
#pragma once

#include "circuit/circuit.h"
#include "circuit/integrate.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

// The internal nodes and the matrix elements of a three-terminal FET with
// series resistances at drain and source; d, g, s are the terminals, d'
// and s' the internal nodes (equal to the terminal without resistance).
struct FetCore {
    int drainPrimeNode;
    int sourcePrimeNode;
    SparseElement* drainDrainPrime;
    SparseElement* gateDrainPrime;
    SparseElement* gateSourcePrime;
    SparseElement* sourceSourcePrime;
    SparseElement* drainPrimeDrain;
    SparseElement* drainPrimeGate;
    SparseElement* drainPrimeSourcePrime;
    SparseElement* sourcePrimeGate;
    SparseElement* sourcePrimeSource;
    SparseElement* sourcePrimeDrainPrime;
    SparseElement* drainDrain;
    SparseElement* gateGate;
    SparseElement* sourceSource;
    SparseElement* drainPrimeDrainPrime;
    SparseElement* sourcePrimeSourcePrime;
};

static_assert(std::is_trivial_v<FetCore>);

// Terminal order of the instance header.
enum : int { FET_DRAIN = 0, FET_GATE = 1, FET_SOURCE = 2 };

// The state slots every kind of the group keeps at the start of its own.
enum : int {
    FET_STATE_VGS = 0,
    FET_STATE_VGD = 1,
    FET_STATE_IG = 2,
    FET_STATE_ID = 3,
    FET_STATE_IGD = 4,
    FET_STATE_GM = 5,
    FET_STATE_GDS = 6,
    FET_STATE_GGS = 7,
    FET_STATE_GGD = 8,
    FET_STATE_QGS = 9, // the gate-source capacitance after a small-signal initialisation load
    FET_STATE_CQGS = 10,
    FET_STATE_QGD = 11, // the gate-drain capacitance after a small-signal initialisation load
    FET_STATE_CQGD = 12,
    FET_STATE_COMMON = 13,
    // The drain-source charge and its current, of the kinds that have one.
    FET_STATE_QDS = 13,
    FET_STATE_CQDS = 14,
};

// The internal node behind a terminal: kept when an earlier setup made it
// (a pole-zero analysis sets a prepared circuit up again), else made from
// the instance name and the suffix, with the terminal's nodeset copied
// when the circuit asks for that.
ErrorCode FETinternalNode(CircuitRecord* circuit, InstanceHeader* header, int terminal, const char* suffix, int* node);

// Both internal nodes (source first, then drain) for the resistances rs
// and rd, and the fifteen elements in the order of FetCore.
ErrorCode FETprepareNodes(SparseMatrix* matrix, CircuitRecord* circuit, InstanceHeader* header, FetCore* fet,
    double rd, double rs);

// The ic=vds[,vgs] vector: one value sets vds, two set both; any other
// count is refused and changes nothing.
ErrorCode FETsetInitialVector(const ParamValue* value, double* icVDS, double* icVGS, unsigned* given, int vdsGiven,
    int vgsGiven);

// The source current -(id + ig) m and the power (id vd + ig vg - (id + ig)
// vs) m at the terminals, from the drain and gate current slots of state
// vector 0 and the solution rhsOld (0 before either exists).
double FETsourceCurrent(const CircuitRecord* circuit, const InstanceHeader* header, double m);
double FETpower(const CircuitRecord* circuit, const InstanceHeader* header, double m);

// The instance half of a kind's preparation: every owned instance takes the
// defaults of its table and `slots` state slots; every instance its
// internal nodes and matrix elements.
template <typename Model, typename Instance>
ErrorCode FETprepareInstances(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount,
    const DevParamTable<Instance>& table, int slots)
{
    return DEVvisitAll<Model, Instance>(head, [&](Model* model, Instance* here) -> ErrorCode {
        if (here->header.owner == processOwnerId) {
            DEVapplyDefaults(table, here);
            here->header.stateBase = *stateCount;
            *stateCount += slots;
        }
        return FETprepareNodes(matrix, circuit, &here->header, &here->fet, model->rd, model->rs);
    });
}

template <typename Instance, int VdsGiven, int VgsGiven>
ErrorCode JFETinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<ModelHeader, Instance>(head, [rhs](ModelHeader*, Instance* here) {
        const int* t = here->header.terminalNodes;
        if (!DEVgiven(here->given, VdsGiven))
            here->icVDS = rhs[t[FET_DRAIN]] - rhs[t[FET_SOURCE]];
        if (!DEVgiven(here->given, VgsGiven))
            here->icVGS = rhs[t[FET_GATE]] - rhs[t[FET_SOURCE]];
    });
}

template <typename Instance> ErrorCode JFETunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<ModelHeader, Instance>(head, [circuit](ModelHeader*, Instance* here) {
        FetCore& fet = here->fet;
        const int* t = here->header.terminalNodes;
        if (fet.sourcePrimeNode != 0 && fet.sourcePrimeNode != t[FET_SOURCE]) {
            CKTremoveNodeNum(circuit, fet.sourcePrimeNode);
            fet.sourcePrimeNode = 0;
        }
        if (fet.drainPrimeNode != 0 && fet.drainPrimeNode != t[FET_DRAIN]) {
            CKTremoveNodeNum(circuit, fet.drainPrimeNode);
            fet.drainPrimeNode = 0;
        }
    });
}

// The step history is taken once per call (one plan for every charge);
// each charge lowers the step as CKTchargeTruncation would.
template <typename Instance> ErrorCode JFET2trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    return DEVvisitOwned<ModelHeader, Instance>(head, [&](ModelHeader*, Instance* here) {
        const int slots[] = { here->header.stateBase + FET_STATE_QGS, here->header.stateBase + FET_STATE_QGD };
        *timeStep = CKTtruncationFold(plan, slots, 2, *timeStep);
    });
}
