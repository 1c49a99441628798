// The sensitivity analysis ("SENS"): the derivative of one output (a node
// voltage difference or a source current) with respect to every real
// parameter of every instance and its model, at the DC operating point or
// over a small-signal frequency sweep.
//
// Per parameter p, by finite differences on the linearised circuit:
//   1. the owning instance alone is prepared on a separate matrix and
//      loaded at p, then at p + delta (delta = 1e-6 * p, or 1e-6 at 0),
//      which leaves dY = Y(p + delta) - Y(p) and the change of the
//      right-hand side dRhs;
//   2. the factored circuit matrix Y solves Y x = dRhs - dY * E, E being
//      the solution at the point;
//   3. the output difference of x over delta is the sensitivity.
// The parameter walk narrows the circuit's model and instance lists to the
// instance under its cursor, so that a device operation given the kind's
// head reaches only that instance.
//
// AC sensitivities are taken at the operating point: after it, the devices
// are loaded once in the small-signal initialisation and every frequency
// is one complex solve. At the end of a run the walked instances are
// prepared on the circuit matrix again.
#pragma once

#include "circuit/circuit.h"

// The run operation of the SENS row of the analysis table.
ErrorCode SENSrun(CircuitRecord* circuit, int restart);

// The number of points of a sweep and its step (a factor for decades and
// octaves, an increment for a linear sweep, 0 for DC).
void SENSfrequencyStep(int sweepType, int steps, double start, double stop, int* points, double* step);

// The cursor over the qualifying parameters of a circuit.
struct SensParamWalk {
    CircuitRecord* circuit;
    ModelHeader** modelHeads;
    ModelHeader* model;
    ModelHeader* remainingModels;
    ModelHeader* savedFirstModel;
    InstanceHeader* instance;
    InstanceHeader* remainingInstances;
    InstanceHeader* savedFirstInstance;
    const ParamDescriptor* table;
    double value;
    int kind;
    int savedStateBase;
    int index;
    int rowCount;
    int isDc;
    int isInstanceParam;
    int gateOpen;
    int principalCount;
};

static_assert(std::is_trivial_v<SensParamWalk>);

// A new walk on its first qualifying parameter, or null when none
// qualifies.
SensParamWalk* SENSparamIterStart(CircuitRecord* circuit, int isDc);
// The next qualifying parameter; at the end the walk is released, the
// lists restored and *walk set to null.
void SENSparamIterNext(SensParamWalk** walk);
// Leaves a walk before its end: the lists restored, the walk released.
void SENSparamIterAbandon(SensParamWalk** walk);
int SENSparamApply(SensParamWalk* walk);
ErrorCode SENSparamValueGet(CircuitRecord* circuit, SensParamWalk* walk, double* value);
ErrorCode SENSparamValueSet(SensParamWalk* walk, double value);
