// The MESA kind's parameter tables, as rows of the device kit.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "circuit/util/constants.h"

#include <cfloat>
#include <iterator>

namespace {

using InstanceRow = DevParamRow<MesaInstance>;
using ModelRow = DevParamRow<MesaModel>;

// Type word of a real value that a card may set and a user may ask. The helper real() below gives
// it to each row it builds, so a computed quantity must not go through that helper.
constexpr int RW = PARM_INOUT | PARM_REAL;
// Type word of a real result that can be asked but not set: state slots such as vgs, the source
// current and power, and the model's gd, gs and vcrit. Offering one of these for input would let a
// card write a value the device works out for itself.
constexpr int RO = PARM_OUT | PARM_REAL;
// Type word of the six node numbers, also output alone but integer, since the fields behind them
// are int and not double. The nodes s'' and d'' have no row, so they cannot be asked by keyword.
constexpr int NODE = PARM_OUT | PARM_INT;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
// "off" can be set from an element card as well as asked.
constexpr InstanceRow MESAinstanceRows[] = {
    InstanceRow::integer("off", MESA_OFF, PARM_INOUT | PARM_FLAG, "Device initially off", &MesaInstance::off),
    InstanceRow::real("l", MESA_LENGTH, RW, "Length of device", &MesaInstance::l, MESA_L_GIVEN).byDefault(1e-6),
    // Asked as w * m.
    InstanceRow::real("w", MESA_WIDTH, RW, "Width of device", &MesaInstance::w, MESA_W_GIVEN)
        .byDefault(2e-5)
        .kindAsks(),
    InstanceRow::real("m", MESA_MULT, RW, "Parallel Multiplier", &MesaInstance::m, MESA_MULT_GIVEN).byDefault(1.0),
    InstanceRow::real("icvds", MESA_IC_VDS, RW, "Initial D-S voltage", &MesaInstance::icVDS, MESA_ICVDS_GIVEN),
    InstanceRow::real("icvgs", MESA_IC_VGS, RW, "Initial G-S voltage", &MesaInstance::icVGS, MESA_ICVGS_GIVEN),
    InstanceRow::real("td", MESA_TD, RW, "Instance drain temperature", &MesaInstance::td, MESA_TD_GIVEN).celsius(),
    InstanceRow::real("ts", MESA_TS, RW, "Instance source temperature", &MesaInstance::ts, MESA_TS_GIVEN).celsius(),
    InstanceRow::real(
        "dtemp", MESA_DTEMP, RW, "Instance temperature difference", &MesaInstance::dtemp, MESA_DTEMP_GIVEN)
        .byDefault(0.0),
    InstanceRow::terminal("dnode", MESA_DRAINNODE, NODE, "Number of drain node", FET_DRAIN),
    InstanceRow::terminal("gnode", MESA_GATENODE, NODE, "Number of gate node", FET_GATE),
    InstanceRow::terminal("snode", MESA_SOURCENODE, NODE, "Number of source node", FET_SOURCE),
    InstanceRow::integer(
        "dprimenode", MESA_DRAINPRIMENODE, NODE, "Number of internal drain node", &MesaInstance::drainPrimeNode),
    InstanceRow::integer(
        "sprimenode", MESA_SOURCEPRIMENODE, NODE, "Number of internal source node", &MesaInstance::sourcePrimeNode),
    InstanceRow::integer(
        "gprimenode", MESA_GATEPRIMENODE, NODE, "Number of internal gate node", &MesaInstance::gatePrimeNode),
    InstanceRow::state("vgs", MESA_VGS, RO, "Gate-Source voltage", MESA_S_VGS),
    InstanceRow::state("vgd", MESA_VGD, RO, "Gate-Drain voltage", MESA_S_VGD),
    // The three report the gate, drain and gate-drain diode currents.
    InstanceRow::state("cg", MESA_CG, RO, "Gate capacitance", MESA_S_CG).timesM(),
    InstanceRow::state("cd", MESA_CD, RO, "Drain capacitance", MESA_S_CD).timesM(),
    InstanceRow::state("cgd", MESA_CGD, RO, "Gate_Drain capacitance", MESA_S_CGD).timesM(),
    InstanceRow::state("gm", MESA_GM, RO, "Transconductance", MESA_S_GM).timesM(),
    InstanceRow::state("gds", MESA_GDS, RO, "Drain-Source conductance", MESA_S_GDS).timesM(),
    InstanceRow::state("ggs", MESA_GGS, RO, "Gate-Source conductance", MESA_S_GGS).timesM(),
    InstanceRow::state("ggd", MESA_GGD, RO, "Gate-Drain conductance", MESA_S_GGD).timesM(),
    InstanceRow::state("qgs", MESA_QGS, RO, "Gate-Source charge storage", MESA_S_QGS).timesM(),
    InstanceRow::state("cqgs", MESA_CQGS, RO, "Capacitance due to gate-source charge storage", MESA_S_CQGS).timesM(),
    InstanceRow::state("qgd", MESA_QGD, RO, "Gate-Drain charge storage", MESA_S_QGD).timesM(),
    InstanceRow::state("cqgd", MESA_CQGD, RO, "Capacitance due to gate-drain charge storage", MESA_S_CQGD).timesM(),
    // -(cd + cg) m.
    InstanceRow::kind("cs", MESA_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    // (cd vd + cg vg - (cd + cg) vs) m at the terminals.
    InstanceRow::kind("p", MESA_POWER, RO, "Power dissipated by the mesfet").acRefused(ERR_ASK_POWER),
};
// The count is written by hand in the header because the extern array declared there needs its
// size before these rows exist. A row added or removed here must change MESA_INSTANCE_PARAM_COUNT
// by the same amount, or the build stops at this line.
static_assert(std::size(MESAinstanceRows) == MESA_INSTANCE_PARAM_COUNT);
// A negative result from either check means that no offending row was found. Keywords have to be
// unique within one table but not across the two: "m" is the parallel multiplier here and the knee
// shape parameter in the model table, and both pass because each table is checked by itself.
static_assert(DEVfirstBadId(MESAinstanceRows) < 0 && DEVfirstRepeatedKeyword(MESAinstanceRows) < 0);

// Builds the common kind of model row: settable and askable, with a given bit and a constant
// default. The value is in the unit the field keeps, not the one a card uses: phib passes 0.5 *
// PHYS_CHARGE, in joules, where a card would write 0.5. The description may be null. Rows whose
// default depends on something else, as lambdahf on lambda and tf on the circuit temperature, call
// ModelRow::real directly and carry no default.
constexpr ModelRow real(const char* k, int id, const char* d, double MesaModel::*field, int given, double value)
{
    // The row comes back by value, so a caller can chain a further attribute such as kindSets()
    // onto it inside the constexpr table.
    return ModelRow::real(k, id, RW, d, field, given).byDefault(value);
}

// The barrier heights (eV in, joule kept), the temperatures (Celsius in,
// kelvin kept and asked) and the level are set by the kind's switch; their
// defaults are already in those units. The first row of each shared id
// holds the field; vt0 is a row of its own so that a card's vt0 reaches
// the pinch-off voltage (the parameter lookup takes an alias row's
// predecessor). lambdahf defaults to lambda and tf to the circuit
// temperature, both outside the table.
constexpr ModelRow MESAmodelRows[] = {
    ModelRow::kind("type", MESA_MOD_TYPE, PARM_OUT | PARM_STRING, "N-type or P-type MESfet model"),
    real("vt0", MESA_MOD_VTO, nullptr, &MesaModel::vto, MESA_VTO_GIVEN, -1.26),
    ModelRow::sameId("vto", MESA_MOD_VTO, RW, "Pinch-off voltage"),
    real("lambda", MESA_MOD_LAMBDA, "Output conductance parameter", &MesaModel::lambda, MESA_LAMBDA_GIVEN, 0.045),
    ModelRow::real("lambdahf", MESA_MOD_LAMBDAHF, RW, "Output conductance parameter at high frequencies",
        &MesaModel::lambdahf, MESA_LAMBDAHF_GIVEN),
    real("beta", MESA_MOD_BETA, "Transconductance parameter", &MesaModel::beta, MESA_BETA_GIVEN, 0.0085),
    real("vs", MESA_MOD_VS, "Saturation velocity", &MesaModel::vs, MESA_VS_GIVEN, 1.5e5),
    real("rd", MESA_MOD_RD, "Drain ohmic resistance", &MesaModel::rd, MESA_RD_GIVEN, 0.0),
    real("rs", MESA_MOD_RS, "Source ohmic resistance", &MesaModel::rs, MESA_RS_GIVEN, 0.0),
    real("rg", MESA_MOD_RG, "Gate ohmic resistance", &MesaModel::rg, MESA_RG_GIVEN, 0.0),
    real("ri", MESA_MOD_RI, "Gate-source ohmic resistance", &MesaModel::ri, MESA_RI_GIVEN, 0.0),
    real("rf", MESA_MOD_RF, "Gate-drain ohmic resistance", &MesaModel::rf, MESA_RF_GIVEN, 0.0),
    real("rdi", MESA_MOD_RDI, "Intrinsic source ohmic resistance", &MesaModel::rdi, MESA_RDI_GIVEN, 0.0),
    real("rsi", MESA_MOD_RSI, "Intrinsic drain ohmic resistance", &MesaModel::rsi, MESA_RSI_GIVEN, 0.0),
    real("phib", MESA_MOD_PHIB, "Effective Schottky barrier height at room temperature", &MesaModel::phib,
        MESA_PHIB_GIVEN, 0.5 * PHYS_CHARGE)
        .kindSets(),
    real("phib1", MESA_MOD_TPHIB, nullptr, &MesaModel::tphib, MESA_TPHIB_GIVEN, 0.0).kindSets(),
    ModelRow::sameId("tphib", MESA_MOD_TPHIB, RW, nullptr),
    real("astar", MESA_MOD_ASTAR, "Effective Richardson constant", &MesaModel::astar, MESA_ASTAR_GIVEN, 4e4),
    real("ggr", MESA_MOD_GGR, "Reverse diode conductance", &MesaModel::ggr, MESA_GGR_GIVEN, 40.0),
    real("del", MESA_MOD_DEL, nullptr, &MesaModel::del, MESA_DEL_GIVEN, 0.04),
    real("xchi", MESA_MOD_XCHI, nullptr, &MesaModel::xchi, MESA_XCHI_GIVEN, 0.033),
    ModelRow::sameId("tggr", MESA_MOD_XCHI, RW, nullptr),
    real("n", MESA_MOD_N, "Emission coefficient", &MesaModel::n, MESA_N_GIVEN, 1.0),
    real("eta", MESA_MOD_ETA, "Subthreshold ideality factor", &MesaModel::eta, MESA_ETA_GIVEN, 1.73),
    real("m", MESA_MOD_M, "Knee shape parameter", &MesaModel::m, MESA_M_GIVEN, 2.5),
    real("mc", MESA_MOD_MC, "Knee shape parameter", &MesaModel::mc, MESA_MC_GIVEN, 3.0),
    real("alpha", MESA_MOD_ALPHA, nullptr, &MesaModel::alpha, MESA_ALPHA_GIVEN, 0.0),
    real("sigma0", MESA_MOD_SIGMA0, "Threshold voltage coefficient", &MesaModel::sigma0, MESA_SIGMA0_GIVEN, 0.081),
    real("vsigmat", MESA_MOD_VSIGMAT, nullptr, &MesaModel::vsigmat, MESA_VSIGMAT_GIVEN, 1.01),
    real("vsigma", MESA_MOD_VSIGMA, nullptr, &MesaModel::vsigma, MESA_VSIGMA_GIVEN, 0.1),
    real("mu", MESA_MOD_MU, "Mobility", &MesaModel::mu, MESA_MU_GIVEN, 0.23),
    real("theta", MESA_MOD_THETA, nullptr, &MesaModel::theta, MESA_THETA_GIVEN, 0.0),
    real("mu1", MESA_MOD_MU1, "Second moblity parameter", &MesaModel::mu1, MESA_MU1_GIVEN, 0.0),
    real("mu2", MESA_MOD_MU2, "Third moblity parameter", &MesaModel::mu2, MESA_MU2_GIVEN, 0.0),
    real("d", MESA_MOD_D, "Depth of device", &MesaModel::d, MESA_D_GIVEN, 1.2e-7),
    real("nd", MESA_MOD_ND, "Doping density", &MesaModel::nd, MESA_ND_GIVEN, 2e23),
    real("du", MESA_MOD_DU, "Depth of device", &MesaModel::du, MESA_DU_GIVEN, 3.5e-8),
    real("ndu", MESA_MOD_NDU, "Doping density", &MesaModel::ndu, MESA_NDU_GIVEN, 1e22),
    real("th", MESA_MOD_TH, "Thickness of delta doped layer", &MesaModel::th, MESA_TH_GIVEN, 1e-8),
    real("ndelta", MESA_MOD_NDELTA, "Delta doped layer doping density", &MesaModel::ndelta, MESA_NDELTA_GIVEN,
        6e24),
    real("delta", MESA_MOD_DELTA, nullptr, &MesaModel::delta, MESA_DELTA_GIVEN, 5.0),
    real("tc", MESA_MOD_TC, "Transconductance compression factor", &MesaModel::tc, MESA_TC_GIVEN, 0.0),
    real("tvto", MESA_MOD_TVTO, "Temperature coefficient for vto", &MesaModel::tvto, MESA_TVTO_GIVEN, 0.0),
    ModelRow::sameId("alphat", MESA_MOD_TVTO, RW, nullptr),
    real("tlambda", MESA_MOD_TLAMBDA, "Temperature coefficient for lambda", &MesaModel::tlambda, MESA_TLAMBDA_GIVEN,
        DBL_MAX)
        .kindSets(),
    real("teta0", MESA_MOD_TETA0, "First temperature coefficient for eta", &MesaModel::teta0, MESA_TETA0_GIVEN,
        DBL_MAX)
        .kindSets(),
    real("teta1", MESA_MOD_TETA1, "Second temperature coefficient for eta", &MesaModel::teta1, MESA_TETA1_GIVEN,
        0.0)
        .kindSets(),
    real("tmu", MESA_MOD_TMU, "Temperature coefficient for mobility", &MesaModel::tmu, MESA_TMU_GIVEN,
        PHYS_REFERENCE_TEMP)
        .kindSets(),
    real("xtm0", MESA_MOD_XTM0, "First exponent for temp dependence of mobility", &MesaModel::xtm0, MESA_XTM0_GIVEN,
        0.0),
    real("xtm1", MESA_MOD_XTM1, "Second exponent for temp dependence of mobility", &MesaModel::xtm1,
        MESA_XTM1_GIVEN, 0.0),
    real("xtm2", MESA_MOD_XTM2, "Third exponent for temp dependence of mobility", &MesaModel::xtm2, MESA_XTM2_GIVEN,
        0.0),
    real("ks", MESA_MOD_KS, "Sidegating coefficient", &MesaModel::ks, MESA_KS_GIVEN, 0.0),
    real("vsg", MESA_MOD_VSG, "Sidegating voltage", &MesaModel::vsg, MESA_VSG_GIVEN, 0.0),
    ModelRow::real("tf", MESA_MOD_TF, RW, "Characteristic temperature determined by traps", &MesaModel::tf,
        MESA_TF_GIVEN)
        .kindSets(),
    real("flo", MESA_MOD_FLO, nullptr, &MesaModel::flo, MESA_FLO_GIVEN, 0.0),
    real("delfo", MESA_MOD_DELFO, nullptr, &MesaModel::delfo, MESA_DELFO_GIVEN, 0.0),
    real("ag", MESA_MOD_AG, nullptr, &MesaModel::ag, MESA_AG_GIVEN, 0.0),
    real("rtc1", MESA_MOD_RTC1, nullptr, &MesaModel::rtc1, MESA_RTC1_GIVEN, 0.0),
    real("rtc2", MESA_MOD_RTC2, nullptr, &MesaModel::rtc2, MESA_RTC2_GIVEN, 0.0),
    real("zeta", MESA_MOD_ZETA, nullptr, &MesaModel::zeta, MESA_ZETA_GIVEN, 1.0),
    real("level", MESA_MOD_LEVEL, nullptr, &MesaModel::level, MESA_LEVEL_GIVEN, 2.0).kindSets(),
    real("nmax", MESA_MOD_NMAX, nullptr, &MesaModel::nmax, MESA_NMAX_GIVEN, 2e16),
    real("gamma", MESA_MOD_GAMMA, nullptr, &MesaModel::gamma, MESA_GAMMA_GIVEN, 3.0),
    real("epsi", MESA_MOD_EPSI, nullptr, &MesaModel::epsi, MESA_EPSI_GIVEN, BIP_GAAS_PERMITTIVITY),
    real("cas", MESA_MOD_CAS, nullptr, &MesaModel::cas, MESA_CAS_GIVEN, 1.0),
    real("cbs", MESA_MOD_CBS, nullptr, &MesaModel::cbs, MESA_CBS_GIVEN, 1.0),
    ModelRow::kind("pmf", MESA_MOD_PMF, PARM_IN | PARM_FLAG, "P type MESfet model"),
    ModelRow::kind("nmf", MESA_MOD_NMF, PARM_IN | PARM_FLAG, "N type MESfet model"),
    ModelRow::real("gd", MESA_MOD_DRAINCONDUCT, RO, "Drain conductance", &MesaModel::drainConductance),
    ModelRow::real("gs", MESA_MOD_SOURCECONDUCT, RO, "Source conductance", &MesaModel::sourceConductance),
    ModelRow::real("vcrit", MESA_MOD_VCRIT, RO, "Critical voltage", &MesaModel::vcrit),
};
// The 71 rows are 61 parameters with a given bit, 4 alias rows, the type string, the pmf and nmf
// flags, and the 3 outputs gd, gs and vcrit. The 61 bits take both words of MesaModel::given where
// unsigned has 32 bits, which leaves room for 3 more before that array has to grow.
static_assert(std::size(MESAmodelRows) == MESA_MODEL_PARAM_COUNT);
// Repeated ids are legal in this table while repeated keywords are not: vto, tphib, tggr and
// alphat each share the id of the row just above them. An alias therefore needs a new keyword and
// a place directly after the row that holds its field.
static_assert(DEVfirstBadId(MESAmodelRows) < 0 && DEVfirstRepeatedKeyword(MESAmodelRows) < 0);

} // namespace

// The last argument names the field that holds the parallel multiplier, the factor behind the rows
// marked timesM(). State slots keep the values of a single device, because MESAstore saves them
// unscaled and m enters in the stamps. With m = 2 and a stored cd of 1 mA, asking "cd" gives 2 mA,
// while vgs and vgd are not marked and stay as stored.
constexpr DevParamTable<MesaInstance> MESAinstanceTable { MESAinstanceRows, MESA_INSTANCE_PARAM_COUNT, "MESAask",
    DEV_AC_ASK_TEXT_IN, &MesaInstance::m };
// No multiplier is passed here. MesaModel has a field m too, but that is the knee shape parameter,
// and using it as a scale factor would corrupt results.
constexpr DevParamTable<MesaModel> MESAmodelTable { MESAmodelRows, MESA_MODEL_PARAM_COUNT };
// The table is a template argument here, so it has to be a constant with static storage and must
// be defined above this line. The view's type does not mention MesaInstance, which lets code that
// knows nothing of this device's structs take either view.
constexpr DevTableView MESAinstanceView = DEVtableView<MESAinstanceTable>();
// Has the same type as the instance view although the rows behind it describe MesaModel; the two
// can be swapped by mistake without a compile error.
constexpr DevTableView MESAmodelView = DEVtableView<MESAmodelTable>();

// Made from the same rows as the table above, so a keyword or type word is edited in one place and
// the two cannot drift apart. MESAdescriptor takes this array's data(), an address fixed before
// any code runs, as its constinit requires.
constexpr std::array<ParamDescriptor, MESA_INSTANCE_PARAM_COUNT> MESAinstanceParams =
    DEVdescriptors(MESAinstanceRows);
// Alias rows count towards the size, so vt0 and vto take two of the 71 places although they set
// one field.
constexpr std::array<ParamDescriptor, MESA_MODEL_PARAM_COUNT> MESAmodelParams = DEVdescriptors(MESAmodelRows);
// An object and not just the enum constant, because MESAdescriptor stores its address and an
// enumerator has none. A const at namespace scope is local to its file unless declared extern
// first, so the declaration in mesa_defs.h is what makes this name visible to mesa_desc.cpp.
const int MESAinstanceParamCount = MESA_INSTANCE_PARAM_COUNT;
// Counts rows, not distinct ids: the 4 aliases leave 67 ids for 71 rows, so it must not be used as
// a bound on ids, which run from 101 to 305.
const int MESAmodelParamCount = MESA_MODEL_PARAM_COUNT;
