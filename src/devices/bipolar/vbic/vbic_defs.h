// The VBIC bipolar transistor: an npn or pnp transistor with four terminals
// (collector, base, emitter, substrate), an intrinsic transistor with a
// Gummel-Poon-style transport current and normalised base charge, ideal and
// non-ideal base-emitter and base-collector diodes, weak avalanche, a
// quasi-saturating intrinsic collector with epi charge, a parasitic
// substrate pnp, bias-dependent intrinsic and parasitic base resistances,
// smooth depletion charges with reach-through, overlap capacitances and a
// base-emitter breakdown current. Iso-thermal: the thermal and excess-phase
// parameters are stored and asked only.
//
// Nodes: C, B, E, S the terminals; CX, BX, EI, SI behind rcx, rbx, re, rs
// (the terminal itself when that resistance is 0); CI, BP, BI always made.
//
// Phases:
//   VBICprepare     defaults, 66 state slots per owned instance, the
//                   internal nodes, 51 matrix element pointers;
//   VBICtemp        the instance's parameter vector at its temperature
//                   (VBICtempMapping), the critical voltage;
//   VBICload        the branch voltages, bypass, limiting, one evaluation of
//                   VBICmodelEquations, gmin, the charges and the stamps;
//   VBICconvCheck, VBICinitialCond, VBICtrunc, VBICloadAc, VBICloadPz,
//   VBICnoiseEval   as their slots say.
//
// Voltages are type-normalised (type +1 npn, -1 pnp). Every current,
// charge and derivative in the states carries area times m.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <type_traits>

// The parameter vector of the temperature mapping and the model equations:
// tnom (degrees Celsius), then every model parameter of ids 104 to 212 in id
// order but xrb and xrc (which act only through the defaults of xrbi, xrbx,
// xrci and xrcx).
enum VbicPar : int {
    VP_TNOM, VP_RCX, VP_RCI, VP_VO, VP_GAMM, VP_HRCF, VP_RBX, VP_RBI, VP_RE, VP_RS,
    VP_RBP, VP_IS, VP_NF, VP_NR, VP_FC, VP_CBEO, VP_CJE, VP_PE, VP_ME, VP_AJE,
    VP_CBCO, VP_CJC, VP_QCO, VP_CJEP, VP_PC, VP_MC, VP_AJC, VP_CJCP, VP_PS, VP_MS,
    VP_AJS, VP_IBEI, VP_WBE, VP_NEI, VP_IBEN, VP_NEN, VP_IBCI, VP_NCI, VP_IBCN, VP_NCN,
    VP_AVC1, VP_AVC2, VP_ISP, VP_WSP, VP_NFP, VP_IBEIP, VP_IBENP, VP_IBCIP, VP_NCIP, VP_IBCNP,
    VP_NCNP, VP_VEF, VP_VER, VP_IKF, VP_IKR, VP_IKP, VP_TF, VP_QTF, VP_XTF, VP_VTF,
    VP_ITF, VP_TR, VP_TD, VP_KFN, VP_AFN, VP_BFN, VP_XRE, VP_XRBI, VP_XRCI, VP_XRS,
    VP_XVO, VP_EA, VP_EAIE, VP_EAIC, VP_EAIS, VP_EANE, VP_EANC, VP_EANS, VP_XIS, VP_XII,
    VP_XIN, VP_TNF, VP_TAVC, VP_RTH, VP_CTH, VP_VRT, VP_ART, VP_CCSO, VP_QBM, VP_NKF,
    VP_XIKF, VP_XRCX, VP_XRBX, VP_XRBP, VP_ISRR, VP_XISR, VP_DEAR, VP_EAP, VP_VBBE, VP_NBBE,
    VP_IBBE, VP_TVBBE1, VP_TVBBE2, VP_TNBBE, VP_EBBE, VP_DTEMP, VP_VERS, VP_VREF,
    VP_COUNT
};
static_assert(VP_COUNT == 108);

// Model parameter ids.
enum : int {
    VBIC_MOD_NPN = 101,
    VBIC_MOD_PNP = 102,
    VBIC_MOD_TNOM = 103,
    VBIC_MOD_RCX = 104,
    VBIC_MOD_RCI = 105,
    VBIC_MOD_RBX = 109,
    VBIC_MOD_RBI = 110,
    VBIC_MOD_RE = 111,
    VBIC_MOD_RS = 112,
    VBIC_MOD_RBP = 113,
    VBIC_MOD_XRB = 170,
    VBIC_MOD_XRBI = 171,
    VBIC_MOD_XRC = 172,
    VBIC_MOD_XRCI = 173,
    VBIC_MOD_XRCX = 196,
    VBIC_MOD_XRBX = 197,
    VBIC_MOD_VREF = 212,
    VBIC_MOD_TYPE = 305,
};

// The vector index of a model id of 103 to 212 (-1 for xrb and xrc).
constexpr int VBICvectorIndex(int id)
{
    if (id == VBIC_MOD_XRB || id == VBIC_MOD_XRC)
        return -1;
    if (id < VBIC_MOD_XRB)
        return id - VBIC_MOD_TNOM;
    if (id < VBIC_MOD_XRC)
        return id - VBIC_MOD_TNOM - 1;
    return id - VBIC_MOD_TNOM - 2;
}
static_assert(VBICvectorIndex(VBIC_MOD_VREF) == VP_VREF && VBICvectorIndex(VBIC_MOD_XRBI) == VP_XRBI
    && VBICvectorIndex(VBIC_MOD_XRCI) == VP_XRCI && VBICvectorIndex(VBIC_MOD_XRBX) == VP_XRBX);

// The given bit of a model id.
constexpr int VBICmodelGiven(int id)
{
    return id - VBIC_MOD_TNOM;
}

struct VbicModel {
    ModelHeader header;
    int type; // +1 npn, -1 pnp
    double par[VP_COUNT]; // the parameter vector at tnom, as set and defaulted
    double xrb, xrc;
    unsigned given[4]; // bit id - 103 of every parameter of ids 103 to 212
};

// The branch voltages handed to the model equations.
enum VbicVoltage : int {
    VV_VBEI, VV_VBEX, VV_VBCI, VV_VBEP, VV_VBCP, VV_VRCX, VV_VBCX, VV_VRCI, VV_VRBX, VV_VRBI,
    VV_VRE, VV_VRBP, VV_VRS, VV_VBE, VV_VBC,
    VV_COUNT
};
static_assert(VV_COUNT == 15);

// The outputs of the model equations: each current or charge, then its
// derivatives (X_Vy = dX/dVy).
enum VbicOutput : int {
    VO_IBE, VO_IBE_VBEI, VO_IBEX, VO_IBEX_VBEX, VO_ITZF, VO_ITZF_VBEI, VO_ITZF_VBCI, VO_ITZR, VO_ITZR_VBCI,
    VO_ITZR_VBEI, VO_IBC, VO_IBC_VBCI, VO_IBC_VBEI, VO_IBEP, VO_IBEP_VBEP, VO_IRCX, VO_IRCX_VRCX, VO_IRCI,
    VO_IRCI_VRCI, VO_IRCI_VBCI, VO_IRCI_VBCX, VO_IRBX, VO_IRBX_VRBX, VO_IRBI, VO_IRBI_VRBI, VO_IRBI_VBEI,
    VO_IRBI_VBCI, VO_IRE, VO_IRE_VRE, VO_IRBP, VO_IRBP_VRBP, VO_IRBP_VBEP, VO_IRBP_VBCI, VO_QBE, VO_QBE_VBEI,
    VO_QBE_VBCI, VO_QBEX, VO_QBEX_VBEX, VO_QBC, VO_QBC_VBCI, VO_QBCX, VO_QBCX_VBCX, VO_QBEP, VO_QBEP_VBEP,
    VO_QBEP_VBCI, VO_QBEO, VO_QBEO_VBE, VO_QBCO, VO_QBCO_VBC, VO_IBCP, VO_IBCP_VBCP, VO_ICCP, VO_ICCP_VBEP,
    VO_ICCP_VBCI, VO_ICCP_VBCP, VO_IRS, VO_IRS_VRS, VO_QBCP, VO_QBCP_VBCP,
    VO_COUNT
};
static_assert(VO_COUNT == 59);

// The nodes of an instance, as the stamps name them.
enum VbicNode : int { VN_C, VN_B, VN_E, VN_S, VN_CX, VN_CI, VN_BX, VN_BI, VN_EI, VN_BP, VN_SI, VN_COUNT };

enum : int { VBIC_ELEMENT_COUNT = 51 };

// Noise sources of one instance, in the order of their name suffixes.
enum : int { VBIC_NOISE_TOTAL = 13, VBIC_NOISE_SOURCES = 14 };

struct VbicInstance {
    InstanceHeader header; // terminals collector, base, emitter, substrate
    // collCXnode, collCInode, baseBXnode, baseBInode, emitEInode,
    // baseBPnode, subsSInode.
    int collCXnode, collCInode, baseBXnode, baseBInode, emitEInode, baseBPnode, subsSInode;
    double area, icvbe, icvce;
    double setTemp; // kelvin, as given (the temp row)
    double temp; // kelvin, of the last temperature pass
    double dtemp, m;
    double tVcrit;
    // The parameter vector of the model equations at the instance's
    // temperature: the mapped values and the model's others (VBICtemp).
    double tPar[VP_COUNT];
    // The matrix elements in the order of their setup (vbic_setup.cpp).
    SparseElement* elements[VBIC_ELEMENT_COUNT];
    unsigned given[1]; // bit id of the instance rows; VBIC_OFF holds "off"
    double cbe, cbex, cbc, cbcx, cbep, cbcp;
    // The equivalent conductance of the extrinsic base-collector charge of
    // the last evaluation (a bypassed load stamps it again).
    double gqbcx;
    double noiseLastLogDensity[VBIC_NOISE_SOURCES];
    double noiseOutputIntegral[VBIC_NOISE_SOURCES];
    double noiseInputIntegral[VBIC_NOISE_SOURCES];
};

static_assert(std::is_trivial_v<VbicModel> && std::is_trivial_v<VbicInstance>);

// State slots from stateBase. After a small-signal initialisation load the
// charge-current slots hold the capacitances.
enum : int {
    VBIC_VBEI = 0,
    VBIC_VBEX = 1,
    VBIC_VBCI = 2,
    VBIC_VBCX = 3,
    VBIC_VBEP = 4,
    VBIC_VRCI = 5,
    VBIC_VRBI = 6,
    VBIC_VRBP = 7,
    VBIC_VBCP = 8,
    VBIC_IBE = 9,
    VBIC_IBE_VBEI = 10,
    VBIC_IBEX = 11,
    VBIC_IBEX_VBEX = 12,
    VBIC_ITZF = 13,
    VBIC_ITZF_VBEI = 14,
    VBIC_ITZF_VBCI = 15,
    VBIC_ITZR = 16,
    VBIC_ITZR_VBCI = 17,
    VBIC_ITZR_VBEI = 18,
    VBIC_IBC = 19,
    VBIC_IBC_VBCI = 20,
    VBIC_IBC_VBEI = 21,
    VBIC_IBEP = 22,
    VBIC_IBEP_VBEP = 23,
    VBIC_IRCI = 24,
    VBIC_IRCI_VRCI = 25,
    VBIC_IRCI_VBCI = 26,
    VBIC_IRCI_VBCX = 27,
    VBIC_IRBI = 28,
    VBIC_IRBI_VRBI = 29,
    VBIC_IRBI_VBEI = 30,
    VBIC_IRBI_VBCI = 31,
    VBIC_IRBP = 32,
    VBIC_IRBP_VRBP = 33,
    VBIC_IRBP_VBEP = 34,
    VBIC_IRBP_VBCI = 35,
    VBIC_QBE = 36,
    VBIC_CQBE = 37,
    VBIC_CQBECI = 38,
    VBIC_QBEX = 39,
    VBIC_CQBEX = 40,
    VBIC_QBC = 41,
    VBIC_CQBC = 42,
    VBIC_QBCX = 43,
    VBIC_CQBCX = 44,
    VBIC_QBEP = 45,
    VBIC_CQBEP = 46,
    VBIC_CQBEPCI = 47,
    VBIC_QBEO = 48,
    VBIC_CQBEO = 49,
    VBIC_GQBEO = 50,
    VBIC_QBCO = 51,
    VBIC_CQBCO = 52,
    VBIC_GQBCO = 53,
    VBIC_IBCP = 54,
    VBIC_IBCP_VBCP = 55,
    VBIC_ICCP = 56,
    VBIC_ICCP_VBEP = 57,
    VBIC_ICCP_VBCI = 58,
    VBIC_ICCP_VBCP = 59,
    VBIC_QBCP = 60,
    VBIC_CQBCP = 61,
    VBIC_IRCX_VRCX = 62,
    VBIC_IRBX_VRBX = 63,
    VBIC_IRS_VRS = 64,
    VBIC_IRE_VRE = 65,
    VBIC_STATE_COUNT = 66,
};

// Instance parameter ids (1 to 8 are also the given bits of the instance,
// VBIC_OFF the value of "off").
enum : int {
    VBIC_AREA = 1,
    VBIC_OFF = 2,
    VBIC_IC = 3,
    VBIC_IC_VBE = 4,
    VBIC_IC_VCE = 5,
    VBIC_TEMP = 6,
    VBIC_DTEMP = 7,
    VBIC_M = 8,
    VBIC_QUEST_COLLNODE = 212,
    VBIC_QUEST_BASENODE = 213,
    VBIC_QUEST_EMITNODE = 214,
    VBIC_QUEST_SUBSNODE = 215,
    VBIC_QUEST_COLLCXNODE = 216,
    VBIC_QUEST_COLLCINODE = 217,
    VBIC_QUEST_BASEBXNODE = 218,
    VBIC_QUEST_BASEBINODE = 219,
    VBIC_QUEST_BASEBPNODE = 220,
    VBIC_QUEST_EMITEINODE = 221,
    VBIC_QUEST_SUBSSINODE = 222,
    VBIC_QUEST_VBE = 223,
    VBIC_QUEST_VBC = 224,
    VBIC_QUEST_CC = 225,
    VBIC_QUEST_CB = 226,
    VBIC_QUEST_CE = 227,
    VBIC_QUEST_CS = 228,
    VBIC_QUEST_GM = 229,
    VBIC_QUEST_GO = 230,
    VBIC_QUEST_GPI = 231,
    VBIC_QUEST_GMU = 232,
    VBIC_QUEST_GX = 233,
    VBIC_QUEST_QBE = 234,
    VBIC_QUEST_CQBE = 235,
    VBIC_QUEST_QBC = 236,
    VBIC_QUEST_CQBC = 237,
    VBIC_QUEST_QBX = 238,
    VBIC_QUEST_CQBX = 239,
    VBIC_QUEST_GEQCB = 243,
    VBIC_QUEST_GEQBX = 246,
    VBIC_QUEST_CBE = 247,
    VBIC_QUEST_CBEX = 248,
    VBIC_QUEST_CBC = 249,
    VBIC_QUEST_CBCX = 250,
    VBIC_QUEST_CBEP = 251,
    VBIC_QUEST_CBCP = 252,
    VBIC_QUEST_SENS_REAL = 253,
    VBIC_QUEST_SENS_IMAG = 254,
    VBIC_QUEST_SENS_MAG = 255,
    VBIC_QUEST_SENS_PH = 256,
    VBIC_QUEST_SENS_CPLX = 257,
    VBIC_QUEST_SENS_DC = 258,
    VBIC_QUEST_POWER = 259,
};

enum : int { VBIC_INSTANCE_PARAM_COUNT = 51, VBIC_MODEL_PARAM_COUNT = 113 };

extern DeviceDescriptor VBICdescriptor;
extern const DevParamTable<VbicInstance> VBICinstanceTable;
extern const DevParamTable<VbicModel> VBICmodelTable;
extern const DevTableView VBICinstanceView;
extern const DevTableView VBICmodelView;
extern const std::array<ParamDescriptor, VBIC_INSTANCE_PARAM_COUNT> VBICinstanceParams;
extern const std::array<ParamDescriptor, VBIC_MODEL_PARAM_COUNT> VBICmodelParams;
extern const int VBICinstanceParamCount;
extern const int VBICmodelParamCount;

ErrorCode VBICsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode VBICsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode VBICask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode VBICmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode VBICprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode VBICunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VBICtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VBICload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VBICconvCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VBICinitialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VBICtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode VBICloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VBICloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode VBICnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise);

// The parameter vector at tnom mapped to the ambient temperature tamb
// (degrees Celsius; the vector's dtemp is added): out may not be in. 0.
ErrorCode VBICtempMapping(const double* in, double tamb, double* out);

// The model at one bias: the 59 outputs of the 15 branch voltages for the
// parameter vector p, every one times scale. Pure; allocates nothing. 0.
ErrorCode VBICmodelEquations(const double* p, const double* v, double* out, double scale);
