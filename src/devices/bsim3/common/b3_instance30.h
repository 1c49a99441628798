// The instance record of the BSIM3 3.0 kind, which the 3.1 kind's
// instances start with: its matrix elements, state slots, parameter ids
// and rows, and the operations on it the two kinds share.
#pragma once

#include "circuit/circuit.h"
#include "devices/bsim3/common/b3_instance_rows.h"
#include "devices/bsim3/common/b3_tables.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

struct BSIM3v0instance;

using BSIM3v0sizeParams = B3sizeParams;

// The matrix elements of an instance, in the order prepare obtains them
// (row, column; D' and S' the internal nodes, Q the charge node).
enum : int {
    BSIM3V0_DD,
    BSIM3V0_GG,
    BSIM3V0_SS,
    BSIM3V0_BB,
    BSIM3V0_DPDP,
    BSIM3V0_SPSP,
    BSIM3V0_DDP,
    BSIM3V0_GB,
    BSIM3V0_GDP,
    BSIM3V0_GSP,
    BSIM3V0_SSP,
    BSIM3V0_BDP,
    BSIM3V0_BSP,
    BSIM3V0_DPSP,
    BSIM3V0_DPD,
    BSIM3V0_BG,
    BSIM3V0_DPG,
    BSIM3V0_SPG,
    BSIM3V0_SPS,
    BSIM3V0_DPB,
    BSIM3V0_SPB,
    BSIM3V0_SPDP,
    BSIM3V0_QQ,
    BSIM3V0_QDP,
    BSIM3V0_QSP,
    BSIM3V0_QG,
    BSIM3V0_QB,
    BSIM3V0_DPQ,
    BSIM3V0_SPQ,
    BSIM3V0_GQ,
    BSIM3V0_BQ,
    BSIM3V0_ELEMENT_COUNT,
};

// The BSIM3v0 instance. A BSIM3v1 instance starts with one of these (its
// own fields follow), so one setter, one query, the convergence test and
// the initial conditions serve the two kinds.
struct BSIM3v0instance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    int chargeNode; // the non-quasi-static charge; 0 when nqsMod is 0
    double ueff, thetavth, von, vdsat; // of the last evaluation (von asked as "vth")
    double cgdo, cgso; // overlap capacitances
    double l, w, m;
    double ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double icVBS, icVDS, icVGS;
    int off;
    int mode; // +1 normal, -1 drain and source exchanged
    int nqsMod;
    // The operating point of the last evaluation.
    double qinv, cd, cbs, cbd, csub, gm, gds, gmbs, gbd, gbs, gbbs, gbgs, gbds;
    double cggb, cgdb, cgsb, cbgb, cbdb, cbsb, cdgb, cddb, cdsb, capbd, capbs, cqgb, cqdb, cqsb, cqbb;
    double gtau, gtg, gtd, gts, gtb, tconst;
    BSIM3v0sizeParams* sizeParams; // the instance's size record (the temperature pass)
    unsigned given[1]; // the bits of BSIM3v0instanceTable (derived)
    SparseElement* elements[BSIM3V0_ELEMENT_COUNT];
    // The noise sources' state over one sweep, in the order drain
    // resistance, source resistance, channel, flicker, total.
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
};

static_assert(std::is_trivial_v<BSIM3v0instance>);
// BSIM3unprepare walks the shared head.
static_assert(offsetof(BSIM3v0instance, head) == 0);

// State slots from stateBase; qb, qg and qd (4, 6, 8) are the charges the
// shared BSIM3 truncation reads; 16 and 17 are kept and never written.
enum : int {
    BSIM3V0_STATE_VBD = 0,
    BSIM3V0_STATE_VBS = 1,
    BSIM3V0_STATE_VGS = 2,
    BSIM3V0_STATE_VDS = 3,
    BSIM3V0_STATE_QB = 4,
    BSIM3V0_STATE_CQB = 5,
    BSIM3V0_STATE_QG = 6,
    BSIM3V0_STATE_CQG = 7,
    BSIM3V0_STATE_QD = 8,
    BSIM3V0_STATE_CQD = 9,
    BSIM3V0_STATE_QBS = 10,
    BSIM3V0_STATE_QBD = 11,
    BSIM3V0_STATE_QCHEQ = 12,
    BSIM3V0_STATE_CQCHEQ = 13,
    BSIM3V0_STATE_QCDUMP = 14,
    BSIM3V0_STATE_CQCDUMP = 15,
    BSIM3V0_STATE_COUNT = 18,
};

// Instance parameter ids (shared with BSIM3v1); 10, 11 and 12 set the
// single initial voltages and have no row.
enum : int {
    BSIM3V0_W = 1,
    BSIM3V0_L = 2,
    BSIM3V0_AS = 3,
    BSIM3V0_AD = 4,
    BSIM3V0_PS = 5,
    BSIM3V0_PD = 6,
    BSIM3V0_NRS = 7,
    BSIM3V0_NRD = 8,
    BSIM3V0_OFF = 9,
    BSIM3V0_IC_VBS = 10,
    BSIM3V0_IC_VDS = 11,
    BSIM3V0_IC_VGS = 12,
    BSIM3V0_IC = 13,
    BSIM3V0_NQSMOD = 14,
    BSIM3V0_M = 15,
    BSIM3V0_VBS = 608,
    BSIM3V0_VGS = 609,
    BSIM3V0_VDS = 610,
    BSIM3V0_CD = 611,
    BSIM3V0_CBS = 612,
    BSIM3V0_CBD = 613,
    BSIM3V0_GM = 614,
    BSIM3V0_GDS = 615,
    BSIM3V0_GMBS = 616,
    BSIM3V0_GBD = 617,
    BSIM3V0_GBS = 618,
    BSIM3V0_VTH = 636,
    BSIM3V0_VDSAT = 637,
};

enum : int { BSIM3V0_INSTANCE_PARAM_COUNT = 25 };

// Columns: form (place), keyword, id, type word, description, field or
// state slot; then the attributes and the default setup applies.
// The sizes are scaled by the setter; the currents and conductances are
// asked times m. BSIM3v1's table is the first 21 rows.
struct BSIM3v0instanceRows : B3instanceRowKit<BSIM3v0instance, BSIM3V0_M, BSIM3V0_VBS> {
    static constexpr const char* routine = "BSIM3v0ask";
    static constexpr R list[] = {
        l, w, m, ad, as, pd, ps,
        nrd1, nrs1, off,
        R::integer("nqsmod", BSIM3V0_NQSMOD, PARM_INOUT | PARM_INT, "Non-quasi-static model selector", &I::nqsMod),
        ic,
        gmbs, gm, gds, vdsat, vth, id, vbs, vgs, vds,
        R::real("gbd", BSIM3V0_GBD, RO, "Gbd", &I::gbd).timesM(),
        R::real("gbs", BSIM3V0_GBS, RO, "Gbs", &I::gbs).timesM(),
        R::real("ibd", BSIM3V0_CBD, RO, "Ibd", &I::cbd).timesM(),
        R::real("ibs", BSIM3V0_CBS, RO, "Ibs", &I::cbs).timesM(),
    };
};

inline constexpr const DevParamTable<BSIM3v0instance>& BSIM3v0instanceTable = B3instanceTableOf<BSIM3v0instanceRows>;

extern const DevTableView BSIM3v0instanceView;
extern const std::array<ParamDescriptor, BSIM3V0_INSTANCE_PARAM_COUNT> BSIM3v0instanceParams;
extern const int BSIM3v0instanceParamCount;

// The instance setter and query, the setup of one instance (its state
// slots, defaults with nqsmod the model's, internal nodes and elements),
// the convergence test and the initial conditions serve both kinds
// (bsim3v0/); the instance rows of the two kinds are the first 25 and 21
// rows of BSIM3v0instanceTable.
ErrorCode BSIM3v0setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM3v0ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM3v0prepareInstance(
    SparseMatrix* matrix, double rsh, int modelNqsMod, BSIM3v0instance* here, CircuitRecord* circuit, int* stateCount);
ErrorCode BSIM3v1convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v1initialCond(ModelHeader* head, CircuitRecord* circuit);
