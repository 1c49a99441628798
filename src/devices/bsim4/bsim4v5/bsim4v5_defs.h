// The BSIM4v5 kind (model version 4.5.0): its instance record and table,
// and the kind's operations. The instance record is that of the 4.6 kind
// without the shared instance array (its load runs serially) and with nf
// before m. The model and size records and the model's rows are the
// family's (common/b4_records.h, b4_model_rows.h); the kind's model table
// is B4modelTableOf<BSIM4v5kind>, spelt the 4.5 way (B4overrides45).
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/bsim4/common/b4_instance_rows.h"
#include "devices/bsim4/common/b4_records.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

enum : int { BSIM4v5_INSTANCE_GIVEN_WORDS = 2 };


struct BSIM4v5instance {
    InstanceHeader header; // terminals: drain, gate, source, bulk
    // Internal nodes (equation numbers; a node not made is its terminal's).
    int dNodePrime, gNodePrime, gNodeMid, sNodePrime, bNodePrime, dbNode, sbNode, qNode;
    double l, w, ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double sa, sb, sd, sca, scb, scc, sc, rbdb, rbsb, rbpb, rbps, rbpd, delvto, xgw, ngcon;
    double icVDS, icVGS, icVBS, nf, m;
    int off;
    int modeSign; // +1 normal, -1 drain and source exchanged in the last evaluation
    int trnqsmod, acnqsmod, rbodymod, rgatemod, geomod, rgeomod, min;
    // The operating point of the last evaluation (asked by keyword).
    double vth, vdsat, gtau, gcrg, qinv;
    double id, ibs, ibd, isub, igidl, igisl, igs, igd, igb, igcs, igcd;
    double gm, gds, gmbs, gbd, gbs;
    double cgg, cgd, cgs, cbg, cbd, cbs, cdg, cdd, cds, csg, csd, css, cgb, cdb, csb, cbb, capbd, capbs;
    double qg, qb, qd, qs;
    // The temperature pass: stress- and well-corrected values, the
    // threshold and flat-band values, the overlap capacitances.
    double u0temp, vsattemp, vth0, eta0, k2;
    double vfb, vtfbphi1, vtfbphi2, vbsc, k2ox, vfbzb;
    double cgsoEff, cgdoEff;
    // Body resistance conductances and the gate electrode's.
    double grbdb, grbpb, grbps, grbsb, grbpd, grgeltd;
    // Effective junction perimeters and areas.
    double pseff, pdeff, aseff, adeff;
    // Junction linearisation points: source, then drain.
    double xExpBVS, vjsmFwd, ivjsmFwd, sslpFwd, vjsmRev, ivjsmRev, sslpRev;
    double xExpBVD, vjdmFwd, ivjdmFwd, dslpFwd, vjdmRev, ivjdmRev, dslpRev;
    // Trap-assisted tunnelling saturation currents at T.
    double sjctTempRevSatCur, djctTempRevSatCur, sswTempRevSatCur, dswTempRevSatCur;
    double sswgTempRevSatCur, dswgTempRevSatCur;
    double nstar; // subthreshold factor
    B4sizeParams* sizeParams;
    unsigned given[BSIM4v5_INSTANCE_GIVEN_WORDS]; // the bits of its table (DEVisGiven)
    SparseElement* elements[B4_ELEMENT_COUNT]; // by B4Element, taken by the setup
    // --- Written by the evaluation (the shared BSIM4 engine, bsim4v5_load.cpp),
    // read by the bypass, the convergence test, the small-signal loads and
    // the asks, under the BSIM4v6 names. Terminal-frame derivatives of the
    // leakage currents, mode-frame ones of the channel and substrate
    // currents. The load stamps at once: no stamp values are kept.
    double gIsubB, gIsubG, gIsubD;
    double gIgidlD, gIgidlG, gIgidlS, gIgidlB, gIgislD, gIgislG, gIgislS, gIgislB;
    double gIgcsG, gIgcsD, gIgcsS, gIgcsB, gIgcdG, gIgcdD, gIgcdS, gIgcdB;
    double gIgsG, gIgsS, gIgdG, gIgdD, gIgbG, gIgbD, gIgbS, gIgbB;
    double gstot, gstotD, gstotG, gstotS, gstotB, gdtot, gdtotD, gdtotG, gdtotS, gdtotB;
    double gcrgD, gcrgG, gcrgS, gcrgB;
    double thetavth, vgsEff, vgdEff, dvgsEffDvg, dvgdEffDvg, vgsteff, grdsw, abulk, ueff, esatL, vdseff;
    double abovVgst2Vtm, idovVds;
    double qgdoEff, qgsoEff;
    double qchqs, cqgb, cqdb, cqsb, cqbb, taunet, gtg, gtd, gts, gtb;
    // The noise slot's values by source, the total last (bsim4v5_noise.cpp).
    double noiseLnLastDensity[14], noiseOutIntegral[14], noiseInIntegral[14];
};

static_assert(std::is_trivial_v<BSIM4v5instance>);

// The instance table (the 4.6 kind's rows with its own attributes).
// Columns: form (place), keyword, id, type word, description, field or
// state slot; then the attributes and the default setup applies. The
// sizes and the stress distances sa, sb, sd and sc are scaled by the
// setter (kindSets); the currents, conductances, charges, capacitances and
// gtau are asked times m.
struct BSIM4v5instanceRows {
    using R = DevParamRow<BSIM4v5instance>;
    using I = BSIM4v5instance;
    static constexpr const char* routine = "BSIM4v5ask";
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int RO = PARM_OUT | PARM_REAL;
    static constexpr int IW = PARM_INOUT | PARM_INT;
    static constexpr R list[] = {
        R::real("l", B4_L, RW, "Length", &I::l).kindSets().byDefault(5.0e-6),
        R::real("w", B4_W, RW, "Width", &I::w).kindSets().byDefault(5.0e-6),
        R::real("m", B4_M, RW, "Separate Parallel multiplier", &I::m).byDefault(1.0),
        R::real("nf", B4_NF, RW, "Number of fingers", &I::nf).byDefault(1.0),
        R::real("sa", B4_SA, RW, "distance between  OD edge to poly of one side ", &I::sa).kindSets().byDefault(0.0),
        R::real("sb", B4_SB, RW, "distance between  OD edge to poly of the other side", &I::sb).kindSets().byDefault(0.0),
        R::real("sd", B4_SD, RW, "distance between neighbour fingers", &I::sd).kindSets(),
        R::real("sca", B4_SCA, RW, "Integral of the first distribution function for scattered well dopant", &I::sca).byDefault(0.0),
        R::real("scb", B4_SCB, RW, "Integral of the second distribution function for scattered well dopant", &I::scb).byDefault(0.0),
        R::real("scc", B4_SCC, RW, "Integral of the third distribution function for scattered well dopant", &I::scc).byDefault(0.0),
        R::real("sc", B4_SC, RW, "Distance to a single well edge ", &I::sc).kindSets().byDefault(0.0),
        R::integer("min", B4_MIN, IW, "Minimize either D or S", &I::min).byDefault(0),
        R::real("ad", B4_AD, RW, "Drain area", &I::ad).kindSets().byDefault(0.0),
        R::real("as", B4_AS, RW, "Source area", &I::as).kindSets().byDefault(0.0),
        R::real("pd", B4_PD, RW, "Drain perimeter", &I::pd).kindSets().byDefault(0.0),
        R::real("ps", B4_PS, RW, "Source perimeter", &I::ps).kindSets().byDefault(0.0),
        R::real("nrd", B4_NRD, RW, "Number of squares in drain", &I::nrd).byDefault(1.0),
        R::real("nrs", B4_NRS, RW, "Number of squares in source", &I::nrs).byDefault(1.0),
        R::integer("off", B4_OFF, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off).noGivenFlag(),
        R::real("rbdb", B4_RBDB, RW, "Body resistance", &I::rbdb),
        R::real("rbsb", B4_RBSB, RW, "Body resistance", &I::rbsb),
        R::real("rbpb", B4_RBPB, RW, "Body resistance", &I::rbpb),
        R::real("rbps", B4_RBPS, RW, "Body resistance", &I::rbps),
        R::real("rbpd", B4_RBPD, RW, "Body resistance", &I::rbpd),
        R::real("delvto", B4_DELVTO, RW, "Zero bias threshold voltage variation", &I::delvto).byDefault(0.0),
        R::real("xgw", B4_XGW, RW, "Distance from gate contact center to device edge", &I::xgw),
        R::real("ngcon", B4_NGCON, RW, "Number of gate contacts", &I::ngcon),
        R::integer("trnqsmod", B4_TRNQSMOD, IW, "Transient NQS model selector", &I::trnqsmod),
        R::integer("acnqsmod", B4_ACNQSMOD, IW, "AC NQS model selector", &I::acnqsmod),
        R::integer("rbodymod", B4_RBODYMOD, IW, "Distributed body R model selector", &I::rbodymod),
        R::integer("rgatemod", B4_RGATEMOD, IW, "Gate resistance model selector", &I::rgatemod),
        R::integer("geomod", B4_GEOMOD, IW, "Geometry dependent parasitics model selector", &I::geomod),
        R::integer("rgeomod", B4_RGEOMOD, IW, "S/D resistance and contact model selector", &I::rgeomod).byDefault(0),
        // One to three values: vds, then vgs, then vbs.
        R::kind("ic", B4_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
        R::real("gmbs", B4_GMBS, RO, "Gmb", &I::gmbs).timesM(),
        R::real("gm", B4_GM, RO, "Gm", &I::gm).timesM(),
        R::real("gds", B4_GDS, RO, "Gds", &I::gds).timesM(),
        R::real("vdsat", B4_VDSAT, RO, "Vdsat", &I::vdsat),
        R::real("vth", B4_VON, RO, "Vth", &I::vth),
        R::real("id", B4_CD, RO, "Ids", &I::id).timesM(),
        R::real("ibd", B4_CBD, RO, "Ibd", &I::ibd).timesM(),
        R::real("ibs", B4_CBS, RO, "Ibs", &I::ibs).timesM(),
        R::real("gbd", B4_GBD, RO, "gbd", &I::gbd).timesM(),
        R::real("gbs", B4_GBS, RO, "gbs", &I::gbs).timesM(),
        R::real("isub", B4_CSUB, RO, "Isub", &I::isub).timesM(),
        R::real("igidl", B4_IGIDL, RO, "Igidl", &I::igidl).timesM(),
        R::real("igisl", B4_IGISL, RO, "Igisl", &I::igisl).timesM(),
        R::real("igs", B4_IGS, RO, "Igs", &I::igs).timesM(),
        R::real("igd", B4_IGD, RO, "Igd", &I::igd).timesM(),
        R::real("igb", B4_IGB, RO, "Igb", &I::igb).timesM(),
        R::real("igcs", B4_IGCS, RO, "Igcs", &I::igcs).timesM(),
        R::real("igcd", B4_IGCD, RO, "Igcd", &I::igcd).timesM(),
        R::state("vbs", B4_VBS, RO, "Vbs", B4_STATE_VBS),
        R::state("vgs", B4_VGS, RO, "Vgs", B4_STATE_VGS),
        R::state("vds", B4_VDS, RO, "Vds", B4_STATE_VDS),
        R::real("cgg", B4_CGGB, RO, "Cggb", &I::cgg).timesM(),
        R::real("cgs", B4_CGSB, RO, "Cgsb", &I::cgs).timesM(),
        R::real("cgd", B4_CGDB, RO, "Cgdb", &I::cgd).timesM(),
        R::real("cbg", B4_CBGB, RO, "Cbgb", &I::cbg).timesM(),
        R::real("cbd", B4_CBDB, RO, "Cbdb", &I::cbd).timesM(),
        R::real("cbs", B4_CBSB, RO, "Cbsb", &I::cbs).timesM(),
        R::real("cdg", B4_CDGB, RO, "Cdgb", &I::cdg).timesM(),
        R::real("cdd", B4_CDDB, RO, "Cddb", &I::cdd).timesM(),
        R::real("cds", B4_CDSB, RO, "Cdsb", &I::cds).timesM(),
        R::real("csg", B4_CSGB, RO, "Csgb", &I::csg).timesM(),
        R::real("csd", B4_CSDB, RO, "Csdb", &I::csd).timesM(),
        R::real("css", B4_CSSB, RO, "Cssb", &I::css).timesM(),
        R::real("cgb", B4_CGBB, RO, "Cgbb", &I::cgb).timesM(),
        R::real("cdb", B4_CDBB, RO, "Cdbb", &I::cdb).timesM(),
        R::real("csb", B4_CSBB, RO, "Csbb", &I::csb).timesM(),
        R::real("cbb", B4_CBBB, RO, "Cbbb", &I::cbb).timesM(),
        R::real("capbd", B4_CAPBD, RO, "Capbd", &I::capbd).timesM(),
        R::real("capbs", B4_CAPBS, RO, "Capbs", &I::capbs).timesM(),
        R::real("qg", B4_QG, RO, "Qgate", &I::qg).timesM(),
        R::real("qb", B4_QB, RO, "Qbulk", &I::qb).timesM(),
        R::real("qd", B4_QD, RO, "Qdrain", &I::qd).timesM(),
        R::real("qs", B4_QS, RO, "Qsource", &I::qs).timesM(),
        R::real("qinv", B4_QINV, RO, "Qinversion", &I::qinv).timesM(),
        R::state("qdef", B4_QDEF, RO, "Qdef", B4_STATE_QDEF),
        R::real("gcrg", B4_GCRG, RO, "Gcrg", &I::gcrg).timesM(),
        R::real("gtau", B4_GTAU, RO, "Gtau", &I::gtau).timesM(),
    };
};

inline constexpr const DevParamTable<BSIM4v5instance>& BSIM4v5instanceTable = B4instanceTableOf<BSIM4v5instanceRows>;
static_assert(B4instanceBitsFit<BSIM4v5instanceRows>());

// The model and size records are the family's.
using BSIM4v5model = B4model;
using BSIM4v5sizeParams = B4sizeParams;

enum : int { BSIM4v5_INSTANCE_PARAM_COUNT = 81, BSIM4v5_MODEL_PARAM_COUNT = 746 };

extern const DevTableView BSIM4v5instanceView;
extern const DevTableView BSIM4v5modelView;
extern const std::array<ParamDescriptor, BSIM4v5_INSTANCE_PARAM_COUNT> BSIM4v5instanceParams;
extern const std::array<ParamDescriptor, BSIM4v5_MODEL_PARAM_COUNT> BSIM4v5modelParams;
extern const int BSIM4v5instanceParamCount;
extern const int BSIM4v5modelParamCount;

ErrorCode BSIM4v5setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM4v5setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM4v5ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM4v5modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The first stage of the prepare: the model parameters not given take
// their defaults (the circuit's tnom among them, in kelvin); out-of-range
// selectors are repaired with a warning on standard output.
void BSIM4v5modelDefaults(BSIM4v5model* model, double circuitTnom);

extern DeviceDescriptor BSIM4v5descriptor;

// The prepare (and pole-zero prepare) slot: the model and instance
// defaults, 29 state slots per owned instance, the internal nodes and the
// 70 matrix elements.
ErrorCode BSIM4v5prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);

// The temperature slot: per model its temperature values, then per owned
// instance its size record, its own values and the parameter check
// ("bsim4v5.out"); 7 after a size error or a failed check.
ErrorCode BSIM4v5temp(ModelHeader* head, CircuitRecord* circuit);
