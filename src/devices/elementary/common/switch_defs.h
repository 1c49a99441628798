// What the voltage-controlled switch (S elements, sw/sw_defs.h) and the
// current-controlled switch (W elements, csw/csw_defs.h) share.
//
// A switch is a conductance between its two switched nodes: the model's
// gon when closed, its goff when open. Its control value c is the voltage
// across two control nodes (Switch) or the current in the branch of a named
// source (CSwitch), read from rhsOld. With threshold vt and hysteresis vh
// the switch closes above the upper level and opens below the lower one
// (vt + vh and vt - vh, exchanged when vh is negative); between them it
// keeps a remembered state. The state lives in the state vectors, so it
// follows accepted time points and is restored when a step is rejected.
//
// Each owned instance takes two state slots from stateBase: the switch
// state (0 open, 1 closed, 2 open inside the band, 3 closed inside the
// band) and the control value. The loads close the switch for states 1
// and 3; so do the small-signal and pole-zero loads.
//
// Both kinds share the model record, the model parameter operations, the
// small-signal load and the state rules (CSWnextState); each has its own
// instance table, prepare, load, truncation and ask.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <type_traits>

struct SwitchModel {
    ModelHeader header;
    double ron;         // ohms when closed (1)
    double roff;        // ohms when open (1 / gmin)
    double threshold;   // vt (V) or it (A)
    double hysteresis;  // vh or ih; may be negative
    double gon;         // 1 / ron
    double goff;        // 1 / roff
    int ronGiven;
    int roffGiven;
    int thresholdGiven;
    int hysteresisGiven;
};

// One instance record serves both kinds; the voltage-controlled switch
// leaves controlBranch and control unused (its control nodes are its
// terminals 3 and 4).
struct SwitchInstance {
    InstanceHeader header;  // terminals S+, S-, SC+, SC- or W+, W-
    int controlBranch;      // CSwitch: branch equation of the controlling source
    char* control;          // CSwitch: uid of the controlling source
    SparseElement* posPos;
    SparseElement* posNeg;
    SparseElement* negPos;
    SparseElement* negNeg;
    double conductance;  // stamped by the last load
    int flags;
    double noiseLastLogDensity;
    double noiseOutputIntegral;
    double noiseInputIntegral;
};

static_assert(std::is_trivial_v<SwitchModel> && std::is_trivial_v<SwitchInstance>);

enum : int { SW_INITIALLY_ON = 0x1 };

// The "on" and "off" rows of both kinds: a nonzero value closes (on) or
// opens (off) the switch at the first operating point.
inline void CSWsetInitialState(SwitchInstance* here, bool on, const ParamValue* value)
{
    if (!value->iValue)
        return;
    if (on)
        here->flags |= SW_INITIALLY_ON;
    else
        here->flags &= ~SW_INITIALLY_ON;
}

// State slots from stateBase, and the switch states.
enum : int { SW_STATE_SWITCH = 0, SW_STATE_CONTROL = 1, SW_STATE_COUNT = 2 };
enum : int { SW_OPEN = 0, SW_CLOSED = 1, SW_OPEN_IN_BAND = 2, SW_CLOSED_IN_BAND = 3 };

// Model parameter ids, shared by both kinds.
enum : int {
    SW_MOD_TYPE = 101,  // the "sw" or "csw" word of a model card
    SW_MOD_RON = 102,
    SW_MOD_ROFF = 103,
    SW_MOD_THRESHOLD = 104,
    SW_MOD_HYSTERESIS = 105,
    SW_MOD_GON = 106,
    SW_MOD_GOFF = 107,
};

// The model parameters of both kinds, by the rows of the kind's model
// table (each kind spells its own keywords and texts on the same ids):
// the kit sets and asks the rows with a place; these set ron and roff with
// their conductances, and take the model card's type word.
ErrorCode CSWsetModelRow(const DevParamTable<SwitchModel>& table, int id, ParamValue* value, ModelHeader* model);
ErrorCode CSWaskModelRow(const DevParamTable<SwitchModel>& table, CircuitRecord* circuit, ModelHeader* model, int id,
                         ParamValue* value);
// The part of prepare both kinds share: two state slots for an owned
// instance and the four matrix elements between the switched nodes.
ErrorCode CSWprepareInstance(SparseMatrix* matrix, SwitchInstance* here, int* stateCount);
// The small-signal load of both kinds, also their pole-zero load.
ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);

// What the two kinds share.
enum SwitchKind : int { SWITCH_VOLTAGE_CONTROLLED, SWITCH_CURRENT_CONTROLLED };

// The model defaults of prepare: ron = gon = 1 when ron is not given,
// goff = gmin and roff = 1/goff when roff is not given, and 0 for a
// threshold or hysteresis not given.
void CSWmodelDefaults(SwitchModel* model, const CircuitRecord* circuit);

// The new switch state for the circuit's mode from the control value c,
// the state s0 of the previous iteration and s1 of the previous accepted
// point. `previous` is the state of the instance handled before in the same
// load (-1 for the first); it stands in for an impossible previous state,
// which is reported as an internal error.
int CSWnextState(SwitchKind kind, int mode, double c, const SwitchModel* model, int flags, int s0, int s1,
                 int previous);

// The state and control value of one instance into state vector 0, its
// conductance into the instance and the matrix. Counts a change of state in
// the floating iterations as non-convergence. Gives the state.
int CSWapply(SwitchKind kind, SwitchInstance* here, const SwitchModel* model, CircuitRecord* circuit, double c,
             int previous);

// The conductance of a state: gon for 1 and 3, goff otherwise.
inline double CSWstateConductance(const SwitchModel* model, int state)
{
    return (state == SW_CLOSED || state == SW_CLOSED_IN_BAND) ? model->gon : model->goff;
}

// Lowers *timeStep so that the control value, moving as in the last step,
// does not cross the next switching level; `margin` is added beyond it.
ErrorCode CSWtruncate(ModelHeader* head, CircuitRecord* circuit, double* timeStep, double margin);

// The "i" and "p" asks of both kinds, after their tables refused them
// during an AC analysis: conductance * (V+ - V-) and
// conductance * (V+ - V-)^2.
ErrorCode CSWcurrentPower(const CircuitRecord* circuit, const SwitchInstance* here, bool current, ParamValue* value);

// The thermal noise of both kinds (switch_noise.cpp), their noiseEval
// operation.
ErrorCode SWnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                      double* outputNoise);
