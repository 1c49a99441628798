// The HFET2 kind's parameter tables, as rows of the device kit.
#include "devices/bipolar/hfet2/hfet2_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Hfet2Instance>;
using ModelRow = DevParamRow<Hfet2Model>;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int NODE = PARM_OUT | PARM_INT;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
// "off" can be set from an element card as well as asked.
constexpr InstanceRow HFET2instanceRows[] = {
    InstanceRow::integer("off", HFET2_OFF, PARM_INOUT | PARM_FLAG, "Device initialli OFF", &Hfet2Instance::off),
    InstanceRow::real("l", HFET2_LENGTH, RW, "Length of device", &Hfet2Instance::l, HFET2_L_GIVEN).byDefault(1e-6),
    // Asked as w * m.
    InstanceRow::real("w", HFET2_WIDTH, RW, "Width of device", &Hfet2Instance::w, HFET2_W_GIVEN)
        .byDefault(2e-5)
        .kindAsks(),
    InstanceRow::real("m", HFET2_MULT, RW, "Parallel Multiplier", &Hfet2Instance::m, HFET2_MULT_GIVEN).byDefault(1.0),
    InstanceRow::real("icvds", HFET2_IC_VDS, RW, "Initial D-S voltage", &Hfet2Instance::icVDS, HFET2_ICVDS_GIVEN),
    InstanceRow::real("icvgs", HFET2_IC_VGS, RW, "Initial G-S voltage", &Hfet2Instance::icVGS, HFET2_ICVGS_GIVEN),
    InstanceRow::real("temp", HFET2_TEMP, RW, "Instance temperature", &Hfet2Instance::temp, HFET2_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real(
        "dtemp", HFET2_DTEMP, RW, "Instance temperature difference", &Hfet2Instance::dtemp, HFET2_DTEMP_GIVEN),
    InstanceRow::terminal("dnode", HFET2_DRAINNODE, NODE, "Number of drain node", FET_DRAIN),
    InstanceRow::terminal("gnode", HFET2_GATENODE, NODE, "Number of gate node", FET_GATE),
    InstanceRow::terminal("snode", HFET2_SOURCENODE, NODE, "Number of source node", FET_SOURCE),
    // The internal nodes live in the group's part of the record.
    InstanceRow::kind("dprimenode", HFET2_DRAINPRIMENODE, NODE, "Number of internal drain node"),
    InstanceRow::kind("sprimenode", HFET2_SOURCEPRIMENODE, NODE, "Number of internal source node"),
    InstanceRow::state("vgs", HFET2_VGS, RO, "Gate-Source voltage", FET_STATE_VGS),
    InstanceRow::state("vgd", HFET2_VGD, RO, "Gate-Drain voltage", FET_STATE_VGD),
    // The three report the gate, drain and gate-drain currents.
    InstanceRow::state("cg", HFET2_CG, RO, "Gate capacitance", FET_STATE_IG).timesM(),
    InstanceRow::state("cd", HFET2_CD, RO, "Drain capacitance", FET_STATE_ID).timesM(),
    InstanceRow::state("cgd", HFET2_CGD, RO, "Gate_Drain capacitance", FET_STATE_IGD).timesM(),
    InstanceRow::state("gm", HFET2_GM, RO, "Transconductance", FET_STATE_GM).timesM(),
    InstanceRow::state("gds", HFET2_GDS, RO, "Drain-Source conductance", FET_STATE_GDS).timesM(),
    InstanceRow::state("ggs", HFET2_GGS, RO, "Gate-Source conductance", FET_STATE_GGS).timesM(),
    InstanceRow::state("ggd", HFET2_GGD, RO, "Gate-Drain conductance", FET_STATE_GGD).timesM(),
    InstanceRow::state("qgs", HFET2_QGS, RO, "Gate-Source charge storage", FET_STATE_QGS).timesM(),
    InstanceRow::state("cqgs", HFET2_CQGS, RO, "Capacitance due to gate-source charge storage", FET_STATE_CQGS)
        .timesM(),
    InstanceRow::state("qgd", HFET2_QGD, RO, "Gate-Drain charge storage", FET_STATE_QGD).timesM(),
    InstanceRow::state("cqgd", HFET2_CQGD, RO, "Capacitance due to gate-drain charge storage", FET_STATE_CQGD)
        .timesM(),
    // -(cd + cg) m.
    InstanceRow::kind("cs", HFET2_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    // (cd vd + cg vg - (cd + cg) vs) m at the terminals.
    InstanceRow::kind("p", HFET2_POWER, RO, "Power dissipated by the mesfet").acRefused(ERR_ASK_POWER),
};
static_assert(std::size(HFET2instanceRows) == HFET2_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(HFET2instanceRows) < 0 && DEVfirstRepeatedKeyword(HFET2instanceRows) < 0);

constexpr ModelRow real(const char* k, int id, const char* d, double Hfet2Model::*field, int given, double value)
{
    return ModelRow::real(k, id, RW, d, field, given).byDefault(value);
}

// vto, eta, mu and vs take their defaults by the channel type at prepare,
// vt1 and vt2 theirs from vto at the temperature pass.
constexpr ModelRow HFET2modelRows[] = {
    ModelRow::kind("type", HFET2_MOD_TYPE, PARM_OUT | PARM_STRING, "NHFET or PHFET"),
    ModelRow::kind("nhfet", HFET2_MOD_NHFET, PARM_INOUT | PARM_FLAG, "N type HFET model"),
    ModelRow::kind("phfet", HFET2_MOD_PHFET, PARM_INOUT | PARM_FLAG, "P type HFET model"),
    // An nmf or pmf card of this level chose the kind: its type word sets the
    // channel as nhfet and phfet do.
    ModelRow::sameId("nmf", HFET2_MOD_NHFET, PARM_IN | PARM_FLAG, "N HFET device (an nmf card)"),
    ModelRow::sameId("pmf", HFET2_MOD_PHFET, PARM_IN | PARM_FLAG, "P HFET device (a pmf card)"),
    real("cf", HFET2_MOD_CF, nullptr, &Hfet2Model::cf, HFET2_CF_GIVEN, 0.0),
    real("d1", HFET2_MOD_D1, nullptr, &Hfet2Model::d1, HFET2_D1_GIVEN, 3e-8),
    real("d2", HFET2_MOD_D2, nullptr, &Hfet2Model::d2, HFET2_D2_GIVEN, 2e-7),
    real("del", HFET2_MOD_DEL, nullptr, &Hfet2Model::del, HFET2_DEL_GIVEN, 0.04),
    real("delta", HFET2_MOD_DELTA, nullptr, &Hfet2Model::delta, HFET2_DELTA_GIVEN, 3.0),
    real("deltad", HFET2_MOD_DELTAD, "Thickness correction", &Hfet2Model::deltad, HFET2_DELTAD_GIVEN, 4.5e-9),
    real("di", HFET2_MOD_DI, "Depth of device", &Hfet2Model::di, HFET2_DI_GIVEN, 4e-8),
    real("epsi", HFET2_MOD_EPSI, nullptr, &Hfet2Model::epsi, HFET2_EPSI_GIVEN, 1.0841057992e-10),
    ModelRow::real("eta", HFET2_MOD_ETA, RW, "Subthreshold ideality factor", &Hfet2Model::eta, HFET2_ETA_GIVEN),
    real("eta1", HFET2_MOD_ETA1, nullptr, &Hfet2Model::eta1, HFET2_ETA1_GIVEN, 2.0),
    real("eta2", HFET2_MOD_ETA2, nullptr, &Hfet2Model::eta2, HFET2_ETA2_GIVEN, 2.0),
    real("gamma", HFET2_MOD_GAMMA, "Knee shape parameter", &Hfet2Model::gamma, HFET2_GAMMA_GIVEN, 3.0),
    real("ggr", HFET2_MOD_GGR, nullptr, &Hfet2Model::ggr, HFET2_GGR_GIVEN, 0.0),
    real("js", HFET2_MOD_JS, nullptr, &Hfet2Model::js, HFET2_JS_GIVEN, 0.0),
    real("klambda", HFET2_MOD_KLAMBDA, nullptr, &Hfet2Model::klambda, HFET2_KLAMBDA_GIVEN, 0.0),
    real("kmu", HFET2_MOD_KMU, nullptr, &Hfet2Model::kmu, HFET2_KMU_GIVEN, 0.0),
    real("knmax", HFET2_MOD_KNMAX, nullptr, &Hfet2Model::knmax, HFET2_KNMAX_GIVEN, 0.0),
    real("kvto", HFET2_MOD_KVTO, nullptr, &Hfet2Model::kvto, HFET2_KVTO_GIVEN, 0.0),
    real("lambda", HFET2_MOD_LAMBDA, "Output conductance parameter", &Hfet2Model::lambda, HFET2_LAMBDA_GIVEN, 0.15),
    real("m", HFET2_MOD_M, "Knee shape parameter", &Hfet2Model::m, HFET2_M_GIVEN, 3.0),
    real("mc", HFET2_MOD_MC, "Knee shape parameter", &Hfet2Model::mc, HFET2_MC_GIVEN, 3.0),
    ModelRow::real("mu", HFET2_MOD_MU, RW, "Moblity", &Hfet2Model::mu, HFET2_MU_GIVEN),
    real("n", HFET2_MOD_N, nullptr, &Hfet2Model::n, HFET2_N_GIVEN, 5.0),
    real("nmax", HFET2_MOD_NMAX, nullptr, &Hfet2Model::nmax, HFET2_NMAX_GIVEN, 2e16),
    real("p", HFET2_MOD_P, nullptr, &Hfet2Model::p, HFET2_P_GIVEN, 1.0),
    real("rd", HFET2_MOD_RD, "Drain ohmic resistance", &Hfet2Model::rd, HFET2_RD_GIVEN, 0.0),
    real("rdi", HFET2_MOD_RDI, "Drain ohmic resistance", &Hfet2Model::rdi, HFET2_RDI_GIVEN, 0.0),
    real("rs", HFET2_MOD_RS, "Source ohmic resistance", &Hfet2Model::rs, HFET2_RS_GIVEN, 0.0),
    real("rsi", HFET2_MOD_RSI, "Source ohmic resistance", &Hfet2Model::rsi, HFET2_RSI_GIVEN, 0.0),
    real("sigma0", HFET2_MOD_SIGMA0, "DIBL parameter", &Hfet2Model::sigma0, HFET2_SIGMA0_GIVEN, 0.057),
    ModelRow::real("vs", HFET2_MOD_VS, RW, "Saturation velocity", &Hfet2Model::vs, HFET2_VS_GIVEN),
    real("vsigma", HFET2_MOD_VSIGMA, nullptr, &Hfet2Model::vsigma, HFET2_VSIGMA_GIVEN, 0.1),
    real("vsigmat", HFET2_MOD_VSIGMAT, nullptr, &Hfet2Model::vsigmat, HFET2_VSIGMAT_GIVEN, 0.3),
    ModelRow::real("vt0", HFET2_MOD_VTO, RW, "Pinch-off voltage", &Hfet2Model::vto, HFET2_VTO_GIVEN),
    ModelRow::real("vt1", HFET2_MOD_VT1, RW, nullptr, &Hfet2Model::vt1, HFET2_VT1_GIVEN),
    ModelRow::real("vt2", HFET2_MOD_VT2, RW, nullptr, &Hfet2Model::vt2, HFET2_VT2_GIVEN),
    ModelRow::sameId("vto", HFET2_MOD_VTO, RW, "Pinch-off voltage"),
};
static_assert(std::size(HFET2modelRows) == HFET2_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(HFET2modelRows) < 0 && DEVfirstRepeatedKeyword(HFET2modelRows) < 0);

} // namespace

constexpr DevParamTable<Hfet2Instance> HFET2instanceTable { HFET2instanceRows, HFET2_INSTANCE_PARAM_COUNT,
    "HFET2ask", DEV_AC_ASK_TEXT_IN, &Hfet2Instance::m };
constexpr DevParamTable<Hfet2Model> HFET2modelTable { HFET2modelRows, HFET2_MODEL_PARAM_COUNT };
constexpr DevTableView HFET2instanceView = DEVtableView<HFET2instanceTable>();
constexpr DevTableView HFET2modelView = DEVtableView<HFET2modelTable>();

constexpr std::array<ParamDescriptor, HFET2_INSTANCE_PARAM_COUNT> HFET2instanceParams =
    DEVdescriptors(HFET2instanceRows);
constexpr std::array<ParamDescriptor, HFET2_MODEL_PARAM_COUNT> HFET2modelParams = DEVdescriptors(HFET2modelRows);
const int HFET2instanceParamCount = HFET2_INSTANCE_PARAM_COUNT;
const int HFET2modelParamCount = HFET2_MODEL_PARAM_COUNT;
