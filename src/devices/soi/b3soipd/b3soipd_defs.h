// The B3SOIPD kind (partially depleted SOI MOSFET, model level 57): the
// instance record, its matrix elements and state slots, the parameter
// tables and the kind's operations. The model and size records are the
// B3SOI family's (b3soi_records.h).
//
// An instance card binds four to seven terminals: drain, gate, source,
// backgate, then the body contact p, the body b and the temperature node t;
// the header keeps them as the card gave them (-1 for one not given). The
// prepare decides from them, every time it runs, the body mode and the
// nodes the loads use (pNode, bNode, tempNode), and makes the internal
// "Body" and "Temp" nodes once, reusing them in later preparations.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/soi/common/b3soi_records.h"
#include "maths/sparse/sparse.h"

#include <type_traits>

using B3SOIPDmodel = B3SOImodel;
using B3SOIPDsizeParam = B3SOIsizeParam;

// The card's terminals in the instance header.
enum : int { B3SOIPD_BACKGATE_TERMINAL = 3, B3SOIPD_CONTACT_TERMINAL = 4, B3SOIPD_BODY_TERMINAL = 5, B3SOIPD_TEMP_TERMINAL = 6 };

// bodyMode: how the body is connected.
enum : int { B3SOIPD_FLOATING_BODY = 0, B3SOIPD_BODY_RESISTOR = 1, B3SOIPD_BODY_TIED = 2 };

// The 19 debug nodes (debug not 0), each with its diagonal element; they
// show internal values of the load.
enum B3SOIPDdebugNode : int {
    B3SOIPD_DBG_VBS, B3SOIPD_DBG_IDS, B3SOIPD_DBG_IC, B3SOIPD_DBG_IBS, B3SOIPD_DBG_IBD, B3SOIPD_DBG_III,
    B3SOIPD_DBG_IG, B3SOIPD_DBG_GIGG, B3SOIPD_DBG_GIGD, B3SOIPD_DBG_GIGB, B3SOIPD_DBG_IGIDL, B3SOIPD_DBG_ITUN,
    B3SOIPD_DBG_IBP, B3SOIPD_DBG_CBB, B3SOIPD_DBG_CBD, B3SOIPD_DBG_CBG, B3SOIPD_DBG_QBF, B3SOIPD_DBG_QJS,
    B3SOIPD_DBG_QJD, B3SOIPD_DEBUG_NODES,
};

// The node suffixes of the debug nodes, in that order.
extern const char* const B3SOIPDdebugSuffixes[B3SOIPD_DEBUG_NODES];

// The matrix elements, named by their (row, column) nodes: D, G, S, E the
// drain, gate, source and backgate terminals, P the body contact, B the
// body, T the temperature node, DP and SP the internal drain and source.
// The prepare takes them in this order, each group under its condition;
// the others stay null.
enum B3SOIPDelement : int {
    // Self-heating (shmod 1 and rth0 not 0); P_T only with bodyMode 1.
    B3SOIPD_T_T, B3SOIPD_T_DP, B3SOIPD_T_SP, B3SOIPD_T_G, B3SOIPD_T_B, B3SOIPD_G_T, B3SOIPD_DP_T, B3SOIPD_SP_T,
    B3SOIPD_E_T, B3SOIPD_B_T, B3SOIPD_P_T,
    // The body resistor (bodyMode 1).
    B3SOIPD_B_P, B3SOIPD_P_B, B3SOIPD_P_P,
    // Always.
    B3SOIPD_E_B, B3SOIPD_G_B, B3SOIPD_DP_B, B3SOIPD_SP_B, B3SOIPD_B_E, B3SOIPD_B_G, B3SOIPD_B_DP, B3SOIPD_B_SP,
    B3SOIPD_B_B, B3SOIPD_E_G, B3SOIPD_E_DP, B3SOIPD_E_SP, B3SOIPD_G_E, B3SOIPD_DP_E, B3SOIPD_SP_E, B3SOIPD_E_E,
    B3SOIPD_G_G, B3SOIPD_G_DP, B3SOIPD_G_SP, B3SOIPD_DP_G, B3SOIPD_DP_DP, B3SOIPD_DP_SP, B3SOIPD_DP_D,
    B3SOIPD_SP_G, B3SOIPD_SP_DP, B3SOIPD_SP_SP, B3SOIPD_SP_S, B3SOIPD_D_D, B3SOIPD_D_DP, B3SOIPD_S_S,
    B3SOIPD_S_SP,
    // The debug diagonals (debug not 0), in B3SOIPDdebugNode order.
    B3SOIPD_DEBUG_FIRST,
    B3SOIPD_ELEMENT_COUNT = B3SOIPD_DEBUG_FIRST + B3SOIPD_DEBUG_NODES,
};
static_assert(B3SOIPD_P_T == 10 && B3SOIPD_P_P == 13 && B3SOIPD_S_SP == 44 && B3SOIPD_ELEMENT_COUNT == 64);

// The state slots from an instance's stateBase, 25 in all: the branch
// voltages of the physical terminals (times type), the node voltages, the
// temperature rise, then the charges, each with its current in the slot
// after it.
enum : int {
    B3SOIPD_STATE_VBD = 0, B3SOIPD_STATE_VBS = 1, B3SOIPD_STATE_VGS = 2, B3SOIPD_STATE_VDS = 3,
    B3SOIPD_STATE_VES = 4, B3SOIPD_STATE_VPS = 5, B3SOIPD_STATE_VG = 6, B3SOIPD_STATE_VD = 7,
    B3SOIPD_STATE_VS = 8, B3SOIPD_STATE_VP = 9, B3SOIPD_STATE_VE = 10, B3SOIPD_STATE_DELTEMP = 11,
    B3SOIPD_STATE_QB = 12, B3SOIPD_STATE_QG = 14, B3SOIPD_STATE_QD = 16, B3SOIPD_STATE_QE = 18,
    B3SOIPD_STATE_QTH = 23, B3SOIPD_STATE_COUNT = 25,
};

enum : int { B3SOIPD_INSTANCE_GIVEN_WORDS = 1 };

struct B3SOIPDinstance {
    MosInstanceHead head; // the card's terminals d, g, s, e, p, b, t; the internal drain and source
    // The body contact, body and temperature nodes of the loads (0 ground),
    // and the internal "Body" and "Temp" nodes once made.
    int pNode, bNode, tempNode;
    int bodyNodeMade, tempNodeMade;
    int debugNodes[B3SOIPD_DEBUG_NODES];
    // Written by the temperature pass and the load.
    double phi, vth, vdsat, cgdoEff, cgsoEff;
    // Instance parameters and the values the temperature pass derives from
    // them.
    double l, w, m, ad, as, nrd, nrs, pd, ps, sourceConductance, drainConductance;
    double icVBS, icVDS, icVGS, icVES, icVPS;
    int bjtoff, bodyMode, debug;
    double rth0, cth0, nrb, rbodyExt, frbody, nbc, nseg, pdbcp, psbcp, agbcp, aebcp, vbsusr;
    int tnodeout;
    double sourceSidewallCap, drainSidewallCap, sourceBoxCap, drainBoxCap, sourceMinCap, drainMinCap;
    double sourceCapQ0, drainCapQ0;
    int off;
    // The source and drain to backgate capacitance curve of this
    // instance's areas.
    double vsdMid, csCoefA, csCoefB, cdCoefA, cdCoefB;
    // --- Written by the load (b3soipd_load.cpp), read by the next bypass
    // test, the convergence test, the small-signal loads, the noise and
    // the asks; conductances and capacitances in the mode's orientation.
    int mode; // +1 vds >= 0, -1 drain and source exchanged
    double ueff, thetavth, vgsteff, vdseff, rds, abovVgst2Vtm, vtmInst, niInst, qinv;
    double cd, cb, cdrain, gm, gds, gmbs, gmT;
    double gjdg, gjdd, gjdb, gjdT, cjd; // the drain-side body current Ibd - Iii - Idgidl
    double gjsg, gjsd, gjsb, gjsT, cjs; // the source side, Ibs - Isgidl
    double gbbs, gbgs, gbds, gbps, gbT, cbody; // the body current
    double gigg, gigd, gigb, gigs, gigT, cgate; // gate to body tunnelling
    double gbpbs, gbpps, gbpT, cbodcon; // the body contact's resistor
    double gTtg, gTtb, gTtdp, gTtt, cth; // the self-heating power
    double cggb, cgdb, cgsb, cgT, cbgb, cbdb, cbsb, cbeb, cbT, cdgb, cddb, cdsb, cdeb, cdT, ceeb, ceT;
    double qse, gcse, qde, gcde; // the source and drain to backgate
    // The values the debug nodes show.
    double dbgVbs, dbgIds, dbgIc, dbgIbs, dbgIbd, dbgIii, dbgIg, dbgIgidl, dbgItun, dbgIbp;
    double dbgCbb, dbgCbd, dbgCbg, dbgQbf, dbgQjs, dbgQjd;
    // The noise by source (.rd, .rs, .id, .1overf, .fb, total): the log of
    // the last density, the output and the input-referred integrals.
    double noiseLastLn[6], noiseOut[6], noiseIn[6];
    B3SOIPDsizeParam* sizeParams;
    unsigned given[B3SOIPD_INSTANCE_GIVEN_WORDS];
    SparseElement* elements[B3SOIPD_ELEMENT_COUNT]; // by B3SOIPDelement, taken by the prepare
};

static_assert(std::is_trivial_v<B3SOIPDinstance>);

enum : int { B3SOIPD_INSTANCE_PARAM_COUNT = 36, B3SOIPD_MODEL_PARAM_COUNT = 470 };

extern const ParamDescriptor* const B3SOIPDinstanceParams;
extern const ParamDescriptor* const B3SOIPDmodelParams;
extern const int B3SOIPDinstanceParamCount;
extern const int B3SOIPDmodelParamCount;
// The harness's views of the tables (b3soipd_tables.h).
extern const DevTableView B3SOIPDinstanceView;
extern const DevTableView B3SOIPDmodelView;

ErrorCode B3SOIPDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode B3SOIPDsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode B3SOIPDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode B3SOIPDmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
// The initial voltages not given, from the solution in rhs.
ErrorCode B3SOIPDinitialCond(ModelHeader* head, CircuitRecord* circuit);

// The prepare and pole-zero prepare: defaults, 25 state slots per owned
// instance, the body connection, the internal nodes and the elements.
ErrorCode B3SOIPDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The temperature pass: model values, size records (one parameter check
// per new record), instance values; 7 after a fatal finding.
ErrorCode B3SOIPDtemp(ModelHeader* head, CircuitRecord* circuit);
// The parameter check of a new size record ("b3soipdv223check.log"): 1
// when a finding is fatal.
int B3SOIPDcheckModel(B3SOIPDmodel* model, B3SOIPDinstance* here);
// The load: bias, limiting and bypass, the evaluation, the charges and
// their integration, the stamps; the integration's code when it fails.
ErrorCode B3SOIPDload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIPDconvCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIPDloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B3SOIPDloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode B3SOIPDnoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);

extern DeviceDescriptor B3SOIPDdescriptor;
