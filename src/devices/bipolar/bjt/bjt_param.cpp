// The BJT's parameter tables, as rows of the device kit.
#include "devices/bipolar/bjt/bjt_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<BjtInstance>;
using ModelRow = DevParamRow<BjtModel>;

// A real that can be both set and asked. BJTreal and the tnom row use it bare, while each instance
// row that uses it adds X. Integer parameters such as subs, tlev and tlevc must spell out their
// own flags, because this mask already contains PARM_REAL.
constexpr int RW = PARM_INOUT | PARM_REAL;
// A real that can be asked but not set. Rows with these flags pass no given bit and take no
// default, as their values are results of the simulation or of the model's setup. Asked values of
// another type, such as the string of type or the complex sens_cplx, need their own mask.
constexpr int RO = PARM_OUT | PARM_REAL;
// For a second keyword of a settable real parameter. An alias row repeats the id of its main row
// and names no field, given bit or default, so these stay with the main row: tref carries
// BJT_MOD_TNOM, and the Celsius handling is written on the tnom row alone. As the mask includes
// PARM_REAL, it does not fit an alias for an integer parameter.
constexpr int ALIAS = RW | PARM_ALIAS;
// An extra attribute that is added to a type word and never stands alone in a row. It does not
// change whether a row can be set or asked; that comes from the PARM_IN, PARM_OUT or PARM_INOUT
// part of the word.
constexpr int X = PARM_EXTRA;
// An integer that can be asked only: the mask has PARM_OUT and no PARM_IN, so it must not be used
// for a settable row. It serves the node numbers. The four outer nodes are read by terminal index,
// 0 to 3 for collector, base, emitter and substrate, and the internal nodes are read from instance
// fields. X is already included, so these rows do not add it.
constexpr int IO = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
// Currents, conductances, charges and capacitances are asked times m.
constexpr InstanceRow BJTinstanceRows[] = {
    InstanceRow::flagBit("off", BJT_OFF, PARM_INOUT | PARM_FLAG | X, "Device initially off", BJT_OFF),
    InstanceRow::real("icvbe", BJT_IC_VBE, RW | X, "Initial B-E voltage", &BjtInstance::icvbe, BJT_IC_VBE),
    InstanceRow::real("icvce", BJT_IC_VCE, RW | X, "Initial C-E voltage", &BjtInstance::icvce, BJT_IC_VCE),
    InstanceRow::real("area", BJT_AREA, RW | X, "(Emitter) Area factor", &BjtInstance::area, BJT_AREA).byDefault(1.0),
    // areab and areac default to area (prepare).
    InstanceRow::real("areab", BJT_AREAB, RW | X, "Base area factor", &BjtInstance::areab, BJT_AREAB),
    InstanceRow::real("areac", BJT_AREAC, RW | X, "Collector area factor", &BjtInstance::areac, BJT_AREAC),
    InstanceRow::real("m", BJT_M, RW | X, "Parallel Multiplier", &BjtInstance::m, BJT_M).byDefault(1.0),
    // One element sets icvbe, two set icvbe and icvce.
    InstanceRow::kind("ic", BJT_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Initial condition vector"),
    InstanceRow::integer(
        "sens_area", BJT_AREA_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT area", &BjtInstance::sensArea),
    InstanceRow::terminal("colnode", BJT_QUEST_COLNODE, IO, "Number of collector node", 0),
    InstanceRow::terminal("basenode", BJT_QUEST_BASENODE, IO, "Number of base node", 1),
    InstanceRow::terminal("emitnode", BJT_QUEST_EMITNODE, IO, "Number of emitter node", 2),
    InstanceRow::terminal("substnode", BJT_QUEST_SUBSTNODE, IO, "Number of substrate node", 3),
    InstanceRow::integer(
        "colprimenode", BJT_QUEST_COLPRIMENODE, IO, "Internal collector node", &BjtInstance::colPrimeNode),
    InstanceRow::integer("baseprimenode", BJT_QUEST_BASEPRIMENODE, IO, "Internal base node", &BjtInstance::basePrimeNode),
    InstanceRow::integer("emitprimenode", BJT_QUEST_EMITPRIMENODE, IO, "Internal emitter node", &BjtInstance::emitPrimeNode),
    InstanceRow::state("ic", BJT_QUEST_CC, RO, "Current at collector node", BJT_CC).timesM(),
    // ib leaves the substrate current out of a lateral device's base current.
    InstanceRow::kind("ib", BJT_QUEST_CB, RO, "Current at base node"),
    InstanceRow::kind("ie", BJT_QUEST_CE, RO, "Emitter current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("is", BJT_QUEST_CS, RO | X, "Substrate current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::state("vbe", BJT_QUEST_VBE, RO, "B-E voltage", BJT_VBE),
    InstanceRow::state("vbc", BJT_QUEST_VBC, RO, "B-C voltage", BJT_VBC),
    InstanceRow::state("gm", BJT_QUEST_GM, RO, "Small signal transconductance", BJT_GM).timesM(),
    InstanceRow::state("gpi", BJT_QUEST_GPI, RO, "Small signal input conductance - pi", BJT_GPI).timesM(),
    InstanceRow::state("gmu", BJT_QUEST_GMU, RO, "Small signal conductance - mu", BJT_GMU).timesM(),
    InstanceRow::state("gx", BJT_QUEST_GX, RO, "Conductance from base to internal base", BJT_GX).timesM(),
    InstanceRow::state("go", BJT_QUEST_GO, RO, "Small signal output conductance", BJT_GO).timesM(),
    InstanceRow::state("geqcb", BJT_QUEST_GEQCB, RO | X, "d(Ibe)/d(Vbc)", BJT_GEQCB).timesM(),
    InstanceRow::state("gcsub", BJT_QUEST_GCSUB, RO | X, "Internal Subs. cap. equiv. cond.", BJT_GCSUB).timesM(),
    InstanceRow::state("gdsub", BJT_QUEST_GDSUB, RO | X, "Internal Subs. Diode equiv. cond.", BJT_GDSUB).timesM(),
    InstanceRow::state("geqbx", BJT_QUEST_GEQBX, RO | X, "Internal C-B-base cap. equiv. cond.", BJT_GEQBX).timesM(),
    InstanceRow::real("cpi", BJT_QUEST_CPI, RO, "Internal base to emitter capacitance", &BjtInstance::cpi).timesM(),
    InstanceRow::real("cmu", BJT_QUEST_CMU, RO, "Internal base to collector capacitance", &BjtInstance::cmu).timesM(),
    InstanceRow::real("cbx", BJT_QUEST_CBX, RO, "Base to collector capacitance", &BjtInstance::cbx).timesM(),
    InstanceRow::real("csub", BJT_QUEST_CSUB, RO, "Substrate capacitance", &BjtInstance::csub).timesM(),
    InstanceRow::state("cqbe", BJT_QUEST_CQBE, RO | X, "Cap. due to charge storage in B-E jct.", BJT_CQBE).timesM(),
    InstanceRow::state("cqbc", BJT_QUEST_CQBC, RO | X, "Cap. due to charge storage in B-C jct.", BJT_CQBC).timesM(),
    InstanceRow::state("cqsub", BJT_QUEST_CQSUB, RO | X, "Cap. due to charge storage in Subs. jct.", BJT_CQSUB)
        .timesM(),
    InstanceRow::state("cqbx", BJT_QUEST_CQBX, RO | X, "Cap. due to charge storage in B-X jct.", BJT_CQBX).timesM(),
    InstanceRow::state("cexbc", BJT_QUEST_CEXBC, RO | X, "Total Capacitance in B-X junction", BJT_CEXBC).timesM(),
    InstanceRow::state("qbe", BJT_QUEST_QBE, RO | X, "Charge storage B-E junction", BJT_QBE).timesM(),
    InstanceRow::state("qbc", BJT_QUEST_QBC, RO | X, "Charge storage B-C junction", BJT_QBC).timesM(),
    InstanceRow::state("qsub", BJT_QUEST_QSUB, RO | X, "Charge storage Subs. junction", BJT_QSUB).timesM(),
    InstanceRow::state("qbx", BJT_QUEST_QBX, RO | X, "Charge storage B-X junction", BJT_QBX).timesM(),
    InstanceRow::kind("p", BJT_QUEST_POWER, RO | X, "Power dissipation").acRefused(ERR_ASK_POWER),
    // The sensitivity entries read a result store that nothing fills.
    InstanceRow::none("sens_dc", BJT_QUEST_SENS_DC, RO | X, "dc sensitivity "),
    InstanceRow::none("sens_real", BJT_QUEST_SENS_REAL, RO | X, "real part of ac sensitivity"),
    InstanceRow::none("sens_imag", BJT_QUEST_SENS_IMAG, RO | X, "dc sens. & imag part of ac sens."),
    InstanceRow::none("sens_mag", BJT_QUEST_SENS_MAG, RO | X, "sensitivity of ac magnitude"),
    InstanceRow::none("sens_ph", BJT_QUEST_SENS_PH, RO | X, "sensitivity of ac phase"),
    InstanceRow::none("sens_cplx", BJT_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
    InstanceRow::real("temp", BJT_TEMP, RW | X, "instance temperature", &BjtInstance::temp, BJT_TEMP).celsius(),
    InstanceRow::real(
        "dtemp", BJT_DTEMP, RW | X, "instance temperature delta from circuit", &BjtInstance::dtemp, BJT_DTEMP),
};
// Ties the row list to the constant that sizes BJTinstanceParams and is handed to
// BJTinstanceTable. When a row is added or removed, the constant has to change with it, or the
// build stops here. Rows are counted, not distinct keywords, so the two rows named ic count as
// two.
static_assert(std::size(BJTinstanceRows) == BJT_INSTANCE_PARAM_COUNT);
// A negative result means that no offending row was found. The keyword check accepts the two ic
// rows of this table, one of them input only for the initial conditions and the other output only
// for the collector current. Keep those directions apart: a row that could be both set and asked
// under the name ic would make the keyword ambiguous.
static_assert(DEVfirstBadId(BJTinstanceRows) < 0 && DEVfirstRepeatedKeyword(BJTinstanceRows) < 0);

// A settable real model row: its given bit is id - 100.
constexpr ModelRow BJTreal(const char* k, int id, const char* d, double BjtModel::*field)
{
    // The id is used twice, once as the row's id and once to form the given bit, so the two cannot
    // drift apart. By the rule above, tbf1 with id 150 has bit 50 and tns2 with id 199 has bit 99,
    // so the set of given bits needs more than 64 places. No default is set here. A row that wants
    // one chains byDefault, and rows such as vaf and ikf leave it out on purpose, because their
    // being given is what counts.
    return ModelRow::real(k, id, RW, d, field, BJTmodelGiven(id));
}

// A temperature coefficient, default 0.
constexpr ModelRow BJTcoeff(const char* k, int id, const char* d, double BjtModel::*field)
{
    // It builds on BJTreal, so a coefficient can be set and asked and has its own given bit; only
    // the default is added. The rows that use it have the literal ids 150 to 199 without a gap, in
    // table order. A new coefficient therefore needs an id outside that range, and one that no
    // other parameter uses, since the id also selects the given bit.
    return BJTreal(k, id, d, field).byDefault(0.0);
}

// A model value that is computed elsewhere and only reported through the table. The row gives
// access to the field but does not calculate it, so an ask returns whatever the field holds at
// that time, and the value is meaningful only after the model's setup has filled it.
constexpr ModelRow BJTderived(const char* k, int id, const char* d, double BjtModel::*field)
{
    // RO has no input flag, so a netlist cannot overwrite the computed value. For the same reason
    // no given bit is passed, unlike in BJTreal, and no default is chained on the rows that use
    // this helper.
    return ModelRow::real(k, id, RO | X, d, field);
}

// vaf, ikf, var, ikr, irb and vtf have no default: they act only when
// given. rbm defaults to rb and tnom to the circuit's, at the temperature
// pass. kf and af ask 0 when not given.
constexpr ModelRow BJTmodelRows[] = {
    ModelRow::kind("type", BJT_MOD_TYPE, PARM_OUT | PARM_STRING, "NPN or PNP"),
    ModelRow::kind("npn", BJT_MOD_NPN, PARM_INOUT | PARM_FLAG | X, "NPN type device"),
    ModelRow::kind("pnp", BJT_MOD_PNP, PARM_INOUT | PARM_FLAG | X, "PNP type device"),
    // +1 vertical, -1 lateral; the kind asks it, as setup may have chosen it.
    ModelRow::integer("subs", BJT_MOD_SUBS, PARM_INOUT | PARM_INT | X, "Vertical or Lateral device", &BjtModel::subs,
        BJTmodelGiven(BJT_MOD_SUBS))
        .kindAsks(),
    ModelRow::real("tnom", BJT_MOD_TNOM, RW, "Parameter measurement temperature", &BjtModel::tnom,
        BJTmodelGiven(BJT_MOD_TNOM))
        .celsius(),
    ModelRow::alias("tref", BJT_MOD_TNOM, ALIAS),
    BJTreal("is", BJT_MOD_IS, "Saturation Current", &BjtModel::is).byDefault(1e-16),
    BJTreal("bf", BJT_MOD_BF, "Ideal forward beta", &BjtModel::bf).byDefault(100.0),
    BJTreal("nf", BJT_MOD_NF, "Forward emission coefficient", &BjtModel::nf).byDefault(1.0),
    BJTreal("vaf", BJT_MOD_VAF, "Forward Early voltage", &BjtModel::vaf),
    ModelRow::alias("va", BJT_MOD_VAF, ALIAS),
    BJTreal("ikf", BJT_MOD_IKF, "Forward beta roll-off corner current", &BjtModel::ikf),
    ModelRow::alias("ik", BJT_MOD_IKF, ALIAS),
    BJTreal("ise", BJT_MOD_ISE, "B-E leakage saturation current", &BjtModel::ise).byDefault(0.0),
    BJTreal("ne", BJT_MOD_NE, "B-E leakage emission coefficient", &BjtModel::ne).byDefault(1.5),
    BJTreal("br", BJT_MOD_BR, "Ideal reverse beta", &BjtModel::br).byDefault(1.0),
    BJTreal("nr", BJT_MOD_NR, "Reverse emission coefficient", &BjtModel::nr).byDefault(1.0),
    BJTreal("var", BJT_MOD_VAR, "Reverse Early voltage", &BjtModel::var),
    ModelRow::alias("vb", BJT_MOD_VAR, ALIAS),
    BJTreal("ikr", BJT_MOD_IKR, "reverse beta roll-off corner current", &BjtModel::ikr),
    BJTreal("isc", BJT_MOD_ISC, "B-C leakage saturation current", &BjtModel::isc).byDefault(0.0),
    BJTreal("nc", BJT_MOD_NC, "B-C leakage emission coefficient", &BjtModel::nc).byDefault(2.0),
    BJTreal("rb", BJT_MOD_RB, "Zero bias base resistance", &BjtModel::rb).byDefault(0.0),
    BJTreal("irb", BJT_MOD_IRB, "Current for base resistance=(rb+rbm)/2", &BjtModel::irb).byDefault(0.0),
    BJTreal("rbm", BJT_MOD_RBM, "Minimum base resistance", &BjtModel::rbm),
    BJTreal("re", BJT_MOD_RE, "Emitter resistance", &BjtModel::re).byDefault(0.0),
    BJTreal("rc", BJT_MOD_RC, "Collector resistance", &BjtModel::rc).byDefault(0.0),
    BJTreal("cje", BJT_MOD_CJE, "Zero bias B-E depletion capacitance", &BjtModel::cje).byDefault(0.0),
    BJTreal("vje", BJT_MOD_VJE, "B-E built in potential", &BjtModel::vje).byDefault(0.75),
    ModelRow::alias("pe", BJT_MOD_VJE, ALIAS),
    BJTreal("mje", BJT_MOD_MJE, "B-E junction grading coefficient", &BjtModel::mje).byDefault(0.33),
    ModelRow::alias("me", BJT_MOD_MJE, ALIAS),
    BJTreal("tf", BJT_MOD_TF, "Ideal forward transit time", &BjtModel::tf).byDefault(0.0),
    BJTreal("xtf", BJT_MOD_XTF, "Coefficient for bias dependence of TF", &BjtModel::xtf).byDefault(0.0),
    BJTreal("vtf", BJT_MOD_VTF, "Voltage giving VBC dependence of TF", &BjtModel::vtf),
    BJTreal("itf", BJT_MOD_ITF, "High current dependence of TF", &BjtModel::itf).byDefault(0.0),
    BJTreal("ptf", BJT_MOD_PTF, "Excess phase", &BjtModel::ptf).byDefault(0.0),
    BJTreal("cjc", BJT_MOD_CJC, "Zero bias B-C depletion capacitance", &BjtModel::cjc).byDefault(0.0),
    BJTreal("vjc", BJT_MOD_VJC, "B-C built in potential", &BjtModel::vjc).byDefault(0.75),
    ModelRow::alias("pc", BJT_MOD_VJC, ALIAS),
    BJTreal("mjc", BJT_MOD_MJC, "B-C junction grading coefficient", &BjtModel::mjc).byDefault(0.33),
    ModelRow::alias("mc", BJT_MOD_MJC, ALIAS),
    BJTreal("xcjc", BJT_MOD_XCJC, "Fraction of B-C cap to internal base", &BjtModel::xcjc).byDefault(1.0),
    BJTreal("tr", BJT_MOD_TR, "Ideal reverse transit time", &BjtModel::tr).byDefault(0.0),
    BJTreal("cjs", BJT_MOD_CJS, "Zero bias Substrate capacitance", &BjtModel::cjs).byDefault(0.0),
    ModelRow::alias("csub", BJT_MOD_CJS, ALIAS),
    ModelRow::alias("ccs", BJT_MOD_CJS, ALIAS),
    BJTreal("vjs", BJT_MOD_VJS, "Substrate junction built in potential", &BjtModel::vjs).byDefault(0.75),
    ModelRow::alias("ps", BJT_MOD_VJS, ALIAS),
    BJTreal("mjs", BJT_MOD_MJS, "Substrate junction grading coefficient", &BjtModel::mjs).byDefault(0.0),
    ModelRow::alias("ms", BJT_MOD_MJS, ALIAS),
    BJTreal("xtb", BJT_MOD_XTB, "Forward and reverse beta temp. exp.", &BjtModel::xtb).byDefault(0.0),
    BJTreal("eg", BJT_MOD_EG, "Energy gap for IS temp. dependency", &BjtModel::eg).byDefault(1.11),
    BJTreal("xti", BJT_MOD_XTI, "Temp. exponent for IS", &BjtModel::xti).byDefault(3.0),
    // Limited to 0.9999 by the temperature pass.
    BJTreal("fc", BJT_MOD_FC, "Forward bias junction fit parameter", &BjtModel::fc).byDefault(0.5),
    BJTreal("kf", BJT_MOD_KF, "Flicker Noise Coefficient", &BjtModel::kf).byDefault(0.0).kindAsks(),
    BJTreal("af", BJT_MOD_AF, "Flicker Noise Exponent", &BjtModel::af).byDefault(1.0).kindAsks(),
    // 1/vaf, 1/var, 1/ikf, 1/ikr, 1/rc, 1/re at tnom (0 when not given or 0).
    BJTderived("invearlyvoltf", BJT_MOD_INVEARLYF, "Inverse early voltage:forward", &BjtModel::invEarlyVoltF),
    BJTderived("invearlyvoltr", BJT_MOD_INVEARLYR, "Inverse early voltage:reverse", &BjtModel::invEarlyVoltR),
    BJTderived("invrollofff", BJT_MOD_INVROLLOFFF, "Inverse roll off - forward", &BjtModel::invRollOffF),
    BJTderived("invrolloffr", BJT_MOD_INVROLLOFFR, "Inverse roll off - reverse", &BjtModel::invRollOffR),
    BJTderived("collectorconduct", BJT_MOD_COLCONDUCT, "Collector conductance", &BjtModel::collectorConduct),
    BJTderived("emitterconduct", BJT_MOD_EMITTERCONDUCT, "Emitter conductance", &BjtModel::emitterConduct),
    BJTderived("transtimevbcfact", BJT_MOD_TRANSVBCFACT, "Transit time VBC factor", &BjtModel::transitTimeVbcFactor),
    BJTderived("excessphasefactor", BJT_MOD_EXCESSPHASEFACTOR, "Excess phase fact.", &BjtModel::excessPhaseFactor),
    BJTreal("iss", BJT_MOD_ISS, "Substrate Jct. Saturation Current", &BjtModel::iss).byDefault(0.0),
    BJTreal("ns", BJT_MOD_NS, "Substrate current emission coefficient", &BjtModel::ns).byDefault(1.0),
    ModelRow::integer("tlev", BJT_MOD_TLEV, PARM_INOUT | PARM_INT, "Temperature equation selector", &BjtModel::tlev,
        BJTmodelGiven(BJT_MOD_TLEV))
        .byDefault(0),
    ModelRow::integer("tlevc", BJT_MOD_TLEVC, PARM_INOUT | PARM_INT, "Temperature equation selector",
        &BjtModel::tlevc, BJTmodelGiven(BJT_MOD_TLEVC))
        .byDefault(0),
    BJTcoeff("tbf1", 150, "BF 1. temperature coefficient", &BjtModel::tbf1),
    BJTcoeff("tbf2", 151, "BF 2. temperature coefficient", &BjtModel::tbf2),
    BJTcoeff("tbr1", 152, "BR 1. temperature coefficient", &BjtModel::tbr1),
    BJTcoeff("tbr2", 153, "BR 2. temperature coefficient", &BjtModel::tbr2),
    BJTcoeff("tikf1", 154, "IKF 1. temperature coefficient", &BjtModel::tikf1),
    BJTcoeff("tikf2", 155, "IKF 2. temperature coefficient", &BjtModel::tikf2),
    BJTcoeff("tikr1", 156, "IKR 1. temperature coefficient", &BjtModel::tikr1),
    BJTcoeff("tikr2", 157, "IKR 2. temperature coefficient", &BjtModel::tikr2),
    BJTcoeff("tirb1", 158, "IRB 1. temperature coefficient", &BjtModel::tirb1),
    BJTcoeff("tirb2", 159, "IRB 2. temperature coefficient", &BjtModel::tirb2),
    BJTcoeff("tnc1", 160, "NC 1. temperature coefficient", &BjtModel::tnc1),
    BJTcoeff("tnc2", 161, "NC 2. temperature coefficient", &BjtModel::tnc2),
    BJTcoeff("tne1", 162, "NE 1. temperature coefficient", &BjtModel::tne1),
    BJTcoeff("tne2", 163, "NE 2. temperature coefficient", &BjtModel::tne2),
    BJTcoeff("tnf1", 164, "NF 1. temperature coefficient", &BjtModel::tnf1),
    BJTcoeff("tnf2", 165, "NF 2. temperature coefficient", &BjtModel::tnf2),
    BJTcoeff("tnr1", 166, "NR 1. temperature coefficient", &BjtModel::tnr1),
    BJTcoeff("tnr2", 167, "NR 2. temperature coefficient", &BjtModel::tnr2),
    BJTcoeff("trb1", 168, "RB 1. temperature coefficient", &BjtModel::trb1),
    BJTcoeff("trb2", 169, "RB 2. temperature coefficient", &BjtModel::trb2),
    BJTcoeff("trc1", 170, "RC 1. temperature coefficient", &BjtModel::trc1),
    BJTcoeff("trc2", 171, "RC 2. temperature coefficient", &BjtModel::trc2),
    BJTcoeff("tre1", 172, "RE 1. temperature coefficient", &BjtModel::tre1),
    BJTcoeff("tre2", 173, "RE 2. temperature coefficient", &BjtModel::tre2),
    BJTcoeff("trm1", 174, "RBM 1. temperature coefficient", &BjtModel::trm1),
    BJTcoeff("trm2", 175, "RBM 2. temperature coefficient", &BjtModel::trm2),
    BJTcoeff("tvaf1", 176, "VAF 1. temperature coefficient", &BjtModel::tvaf1),
    BJTcoeff("tvaf2", 177, "VAF 2. temperature coefficient", &BjtModel::tvaf2),
    BJTcoeff("tvar1", 178, "VAR 1. temperature coefficient", &BjtModel::tvar1),
    BJTcoeff("tvar2", 179, "VAR 2. temperature coefficient", &BjtModel::tvar2),
    BJTcoeff("ctc", 180, "CJC temperature coefficient", &BjtModel::ctc),
    BJTcoeff("cte", 181, "CJE temperature coefficient", &BjtModel::cte),
    BJTcoeff("cts", 182, "CJS temperature coefficient", &BjtModel::cts),
    // Stored and asked; no law reads them.
    BJTcoeff("tvjc", 183, "VJC temperature coefficient", &BjtModel::tvjc),
    BJTcoeff("tvje", 184, "VJE temperature coefficient", &BjtModel::tvje),
    BJTcoeff("tvjs", 185, "VJS temperature coefficient", &BjtModel::tvjs),
    BJTcoeff("titf1", 186, "ITF 1. temperature coefficient", &BjtModel::titf1),
    BJTcoeff("titf2", 187, "ITF 2. temperature coefficient", &BjtModel::titf2),
    BJTcoeff("ttf1", 188, "TF 1. temperature coefficient", &BjtModel::ttf1),
    BJTcoeff("ttf2", 189, "TF 2. temperature coefficient", &BjtModel::ttf2),
    BJTcoeff("ttr1", 190, "TR 1. temperature coefficient", &BjtModel::ttr1),
    BJTcoeff("ttr2", 191, "TR 2. temperature coefficient", &BjtModel::ttr2),
    BJTcoeff("tmje1", 192, "MJE 1. temperature coefficient", &BjtModel::tmje1),
    BJTcoeff("tmje2", 193, "MJE 2. temperature coefficient", &BjtModel::tmje2),
    BJTcoeff("tmjc1", 194, "MJC 1. temperature coefficient", &BjtModel::tmjc1),
    BJTcoeff("tmjc2", 195, "MJC 2. temperature coefficient", &BjtModel::tmjc2),
    BJTcoeff("tmjs1", 196, "MJS 1. temperature coefficient", &BjtModel::tmjs1),
    BJTcoeff("tmjs2", 197, "MJS 2. temperature coefficient", &BjtModel::tmjs2),
    BJTcoeff("tns1", 198, "NS 1. temperature coefficient", &BjtModel::tns1),
    BJTcoeff("tns2", 199, "NS 2. temperature coefficient", &BjtModel::tns2),
    // Limited to 1.0 by prepare; given, it selects the power law of qb.
    BJTreal("nkf", BJT_MOD_NKF, "NKF High current beta rolloff exponent", &BjtModel::nkf).byDefault(0.5),
};
// Alias rows count as well. The twelve aliases here share eleven ids, since both csub and ccs
// stand for cjs, so this constant is larger than the number of distinct parameters. Adding just an
// alias still means raising the constant.
static_assert(std::size(BJTmodelRows) == BJT_MODEL_PARAM_COUNT);
// The two checks treat ids and keywords differently. An id may occur again on an alias row, as
// BJT_MOD_TNOM does for tnom and tref, but a new alias must not take a keyword that this table
// already uses. Each table is checked by itself, which is why is and csub can name one thing for
// an instance and another for a model.
static_assert(DEVfirstBadId(BJTmodelRows) < 0 && DEVfirstRepeatedKeyword(BJTmodelRows) < 0);

} // namespace

// The pointer to m names the multiplier for rows marked timesM. With m 2, a stored gm of 0.04 is
// asked as 0.08, while vbe has no such mark and is asked as stored. Rows marked acRefused, which
// are ie, is and p, also occur only in this table. A new row for a current, conductance, charge or
// capacitance needs timesM, or it will report a single device.
constexpr DevParamTable<BjtInstance> BJTinstanceTable { BJTinstanceRows, BJT_INSTANCE_PARAM_COUNT, "BJTask",
    DEV_AC_ASK_TEXT, &BjtInstance::m };
// The model table stops after the row count, because none of its rows is marked timesM or
// acRefused. Model values describe a device before any instance's multiplier is applied. A model
// row that used either mark would need the further members that the instance table supplies.
constexpr DevParamTable<BjtModel> BJTmodelTable { BJTmodelRows, BJT_MODEL_PARAM_COUNT };
// The table is passed as a template argument, so it has to be a constexpr object with static
// storage and cannot be a local or be built at run time. The view's type no longer names
// BjtInstance, which lets the same code handle views of instance and model tables.
constexpr DevTableView BJTinstanceView = DEVtableView<BJTinstanceTable>();
// It has the same type as BJTinstanceView although the rows behind it address BjtModel fields. The
// compiler therefore cannot tell the two apart, and swapping them would go unnoticed at build
// time. The view must be used with model data only.
constexpr DevTableView BJTmodelView = DEVtableView<BJTmodelTable>();

// The descriptors are made at compile time from the same rows that the table uses, so keywords,
// ids, type words and descriptions are edited in one place, the row list. The array length is the
// constant checked against that list above. Being constexpr, the array has internal linkage unless
// an earlier declaration makes it extern.
constexpr std::array<ParamDescriptor, BJT_INSTANCE_PARAM_COUNT> BJTinstanceParams = DEVdescriptors(BJTinstanceRows);
// Alias rows have descriptors too, as the array is as long as the full row list. Code that walks
// it can therefore meet the same id more than once, for example BJT_MOD_CJS under cjs, csub and
// ccs, and should look at PARM_ALIAS if it wants each parameter once.
constexpr std::array<ParamDescriptor, BJT_MODEL_PARAM_COUNT> BJTmodelParams = DEVdescriptors(BJTmodelRows);
// The length of BJTinstanceParams as an object, for use where only a pointer to the descriptors is
// at hand and the length is lost. Like the array, a const int at namespace scope is visible to
// other source files only if it was declared extern before.
const int BJTinstanceParamCount = BJT_INSTANCE_PARAM_COUNT;
// It belongs with BJTmodelParams and must not be paired with the instance array, whose length is
// set by a different constant. Both counts come from the checked constants, so they follow the row
// lists without a separate edit here.
const int BJTmodelParamCount = BJT_MODEL_PARAM_COUNT;
