// The SOI3 parameter tables as rows of the device kit, visible at compile
// time so that the kind's code asks given flags by field
// (DEVisGiven<SOI3modelTable, &SOI3model::nsub>(model)): 70 instance rows
// and 87 model rows, the given bits derived from the rows.
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "devices/soi/soi3/soi3_defs.h"

#include <iterator>

// Each row ties a keyword and an id to the place of its value: a field, a state slot or a
// terminal. SOI3setParam passes ids through this table and handles itself only off and the kind
// row ic, which spreads over four fields. The ids do not follow the row order (l is 2, w is 1), so
// an id must not be used as an index into the rows. Charges and their currents sit in neighbouring
// state slots, which is why iqgf reads SOI3_STATE_QGF + 1.
struct SOI3instanceRows {
    using R = DevParamRow<SOI3instance>;
    using I = SOI3instance;
    // For values that can be both set and asked. The fields hold the values of one device, and
    // SOI3stampMatrix multiplies by m when it stamps. A row for a quantity that grows with the
    // number of parallel devices therefore needs timesM: with m = 3, a ct of 2 is asked as 6.
    // Thermal resistances go the other way, 6 being asked as 2, so those rows leave the answer to
    // the kind's own code.
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    // For results that can only be asked. Currents, conductances, capacitances and charges carry
    // timesM, while voltages do not, because parallel devices share them. With m = 3 and a stored
    // gds of 0.001, the answer is 0.003, but vds is answered as stored.
    static constexpr int RO = PARM_OUT | PARM_REAL;
    // Despite the letters, this is an integer that can only be asked, not one for input and
    // output. It serves the node and branch numbers. The outer nodes are read from the terminal
    // list, but bnode and tnode come from fields, since the preparation may have made those nodes
    // itself where the card gave none.
    static constexpr int IO = PARM_OUT | PARM_INT;

    // Columns: form (place), keyword, id, type word, description, field,
    // state slot or terminal; then the attributes. The prepare applies the
    // defaults itself (nrd and nrs also replace a given 0).
    static constexpr R rows[] = {
        R::real("l", 2, RW, "Length", &I::l),
        R::real("w", 1, RW, "Width", &I::w),
        R::real("m", 25, RW, "Parallel Multiplier", &I::m),
        R::real("as", 3, RW, "Source area", &I::as),
        R::real("ad", 4, RW, "Drain area", &I::ad),
        R::real("ab", 5, RW, "Body area", &I::ab),
        R::real("nrd", 10, RW, "Drain squares", &I::nrd),
        R::real("nrs", 9, RW, "Source squares", &I::nrs),
        R::integer("off", 11, PARM_IN | PARM_FLAG, "Device initially off", &I::off).noGivenFlag(),
        R::real("icvds", 14, RW, "Initial D-S voltage", &I::icvds),
        R::real("icvgfs", 15, RW, "Initial GF-S voltage", &I::icvgfs),
        R::real("icvgbs", 16, RW, "Initial GB-S voltage", &I::icvgbs),
        R::real("icvbs", 13, RW, "Initial B-S voltage", &I::icvbs),
        R::real("temp", 24, RW, "Instance temperature", &I::temp).celsius(),
        // The thermal resistances are asked divided by m, the capacitances
        // times m.
        R::real("rt", 281, RW, "Instance Lumped Thermal Resistance", &I::rt).kindAsks(),
        R::real("ct", 282, RW, "Instance Lumped Thermal Capacitance", &I::ct).timesM(),
        R::real("rt1", 284, RW, "Second Thermal Resistance", &I::rt1).kindAsks(),
        R::real("ct1", 285, RW, "Second Thermal Capacitance", &I::ct1).timesM(),
        R::real("rt2", 286, RW, "Third Thermal Resistance", &I::rt2).kindAsks(),
        R::real("ct2", 287, RW, "Third Thermal Capacitance", &I::ct2).timesM(),
        R::real("rt3", 288, RW, "Fourth Thermal Resistance", &I::rt3).kindAsks(),
        R::real("ct3", 289, RW, "Fourth Thermal Capacitance", &I::ct3).timesM(),
        R::real("rt4", 290, RW, "Fifth Thermal Resistance", &I::rt4).kindAsks(),
        R::real("ct4", 291, RW, "Fifth Thermal Capacitance", &I::ct4).timesM(),
        // One to four values: vds, vgfs, vgbs, vbs.
        R::kind("ic", 12, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of D-S, GF-S, GB-S, B-S voltages"),
        R::terminal("dnode", 201, IO, "Number of the drain node ", SOI3_DRAIN_TERMINAL),
        R::terminal("gfnode", 202, IO, "Number of frt. gate node ", SOI3_FRONT_GATE_TERMINAL),
        R::terminal("snode", 203, IO, "Number of the source node ", SOI3_SOURCE_TERMINAL),
        R::terminal("gbnode", 204, IO, "Number of back gate node ", SOI3_BACK_GATE_TERMINAL),
        R::integer("bnode", 205, IO, "Number of the body node ", &I::bNode),
        R::integer("dnodeprime", 206, IO, "Number of int. drain node", &I::dNodePrime),
        R::integer("snodeprime", 207, IO, "Number of int. source node ", &I::sNodePrime),
        R::integer("tnode", 208, IO, "Number of thermal node ", &I::tNode),
        R::integer("branch", 209, IO, "Number of thermal branch ", &I::branch),
        R::real("sourceconductance", 210, RO, "Conductance of source", &I::sourceConductance).timesM(),
        R::real("drainconductance", 211, RO, "Conductance of drain", &I::drainConductance).timesM(),
        R::real("von", 212, RO, "Effective Threshold Voltage (von) ", &I::tVto),
        R::real("vfbf", 213, RO, "Temperature adjusted flat band voltage", &I::tVfbF),
        R::real("vdsat", 214, RO, "Saturation drain voltage", &I::vdsat),
        R::real("sourcevcrit", 215, RO, "Critical source voltage", &I::sourceVcrit),
        R::real("drainvcrit", 216, RO, "Critical drain voltage", &I::drainVcrit),
        R::real("id", 217, RO, "Drain current", &I::id).timesM(),
        R::real("ibs", 218, RO, "B-S junction current", &I::ibs).timesM(),
        R::real("ibd", 219, RO, "B-D junction current", &I::ibd).timesM(),
        R::real("gmbs", 220, RO, "Bulk-Source transconductance", &I::gmbs).timesM(),
        R::real("gmf", 221, RO, "Front transconductance", &I::gmf).timesM(),
        R::real("gmb", 222, RO, "Back transconductance", &I::gmb).timesM(),
        R::real("gds", 223, RO, "Drain-Source conductance", &I::gds).timesM(),
        R::real("gbd", 224, RO, "Bulk-Drain conductance", &I::gbd).timesM(),
        R::real("gbs", 225, RO, "Bulk-Source conductance", &I::gbs).timesM(),
        R::real("capbd", 226, RO, "Bulk-Drain capacitance", &I::capbd).timesM(),
        R::real("capbs", 227, RO, "Bulk-Source capacitance", &I::capbs).timesM(),
        R::real("cbd0", 228, RO, "Zero-Bias B-D junction capacitance", &I::Cbd0).timesM(),
        R::real("cbs0", 230, RO, "Zero-Bias B-S junction capacitance", &I::Cbs0).timesM(),
        // The states: 7 before the set-up made the state vectors.
        R::state("vbd", 232, RO, "Bulk-Drain voltage", SOI3_STATE_VBD),
        R::state("vbs", 233, RO, "Bulk-Source voltage", SOI3_STATE_VBS),
        R::state("vgfs", 234, RO, "Front gate-Source voltage", SOI3_STATE_VGFS),
        R::state("vgbs", 235, RO, "Back gate-Source voltage", SOI3_STATE_VGBS),
        R::state("vds", 236, RO, "Drain-Source voltage", SOI3_STATE_VDS),
        R::state("qgf", 237, RO, "Front Gate charge storage", SOI3_STATE_QGF).timesM(),
        R::state("iqgf", 238, RO, "Current due to front gate charge storage", SOI3_STATE_QGF + 1).timesM(),
        R::state("qd", 241, RO, "Drain charge storage", SOI3_STATE_QD).timesM(),
        R::state("iqd", 242, RO, "Current due to drain charge storage", SOI3_STATE_QD + 1).timesM(),
        R::state("qs", 243, RO, "Source charge storage", SOI3_STATE_QS).timesM(),
        R::state("iqs", 244, RO, "Current due to source charge storage", SOI3_STATE_QS + 1).timesM(),
        R::state("qbd", 245, RO, "Bulk-Drain charge storage", SOI3_STATE_QBD).timesM(),
        R::state("iqbd", 246, RO, "Current due to bulk-drain charge storage", SOI3_STATE_QBD + 1).timesM(),
        R::state("qbs", 247, RO, "Bulk-Source charge storage", SOI3_STATE_QBS).timesM(),
        R::state("iqbs", 248, RO, "Currnet due to bulk-source charge storage", SOI3_STATE_QBS + 1).timesM(),
        R::real("vfbb", 283, RO, "Temperature adjusted back flat band voltage", &I::tVfbB),
    };
    // A row added or removed without changing the count stops the build here. The count covers
    // every row, including those that are only asked and the kind row ic.
    static_assert(std::size(rows) == SOI3_INSTANCE_PARAM_COUNT);
};

// The given bits are worked out from the rows, so adding or moving a row may change the bit of
// another parameter. Code must therefore ask by field, through SOI3given or DEVgivenBitOf, and
// never keep a bit number of its own. off is declared without a given flag, so whether it was
// given cannot be asked; SOI3setParam just stores 0 or 1.
inline constexpr auto SOI3instanceRowArray = DEVderiveGiven(DEVrowArray(SOI3instanceRows::rows));
// The table only points at the row array, which is why the array is a named constant that lasts as
// long as the program and is defined first. The last argument names the multiplier field that the
// timesM rows need.
inline constexpr DevParamTable<SOI3instance> SOI3instanceTable { SOI3instanceRowArray.data(),
    static_cast<int>(SOI3instanceRowArray.size()), "SOI3ask", DEV_AC_ASK_TEXT, &SOI3instance::m };

// A default fills the value but leaves the parameter not given, and the device code depends on
// that difference. With cgfso left out, the field holds 0 but SOI3overlapCapacitances uses ld * w
// * cof; with cgfso given as 0, the overlap is 0. In the same way, rta left out leads to a
// resistance computed from the oxide, while rta given as 0 makes rt 0 and selects the thermal
// branch, unless the instance gives its own rt.
struct SOI3modelRows {
    using R = DevParamRow<SOI3model>;
    using M = SOI3model;
    // A row of this type without byDefault has its default, if any, set in code. etad and etad1
    // are such rows because a given 0 must become 1 as well, which a plain default would not do.
    // kp, gamma and gammab are filled by SOI3modelDefaults after the table's own defaults.
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    // For integers that can be set and asked: tpg, dvt and nlev. The channel type is not among
    // them, although it is an integer choice too: it is set through the flags nsoi and psoi, which
    // SOI3setModelParam turns into 1 or -1.
    static constexpr int IW = PARM_INOUT | PARM_INT;
    // For values that can be set but not asked, here the two flicker noise parameters kf and af.
    static constexpr int SO = PARM_IN | PARM_REAL;

    // Columns: form, keyword, id, type word, description, field; then the
    // default that does not depend on another value (the prepare and the
    // temperature pass give the others).
    static constexpr R rows[] = {
        R::real("vto", 101, RW, "Threshold voltage", &M::vto),
        R::alias("vt0", 101, RW | PARM_ALIAS, "Threshold voltage"),
        R::real("vfbf", 149, RW, "Flat band voltage", &M::vfbf),
        R::real("kp", 102, RW, "Transconductance parameter", &M::kp),
        R::real("gamma", 103, RW, "Body Factor", &M::gamma),
        R::real("phi", 104, RW, "Surface potential", &M::phi),
        R::real("lambda", 105, RW, "Channel length modulation", &M::lambda).byDefault(0.0),
        R::real("theta", 139, RW, "Vertical field mobility degradation", &M::theta).byDefault(0.0),
        R::real("rd", 106, RW, "Drain ohmic resistance", &M::rd),
        R::real("rs", 107, RW, "Source ohmic resistance", &M::rs),
        R::real("cbd", 108, RW, "B-D junction capacitance", &M::cbd),
        R::real("cbs", 109, RW, "B-S junction capacitance", &M::cbs),
        R::real("is", 110, RW, "Bulk junction sat. current", &M::is).byDefault(0.0),
        R::real("is1", 165, RW, "2nd Bulk junction sat. current", &M::is1).byDefault(0.0),
        R::real("pb", 111, RW, "Bulk junction potential", &M::pb).byDefault(0.8),
        R::real("cgfso", 112, RW, "Front Gate-source overlap cap.", &M::cgfso).byDefault(0.0),
        R::real("cgfdo", 113, RW, "Front Gate-drain overlap cap.", &M::cgfdo).byDefault(0.0),
        R::real("cgfbo", 114, RW, "Front Gate-bulk overlap cap.", &M::cgfbo).byDefault(0.0),
        R::real("cgbso", 144, RW, "Back Gate-source overlap cap.", &M::cgbso).byDefault(0.0),
        R::real("cgbdo", 145, RW, "Back Gate-drain overlap cap.", &M::cgbdo).byDefault(0.0),
        R::real("cgbbo", 146, RW, "Back Gate-bulk overlap cap.", &M::cgbbo).byDefault(0.0),
        R::real("rsh", 122, RW, "Sheet resistance", &M::rsh),
        R::real("cj", 117, RW, "Side junction cap per area", &M::cj).byDefault(0.0),
        R::real("mj", 118, RW, "Side grading coefficient", &M::mj).byDefault(0.5),
        R::real("js", 119, RW, "Bulk jct. sat. current density", &M::js).byDefault(1.0e-10),
        R::real("js1", 166, RW, "2nd Bulk jct. sat. current density", &M::js1).byDefault(0.0),
        R::real("tof", 120, RW, "Front Oxide thickness", &M::tof),
        R::real("tob", 133, RW, "Back Oxide thickness", &M::tob),
        R::real("tb", 134, RW, "Bulk film thickness", &M::tb),
        R::real("ld", 121, RW, "Lateral diffusion", &M::ld).byDefault(0.0),
        R::real("u0", 123, RW, "Surface mobility", &M::u0),
        R::alias("uo", 123, RW | PARM_ALIAS, "Surface mobility"),
        R::real("fc", 124, RW, "Forward bias jct. fit parm.", &M::fc).byDefault(0.5),
        R::kind("nsoi", 128, PARM_IN | PARM_FLAG, "N type SOI3fet model").givenAs(&M::type),
        R::kind("psoi", 129, PARM_IN | PARM_FLAG, "P type SOI3fet model").givenAs(&M::type),
        R::real("kox", 142, RW, "Oxide thermal conductivity", &M::kox).byDefault(1.4),
        R::real("shsi", 143, RW, "Specific heat of silicon", &M::shsi).byDefault(700.0),
        R::real("dsi", 387, RW, "Density of silicon", &M::dsi).byDefault(2330.0),
        R::real("nsub", 125, RW, "Substrate doping", &M::nsub),
        R::integer("tpg", 126, IW, "Gate type", &M::tpg),
        R::real("nqff", 147, RW, "Front fixed oxide charge density", &M::nqff).byDefault(0.0),
        R::real("nqfb", 148, RW, "Back fixed oxide charge density", &M::nqfb).byDefault(0.0),
        R::real("nssf", 127, RW, "Front surface state density", &M::nssf).byDefault(0.0),
        R::real("nssb", 135, RW, "Back surface state density", &M::nssb).byDefault(0.0),
        R::real("tnom", 130, RW, "Parameter measurement temp", &M::tnom).celsius(),
        R::real("kf", 131, SO, "Flicker noise coefficient", &M::kf).byDefault(0.0),
        R::real("af", 132, SO, "Flicker noise exponent", &M::af).byDefault(1.0),
        R::real("sigma", 150, RW, "DIBL coefficient", &M::sigma).byDefault(0.0),
        R::real("chifb", 151, RW, "Temperature coeff of flatband voltage", &M::chifb).byDefault(0.0),
        R::real("chiphi", 152, RW, "Temperature coeff of PHI", &M::chiphi).byDefault(0.0),
        R::real("deltaw", 153, RW, "Narrow width factor", &M::deltaw).byDefault(0.0),
        R::real("deltal", 154, RW, "Short channel factor", &M::deltal).byDefault(0.0),
        R::real("vsat", 155, RW, "Saturation velocity", &M::vsat).byDefault(0.0),
        R::real("k", 156, RW, "Thermal exponent", &M::k).byDefault(1.5),
        R::real("lx", 157, RW, "Channel length modulation (alternative)", &M::lx).byDefault(0.0),
        R::real("vp", 158, RW, "Channel length modulation (alt. empirical)", &M::vp).byDefault(0.0),
        R::real("eta", 159, RW, "Impact ionization field adjustment factor", &M::eta).byDefault(1.0),
        R::real("alpha0", 140, RW, "First impact ionisation coeff (alpha0)", &M::alpha0).byDefault(0.0),
        R::real("beta0", 141, RW, "Second impact ionisation coeff (beta0)", &M::beta0).byDefault(1.92e6),
        R::real("lm", 160, RW, "Impact ion. drain region length", &M::lm).byDefault(0.0),
        R::real("lm1", 161, RW, "Impact ion. drain region length coeff", &M::lm1).byDefault(0.0),
        R::real("lm2", 162, RW, "Impact ion. drain region length coeff", &M::lm2).byDefault(0.0),
        R::real("etad", 163, RW, "Diode ideality factor", &M::etad),
        R::real("etad1", 164, RW, "2nd Diode ideality factor", &M::etad1),
        R::real("chibeta", 167, RW, "Impact ionisation temperature coefficient", &M::chibeta).byDefault(0.0),
        R::real("vfbb", 168, RW, "Back Flat band voltage", &M::vfbb),
        R::real("gammab", 169, RW, "Back Body Factor", &M::gammab),
        R::real("chid", 170, RW, "Junction temperature factor", &M::chid),
        R::real("chid1", 171, RW, "2nd Junction temperature factor", &M::chid1),
        R::integer("dvt", 172, IW, "Switch for temperature dependence of vt in diodes", &M::dvt).byDefault(1),
        R::integer("nlev", 173, IW, "Level switch for flicker noise model", &M::nlev).byDefault(0),
        R::real("betabjt", 174, RW, "Beta for BJT", &M::betabjt).byDefault(0.0),
        R::real("tauf", 176, RW, "Forward tau for BJT", &M::tauf).byDefault(0.0),
        R::real("taur", 177, RW, "Reverse tau for BJT", &M::taur).byDefault(0.0),
        R::real("betaexp", 178, RW, "Exponent for Beta of BJT", &M::betaexp).byDefault(2.0),
        R::real("tauexp", 179, RW, "Exponent for Transit time of BJT", &M::tauexp).byDefault(0.0),
        R::real("rsw", 180, RW, "Source resistance width scaling factor", &M::rsw).byDefault(0.0),
        R::real("rdw", 181, RW, "Drain resistance width scaling factor", &M::rdw).byDefault(0.0),
        R::real("fmin", 382, RW, "Minimum feature size of technology", &M::fmin).byDefault(0.0),
        R::real("vtex", 383, RW, "Extracted threshold voltage", &M::vtex).byDefault(0.0),
        R::real("vdex", 384, RW, "Drain bias at which vtex extracted", &M::vdex).byDefault(0.0),
        R::real("delta0", 385, RW, "Surface potential factor for vtex conversion", &M::delta0).byDefault(0.0),
        R::real("csf", 386, RW, "Saturation region charge sharing factor", &M::csf).byDefault(0.5),
        R::real("nplus", 388, RW, "Doping concentration of N+ or P+ regions", &M::nplus).byDefault(1.0e20),
        R::real("rta", 389, RW, "Thermal resistance area scaling factor", &M::rta).byDefault(0.0),
        R::real("cta", 390, RW, "Thermal capacitance area scaling factor", &M::cta).byDefault(0.0),
        R::real("mexp", 391, RW, "Exponent for CLM smoothing", &M::mexp).byDefault(0.0),
    };
    // Aliases count as rows of their own, so a second spelling also raises the count. An alias
    // repeats the id of its main row, as vt0 and vto share 101, and that lets both spellings reach
    // the same field.
    static_assert(std::size(rows) == SOI3_MODEL_PARAM_COUNT);
};

// nsoi and psoi both name the type field as the one they give, so they share one given bit. That
// is how SOI3given can be asked about type, which has no value row of its own, and how the
// preparation knows not to replace a chosen -1 with the default 1.
inline constexpr auto SOI3modelRowArray = DEVderiveGiven(DEVrowArray(SOI3modelRows::rows));
// Unlike the instance table, this one names no multiplier field: m belongs to an instance, and no
// model row is marked timesM. A model value is asked as stored, whatever the multipliers of its
// instances.
inline constexpr DevParamTable<SOI3model> SOI3modelTable { SOI3modelRowArray.data(),
    static_cast<int>(SOI3modelRowArray.size()), "SOI3mAsk" };

// The given flags are packed 32 to a word, so 33 bits already need two words. If new rows outgrow
// the array in the model, the build stops here instead of a mark landing in a neighbouring member
// at run time.
static_assert(DEVgivenBitCount(SOI3modelTable) <= 32 * SOI3_MODEL_GIVEN_WORDS);
// The same limit for the instance, which has its own word count and must be raised separately.
static_assert(DEVgivenBitCount(SOI3instanceTable) <= 32 * SOI3_INSTANCE_GIVEN_WORDS);

// Whether a model or instance parameter was given.
template <auto Field> bool SOI3given(const SOI3model* model)
{
    // The field is a template argument, so its bit can be found at compile time, and the check
    // names the field instead of a number. The answer says whether the parameter was set, not
    // whether its value differs from the default: lambda given as 0 counts as given and rules out
    // the lx form in SOI3modelDefaults.
    return DEVisGiven<SOI3modelTable, Field>(model);
}
// The pointer passed selects between the two overloads, and the field must belong to the same
// type, since each overload searches only its own table. Model and instance flags are independent:
// a cta given in the model does not make the instance's ct given.
template <auto Field> bool SOI3given(const SOI3instance* here)
{
    // Values the device code fills in stay not given. A computed rt is therefore worked out again
    // by each preparation from the current w and l, and initial voltages taken from a solution go
    // back to 0 there, while those given on the card are kept.
    return DEVisGiven<SOI3instanceTable, Field>(here);
}
