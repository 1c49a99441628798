// The HFET1 kind's parameter tables, as rows of the device kit.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "circuit/util/constants.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Hfet1Instance>;
using ModelRow = DevParamRow<Hfet1Model>;

// RW rows hold real numbers that can be set as well as asked. In HFETAsetModelParam and HFETAask
// the table helper runs first, and the kind's switch is reached when the helper returns
// DEV_KIND_ROW. That is how phib and tf, marked kindSets, get their unit change on setting, and
// how w, marked kindAsks, gets its factor m on asking. A row given such a mark therefore needs a
// matching case in the switch, or the call ends in ERR_NO_PARAM.
constexpr int RW = PARM_INOUT | PARM_REAL;
// RO rows are results, so they carry no input flag. Their values come from a state slot, or from a
// case of HFETAask for cs and p, which have no field or slot of their own.
constexpr int RO = PARM_OUT | PARM_REAL;
// NODE rows report node numbers as integers. An internal node reads the same as its terminal when
// the resistance between them is zero: with rd = 0 and the drain on node 5, both dnode and
// dprimenode give 5, because HFETAnode copies the number. The internal gate node and the two nodes
// behind rf and ri have no row here.
constexpr int NODE = PARM_OUT | PARM_INT;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
// "off" can be set from an element card as well as asked.
constexpr InstanceRow HFETAinstanceRows[] = {
    InstanceRow::integer("off", HFETA_OFF, PARM_INOUT | PARM_FLAG, "Device initially off", &Hfet1Instance::off),
    InstanceRow::real("l", HFETA_LENGTH, RW, "Length of device", &Hfet1Instance::l, HFETA_L_GIVEN).byDefault(1e-6),
    // Asked as w * m.
    InstanceRow::real("w", HFETA_WIDTH, RW, "Width of device", &Hfet1Instance::w, HFETA_W_GIVEN)
        .byDefault(2e-5)
        .kindAsks(),
    InstanceRow::real("m", HFETA_MULT, RW, "Parallel Multiplier", &Hfet1Instance::m, HFETA_MULT_GIVEN).byDefault(1.0),
    InstanceRow::real("icvds", HFETA_IC_VDS, RW, "Initial D-S voltage", &Hfet1Instance::icVDS, HFETA_ICVDS_GIVEN),
    InstanceRow::real("icvgs", HFETA_IC_VGS, RW, "Initial G-S voltage", &Hfet1Instance::icVGS, HFETA_ICVGS_GIVEN),
    InstanceRow::real("temp", HFETA_TEMP, RW, "Instance temperature", &Hfet1Instance::temp, HFETA_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real(
        "dtemp", HFETA_DTEMP, RW, "Instance temperature difference", &Hfet1Instance::dtemp, HFETA_DTEMP_GIVEN),
    InstanceRow::terminal("dnode", HFETA_DRAINNODE, NODE, "Number of drain node", FET_DRAIN),
    InstanceRow::terminal("gnode", HFETA_GATENODE, NODE, "Number of gate node", FET_GATE),
    InstanceRow::terminal("snode", HFETA_SOURCENODE, NODE, "Number of source node", FET_SOURCE),
    InstanceRow::integer(
        "dprimenode", HFETA_DRAINPRIMENODE, NODE, "Number of internal drain node", &Hfet1Instance::drainPrimeNode),
    InstanceRow::integer("sprimenode", HFETA_SOURCEPRIMENODE, NODE, "Number of internal source node",
        &Hfet1Instance::sourcePrimeNode),
    InstanceRow::state("vgs", HFETA_VGS, RO, "Gate-Source voltage", HFETA_S_VGS),
    InstanceRow::state("vgd", HFETA_VGD, RO, "Gate-Drain voltage", HFETA_S_VGD),
    // The three report the gate, drain and gate-drain currents.
    InstanceRow::state("cg", HFETA_CG, RO, "Gate capacitance", HFETA_S_CG).timesM(),
    InstanceRow::state("cd", HFETA_CD, RO, "Drain capacitance", HFETA_S_CD).timesM(),
    InstanceRow::state("cgd", HFETA_CGD, RO, "Gate_Drain capacitance", HFETA_S_CGD).timesM(),
    InstanceRow::state("gm", HFETA_GM, RO, "Transconductance", HFETA_S_GM).timesM(),
    InstanceRow::state("gds", HFETA_GDS, RO, "Drain-Source conductance", HFETA_S_GDS).timesM(),
    InstanceRow::state("ggs", HFETA_GGS, RO, "Gate-Source conductance", HFETA_S_GGS).timesM(),
    InstanceRow::state("ggd", HFETA_GGD, RO, "Gate-Drain conductance", HFETA_S_GGD).timesM(),
    InstanceRow::state("qgs", HFETA_QGS, RO, "Gate-Source charge storage", HFETA_S_QGS).timesM(),
    InstanceRow::state("cqgs", HFETA_CQGS, RO, "Capacitance due to gate-source charge storage", HFETA_S_CQGS)
        .timesM(),
    InstanceRow::state("qgd", HFETA_QGD, RO, "Gate-Drain charge storage", HFETA_S_QGD).timesM(),
    InstanceRow::state("cqgd", HFETA_CQGD, RO, "Capacitance due to gate-drain charge storage", HFETA_S_CQGD)
        .timesM(),
    // -(cd + cg) m.
    InstanceRow::kind("cs", HFETA_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    // (cd vd + cg vg - (cd + cg) vs) m at the terminals.
    InstanceRow::kind("p", HFETA_POWER, RO, "Power dissipated by the mesfet").acRefused(ERR_ASK_POWER),
};
// The count constant also sizes the instance table and the descriptor array below, so a row added
// or dropped here must be matched by the constant in the same change. Without this check a
// mismatch would show up later, as a table whose stated length differs from its rows.
static_assert(std::size(HFETAinstanceRows) == HFETA_INSTANCE_PARAM_COUNT);
// Both searches must come back negative, meaning nothing was found, for the build to go on.
// Keywords have to be unique within one table but not across the two: "m" is the parallel
// multiplier here and a knee shape in the model table, and "p" is likewise in both, so instance
// and model lookups must stay apart.
static_assert(DEVfirstBadId(HFETAinstanceRows) < 0 && DEVfirstRepeatedKeyword(HFETAinstanceRows) < 0);

// vto, eta, mu and vs take their defaults by the channel type and tf the
// circuit temperature at prepare, vt1 and vt2 theirs from the signed vto
// at the temperature pass. phib (eV in, joule kept) and tf (Celsius in,
// kelvin kept) are set by the kind's switch.
constexpr ModelRow HFETAmodelRows[] = {
    ModelRow::real("vt0", HFETA_MOD_VTO, RW, "Pinch-off voltage", &Hfet1Model::vto, HFETA_VTO_GIVEN),
    ModelRow::sameId("vto", HFETA_MOD_VTO, RW, "Pinch-off voltage"),
    ModelRow::real("lambda", HFETA_MOD_LAMBDA, RW, "Output conductance parameter", &Hfet1Model::lambda, HFETA_LAMBDA_GIVEN).byDefault(0.15),
    ModelRow::real("rd", HFETA_MOD_RD, RW, "Drain ohmic resistance", &Hfet1Model::rd, HFETA_RD_GIVEN).byDefault(0.0),
    ModelRow::real("rs", HFETA_MOD_RS, RW, "Source ohmic resistance", &Hfet1Model::rs, HFETA_RS_GIVEN).byDefault(0.0),
    ModelRow::real("rg", HFETA_MOD_RG, RW, "Gate ohmic resistance", &Hfet1Model::rg, HFETA_RG_GIVEN).byDefault(0.0),
    ModelRow::real("rdi", HFETA_MOD_RDI, RW, "Drain ohmic resistance", &Hfet1Model::rdi, HFETA_RDI_GIVEN).byDefault(0.0),
    ModelRow::real("rsi", HFETA_MOD_RSI, RW, "Source ohmic resistance", &Hfet1Model::rsi, HFETA_RSI_GIVEN).byDefault(0.0),
    ModelRow::real("rgs", HFETA_MOD_RGS, RW, "Gate-source ohmic resistance", &Hfet1Model::rgs, HFETA_RGS_GIVEN).byDefault(90.0),
    ModelRow::real("rgd", HFETA_MOD_RGD, RW, "Gate-drain ohmic resistance", &Hfet1Model::rgd, HFETA_RGD_GIVEN).byDefault(90.0),
    ModelRow::real("ri", HFETA_MOD_RI, RW, nullptr, &Hfet1Model::ri, HFETA_RI_GIVEN).byDefault(0.0),
    ModelRow::real("rf", HFETA_MOD_RF, RW, nullptr, &Hfet1Model::rf, HFETA_RF_GIVEN).byDefault(0.0),
    ModelRow::real("eta", HFETA_MOD_ETA, RW, "Subthreshold ideality factor", &Hfet1Model::eta, HFETA_ETA_GIVEN),
    ModelRow::real("m", HFETA_MOD_M, RW, "Knee shape parameter", &Hfet1Model::m, HFETA_M_GIVEN).byDefault(3.0),
    ModelRow::real("mc", HFETA_MOD_MC, RW, "Knee shape parameter", &Hfet1Model::mc, HFETA_MC_GIVEN).byDefault(3.0),
    ModelRow::real("gamma", HFETA_MOD_GAMMA, RW, "Knee shape parameter", &Hfet1Model::gamma, HFETA_GAMMA_GIVEN).byDefault(3.0),
    ModelRow::real("sigma0", HFETA_MOD_SIGMA0, RW, "Threshold voltage coefficient", &Hfet1Model::sigma0, HFETA_SIGMA0_GIVEN).byDefault(0.057),
    ModelRow::real("vsigmat", HFETA_MOD_VSIGMAT, RW, nullptr, &Hfet1Model::vsigmat, HFETA_VSIGMAT_GIVEN).byDefault(0.3),
    ModelRow::real("vsigma", HFETA_MOD_VSIGMA, RW, nullptr, &Hfet1Model::vsigma, HFETA_VSIGMA_GIVEN).byDefault(0.1),
    ModelRow::real("mu", HFETA_MOD_MU, RW, "Moblity", &Hfet1Model::mu, HFETA_MU_GIVEN),
    ModelRow::real("di", HFETA_MOD_DI, RW, "Depth of device", &Hfet1Model::di, HFETA_DI_GIVEN).byDefault(4e-8),
    ModelRow::real("delta", HFETA_MOD_DELTA, RW, nullptr, &Hfet1Model::delta, HFETA_DELTA_GIVEN).byDefault(3.0),
    ModelRow::real("vs", HFETA_MOD_VS, RW, "Saturation velocity", &Hfet1Model::vs, HFETA_VS_GIVEN),
    ModelRow::real("nmax", HFETA_MOD_NMAX, RW, nullptr, &Hfet1Model::nmax, HFETA_NMAX_GIVEN).byDefault(2e16),
    ModelRow::real("deltad", HFETA_MOD_DELTAD, RW, "Thickness correction", &Hfet1Model::deltad, HFETA_DELTAD_GIVEN).byDefault(4.5e-9),
    ModelRow::real("js1d", HFETA_MOD_JS1D, RW, nullptr, &Hfet1Model::js1d, HFETA_JS1D_GIVEN).byDefault(1.0),
    ModelRow::real("js2d", HFETA_MOD_JS2D, RW, nullptr, &Hfet1Model::js2d, HFETA_JS2D_GIVEN).byDefault(1.15e6),
    ModelRow::real("js1s", HFETA_MOD_JS1S, RW, nullptr, &Hfet1Model::js1s, HFETA_JS1S_GIVEN).byDefault(1.0),
    ModelRow::real("js2s", HFETA_MOD_JS2S, RW, nullptr, &Hfet1Model::js2s, HFETA_JS2S_GIVEN).byDefault(1.15e6),
    ModelRow::real("m1d", HFETA_MOD_M1D, RW, nullptr, &Hfet1Model::m1d, HFETA_M1D_GIVEN).byDefault(1.32),
    ModelRow::real("m2d", HFETA_MOD_M2D, RW, nullptr, &Hfet1Model::m2d, HFETA_M2D_GIVEN).byDefault(6.9),
    ModelRow::real("m1s", HFETA_MOD_M1S, RW, nullptr, &Hfet1Model::m1s, HFETA_M1S_GIVEN).byDefault(1.32),
    ModelRow::real("m2s", HFETA_MOD_M2S, RW, nullptr, &Hfet1Model::m2s, HFETA_M2S_GIVEN).byDefault(6.9),
    ModelRow::real("epsi", HFETA_MOD_EPSI, RW, nullptr, &Hfet1Model::epsi, HFETA_EPSI_GIVEN).byDefault(1.0841057992e-10),
    ModelRow::real("p", HFETA_MOD_P, RW, nullptr, &Hfet1Model::p, HFETA_P_GIVEN).byDefault(1.0),
    ModelRow::real("cm3", HFETA_MOD_CM3, RW, nullptr, &Hfet1Model::cm3, HFETA_CM3_GIVEN).byDefault(0.17),
    ModelRow::real("a1", HFETA_MOD_A1, RW, nullptr, &Hfet1Model::a1, HFETA_A1_GIVEN).byDefault(0.0),
    ModelRow::real("a2", HFETA_MOD_A2, RW, nullptr, &Hfet1Model::a2, HFETA_A2_GIVEN).byDefault(0.0),
    ModelRow::real("mv1", HFETA_MOD_MV1, RW, nullptr, &Hfet1Model::mv1, HFETA_MV1_GIVEN).byDefault(3.0),
    ModelRow::real("kappa", HFETA_MOD_KAPPA, RW, nullptr, &Hfet1Model::kappa, HFETA_KAPPA_GIVEN).byDefault(0.0),
    ModelRow::real("delf", HFETA_MOD_DELF, RW, nullptr, &Hfet1Model::delf, HFETA_DELF_GIVEN).byDefault(0.0),
    ModelRow::real("fgds", HFETA_MOD_FGDS, RW, nullptr, &Hfet1Model::fgds, HFETA_FGDS_GIVEN).byDefault(0.0),
    ModelRow::real("tf", HFETA_MOD_TF, RW, nullptr, &Hfet1Model::tf, HFETA_TF_GIVEN).kindSets(),
    ModelRow::real("cds", HFETA_MOD_CDS, RW, nullptr, &Hfet1Model::cds, HFETA_CDS_GIVEN).byDefault(0.0),
    ModelRow::real("phib", HFETA_MOD_PHIB, RW, nullptr, &Hfet1Model::phib, HFETA_PHIB_GIVEN).byDefault(0.5 * PHYS_CHARGE).kindSets(),
    ModelRow::real("talpha", HFETA_MOD_TALPHA, RW, nullptr, &Hfet1Model::talpha, HFETA_TALPHA_GIVEN).byDefault(1200.0),
    ModelRow::real("mt1", HFETA_MOD_MT1, RW, nullptr, &Hfet1Model::mt1, HFETA_MT1_GIVEN).byDefault(3.5),
    ModelRow::real("mt2", HFETA_MOD_MT2, RW, nullptr, &Hfet1Model::mt2, HFETA_MT2_GIVEN).byDefault(9.9),
    ModelRow::real("ck1", HFETA_MOD_CK1, RW, nullptr, &Hfet1Model::ck1, HFETA_CK1_GIVEN).byDefault(1.0),
    ModelRow::real("ck2", HFETA_MOD_CK2, RW, nullptr, &Hfet1Model::ck2, HFETA_CK2_GIVEN).byDefault(0.0),
    ModelRow::real("cm1", HFETA_MOD_CM1, RW, nullptr, &Hfet1Model::cm1, HFETA_CM1_GIVEN).byDefault(3.0),
    ModelRow::real("cm2", HFETA_MOD_CM2, RW, nullptr, &Hfet1Model::cm2, HFETA_CM2_GIVEN).byDefault(0.0),
    ModelRow::real("astar", HFETA_MOD_ASTAR, RW, nullptr, &Hfet1Model::astar, HFETA_ASTAR_GIVEN).byDefault(4e4),
    ModelRow::real("eta1", HFETA_MOD_ETA1, RW, nullptr, &Hfet1Model::eta1, HFETA_ETA1_GIVEN).byDefault(2.0),
    ModelRow::real("d1", HFETA_MOD_D1, RW, nullptr, &Hfet1Model::d1, HFETA_D1_GIVEN).byDefault(3e-8),
    ModelRow::real("vt1", HFETA_MOD_VT1, RW, nullptr, &Hfet1Model::vt1, HFETA_VT1_GIVEN),
    ModelRow::real("eta2", HFETA_MOD_ETA2, RW, nullptr, &Hfet1Model::eta2, HFETA_ETA2_GIVEN).byDefault(2.0),
    ModelRow::real("d2", HFETA_MOD_D2, RW, nullptr, &Hfet1Model::d2, HFETA_D2_GIVEN).byDefault(2e-7),
    ModelRow::real("vt2", HFETA_MOD_VT2, RW, nullptr, &Hfet1Model::vt2, HFETA_VT2_GIVEN),
    ModelRow::real("ggr", HFETA_MOD_GGR, RW, nullptr, &Hfet1Model::ggr, HFETA_GGR_GIVEN).byDefault(40.0),
    ModelRow::real("del", HFETA_MOD_DEL, RW, nullptr, &Hfet1Model::del, HFETA_DEL_GIVEN).byDefault(0.04),
    ModelRow::integer("gatemod", HFETA_MOD_GATEMOD, PARM_INOUT | PARM_INT, nullptr, &Hfet1Model::gatemod, HFETA_GATEMOD_GIVEN).byDefault(0.0),
    ModelRow::real("klambda", HFETA_MOD_KLAMBDA, RW, nullptr, &Hfet1Model::klambda, HFETA_KLAMBDA_GIVEN).byDefault(0.0),
    ModelRow::real("kmu", HFETA_MOD_KMU, RW, nullptr, &Hfet1Model::kmu, HFETA_KMU_GIVEN).byDefault(0.0),
    ModelRow::real("kvto", HFETA_MOD_KVTO, RW, nullptr, &Hfet1Model::kvto, HFETA_KVTO_GIVEN).byDefault(0.0),
    ModelRow::kind("type", HFETA_MOD_TYPE, PARM_OUT | PARM_STRING, "NHFET or PHFET"),
    ModelRow::kind("nhfet", HFETA_MOD_NHFET, PARM_INOUT | PARM_FLAG, "N HFET device"),
    ModelRow::kind("phfet", HFETA_MOD_PHFET, PARM_INOUT | PARM_FLAG, "P HFET device"),
    // An nmf or pmf card of this level chose the kind: its type word sets the
    // channel as nhfet and phfet do.
    ModelRow::sameId("nmf", HFETA_MOD_NHFET, PARM_IN | PARM_FLAG, "N HFET device (an nmf card)"),
    ModelRow::sameId("pmf", HFETA_MOD_PHFET, PARM_IN | PARM_FLAG, "P HFET device (a pmf card)"),
};
// Rows are counted here, not ids. The vto, nmf and pmf rows add to the count although each shares
// its id with another row, so a new alias raises HFETA_MODEL_PARAM_COUNT just as a new parameter
// does.
static_assert(std::size(HFETAmodelRows) == HFETA_MODEL_PARAM_COUNT);
// Two keywords for one id pass the checks when the second is written as a sameId row, as vto is
// after vt0. Such an alias names no field, given bit or default; those stand in the row that owns
// the id, so a change of default belongs there.
static_assert(DEVfirstBadId(HFETAmodelRows) < 0 && DEVfirstRepeatedKeyword(HFETAmodelRows) < 0);

} // namespace

// HFETAsetParam, HFETAask and HFETAprepare share this one table, so a row's field, given bit and
// default cannot drift apart between setting, asking and preparing. The pointer to m supplies the
// factor for rows marked timesM: with m = 2, a stored gm of 0.01 is asked as 0.02. The rows for
// vgs and vgd carry no such mark, since devices in parallel share their voltages. The cs and p
// rows are scaled elsewhere, where HFETAask passes m to the FET helpers.
constexpr DevParamTable<Hfet1Instance> HFETAinstanceTable { HFETAinstanceRows, HFETA_INSTANCE_PARAM_COUNT,
    "HFETAask", DEV_AC_ASK_TEXT_IN, &Hfet1Instance::m };
// No ask name or multiplier is given, as no model row is marked timesM or acRefused. Defaults go
// straight into the field and skip the unit change in HFETAsetModelParam, so they must be written
// in the kept unit. That is why phib has 0.5 * PHYS_CHARGE: a card with phib = 0.5 is multiplied
// by PHYS_CHARGE on setting and ends at the same value, about 8.01e-20 J.
constexpr DevParamTable<Hfet1Model> HFETAmodelTable { HFETAmodelRows, HFETA_MODEL_PARAM_COUNT };
// The table is passed as a template argument, so it has to be a constant expression and be defined
// above this line. Making it a plain const filled at run time would stop the build here.
constexpr DevTableView HFETAinstanceView = DEVtableView<HFETAinstanceTable>();
// This view differs from the instance one in its template argument alone, so the two tables can
// have different record types and still be handed on as the same DevTableView type.
constexpr DevTableView HFETAmodelView = DEVtableView<HFETAmodelTable>();

// The descriptors are derived from the rows at compile time, so keywords, type words and
// descriptions are written once, in the rows. The array type fixes the length, and the assertion
// on the row count above keeps that length equal to the number of rows.
constexpr std::array<ParamDescriptor, HFETA_INSTANCE_PARAM_COUNT> HFETAinstanceParams =
    DEVdescriptors(HFETAinstanceRows);
// Aliases take part here too, since the whole row array is passed in and the length is the row
// count. Edit the rows rather than this array when a model keyword changes.
constexpr std::array<ParamDescriptor, HFETA_MODEL_PARAM_COUNT> HFETAmodelParams = DEVdescriptors(HFETAmodelRows);
// The counts are also kept as int objects, for use where a variable is wanted instead of the
// constant. A const at namespace scope is local to its source file unless an earlier declaration
// makes it extern, so for use from elsewhere the header has to declare it.
const int HFETAinstanceParamCount = HFETA_INSTANCE_PARAM_COUNT;
// This is the length of HFETAmodelParams and must come from the same constant as that array; a
// separate number could let a loop run past its end.
const int HFETAmodelParamCount = HFETA_MODEL_PARAM_COUNT;
