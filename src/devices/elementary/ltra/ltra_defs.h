// The lossy transmission line (O cards, LTRA models).
//
// A uniform line of r, l, g, c per metre and length len between port 1
// and port 2, each port with a current unknown. Four types, from which of
// r, l, g, c are non-zero: RLC, RC, RG and LC.
//   DC:        a series resistance r*len (RG: the exact distributed solution).
//   AC:        the exact two-port, i = y v - y E v_far - E i_far per port,
//              y the characteristic admittance, E = exp(-lambda len).
//   Transient: i = Y0 v (+ Y0 f1 v for RLC) + the convolution of the port
//              histories with the impulse responses + the far port's wave
//              one delay td earlier (RLC, LC), kept in portRhs1/portRhs2.
// The convolution coefficients are rebuilt once per step from the list of
// accepted times the transient analysis keeps (timePoints, timePointLast).
//
// Order of the phases: LTRAprepare (defaults, type, unknowns, elements),
// LTRAtemp (Z0, td, totals, safe step), LTRAload (DC / transient),
// LTRAloadAc, LTRAstepAccepted (histories, breakpoints, compaction),
// LTRAtrunc (step limit).
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

enum : int {
    LTRA_TYPE_RLC = 37,
    LTRA_TYPE_RC = 38,
    LTRA_TYPE_RG = 39,
    LTRA_TYPE_LC = 40,
    LTRA_NO_CONTROL = 28,
    LTRA_STEP_LIMIT = 32,
    LTRA_NO_STEP_LIMIT = 33,
    LTRA_LINEAR = 34,
    LTRA_QUADRATIC = 35,
    LTRA_MIXED = 36,
};

struct LtraModel {
    ModelHeader header;
    double f1;
    double f2;
    double f3;
    double* c1;
    double* c2;
    double* c3;
    int coeffLength;
    double g;
    double r;
    double l;
    double c;
    double len;
    double td;
    double z0;
    double y0;
    double alpha;
    double beta;
    double attenuation;
    double cOverR;
    double rcLenSquared;
    double h1Total;
    double h2Total;
    double h3Total;
    double rgCosh;
    double rgSeries;
    double rgShunt;
    int delayIndex;
    double compactrel;
    double compactabs;
    int relGiven;
    int absGiven;
    int truncnr;
    int truncdontcut;
    double safeStep;
    int rGiven;
    int gGiven;
    int lGiven;
    int cGiven;
    int lenGiven;
    int controlMode;
    int interpolation;
    int stepLimit;
    double abs;
    double rel;
    int lineType;
    // The interpolation of the present step (RLC, LC once t > td).
    int interpIndex;
    double linW1;
    double linW2;
    double quadW1;
    double quadW2;
    double quadW3;
    int quadOk;
};

struct LtraInstance {
    InstanceHeader header;  // terminals pos1, neg1, pos2, neg2
    int br1;
    int br2;
    double portRhs1;
    double portRhs2;
    double v1;
    double i1;
    double v2;
    double i2;
    double* hv1;
    double* hi1;
    double* hv2;
    double* hi2;
    int historyLength;
    SparseElement* br1pos1;
    SparseElement* br1neg1;
    SparseElement* br1pos2;
    SparseElement* br1neg2;
    SparseElement* br1br1;
    SparseElement* br1br2;
    SparseElement* br2pos1;
    SparseElement* br2neg1;
    SparseElement* br2pos2;
    SparseElement* br2neg2;
    SparseElement* br2br1;
    SparseElement* br2br2;
    SparseElement* pos1br1;
    SparseElement* neg1br1;
    SparseElement* pos2br2;
    SparseElement* neg2br2;
    SparseElement* pos1pos1;
    SparseElement* neg1neg1;
    SparseElement* pos2pos2;
    SparseElement* neg2neg2;
    int v1Given;
    int i1Given;
    int v2Given;
    int i2Given;
};

static_assert(std::is_trivial_v<LtraModel> && std::is_trivial_v<LtraInstance>);

enum : int {
    LTRA_V1 = 6,
    LTRA_I1 = 7,
    LTRA_V2 = 8,
    LTRA_I2 = 9,
    LTRA_IC = 10,
    LTRA_POS_NODE1 = 13,
    LTRA_NEG_NODE1 = 14,
    LTRA_POS_NODE2 = 15,
    LTRA_NEG_NODE2 = 16,
    LTRA_MOD_LTRA = 0,
    LTRA_MOD_R = 1,
    LTRA_MOD_L = 2,
    LTRA_MOD_G = 3,
    LTRA_MOD_C = 4,
    LTRA_MOD_LEN = 5,
    LTRA_MOD_RELTOL = 11,
    LTRA_MOD_ABSTOL = 12,
    LTRA_MOD_NOCONTROL = 28,
    LTRA_MOD_STEPLIMIT = 32,
    LTRA_MOD_NOSTEPLIMIT = 33,
    LTRA_MOD_LININTERP = 34,
    LTRA_MOD_QUADINTERP = 35,
    LTRA_MOD_MIXEDINTERP = 36,
    LTRA_MOD_COMPACTREL = 42,
    LTRA_MOD_COMPACTABS = 43,
    LTRA_MOD_TRUNCNR = 46,
    LTRA_MOD_TRUNCDONTCUT = 47,
};

enum : int { LTRA_PARAM_COUNT = 9, LTRA_MODEL_PARAM_COUNT = 18 };

extern DeviceDescriptor LTRAdescriptor;
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<LtraInstance> LTRAtable;
extern const DevParamTable<LtraModel> LTRAmodelTable;
extern const DevTableView LTRAview;
extern const DevTableView LTRAmodelView;
extern const std::array<ParamDescriptor, LTRA_PARAM_COUNT> LTRAinstanceParams;
extern const std::array<ParamDescriptor, LTRA_MODEL_PARAM_COUNT> LTRAmodelParams;
extern const int LTRAinstanceParamCount;
extern const int LTRAmodelParamCount;

ErrorCode LTRAsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode LTRAsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode LTRAprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode LTRAunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode LTRAtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode LTRAload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode LTRAloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode LTRAstepAccepted(CircuitRecord* circuit, ModelHeader* head);
ErrorCode LTRAtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode LTRAask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode LTRAmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode LTRAfreeAll(ModelHeader** head);

// Numerical helpers (pure functions).
double LTRAbesselI0(double x);
double LTRAbesselI1(double x);
double LTRAbesselI1DivX(double x);
double LTRArlcResponse2(double x, double td, double alpha, double beta);
double LTRArlcResponse3(double x, double td, double alpha, double beta);
int LTRAquadWeights(double t, double t1, double t2, double t3, double* w1, double* w2, double* w3);
int LTRAlinWeights(double t, double t1, double t2, double* w1, double* w2);
double LTRAlineArea(double lo, double hi, double loValue, double hiValue, double t1, double t2);
double LTRAlineDoubleArea(double lo, double hi, double otherLo, double loValue, double hiValue, double t1, double t2);
int LTRAstraightTest(double t1, double v1, double t2, double v2, double t3, double v3, double reltol, double abstol);
// Coefficients of the present step at time t with k accepted points.
void LTRAcoeffsRC(LtraModel* model, double t, const double* times, int k);
void LTRAcoeffsRLC(LtraModel* model, double t, const double* times, int k);
// Grows the model's three coefficient arrays to hold index k.
void LTRAgrowCoefficients(LtraModel* model, int k, int growth);
