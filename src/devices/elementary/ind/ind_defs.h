// The inductor and the mutual inductance.
//
// An inductor has a branch-current unknown of its own; its inductance is
// given, taken from its model, or computed from the coil (turns, cross
// section, length, permeability):
//   specInd = mu0 * csect^2 / length (* mu),  L = nt^2 * specInd,
//   Leff = (1 + tc1*dT + tc2*dT^2) * L * scale / m,  dT = temp + dtemp - tnom.
// Two state slots from stateBase: the flux and the voltage the integration
// makes of it. Its branch equation is V+ - V- - req*I = veq; in a DC mode
// req = veq = 0, so the inductor is a short that carries its current.
//
// A mutual instance couples two named inductors by k; its factor is
// k * sqrt(L1eff * L2eff). It has no load of its own: INDload adds the
// coupled fluxes and stamps the coupling -factor*c0 into the two
// branch-to-branch entries, outside the DC modes only.
//
// Order of the phases: INDprepare (model defaults, specInd, states,
// branch, elements), MUTprepare (finds the inductors; the inductor kind
// comes first in the device list), INDtemp, MUTtemp, then the loads.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/elementary/common/elt_branch.h"

#include <array>
#include <cstddef>
#include <type_traits>

struct InductorModel {
    ModelHeader header;
    double ind;
    double tnom;  // kelvin
    double tc1;
    double tc2;
    double csect;
    double length;
    double nt;
    double mu;
    unsigned given[1];
    double specInd;
    int mutualType;  // type number of the mutual kind, found by INDprepare (-1 when none)
};

enum : int {
    IND_MODEL_TNOM_GIVEN = 0,
    IND_MODEL_TC1_GIVEN = 1,
    IND_MODEL_TC2_GIVEN = 2,
    IND_MODEL_CSECT_GIVEN = 3,
    IND_MODEL_LENGTH_GIVEN = 4,
    IND_MODEL_NT_GIVEN = 5,
    IND_MODEL_MU_GIVEN = 6,
    IND_MODEL_IND_GIVEN = 7,
};

struct InductorInstance {
    InstanceHeader header;  // terminal 1 is L+, terminal 2 is L-
    int branch;             // first after the header, as BranchInstanceHead says
    double inductance;      // as given
    double effectiveInductance;
    double m;
    double temp;  // kelvin
    double dtemp;
    double scale;
    double nt;
    double ic;
    SparseElement* posBr;
    SparseElement* negBr;
    SparseElement* brNeg;
    SparseElement* brPos;
    SparseElement* brBr;
    unsigned given[1];
};

enum : int {
    IND_IND_GIVEN = 0,
    IND_IC_GIVEN = 1,
    IND_M_GIVEN = 2,
    IND_TEMP_GIVEN = 3,
    IND_DTEMP_GIVEN = 4,
    IND_SCALE_GIVEN = 5,
    IND_NT_GIVEN = 6,
};

// State slots of an inductor, from its stateBase.
enum : int { IND_STATE_FLUX = 0, IND_STATE_VOLTAGE = 1, IND_STATE_COUNT = 2 };

struct MutualInstance {
    InstanceHeader header;  // no terminals
    double k;
    double factor;          // k * sqrt(L1eff * L2eff), henries
    char* inductor1;        // names (uids) of the coupled inductors
    char* inductor2;
    InductorInstance* ind1; // found by MUTprepare; both null when the coupling is skipped
    InductorInstance* ind2;
    SparseElement* br1br2;
    SparseElement* br2br1;
    unsigned given[1];
};

enum : int { MUT_K_GIVEN = 0x1 };

static_assert(std::is_trivial_v<InductorModel> && std::is_trivial_v<InductorInstance> &&
              std::is_trivial_v<MutualInstance>);
static_assert(offsetof(InductorInstance, branch) == offsetof(BranchInstanceHead, branch),
              "ELTunprepareBranches reads the branch of every kind at the same place");

// Parameter ids of the inductor instance table.
enum : int {
    IND_IND = 1,
    IND_IC = 2,
    IND_FLUX = 3,
    IND_VOLT = 4,
    IND_IND_SENS = 5,
    IND_CURRENT = 6,
    IND_POWER = 7,
    IND_M = 8,
    IND_TEMP = 9,
    IND_DTEMP = 10,
    IND_SCALE = 11,
    IND_NT = 12,
    IND_QUEST_SENS_REAL = 201,
    IND_QUEST_SENS_IMAG = 202,
    IND_QUEST_SENS_MAG = 203,
    IND_QUEST_SENS_PH = 204,
    IND_QUEST_SENS_CPLX = 205,
    IND_QUEST_SENS_DC = 206,
};

// Parameter ids of the inductor model table.
enum : int {
    IND_MOD_IND = 100,
    IND_MOD_TC1 = 101,
    IND_MOD_TC2 = 102,
    IND_MOD_TNOM = 103,
    IND_MOD_CSECT = 104,
    IND_MOD_LENGTH = 105,
    IND_MOD_NT = 106,
    IND_MOD_MU = 107,
    IND_MOD_L = 108,
};

// Parameter ids of the mutual instance table.
enum : int {
    MUT_COEFF = 401,
    MUT_IND1 = 402,
    MUT_IND2 = 403,
    MUT_COEFF_SENS = 404,
    MUT_QUEST_SENS_REAL = 601,
    MUT_QUEST_SENS_IMAG = 602,
    MUT_QUEST_SENS_MAG = 603,
    MUT_QUEST_SENS_PH = 604,
    MUT_QUEST_SENS_CPLX = 605,
    MUT_QUEST_SENS_DC = 606,
};

extern DeviceDescriptor INDdescriptor;
extern DeviceDescriptor MUTdescriptor;
enum : int { IND_INSTANCE_PARAM_COUNT = 20, IND_MODEL_PARAM_COUNT = 9, MUT_INSTANCE_PARAM_COUNT = 11 };
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<InductorInstance> INDinstanceTable;
extern const DevParamTable<InductorModel> INDmodelTable;
extern const DevParamTable<MutualInstance> MUTinstanceTable;
extern const DevTableView INDinstanceView;
extern const DevTableView INDmodelView;
extern const DevTableView MUTinstanceView;
extern const std::array<ParamDescriptor, IND_INSTANCE_PARAM_COUNT> INDinstanceParams;
extern const std::array<ParamDescriptor, IND_MODEL_PARAM_COUNT> INDmodelParams;
extern const std::array<ParamDescriptor, MUT_INSTANCE_PARAM_COUNT> MUTinstanceParams;
extern const int INDinstanceParamCount;
extern const int INDmodelParamCount;
extern const int MUTinstanceParamCount;

ErrorCode INDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode INDsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode INDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode INDtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode INDload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode INDloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode INDloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode INDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode INDmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

ErrorCode MUTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode MUTprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode MUTtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MUTloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MUTloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode MUTask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
