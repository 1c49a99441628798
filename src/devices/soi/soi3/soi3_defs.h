// The SOI3 kind (thick-film SOI MOSFET, model level 60): the model and
// instance records, the internal nodes, matrix elements and state slots,
// the parameter tables and the kind's operations.
//
// An instance card binds four to six terminals: drain, front gate, source,
// back gate, then the body and the thermal node; the header keeps them as
// the card gave them (-1 for one not given). A card without a body gets
// the internal node "body" (a floating body), one without a thermal node
// the internal node "thermal"; bNode and tNode are the nodes the loads use.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <type_traits>

// The card's terminals in the instance header.
enum : int {
    SOI3_DRAIN_TERMINAL = 0, SOI3_FRONT_GATE_TERMINAL = 1, SOI3_SOURCE_TERMINAL = 2, SOI3_BACK_GATE_TERMINAL = 3,
    SOI3_BODY_TERMINAL = 4, SOI3_THERMAL_TERMINAL = 5,
};

// The thermal network: the first resistance and capacitance and four more
// stages.
enum : int { SOI3_MAX_STAGES = 5 };

// The matrix elements by (row, column): D, GF, S, GB, B, T the terminals
// (B and T the nodes the loads use), DP and SP the drain and source
// primes, T1 .. T4 the thermal network nodes, BR the thermal branch. The
// prepare takes them in this order; those of a network the instance does
// not have stay null.
enum SOI3element : int {
    SOI3_D_D, SOI3_D_DP, SOI3_DP_D, SOI3_S_S, SOI3_S_SP, SOI3_SP_S,
    SOI3_GF_GF, SOI3_GF_GB, SOI3_GF_DP, SOI3_GF_SP, SOI3_GF_B,
    SOI3_GB_GF, SOI3_GB_GB, SOI3_GB_DP, SOI3_GB_SP, SOI3_GB_B,
    SOI3_B_GF, SOI3_B_GB, SOI3_B_DP, SOI3_B_SP, SOI3_B_B,
    SOI3_DP_GF, SOI3_DP_GB, SOI3_DP_DP, SOI3_DP_SP, SOI3_DP_B,
    SOI3_SP_GF, SOI3_SP_GB, SOI3_SP_DP, SOI3_SP_SP, SOI3_SP_B,
    // With a thermal resistance: the diagonal, then the stage chain.
    SOI3_T_T,
    SOI3_T_T1, SOI3_T1_T, SOI3_T1_T1,
    SOI3_T1_T2, SOI3_T2_T1, SOI3_T2_T2,
    SOI3_T2_T3, SOI3_T3_T2, SOI3_T3_T3,
    SOI3_T3_T4, SOI3_T4_T3, SOI3_T4_T4,
    // The electro-thermal coupling.
    SOI3_T_GF, SOI3_T_GB, SOI3_T_DP, SOI3_T_SP, SOI3_T_B,
    SOI3_GF_T, SOI3_GB_T, SOI3_DP_T, SOI3_SP_T, SOI3_B_T,
    // Without one: the branch that holds the rise at 0.
    SOI3_T_BR, SOI3_BR_T,
    SOI3_ELEMENT_COUNT,
};
static_assert(SOI3_ELEMENT_COUNT == 56);

// The state slots from an instance's stateBase, 64 in all; each charge
// has its current in the slot after it.
enum : int {
    SOI3_STATE_VBD = 0, SOI3_STATE_VBS = 1, SOI3_STATE_VGFS = 2, SOI3_STATE_VGBS = 3, SOI3_STATE_VDS = 4,
    SOI3_STATE_DELTA_T = 5,
    SOI3_STATE_QGF = 6, SOI3_STATE_QGB = 8, SOI3_STATE_QD = 10, SOI3_STATE_QS = 14,
    SOI3_STATE_CAPS = 16, // 20 capacitances: rows gf, d, s, gb; columns gf, d', s', delta T, gb
    SOI3_STATE_QBD = 36, SOI3_STATE_QBS = 38,
    SOI3_STATE_QTH = 40, // the five thermal charges, 40 to 48
    SOI3_STATE_QBJT_S = 50, SOI3_STATE_QBJT_D = 52,
    SOI3_STATE_CBJT_S = 54, // tauf' dibjtS/dvbs, tauf' dibjtS/dT
    SOI3_STATE_CBJT_D = 56, // taur' dibjtD/dvbd, taur' dibjtD/dT
    SOI3_STATE_ID = 58,
    SOI3_STATE_DROPS = 59, // the five stage drops, 59 to 63
    SOI3_STATE_COUNT = 64,
};

enum : int { SOI3_MODEL_GIVEN_WORDS = 3, SOI3_INSTANCE_GIVEN_WORDS = 1 };

struct SOI3model {
    ModelHeader header;
    int type; // +1 n-channel, -1 p-channel
    double tnom; // kelvin
    double ld, js, js1, is, is1, rd, rs, rsh, kp;
    double cgfso, cgfdo, cgfbo, cgbso, cgbdo, cgbbo;
    double cof, cob, cb, QSSf, QSSb; // derived by the temperature pass
    double vto, vfbf, vfbb, gamma, gammab, cbd, cbs, cj, pb, mj, fc, phi, lambda, theta, nsub;
    int tpg;
    double nqff, nqfb, nssf, nssb, tof, tob, tb, u0, kox, shsi, dsi, kf, af;
    double sigma, chifb, chiphi, deltaw, deltal, vsat;
    double TVF0; // derived
    double k, lx, vp, eta, alpha0, beta0, lm, lm1, lm2, etad, etad1, chibeta, chid, chid1;
    int dvt, nlev;
    double betabjt, tauf, taur, betaexp, tauexp, rsw, rdw, fmin, vtex, vdex, delta0, csf, nplus, rta, cta, mexp;
    // Derived by the temperature pass for this model (nominal values).
    double alpha, vtnom, Eg1, fact1, pbfact1;
    int useLambda; // set by the prepare
    unsigned given[SOI3_MODEL_GIVEN_WORDS];
};

// The real stamps of an instance's last evaluation, times m, in the order
// the load added them: a bypassed load adds them again as they are. Kept
// (valid 1) by an evaluation that stamped with the bypass option on; the
// temperature pass and an evaluation that stamps nothing (the
// small-signal start) drop them.
enum : int { SOI3_RHS_STAMPS = 10 };
struct SOI3stampStore {
    int valid;
    int elementCount, rhsCount;
    unsigned char element[SOI3_ELEMENT_COUNT];
    double elementValue[SOI3_ELEMENT_COUNT];
    int rhsNode[SOI3_RHS_STAMPS];
    double rhsValue[SOI3_RHS_STAMPS];
};

struct SOI3instance {
    InstanceHeader header; // the card's six terminals
    int branch; // the thermal branch, 0 when none
    int dNodePrime, sNodePrime;
    int tout[4]; // the thermal network nodes, 0 when absent
    int bNode, tNode; // the body and thermal nodes of the loads
    int bodyNodeMade, thermalNodeMade; // the internal "body" and "thermal" nodes once made
    double l, w, m, as, ad, ab, nrd, nrs;
    double sourceConductance, drainConductance;
    double temp; // kelvin
    double rt, ct, rt1, ct1, rt2, ct2, rt3, ct3, rt4, ct4;
    // Written by the temperature pass.
    double tKP, mobilityFactor, tU0, tPhi, tVto, tVfbF, tVfbB, tIs, tIs1, tJs, tJs1, tCbd, tCbs, tCj, tBulkPot, tDepCap;
    double icvbs, icvds, icvgfs, icvgbs;
    // Written by the load, read by the bypass, the convergence test, the
    // small-signal load, the noise and the asks; one device (m applies at
    // the stamps).
    double limitVon, vdsat, sourceVcrit, drainVcrit;
    double id, ibs, ibd, iiNormal, iiReverse, power;
    double gmbs, gmf, gmb, gds, gt;
    double iiDvbs, iiDvgfs, iiDvgbs, iiDvds, iiDT;
    double ibjtS, ibjtSDvbs, ibjtSDT, ibjtD, ibjtDDvbd, ibjtDDT;
    double pDvgfs, pDvgbs, pDvbs, pDvds, pDT;
    double gbd, ibdDT, gbs, ibsDT;
    double capbd, capbs;
    double Cbd0, Cbs0, f2d, f3d, f4d, f2s, f3s, f4s;
    int conductionMode; // +1 normal, -1 drain and source exchanged
    int thermalStageCount;
    int off;
    unsigned given[SOI3_INSTANCE_GIVEN_WORDS];
    SparseElement* elements[SOI3_ELEMENT_COUNT]; // by SOI3element, taken by the prepare
    // The noise by source (rd, rs, id, 1overf, total): the log of the last
    // density, the output and the input-referred integrals.
    double noiseLastLogDensity[5], noiseOutputIntegral[5], noiseInputIntegral[5];
    SOI3stampStore stamps; // written by the load, replayed by its bypass
};

static_assert(std::is_trivial_v<SOI3model> && std::is_trivial_v<SOI3instance>);

enum : int { SOI3_INSTANCE_PARAM_COUNT = 70, SOI3_MODEL_PARAM_COUNT = 87 };

extern const ParamDescriptor* const SOI3instanceParams;
extern const ParamDescriptor* const SOI3modelParams;
extern const int SOI3instanceParamCount;
extern const int SOI3modelParamCount;
// The harness's views of the tables (soi3_tables.h).
extern const DevTableView SOI3instanceView;
extern const DevTableView SOI3modelView;

ErrorCode SOI3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode SOI3setModelParam(int id, ParamValue* value, ModelHeader* model);
// The states asked before the set-up made the state vectors give 7.
ErrorCode SOI3ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode SOI3modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
// The initial voltages not given, from the solution in rhs (external nodes).
ErrorCode SOI3initialCond(ModelHeader* head, CircuitRecord* circuit);

// The prepare and pole-zero prepare: defaults, 64 state slots per owned
// instance, the internal nodes, the thermal network and the elements.
ErrorCode SOI3prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// Removes every node the prepare made.
ErrorCode SOI3unprepare(ModelHeader* head, CircuitRecord* circuit);
// The temperature pass: model values, then instance values; 7 after a
// fatal finding.
ErrorCode SOI3temp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode SOI3load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode SOI3convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode SOI3loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode SOI3noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
ErrorCode SOI3trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);

extern DeviceDescriptor SOI3descriptor;
