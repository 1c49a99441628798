// BSIM3 versions 3.2, 3.2.2, 3.2.3 and 3.2.4: the short-channel MOSFET
// compact model of the 3.2 line, one model card selecting its revision by
// the version text (versionCode 324, 323, 322, 32, or 0 for any other).
//
// Phases built so far:
//   BSIM3v32setParam, BSIM3v32setModelParam, BSIM3v32ask, BSIM3v32modelAsk
//                  the parameter tables (bsim3v32_param.cpp) and their
//                  computed rows: "scale" on the sizes, the doping units,
//                  tnom in kelvin, the channel type;
//   BSIM3v32prepare  defaults, versionCode, the oxide and overlap
//                  capacitances, 17 state slots, the internal drain,
//                  source and charge nodes (the series-resistance rules of
//                  acm, hdif, ldif, ld, rd, rs, rdc, rsc), 31 matrix
//                  elements; BSIM3unprepare removes the nodes again;
//   BSIM3v32temp   the model's junction values at T, and for every
//                  distinct (w, l) of a model one size record
//                  (BSIM3v32sizeParams) of binned, temperature-adjusted and
//                  derived values, each new one checked by
//                  BSIM3v32parameterCheck ("b3v3check.log"); then every
//                  instance's values from its own record;
//   BSIM3v32initialCond  the initial voltages from the solution.
// The kind shares with the 3.3 kind the binned keyword list and field
// table (bsim3/common/b3_model_rows.h), the temperature steps of a size record
// (b3_temp.h), the check's tests (b3_check.h), BSIM3unprepare and the
// family's truncation.
#pragma once

#include "circuit/circuit.h"
#include "circuit/noise.h"
#include "devices/bsim3/common/b3_instance_rows.h"
#include "devices/bsim3/common/b3_tables.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

// The model and size records are the family's (b3_records.h).
using BSIM3v32sizeParams = B3sizeParams;
using BSIM3v32model = B3model;

// The matrix elements of an instance, in the order the instance keeps them
// (row, column; D' and S' the internal nodes, Q the charge node).
enum : int {
    BSIM3V32_DD,
    BSIM3V32_GG,
    BSIM3V32_SS,
    BSIM3V32_BB,
    BSIM3V32_DPDP,
    BSIM3V32_SPSP,
    BSIM3V32_DDP,
    BSIM3V32_GB,
    BSIM3V32_GDP,
    BSIM3V32_GSP,
    BSIM3V32_SSP,
    BSIM3V32_BDP,
    BSIM3V32_BSP,
    BSIM3V32_DPSP,
    BSIM3V32_DPD,
    BSIM3V32_BG,
    BSIM3V32_DPG,
    BSIM3V32_SPG,
    BSIM3V32_SPS,
    BSIM3V32_DPB,
    BSIM3V32_SPB,
    BSIM3V32_SPDP,
    BSIM3V32_QQ,
    BSIM3V32_QDP,
    BSIM3V32_QG,
    BSIM3V32_QSP,
    BSIM3V32_QB,
    BSIM3V32_DPQ,
    BSIM3V32_GQ,
    BSIM3V32_SPQ,
    BSIM3V32_BQ,
    BSIM3V32_ELEMENT_COUNT,
};

struct BSIM3v32instance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    int chargeNode; // the non-quasi-static charge; 0 when nqsMod is 0
    // Of the last evaluation (von asked as "vth"); the overlap
    // capacitances first set by the temperature pass.
    double ueff, thetavth, von, vdsat, cgdo, cgso;
    double vjsm, IsEvjsm, vjdm, IsEvjdm; // junction-current knees (temperature pass)
    double l, w, m, ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double delvto, mulu0;
    // The instance's temperature values (temperature pass).
    double instanceVth0, instanceVfb, instanceVfbzb, instanceU0, nqsTimeConstant;
    double icVBS, icVDS, icVGS;
    int off;
    int mode; // +1 normal, -1 drain and source exchanged
    int nqsMod;
    // The operating point of the last evaluation.
    double qinv, cd, cbs, cbd, csub, gm, gds, gmbs, gbd, gbs, gbbs, gbgs, gbds;
    double cggb, cgdb, cgsb, cbgb, cbdb, cbsb, cdgb, cddb, cdsb, capbd, capbs, cqgb, cqdb, cqsb, cqbb;
    double qgate, qbulk, qdrn, gtau, gtg, gtd, gts, gtb, rds, Vgsteff, Vdseff, Abulk, AbovVgst2Vtm;
    // The noise sources' state over one sweep, in the order drain
    // resistance, source resistance, channel, flicker, total.
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
    BSIM3v32sizeParams* sizeDependParam;
    B3bodyTerms body; // of the last evaluation's body bias
    unsigned given[1]; // the bits of BSIM3v32instanceTable (derived)
    SparseElement* elements[BSIM3V32_ELEMENT_COUNT];
};

static_assert(std::is_trivial_v<BSIM3v32instance>);
// BSIM3unprepare walks the shared head.
static_assert(offsetof(BSIM3v32instance, head) == 0);

B3_STATE_SLOTS(BSIM3V32);

// Instance parameter ids: 1 to 17 the parameters, 758 to 787 the asked
// quantities.
enum : int {
    BSIM3V32_W = 1,
    BSIM3V32_L = 2,
    BSIM3V32_AS = 3,
    BSIM3V32_AD = 4,
    BSIM3V32_PS = 5,
    BSIM3V32_PD = 6,
    BSIM3V32_NRS = 7,
    BSIM3V32_NRD = 8,
    BSIM3V32_OFF = 9,
    BSIM3V32_IC = 13,
    BSIM3V32_NQSMOD = 14,
    BSIM3V32_M = 15,
    BSIM3V32_DELVTO = 16,
    BSIM3V32_MULU0 = 17,
    BSIM3V32_VBS = 758,
    BSIM3V32_VGS = 759,
    BSIM3V32_VDS = 760,
    BSIM3V32_CD = 761,
    BSIM3V32_GM = 764,
    BSIM3V32_GDS = 765,
    BSIM3V32_GMBS = 766,
    BSIM3V32_VTH = 786,
    BSIM3V32_VDSAT = 787,
};

enum : int { BSIM3V32_INSTANCE_PARAM_COUNT = 23, BSIM3V32_MODEL_PARAM_COUNT = 413 };

extern DeviceDescriptor BSIM3v32descriptor;

// Columns: form (place), keyword, id, type word, description, field or
// state slot; then the attributes and the default setup applies.
// The sizes are scaled by the setter; id, gm, gds and gmbs are asked times m.
struct BSIM3v32instanceRows : B3instanceRowKit<BSIM3v32instance, BSIM3V32_M, BSIM3V32_VBS> {
    static constexpr const char* routine = "BSIM3v32ask";
    static constexpr R list[] = {
        l, w, m, ad, as, pd, ps,
        // nrd and nrs default to 1 under acm 0, else to 0: setup's.
        R::real("nrd", BSIM3V32_NRD, RW, "Number of squares in drain", &I::nrd),
        R::real("nrs", BSIM3V32_NRS, RW, "Number of squares in source", &I::nrs),
        off,
        R::integer("nqsmod", BSIM3V32_NQSMOD, PARM_INOUT | PARM_INT, "Non-quasi-static model selector", &I::nqsMod)
            .byDefault(0),
        R::real("delvto", BSIM3V32_DELVTO, RW, "Zero bias threshold voltage variation", &I::delvto).byDefault(0.0),
        R::real("mulu0", BSIM3V32_MULU0, RW, "Low field mobility multiplier", &I::mulu0).byDefault(1.0),
        ic,
        gmbs, gm, gds, vdsat, vth, id, vbs, vgs, vds,
    };
};

inline constexpr const DevParamTable<BSIM3v32instance>& BSIM3v32instanceTable = B3instanceTableOf<BSIM3v32instanceRows>;
inline constexpr const DevParamTable<BSIM3v32model>& BSIM3v32modelTable = B3modelTableOf<B3_V32>;

B3_KIND_TABLES(BSIM3v32, BSIM3V32);

MOS_KIND_SETS(BSIM3v32);
MOS_KIND_ASKS(BSIM3v32);
MOS_KIND_PASSES(BSIM3v32);
MOS_KIND_CONV_IC(BSIM3v32);
// 1 when a finding is fatal, else 0 (also when the log cannot be opened).
int BSIM3v32parameterCheck(BSIM3v32model* model, BSIM3v32instance* here);
// The strong-inversion flicker densities (bsim3v32_noise.cpp): version
// 3.2.4's, and that of the older versions, at the given vgs.
double BSIM3v32flickerDensity(
    const BSIM3v32model* model, const BSIM3v32instance* here, double vds, double frequency, double temperature);
double BSIM3v32flickerDensityOld(const BSIM3v32model* model, const BSIM3v32instance* here, double vgs, double vds,
    double frequency, double temperature);
MOS_KIND_SMALL(BSIM3v32);
// The small-signal stamps of one instance shared by the AC and pole-zero
// loads (bsim3v32_acload.cpp): the conductances, and every capacitive term
// (the charge node's too) times x = (re, im): (0, omega) or s.
void BSIM3v32smallSignalStamps(
    const BSIM3v32model* model, const BSIM3v32instance* h, const CircuitRecord* circuit, double re, double im);
