// The B3SOIFD kind (fully depleted SOI MOSFET, model level 55) and the
// B3SOIDD kind (dynamic depletion, level 56): one instance record, one
// model and size record (the B3SOI family's, b3soi_records.h), one pair of
// parameter tables and one setup, temperature pass and check for both.
// They differ in the body a four-node card gets (B3SOIDD makes a "Body"
// node, B3SOIFD ties it to ground), in the body-row elements (B3SOIDD
// only), and in the texts and log of the temperature pass and the check:
// the kind's variant (B3SOIFDvariant) carries them, B3SOIDD's lives in
// src/devices/soi/b3soidd.
//
// An instance card binds four to seven terminals: drain, gate, source,
// backgate, then the body b, a sixth node that is never used, and the body
// contact p; the header keeps them as the card gave them (-1 for one not
// given). The prepare decides from them, every time it runs, the body mode
// and the nodes the loads use (bNode, pNode, tempNode), and makes the
// internal "Body", "Temp" and debug nodes once, reusing them later.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/noise.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/soi/common/b3soi_records.h"
#include "maths/sparse/sparse.h"

#include <type_traits>

using B3SOIFDmodel = B3SOImodel;
using B3SOIFDsizeParam = B3SOIsizeParam;
using B3SOIDDmodel = B3SOImodel;
using B3SOIDDsizeParam = B3SOIsizeParam;

// The card's terminals in the instance header after drain, gate, source.
enum : int { B3SOIFD_BACKGATE_TERMINAL = 3, B3SOIFD_BODY_TERMINAL = 4, B3SOIFD_CONTACT_TERMINAL = 6 };

// bodyMode: how the body is connected.
enum : int { B3SOIFD_FLOATING_BODY = 0, B3SOIFD_BODY_RESISTOR = 1, B3SOIFD_BODY_TIED = 2 };

// The 43 debug nodes (debug above 1, or -1), in the order they are made.
enum B3SOIFDdebugNode : int {
    B3SOIFD_DBG_VBS, B3SOIFD_DBG_IDS, B3SOIFD_DBG_IC, B3SOIFD_DBG_IBS, B3SOIFD_DBG_IBD, B3SOIFD_DBG_III,
    B3SOIFD_DBG_IGIDL, B3SOIFD_DBG_ITUN, B3SOIFD_DBG_IBP, B3SOIFD_DBG_ABEFF, B3SOIFD_DBG_VBS0EFF,
    B3SOIFD_DBG_VBSEFF, B3SOIFD_DBG_XC, B3SOIFD_DBG_CBB, B3SOIFD_DBG_CBD, B3SOIFD_DBG_CBG, B3SOIFD_DBG_QBODY,
    B3SOIFD_DBG_QBF, B3SOIFD_DBG_QJS, B3SOIFD_DBG_QJD, B3SOIFD_DBG_GM, B3SOIFD_DBG_GMBS, B3SOIFD_DBG_GDS,
    B3SOIFD_DBG_GME, B3SOIFD_DBG_VBS0TEFF, B3SOIFD_DBG_VTH, B3SOIFD_DBG_VGSTEFF, B3SOIFD_DBG_XCSAT,
    B3SOIFD_DBG_QAC0, B3SOIFD_DBG_QSUB0, B3SOIFD_DBG_QSUBS1, B3SOIFD_DBG_QSUBS2, B3SOIFD_DBG_QSUB,
    B3SOIFD_DBG_QDRN, B3SOIFD_DBG_QGATE, B3SOIFD_DBG_VDSCV, B3SOIFD_DBG_VCSCV, B3SOIFD_DBG_CBE,
    B3SOIFD_DBG_DUM1, B3SOIFD_DBG_DUM2, B3SOIFD_DBG_DUM3, B3SOIFD_DBG_DUM4, B3SOIFD_DBG_DUM5,
    B3SOIFD_DEBUG_NODES,
};
static_assert(B3SOIFD_DEBUG_NODES == 43);

// The node suffixes of the debug nodes, in that order.
extern const char* const B3SOIFDdebugSuffixes[B3SOIFD_DEBUG_NODES];

// The matrix elements, named by their (row, column) nodes: D, G, S, E the
// drain, gate, source and backgate terminals, B the body, P the body
// contact, T the temperature node, DP and SP the internal drain and
// source. The prepare takes them in this order, each group under its
// condition; the others stay null.
enum B3SOIFDelement : int {
    // Self-heating (shmod 1 and rth0 not 0); P_T only with bodyMode 1.
    B3SOIFD_T_T, B3SOIFD_T_DP, B3SOIFD_T_SP, B3SOIFD_T_G, B3SOIFD_T_B, B3SOIFD_T_E, B3SOIFD_G_T, B3SOIFD_DP_T,
    B3SOIFD_SP_T, B3SOIFD_E_T, B3SOIFD_B_T, B3SOIFD_P_T,
    // The body contact (bodyMode 1).
    B3SOIFD_B_P, B3SOIFD_P_B, B3SOIFD_P_P, B3SOIFD_P_G, B3SOIFD_P_DP, B3SOIFD_P_SP, B3SOIFD_P_E,
    // Always.
    B3SOIFD_E_G, B3SOIFD_E_DP, B3SOIFD_E_SP, B3SOIFD_G_E, B3SOIFD_DP_E, B3SOIFD_SP_E, B3SOIFD_E_B,
    // The body row and column, B3SOIDD only.
    B3SOIFD_G_B, B3SOIFD_DP_B, B3SOIFD_SP_B, B3SOIFD_B_E, B3SOIFD_B_G, B3SOIFD_B_DP, B3SOIFD_B_SP, B3SOIFD_B_B,
    // Always.
    B3SOIFD_E_E, B3SOIFD_G_G, B3SOIFD_G_DP, B3SOIFD_G_SP, B3SOIFD_DP_G, B3SOIFD_DP_DP, B3SOIFD_DP_SP,
    B3SOIFD_DP_D, B3SOIFD_SP_G, B3SOIFD_SP_DP, B3SOIFD_SP_SP, B3SOIFD_SP_S, B3SOIFD_D_D, B3SOIFD_D_DP,
    B3SOIFD_S_S, B3SOIFD_S_SP,
    // The debug diagonals, by B3SOIFDdebugNode (taken in the order of
    // B3SOIFDdebugDiagonalOrder).
    B3SOIFD_DEBUG_FIRST,
    B3SOIFD_ELEMENT_COUNT = B3SOIFD_DEBUG_FIRST + B3SOIFD_DEBUG_NODES,
};
static_assert(B3SOIFD_P_T == 11 && B3SOIFD_P_E == 18 && B3SOIFD_E_B == 25 && B3SOIFD_B_B == 33);
static_assert(B3SOIFD_DEBUG_FIRST == 50);

// The state slots from an instance's stateBase, 25 in all; the asks read
// Vbs, Vgs, Vds and Ves, the truncation the charges at 12, 14 and 16.
enum : int {
    B3SOIFD_STATE_VBD = 0, B3SOIFD_STATE_VBS = 1, B3SOIFD_STATE_VGS = 2, B3SOIFD_STATE_VDS = 3,
    B3SOIFD_STATE_VES = 4, B3SOIFD_STATE_VPS = 5, B3SOIFD_STATE_VG = 6, B3SOIFD_STATE_VD = 7, B3SOIFD_STATE_VS = 8,
    B3SOIFD_STATE_VP = 9, B3SOIFD_STATE_VE = 10, B3SOIFD_STATE_DELTEMP = 11, B3SOIFD_STATE_QB = 12,
    B3SOIFD_STATE_QG = 14, B3SOIFD_STATE_QD = 16, B3SOIFD_STATE_QE = 18, B3SOIFD_STATE_QTH = 23,
    B3SOIFD_STATE_COUNT = 25,
};

enum : int { B3SOIFD_INSTANCE_GIVEN_WORDS = 1, B3SOIFD_NOISE_STATE = 18 };

struct B3SOIFDinstance {
    MosInstanceHead head; // the card's terminals d, g, s, e, b, (unused), p; the internal drain and source
    // The body, temperature and body contact nodes of the loads (0
    // ground), and the internal "Body" and "Temp" nodes once made.
    int bNode, tempNode, pNode;
    int bodyNodeMade, tempNodeMade;
    int debugNodes[B3SOIFD_DEBUG_NODES];
    int iterationCount;
    // Written by the temperature pass and the loads.
    double phi, vtmInst, niInst, ueff, vth, vdsat, cgdoEff, cgsoEff, thetavth;
    double minIsub;
    int floatingBody; // a B3SOIDD body the prepare made for a four-node card
    int chargeGapReported; // B3SOIFD: the missing charges reported since the prepare
    int convergenceFailed; // the last convergence test failed here: the next load evaluates
    double debugValues[5];
    // Instance parameters and the values the temperature pass derives from
    // them.
    double l, w, m, ad, as, nrd, nrs, pd, ps, sourceConductance, drainConductance;
    double icVBS, icVDS, icVGS, icVES, icVPS;
    int bjtoff, bodyMode, debug;
    double rth0, cth0, nrb, rbodyExt, sourceBoxCap, drainBoxCap, sourceMinCap, drainMinCap, sourceCapQ0, drainCapQ0;
    int off, mode;
    // The source and drain to backgate capacitance curve of this
    // instance's areas.
    double vsdMid, csCoefA, csCoefB, cdCoefA, cdCoefB;
    // Results of the last load.
    double cd, ibs, ibd, gm, gme, cb, cdrain, gds, gmbs, gmT;
    double gbbs, gbgs, gbds, gbes, gbps, gbT;
    // The junction currents' conductances (source side, drain side).
    double gjsd, gjsb, gjsg, gjse, gjsT, gjdb, gjdd, gjdg, gjde, gjdT;
    // The body contact's conductances and equivalent current, the power's
    // derivatives (the oriented frame).
    double gppb, gppg, gppd, gpps, gppe, gppp, gppT, cbodcon;
    double gTtg, gTtb, gTtdp, gTte, gTtt;
    // The rows of the intrinsic and junction capacitances (gate, drain,
    // body, backgate by gate, drain, source, backgate and T columns of the
    // oriented frame) and the substrate capacitances of the physical
    // source and drain.
    double cggb, cgdb, cgsb, cgeb, cgT, cdgb, cddb, cdsb, cdeb, cdT;
    double cbgb, cbdb, cbsb, cbeb, cbT, cegb, cedb, cesb, ceeb, ceT;
    double gcse, gcde;
    double qinv, vgsteff, vdseff, rds;
    // The last evaluation's linearisation on the instance's own nodes
    // (B3SOIFDlocalNode): the static conductances with their equivalent
    // currents and the capacitances, each in the physical frame and not
    // times m; the small-signal and pole-zero loads stamp them.
    double gLocal[7][7], cLocal[7][7], ceqLocal[7];
    double chargeValues[5]; // body, gate, drain, backgate, thermal: the states' charges
    // What the debug nodes and the debug log show of the last evaluation.
    double debugNodeValues[B3SOIFD_DEBUG_NODES];
    double logValues[24];
    B3SOIFDsizeParam* sizeParams;
    unsigned given[B3SOIFD_INSTANCE_GIVEN_WORDS];
    SparseElement* elements[B3SOIFD_ELEMENT_COUNT]; // by B3SOIFDelement, taken by the prepare
    double noiseLastLn[6], noiseOut[6], noiseIn[6];
};

static_assert(std::is_trivial_v<B3SOIFDinstance>);

using B3SOIDDinstance = B3SOIFDinstance;

// One matrix element the NaN check of a load tests: its name in the
// report and its place in the instance's elements.
struct B3SOIFDnanElement {
    const char* name;
    B3SOIFDelement element;
};

// What one kind of the pair does its own way: the name in its messages,
// the check's log, header and size line, the body of a four-node card and
// the body-row elements (B3SOIDD), and the elements its NaN check tests
// before the temperature row.
struct B3SOIFDvariant {
    const char* name; // "B3SOIFD"
    const char* checkName; // "B3SOIFDV3", in the fatal check report
    const char* checkLog;
    const char* checkHeader;
    const char* checkSizeLine; // w, l, m
    bool bodyNode; // a four-node card gets a "Body" node (floatingBody 1)
    bool bodyRow; // the elements of the body row and column
    bool filmTerm; // the evaluation needs the film term Xa (B3SOIFD)
    const B3SOIFDnanElement* nanElements;
    int nanElementCount;
};

// The film term Xa of the B3SOIFD bulk-charge correction: one function of
// the body and film voltages of the evaluation, giving the value and its
// derivatives (its arguments are the evaluation's, defined with it). This
// build has no formula for it: the shipped pointer is null, and the
// temperature pass then stops a circuit with a B3SOIFD instance with
// ERR_UNSUPPORTED after the first instance's record and check. Tests
// install a function of their own.
struct B3SOIFDfilmTermArgs;
struct B3SOIFDfilmTermValue;
using B3SOIFDfilmTermFn = void (*)(const B3SOIFDfilmTermArgs& in, B3SOIFDfilmTermValue* out);
extern B3SOIFDfilmTermFn B3SOIFDfilmTerm;

extern const B3SOIFDvariant B3SOIFDkind;
extern const B3SOIFDvariant B3SOIDDkind;

enum : int { B3SOIFD_INSTANCE_PARAM_COUNT = 27, B3SOIFD_MODEL_PARAM_COUNT = 393 };

extern const ParamDescriptor* const B3SOIFDinstanceParams;
extern const ParamDescriptor* const B3SOIFDmodelParams;
extern const int B3SOIFDinstanceParamCount;
extern const int B3SOIFDmodelParamCount;
// The harness's views of the tables (b3soifd_tables.h).
extern const DevTableView B3SOIFDinstanceView;
extern const DevTableView B3SOIFDmodelView;

// Both kinds.
ErrorCode B3SOIFDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode B3SOIFDsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode B3SOIFDmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
// The initial voltages not given, from the solution in rhs.
ErrorCode B3SOIFDinitialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIFDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode B3SOIDDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);

// The prepare of a kind: defaults, 25 state slots per owned instance, the
// film and box values, the body connection, the internal nodes and the
// elements.
ErrorCode B3SOIFDprepareKind(
    SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount, const B3SOIFDvariant& kind);
ErrorCode B3SOIFDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode B3SOIDDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The temperature pass of a kind: model values, size records (one
// parameter check per new record), instance values; 7 after a fatal
// finding.
ErrorCode B3SOIFDtempKind(ModelHeader* head, CircuitRecord* circuit, const B3SOIFDvariant& kind);
ErrorCode B3SOIFDtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIDDtemp(ModelHeader* head, CircuitRecord* circuit);
// The parameter check of a new size record in the kind's log: 1 when a
// finding is fatal.
int B3SOIFDcheckKind(B3SOIFDmodel* model, B3SOIFDinstance* here, const B3SOIFDvariant& kind);
int B3SOIFDcheckModel(B3SOIFDmodel* model, B3SOIFDinstance* here);
int B3SOIDDcheckModel(B3SOIDDmodel* model, B3SOIDDinstance* here);
ErrorCode B3SOIFDload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIFDloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIFDloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode B3SOIFDnoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The convergence test of both kinds: the drain and body currents the last
// evaluation predicts at the new solution against those it stored; the
// first instance outside tolerance adds 1 to nonConverged and ends it.
ErrorCode B3SOIFDconvCheck(ModelHeader* head, CircuitRecord* circuit);
// The NaN check of a load, after the stamps of one instance: the kind's
// elements, under self-heating the temperature row and column and the
// temperature node's right-hand side, then the right-hand side of the
// gate, body, internal drain and source and backgate. The first NaN is
// reported on standard error and ends the program with code 1.
void B3SOIFDcheckNaN(const B3SOIFDinstance* here, const CircuitRecord* circuit, const B3SOIFDvariant& kind,
    bool selfHeating);
ErrorCode B3SOIDDload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIDDloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIDDloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode B3SOIDDnoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The size records of every model, then the instances and models.
ErrorCode B3SOIFDfreeAll(ModelHeader** head);

extern DeviceDescriptor B3SOIFDdescriptor;
extern DeviceDescriptor B3SOIDDdescriptor;
