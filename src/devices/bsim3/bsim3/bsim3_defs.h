// BSIM3 version 3.3.0: the short-channel MOSFET compact model, with its
// instances evaluated in parallel by the load.
//
// Phases:
//   BSIM3setParam, BSIM3setModelParam, BSIM3ask, BSIM3modelAsk
//                  the parameter tables (bsim3_param.cpp) and their
//                  computed rows: "scale" on the sizes, the doping units,
//                  tnom in kelvin, the channel type;
//   BSIM3prepare   defaults, oxide and overlap capacitances, 17 state
//                  slots, the internal drain, source and charge nodes, 31
//                  matrix elements, the thread count and the one array of
//                  every instance; BSIM3unprepare removes the nodes again;
//   BSIM3temp      the model's temperature values, and for every distinct
//                  (w, l) of a model one size record (BSIM3sizeParams) of
//                  binned, temperature-adjusted and derived values, each
//                  new one checked by BSIM3parameterCheck ("b3v3check.log");
//   BSIM3initialCond  the initial voltages from the solution.
//   BSIM3load      every instance evaluated in a parallel loop
//                  (BSIM3instanceLoad, bsim3_eval*.cpp) and stamped in
//                  array order on the calling thread, each after its
//                  evaluation, while the other threads evaluate theirs;
//   BSIM3convCheck the predicted currents against the stored ones;
//   BSIM3loadAc, BSIM3loadPz  the admittance at omega, at s;
//   BSIM3noiseEval the series resistances, the channel and the flicker
//                  noise; truncation is the family's BSIM3v0trunc.
//
// The kind uses the family's physical constants (common/b3_constants.h:
// k/q 8.617087e-5, the oxide and silicon permittivities), not the kit's.
#pragma once

#include "circuit/circuit.h"
#include "circuit/noise.h"
#include "devices/bsim3/common/b3_constants.h"
#include "devices/bsim3/common/b3_instance_rows.h"
#include "devices/bsim3/common/b3_tables.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

// The model and size records are the family's (b3_records.h); the 3.3
// kind reads its rows' fields and the derived values of the 3.2 and 3.3
// kinds.
using BSIM3sizeParams = B3sizeParams;
using BSIM3model = B3model;

// The matrix elements of an instance, in the order prepare obtains them
// (row, column; D' and S' the internal nodes, Q the charge node).
enum : int {
    BSIM3_DD,
    BSIM3_GG,
    BSIM3_SS,
    BSIM3_BB,
    BSIM3_DPDP,
    BSIM3_SPSP,
    BSIM3_DDP,
    BSIM3_GB,
    BSIM3_GDP,
    BSIM3_GSP,
    BSIM3_SSP,
    BSIM3_BDP,
    BSIM3_BSP,
    BSIM3_DPSP,
    BSIM3_DPD,
    BSIM3_BG,
    BSIM3_DPG,
    BSIM3_SPG,
    BSIM3_SPS,
    BSIM3_DPB,
    BSIM3_SPB,
    BSIM3_SPDP,
    BSIM3_QQ,
    BSIM3_QDP,
    BSIM3_QG,
    BSIM3_QSP,
    BSIM3_QB,
    BSIM3_DPQ,
    BSIM3_GQ,
    BSIM3_SPQ,
    BSIM3_BQ,
    BSIM3_ELEMENT_COUNT,
};
enum : int { BSIM3_CHARGE_ELEMENT_FIRST = BSIM3_QQ };

struct BSIM3instance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    int chargeNode; // the non-quasi-static charge; 0 when nqsMod is 0
    double ueff, thetavth, von, vdsat; // of the last evaluation (von asked as "vth")
    double cgdo, cgso; // overlap capacitances (temperature pass)
    double vjsm, IsEvjsm, vjdm, IsEvjdm; // junction-current linearisation (temperature pass)
    double l, w, m;
    double ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double icVBS, icVDS, icVGS;
    int off;
    int mode; // +1 normal, -1 drain and source exchanged
    int nqsMod, acnqsMod;
    // The operating point of the last evaluation.
    double qinv, cd, cbs, cbd, csub, gm, gds, gmbs, gbd, gbs, gbbs, gbgs, gbds;
    double cggb, cgdb, cgsb, cbgb, cbdb, cbsb, cdgb, cddb, cdsb, capbd, capbs, cqgb, cqdb, cqsb, cqbb;
    double qgate, qbulk, qdrn, gtau, gtg, gtd, gts, gtb, rds, Vgsteff, Vdseff, Abulk, AbovVgst2Vtm, taunet;
    BSIM3sizeParams* sizeParams;
    B3bodyTerms body; // of the last evaluation's body bias
    unsigned given[1]; // the bits of BSIM3instanceTable (derived)
    SparseElement* elements[BSIM3_ELEMENT_COUNT];
    // The stamp values of the parallel evaluation, added by the serial stamp.
    double rhsG, rhsB, rhsD, rhsS, rhsQ;
    double DdStamp, GgStamp, SsStamp, BbStamp, DPdpStamp, SPspStamp, DdpStamp, GbStamp, GdpStamp, GspStamp;
    double SspStamp, BdpStamp, BspStamp, DPspStamp, DPdStamp, BgStamp, DPgStamp, SPgStamp, SPsStamp, DPbStamp;
    double SPbStamp, SPdpStamp, QqStamp, QdpStamp, QgStamp, QspStamp, QbStamp, DPqStamp, GqStamp, SPqStamp;
    // The noise sources' state over one sweep, in the order drain
    // resistance, source resistance, channel, flicker, total.
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
};

static_assert(std::is_trivial_v<BSIM3instance>);
// BSIM3unprepare walks the shared head.
static_assert(offsetof(BSIM3instance, head) == 0);
static_assert(offsetof(BSIM3instance, head.drainPrimeNode) == offsetof(MosInstanceHead, drainPrimeNode));

B3_STATE_SLOTS(BSIM3);

// Instance parameter ids.
enum : int {
    BSIM3_W = 1,
    BSIM3_L = 2,
    BSIM3_AS = 3,
    BSIM3_AD = 4,
    BSIM3_PS = 5,
    BSIM3_PD = 6,
    BSIM3_NRS = 7,
    BSIM3_NRD = 8,
    BSIM3_OFF = 9,
    BSIM3_IC = 13,
    BSIM3_NQSMOD = 14,
    BSIM3_ACNQSMOD = 15,
    BSIM3_M = 16,
    BSIM3_VBS = 758,
    BSIM3_VGS = 759,
    BSIM3_VDS = 760,
    BSIM3_CD = 761,
    BSIM3_GM = 764,
    BSIM3_GDS = 765,
    BSIM3_GMBS = 766,
    BSIM3_VTH = 786,
    BSIM3_VDSAT = 787,
};

enum : int { BSIM3_INSTANCE_PARAM_COUNT = 22, BSIM3_MODEL_PARAM_COUNT = 405 };

extern DeviceDescriptor BSIM3descriptor;

// The instance rows. Columns: form (place), keyword, id, type word, description, field or
// state slot; then the attributes and the default setup applies.
// The sizes are scaled by the setter; id, gm, gds and gmbs are asked times m.
struct BSIM3instanceRows : B3instanceRowKit<BSIM3instance, BSIM3_M, BSIM3_VBS> {
    static constexpr const char* routine = "BSIM3ask";
    static constexpr R list[] = {
        l, w, m, ad, as, pd, ps,
        nrd1, nrs1, off,
        R::integer("nqsmod", BSIM3_NQSMOD, PARM_INOUT | PARM_INT, "Non-quasi-static model selector", &I::nqsMod)
            .byDefault(0),
        R::integer("acnqsmod", BSIM3_ACNQSMOD, PARM_INOUT | PARM_INT, "AC NQS model selector", &I::acnqsMod),
        ic,
        gmbs, gm, gds, vdsat, vth, id, vbs, vgs, vds,
    };
};

inline constexpr const DevParamTable<BSIM3instance>& BSIM3instanceTable = B3instanceTableOf<BSIM3instanceRows>;
inline constexpr const DevParamTable<BSIM3model>& BSIM3modelTable = B3modelTableOf<B3_V33>;

B3_KIND_TABLES(BSIM3, BSIM3);

MOS_KIND_SETS(BSIM3);
MOS_KIND_ASKS(BSIM3);
MOS_KIND_PASSES(BSIM3);
// The serial stamp after the parallel evaluation (bsim3_load.cpp).
MOS_KIND_CONV_IC(BSIM3);
MOS_KIND_SMALL(BSIM3);
// The unified flicker-noise density of noiMod 2, 3 and 6 (bsim3_noise.cpp).
double BSIM3flickerNoiseDensity(
    const BSIM3model* model, const BSIM3instance* here, double vds, double frequency, double temperature);
// 1 when a finding is fatal, else 0 (also when the log cannot be opened).
int BSIM3parameterCheck(BSIM3model* model, BSIM3instance* here);
