// What the records of the MOSFET level kinds (levels 1, 2, 3, 6 and 9)
// share beyond MosInstanceHead: the 17 state slots, the 22 matrix elements
// in the order prepare obtains them, the merged-stamp plan of the real
// load, and the terminal voltages of the n-channel form.
//
// The level-1 and level-2 kinds share their records: Mos1Model and
// Mos2Model are MosLevelModel, Mos1Instance and Mos2Instance
// MosLevelInstance, under names of their own.
//
// A kind embeds MosElements and MosStampPlan by name (members `elements`
// and `stamps`); the shared steps reach them through those names only.
#pragma once

#include "devices/common/dev_mos.h"
#include "devices/mos/common/mos_disto.h"
#include "maths/sparse/sparse.h"

#include <cstddef>
#include <type_traits>

// State slots from stateBase. Each charge is followed by its current; the
// three gate charges sit where MOS2trunc reads them (MOS_GATE_CHARGE_SLOTS).
// The voltages are those of the n-channel form (times the channel type).
enum : int {
    MOS_VBD = 0,
    MOS_VBS = 1,
    MOS_VGS = 2,
    MOS_VDS = 3,
    MOS_MEYER_CGS = 4, // half the Meyer gate-source capacitance
    MOS_QGS = 5,
    MOS_CQGS = 6,
    MOS_MEYER_CGD = 7,
    MOS_QGD = 8,
    MOS_CQGD = 9,
    MOS_MEYER_CGB = 10,
    MOS_QGB = 11,
    MOS_CQGB = 12,
    MOS_QBD = 13,
    MOS_CQBD = 14,
    MOS_QBS = 15,
    MOS_CQBS = 16,
    MOS_STATE_COUNT = 17,
};

// The matrix elements, in the order prepare obtains them (row, column; D'
// and S' are D and S without internal nodes).
enum : int {
    MOS_DD,
    MOS_GG,
    MOS_SS,
    MOS_BB,
    MOS_DPDP,
    MOS_SPSP,
    MOS_DDP,
    MOS_GB,
    MOS_GDP,
    MOS_GSP,
    MOS_SSP,
    MOS_BDP,
    MOS_BSP,
    MOS_DPSP,
    MOS_DPD,
    MOS_BG,
    MOS_DPG,
    MOS_SPG,
    MOS_SPS,
    MOS_DPB,
    MOS_SPB,
    MOS_SPDP,
    MOS_ELEMENT_COUNT,
};

struct MosElements {
    SparseElement* dd; // (D, D)
    SparseElement* gg; // (G, G)
    SparseElement* ss; // (S, S)
    SparseElement* bb; // (B, B)
    SparseElement* dpdp; // (D', D')
    SparseElement* spsp; // (S', S')
    SparseElement* ddp; // (D, D')
    SparseElement* gb; // (G, B)
    SparseElement* gdp; // (G, D')
    SparseElement* gsp; // (G, S')
    SparseElement* ssp; // (S, S')
    SparseElement* bdp; // (B, D')
    SparseElement* bsp; // (B, S')
    SparseElement* dpsp; // (D', S')
    SparseElement* dpd; // (D', D)
    SparseElement* bg; // (B, G)
    SparseElement* dpg; // (D', G)
    SparseElement* spg; // (S', G)
    SparseElement* sps; // (S', S)
    SparseElement* dpb; // (D', B)
    SparseElement* spb; // (S', B)
    SparseElement* spdp; // (S', D')
};

// The real load's stamps merged by element: the distinct elements the 22
// name (the trash element of ground rows and columns left out), and for
// each the set of the stamps that land on it (bit j for table index j), so
// that each distinct element is written once per load. The first
// singleCount elements take one stamp each. Two common layouts have their
// own straight-line writes (MosStampLayout), their elements in that
// layout's order. The elements come before the stamp sets, which only the
// general layout reads: the special layouts' writes read the plan's first
// cache lines only.
struct MosStampPlan {
    int targetCount;
    int singleCount;
    int layout; // MosStampLayout
    SparseElement* targets[MOS_ELEMENT_COUNT];
    unsigned sources[MOS_ELEMENT_COUNT];
};

// How the 22 stamps fall on the distinct elements. Both special layouts
// have no internal nodes (D' = D, S' = S) and the bulk on the source:
//   MOS_LAYOUT_TIED      D, G and S apart and off ground: 9 elements, in
//                        the order (D,D) (G,G) (S,S) (G,S) (G,D) (D,S)
//                        (S,G) (D,G) (S,D);
//   MOS_LAYOUT_GROUNDED  S on ground, D and G apart: 4 elements, in the
//                        order (D,D) (G,G) (G,D) (D,G).
enum MosStampLayout : int {
    MOS_LAYOUT_GENERAL = 0,
    MOS_LAYOUT_TIED = 1,
    MOS_LAYOUT_GROUNDED = 2,
};

static_assert(std::is_trivial_v<MosElements> && sizeof(MosElements) == MOS_ELEMENT_COUNT * sizeof(SparseElement*));
static_assert(std::is_trivial_v<MosStampPlan>);

// The terminal voltages of the n-channel form from a solution vector:
// vbs, vgs, vds against the internal source node.
struct MosBias {
    double vbs;
    double vgs;
    double vds;
};

inline MosBias MOSbias(int type, const MosInstanceHead& head, const double* x)
{
    const double vsp = x[head.sourcePrimeNode];
    const int* t = head.header.terminalNodes;
    return { type * (x[t[MOS_BULK_TERMINAL]] - vsp), type * (x[t[MOS_GATE_TERMINAL]] - vsp),
        type * (x[head.drainPrimeNode] - vsp) };
}

// The first steps of a level kind's distortion setup at the operating
// point: the bias, vbd and vgd, the conduction mode (kept in the
// instance), and the junction branches' coefficients (currents and
// charges) of an instance with the level kinds' junction fields: the
// saturation currents in `scaled`, vt, the zero-bias capacitances, tPb,
// tDepCorner, and the slopes fwdCapS2, fwdCapD2 above the corner.
struct MosDistoBias {
    MosBias bias;
    double vbd, vgd;
    bool normal; // conductionMode +1
};

template <typename Model, typename Instance>
MosDistoBias MOSdistortionBias(const Model* model, Instance* here, const CircuitRecord* circuit)
{
    const int type = model->channelType;
    const MosBias bias = MOSbias(type, here->head, circuit->rhsOld);
    const double vbd = bias.vbs - bias.vds;
    MosDistortion& c = here->disto;
    MOSjunctionCurrentCoefficients(bias.vbs, here->scaled.sourceSatCur, here->vt, type, &c.ibsCoef2, &c.ibsCoef3);
    MOSjunctionCurrentCoefficients(vbd, here->scaled.drainSatCur, here->vt, type, &c.ibdCoef2, &c.ibdCoef3);
    const MosJunctionCharge source { here->cbs0, here->cbssw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapS2 };
    const MosJunctionCharge drain { here->cbd0, here->cbdsw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapD2 };
    MOSjunctionChargeCoefficients(source, bias.vbs, type, &c.qbsCoef2, &c.qbsCoef3);
    MOSjunctionChargeCoefficients(drain, vbd, type, &c.qbdCoef2, &c.qbdCoef3);
    here->conductionMode = bias.vds >= 0.0 ? 1 : -1;
    return { bias, vbd, bias.vgs - bias.vds, here->conductionMode > 0 };
}

// The voltages of one evaluation, n-channel form.
struct MosVoltages {
    double vbs, vgs, vds, vbd, vgd, vgb;
};

// The per-instance sizes that load, setup and small-signal operations
// share: effective length, saturation currents, overlap capacitances,
// Beta and the oxide capacitance of the channel (the temperature pass
// computes them into the instance's `scaled`).
struct MosScaled {
    double leff;
    double drainSatCur; // Isd
    double sourceSatCur; // Iss
    double cgso;
    double cgdo;
    double cgbo;
    double beta;
    double cox;
};

// A bulk junction's last evaluation through the exponential: its inputs
// (voltage, saturation current, vt, gmin) and its current and conductance.
struct MosJunctionMemo {
    double v;
    double satCur;
    double vt;
    double gmin;
    double current;
    double conductance;
};

enum : int { MOS_MEMO_DRAIN = 0, MOS_MEMO_SOURCE = 1 };

// The noise sources of the level-1 and level-2 kinds, in the order of their
// suffixes "_rd", "_rs", "_id", "_1overf" and "" (the total).
enum : int { MOS_NOISE_SOURCES = 5 };

// The model record of the level-1 and level-2 kinds: the union of their
// parameters, level 1's first; a kind reads only its own.
struct MosLevelModel {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel; 0 until prepare
    double tnom; // kelvin
    double ld;
    double js;
    double is;
    double rd;
    double rs;
    double rsh;
    double kp;
    double cgso;
    double cgdo;
    double cgbo;
    double oxideCap; // per area, from tox (level 2: from its default 1e-7 m without it)
    double vto;
    double cbd;
    double cbs;
    double cj;
    double cjsw;
    double pb;
    double mj;
    double mjsw;
    double fc;
    double phi;
    double gamma;
    double lambda;
    double nsub;
    int tpg;
    double nss;
    double tox;
    double u0;
    double kf;
    double af;
    // Level 2 only.
    double delta;
    double uexp;
    double ucrit;
    double vmax;
    double depletionFactor; // sqrt(2 eps_si / (q nsub)), 0 without nsub
    double xj;
    double neff;
    double nfs;
    unsigned given[2]; // the kind's model given bits (MOS1_VTO_GIVEN, MOS2_VTO_GIVEN, ...)
};

// The instance record of the level-1 and level-2 kinds: what the loads
// read first, in the order the real load reads it, then the parameters,
// and each kind's sensitivity fields last.
struct MosLevelInstance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    // What every load reads, first: the sizes and thresholds of the
    // temperature pass, the last load's values; then what the charges
    // read; then the merged stamps, which the load writes last.
    MosScaled scaled; // the sizes at the instance temperature (set by the temperature pass)
    double vt; // kT/q at the instance temperature
    double tVbi;
    double tPhi;
    double sourcevcrit;
    double drainvcrit;
    double von;
    double vdsat;
    double id;
    double ibs;
    double ibd;
    double gmbs;
    double gm;
    double gds;
    double gbd;
    double gbs;
    double sourceconductance;
    double drainconductance;
    int conductionMode; // +1 normal, -1 drain and source exchanged
    unsigned given[1]; // the kind's instance given bits (MOS1_OFF, MOS2_OFF, ...)
    // What the charges read (transient and small-signal loads).
    double tPb;
    double tDepCorner;
    double capBD;
    double capBS;
    double cbd0;
    double cbdsw0;
    double cbs0;
    double cbssw0;
    double fwdCapD1;
    double fwdCapD2;
    double fwdChargeD0;
    double fwdCapS1;
    double fwdCapS2;
    double fwdChargeS0;
    // The junctions' last evaluations through the exponential (drain, source).
    MosJunctionMemo junctionMemo[2];
    MosStampPlan stamps; // the real load's stamps merged by element
    // The parameters and the rest of the temperature pass's values.
    double m;
    double l;
    double w;
    double ad;
    double as;
    double nrd;
    double nrs;
    double pd;
    double ps;
    double temp; // kelvin
    double dtemp;
    double tKp;
    double tU0;
    double tVto;
    double tIs;
    double tJs;
    double tCbd;
    double tCbs;
    double tCj;
    double tCjsw;
    double icvbs;
    double icvds;
    double icvgs;
    MosElements elements; // the 22 matrix elements, in the order prepare obtains them
    // The distortion setup's coefficients and the noise integration.
    MosDistortion disto;
    double noiseLastLogDensity[MOS_NOISE_SOURCES];
    double noiseOutputIntegral[MOS_NOISE_SOURCES];
    double noiseInputIntegral[MOS_NOISE_SOURCES];
    // Level 2's sensitivity: the first parameter's number, the gate capacitances of
    // the last load and the work array (freed with the instance).
    int senParmNo;
    double sensCgs;
    double sensCgd;
    double sensCgb;
    double* sensValues;
    // Level 1 keeps only its sensitivity requests.
    int sensRequests; // bit 0 sens_l, bit 1 sens_w (nothing reads them)
    int sensMarked; // 1 once either was requested
};

// The given bits of MosLevelModel (bits 32 and up in the second word).
enum : int {
    MOS12_TNOM_GIVEN = 0,
    MOS12_TYPE_GIVEN = 1,
    MOS12_LD_GIVEN = 2,
    MOS12_JS_GIVEN = 3,
    MOS12_IS_GIVEN = 4,
    MOS12_RD_GIVEN = 5,
    MOS12_RS_GIVEN = 6,
    MOS12_RSH_GIVEN = 7,
    MOS12_KP_GIVEN = 8,
    MOS12_CGSO_GIVEN = 9,
    MOS12_CGDO_GIVEN = 10,
    MOS12_CGBO_GIVEN = 11,
    MOS12_VTO_GIVEN = 12,
    MOS12_CBD_GIVEN = 13,
    MOS12_CBS_GIVEN = 14,
    MOS12_CJ_GIVEN = 15,
    MOS12_CJSW_GIVEN = 16,
    MOS12_PB_GIVEN = 17,
    MOS12_MJ_GIVEN = 18,
    MOS12_MJSW_GIVEN = 19,
    MOS12_FC_GIVEN = 20,
    MOS12_PHI_GIVEN = 21,
    MOS12_GAMMA_GIVEN = 22,
    MOS12_LAMBDA_GIVEN = 23,
    MOS12_NSUB_GIVEN = 24,
    MOS12_TPG_GIVEN = 25,
    MOS12_NSS_GIVEN = 26,
    MOS12_NFS_GIVEN = 27,
    MOS12_TOX_GIVEN = 28,
    MOS12_U0_GIVEN = 29,
    MOS12_DELTA_GIVEN = 30,
    MOS12_UEXP_GIVEN = 31,
    MOS12_UCRIT_GIVEN = 32,
    MOS12_VMAX_GIVEN = 33,
    MOS12_XJ_GIVEN = 34,
    MOS12_NEFF_GIVEN = 35,
    MOS12_KF_GIVEN = 36,
    MOS12_AF_GIVEN = 37,
};

static_assert(std::is_trivial_v<MosLevelModel> && std::is_trivial_v<MosLevelInstance>);
static_assert(std::is_standard_layout_v<MosLevelInstance> && offsetof(MosLevelInstance, head) == 0);

// The part of a level-1 or level-2 record the real load of a transient
// reads (the prefetch's extent): up to the nine elements of the tied
// layout, the larger special one (the junction memos among it).
inline constexpr size_t MOS_LEVEL_LOAD_EXTENT = offsetof(MosLevelInstance, stamps.targets) + 9 * sizeof(SparseElement*);
static_assert(std::is_standard_layout_v<MosLevelModel> && offsetof(MosLevelModel, header) == 0);
