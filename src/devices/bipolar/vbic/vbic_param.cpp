// The VBIC transistor's parameter tables, as rows of the device kit.
#include "devices/bipolar/vbic/vbic_defs.h"

#include <cstddef>
#include <iterator>

namespace {

using InstanceRow = DevParamRow<VbicInstance>;
using ModelRow = DevParamRow<VbicModel>;

// Direction and value type share one word: a row with RW can be both set and asked, and its value
// is a real. The attributes at the end of a row can still send one of the two directions
// elsewhere, as kindSets on temp and kindAsks on dtemp do.
constexpr int RW = PARM_INOUT | PARM_REAL;
// Real results that can be asked but not set. A result of another type cannot start from RO,
// because the real bit is already in it: sens_cplx therefore spells out PARM_OUT | PARM_COMPLEX.
constexpr int RO = PARM_OUT | PARM_REAL;
// Kept apart from RW and RO so that each row decides on it. The settable instance reals add it,
// while the model parameters built by VBICpar do not; among the model rows only npn and pnp carry
// it.
constexpr int X = PARM_EXTRA;
// There is no input bit here, so the node numbers can be asked but never set through these rows. X
// is already included, and a row using IO need not add it.
constexpr int IO = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the attributes. The states already carry area
// times m: nothing is asked times m again.
constexpr InstanceRow VBICinstanceRows[] = {
    InstanceRow::real("area", VBIC_AREA, RW | X, "Area factor", &VbicInstance::area, VBIC_AREA).byDefault(1.0),
    InstanceRow::flagBit("off", VBIC_OFF, PARM_INOUT | PARM_FLAG | X, "Device initially off", VBIC_OFF),
    // One element sets icvbe, two set icvbe and icvce.
    InstanceRow::kind("ic", VBIC_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Initial condition vector"),
    InstanceRow::real("icvbe", VBIC_IC_VBE, RW | X, "Initial B-E voltage", &VbicInstance::icvbe, VBIC_IC_VBE),
    InstanceRow::real("icvce", VBIC_IC_VCE, RW | X, "Initial C-E voltage", &VbicInstance::icvce, VBIC_IC_VCE),
    // Set into the set temperature and temp; asked from temp.
    InstanceRow::real("temp", VBIC_TEMP, RW | X, "Instance temperature", &VbicInstance::temp, VBIC_TEMP)
        .celsius()
        .kindSets(),
    // Asking it gives 7.
    InstanceRow::real("dtemp", VBIC_DTEMP, RW | X, "Instance delta temperature", &VbicInstance::dtemp, VBIC_DTEMP)
        .byDefault(0.0)
        .kindAsks(),
    InstanceRow::real("m", VBIC_M, RW | X, "Multiplier", &VbicInstance::m, VBIC_M).byDefault(1.0),
    InstanceRow::terminal("collnode", VBIC_QUEST_COLLNODE, IO, "Number of collector node", 0),
    InstanceRow::terminal("basenode", VBIC_QUEST_BASENODE, IO, "Number of base node", 1),
    InstanceRow::terminal("emitnode", VBIC_QUEST_EMITNODE, IO, "Number of emitter node", 2),
    InstanceRow::terminal("subsnode", VBIC_QUEST_SUBSNODE, IO, "Number of substrate node", 3),
    InstanceRow::integer(
        "collCXnode", VBIC_QUEST_COLLCXNODE, IO, "Internal collector node", &VbicInstance::collCXnode),
    // collCInode, baseBInode and baseBPnode ask 7.
    InstanceRow::kind("collCInode", VBIC_QUEST_COLLCINODE, IO, "Internal collector node"),
    InstanceRow::integer("baseBXnode", VBIC_QUEST_BASEBXNODE, IO, "Internal base node", &VbicInstance::baseBXnode),
    InstanceRow::kind("baseBInode", VBIC_QUEST_BASEBINODE, IO, "Internal base node"),
    InstanceRow::kind("baseBPnode", VBIC_QUEST_BASEBPNODE, IO, "Internal base node"),
    InstanceRow::integer("emitEInode", VBIC_QUEST_EMITEINODE, IO, "Internal emitter node", &VbicInstance::emitEInode),
    InstanceRow::integer(
        "subsSInode", VBIC_QUEST_SUBSSINODE, IO, "Internal substrate node", &VbicInstance::subsSInode),
    InstanceRow::state("vbe", VBIC_QUEST_VBE, RO, "B-E voltage", VBIC_VBEI),
    InstanceRow::state("vbc", VBIC_QUEST_VBC, RO, "B-C voltage", VBIC_VBCI),
    InstanceRow::kind("ic", VBIC_QUEST_CC, RO, "Collector current"),
    InstanceRow::kind("ib", VBIC_QUEST_CB, RO, "Base current"),
    InstanceRow::kind("ie", VBIC_QUEST_CE, RO, "Emitter current"),
    InstanceRow::kind("is", VBIC_QUEST_CS, RO, "Substrate current"),
    InstanceRow::state("gm", VBIC_QUEST_GM, RO, "Small signal transconductance dIc/dVbe", VBIC_ITZF_VBEI),
    InstanceRow::state("go", VBIC_QUEST_GO, RO, "Small signal output conductance dIc/dVbc", VBIC_ITZF_VBCI),
    InstanceRow::state("gpi", VBIC_QUEST_GPI, RO, "Small signal input conductance dIb/dVbe", VBIC_IBE_VBEI),
    InstanceRow::state("gmu", VBIC_QUEST_GMU, RO, "Small signal conductance dIb/dVbc", VBIC_IBC_VBCI),
    InstanceRow::state("gx", VBIC_QUEST_GX, RO, "Conductance from base to internal base", VBIC_IRBI_VRBI),
    InstanceRow::real("cbe", VBIC_QUEST_CBE, RO, "Internal base to emitter capacitance", &VbicInstance::cbe),
    InstanceRow::real("cbex", VBIC_QUEST_CBEX, RO, "External base to emitter capacitance", &VbicInstance::cbex),
    InstanceRow::real("cbc", VBIC_QUEST_CBC, RO, "Internal base to collector capacitance", &VbicInstance::cbc),
    InstanceRow::real("cbcx", VBIC_QUEST_CBCX, RO, "External Base to collector capacitance", &VbicInstance::cbcx),
    InstanceRow::real("cbep", VBIC_QUEST_CBEP, RO, "Parasitic Base to emitter capacitance", &VbicInstance::cbep),
    InstanceRow::real("cbcp", VBIC_QUEST_CBCP, RO, "Parasitic Base to collector capacitance", &VbicInstance::cbcp),
    InstanceRow::kind("p", VBIC_QUEST_POWER, RO, "Power dissipation"),
    // geqcb, geqbx, cqbe, cqbc, qbx and cqbx ask 7.
    InstanceRow::kind("geqcb", VBIC_QUEST_GEQCB, RO | X, "Internal C-B-base cap. equiv. cond."),
    InstanceRow::kind("geqbx", VBIC_QUEST_GEQBX, RO | X, "External C-B-base cap. equiv. cond."),
    InstanceRow::state("qbe", VBIC_QUEST_QBE, RO | X, "Charge storage B-E junction", VBIC_QBE),
    InstanceRow::kind("cqbe", VBIC_QUEST_CQBE, RO | X, "Cap. due to charge storage in B-E jct."),
    InstanceRow::state("qbc", VBIC_QUEST_QBC, RO | X, "Charge storage B-C junction", VBIC_QBC),
    InstanceRow::kind("cqbc", VBIC_QUEST_CQBC, RO | X, "Cap. due to charge storage in B-C jct."),
    InstanceRow::kind("qbx", VBIC_QUEST_QBX, RO | X, "Charge storage B-X junction"),
    InstanceRow::kind("cqbx", VBIC_QUEST_CQBX, RO | X, "Cap. due to charge storage in B-X jct."),
    // The sensitivity entries succeed and write nothing.
    InstanceRow::none("sens_dc", VBIC_QUEST_SENS_DC, RO | X, "DC sensitivity "),
    InstanceRow::none("sens_real", VBIC_QUEST_SENS_REAL, RO | X, "Real part of AC sensitivity"),
    InstanceRow::none("sens_imag", VBIC_QUEST_SENS_IMAG, RO | X, "DC sens. & imag part of AC sens."),
    InstanceRow::none("sens_mag", VBIC_QUEST_SENS_MAG, RO | X, "Sensitivity of AC magnitude"),
    InstanceRow::none("sens_ph", VBIC_QUEST_SENS_PH, RO | X, "Sensitivity of AC phase"),
    InstanceRow::none("sens_cplx", VBIC_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "AC sensitivity"),
};
// VBIC_INSTANCE_PARAM_COUNT also sizes the table, the descriptor array and the count constant at
// the end of the file. Adding or removing a row without changing that constant stops the build
// here, before those three can disagree with the rows.
static_assert(std::size(VBICinstanceRows) == VBIC_INSTANCE_PARAM_COUNT);
// A negative result from either search means that nothing was found. The keyword ic stands in two
// rows, once as the input vector of initial conditions and once as the collector current to be
// asked; the table passes with both, so a pair split between input and output does not count as a
// repeat.
static_assert(DEVfirstBadId(VBICinstanceRows) < 0 && DEVfirstRepeatedKeyword(VBICinstanceRows) < 0);

// A model parameter of the vector: its place is par[VBICvectorIndex(id)],
// its given bit id - 103.
constexpr ModelRow VBICpar(const char* k, int id, const char* d, double byDefault)
{
    // The place is given as a byte offset because a C++ member pointer cannot name one element of
    // an array. The index counts doubles, hence the factor sizeof(double): index 2 lies 16 bytes
    // past the start of par where a double takes 8. The index must not be negative, since the cast
    // to an unsigned type would turn it into a huge offset. The load and noise code read the same
    // vector through VP_ indices, as in par[VP_KFN], so VBICvectorIndex has to agree with those.
    return ModelRow::realAt(k, id, RW, d,
        offsetof(VbicModel, par) + static_cast<std::size_t>(VBICvectorIndex(id)) * sizeof(double), VBICmodelGiven(id))
        .byDefault(byDefault);
}

// A resistance whose set value has a floor (the set switch applies it).
constexpr ModelRow VBICfloored(const char* k, int id, const char* d, double byDefault)
{
    // Place, given bit and default stay those of VBICpar; kindSets diverts only the setting, so
    // asking still reads the vector. The rows built this way are the seven resistances that the
    // load stamps and the noise code treats as thermal sources. The thermal resistance rth is not
    // among them and is set directly.
    return VBICpar(k, id, d, byDefault).kindSets();
}

// Row order is part of the contract. Three rows without a place in the vector come first (type,
// npn, pnp), then one row for each id from 103 on, so that a row's index is its id less 100: tnom,
// id 103, is row 3 and vref, id 212, is row 112. A new parameter goes at the end with the next id.
// The parameters xrb and xrc live in fields of their own outside par, yet keep their turn in the
// order and take their given bits from VBICmodelGiven like the rest.
constexpr ModelRow VBICmodelRows[] = {
    ModelRow::kind("type", VBIC_MOD_TYPE, PARM_OUT | PARM_STRING, "NPN or PNP"),
    ModelRow::kind("npn", VBIC_MOD_NPN, PARM_INOUT | PARM_FLAG | X, "NPN type device"),
    ModelRow::kind("pnp", VBIC_MOD_PNP, PARM_INOUT | PARM_FLAG | X, "PNP type device"),
    // Degrees Celsius; the temperature pass replaces the default by the
    // circuit's nominal temperature.
    VBICpar("tnom", 103, "Parameter measurement temperature", 27.0),
    VBICfloored("rcx", 104, "Extrinsic coll resistance", 0.0),
    VBICfloored("rci", 105, "Intrinsic coll resistance", 0.1),
    VBICpar("vo", 106, "Epi drift saturation voltage", 0.0),
    VBICpar("gamm", 107, "Epi doping parameter", 0.0),
    VBICpar("hrcf", 108, "High current RC factor", 1.0),
    VBICfloored("rbx", 109, "Extrinsic base resistance", 0.0),
    VBICfloored("rbi", 110, "Intrinsic base resistance", 0.1),
    VBICfloored("re", 111, "Intrinsic emitter resistance", 0.0),
    VBICfloored("rs", 112, "Intrinsic substrate resistance", 0.0),
    VBICfloored("rbp", 113, "Parasitic base resistance", 0.1),
    VBICpar("is", 114, "Transport saturation current", 1e-16),
    VBICpar("nf", 115, "Forward emission coefficient", 1.0),
    VBICpar("nr", 116, "Reverse emission coefficient", 1.0),
    VBICpar("fc", 117, "Fwd bias depletion capacitance limit", 0.9),
    VBICpar("cbeo", 118, "Extrinsic B-E overlap capacitance", 0.0),
    VBICpar("cje", 119, "Zero bias B-E depletion capacitance", 0.0),
    VBICpar("pe", 120, "B-E built in potential", 0.75),
    VBICpar("me", 121, "B-E junction grading coefficient", 0.33),
    VBICpar("aje", 122, "B-E capacitance smoothing factor", -0.5),
    VBICpar("cbco", 123, "Extrinsic B-C overlap capacitance", 0.0),
    VBICpar("cjc", 124, "Zero bias B-C depletion capacitance", 0.0),
    VBICpar("qco", 125, "Epi charge parameter", 0.0),
    VBICpar("cjep", 126, "B-C extrinsic zero bias capacitance", 0.0),
    VBICpar("pc", 127, "B-C built in potential", 0.75),
    VBICpar("mc", 128, "B-C junction grading coefficient", 0.33),
    VBICpar("ajc", 129, "B-C capacitance smoothing factor", -0.5),
    VBICpar("cjcp", 130, "Zero bias S-C capacitance", 0.0),
    VBICpar("ps", 131, "S-C junction built in potential", 0.75),
    VBICpar("ms", 132, "S-C junction grading coefficient", 0.33),
    VBICpar("ajs", 133, "S-C capacitance smoothing factor", -0.5),
    VBICpar("ibei", 134, "Ideal B-E saturation current", 1e-18),
    VBICpar("wbe", 135, "Portion of IBEI from Vbei, 1-WBE from Vbex", 1.0),
    VBICpar("nei", 136, "Ideal B-E emission coefficient", 1.0),
    VBICpar("iben", 137, "Non-ideal B-E saturation current", 0.0),
    VBICpar("nen", 138, "Non-ideal B-E emission coefficient", 2.0),
    VBICpar("ibci", 139, "Ideal B-C saturation current", 1e-16),
    VBICpar("nci", 140, "Ideal B-C emission coefficient", 1.0),
    VBICpar("ibcn", 141, "Non-ideal B-C saturation current", 0.0),
    VBICpar("ncn", 142, "Non-ideal B-C emission coefficient", 2.0),
    VBICpar("avc1", 143, "B-C weak avalanche parameter 1", 0.0),
    VBICpar("avc2", 144, "B-C weak avalanche parameter 2", 0.0),
    VBICpar("isp", 145, "Parasitic transport saturation current", 0.0),
    VBICpar("wsp", 146, "Portion of ICCP", 1.0),
    VBICpar("nfp", 147, "Parasitic fwd emission coefficient", 1.0),
    VBICpar("ibeip", 148, "Ideal parasitic B-E saturation current", 0.0),
    VBICpar("ibenp", 149, "Non-ideal parasitic B-E saturation current", 0.0),
    VBICpar("ibcip", 150, "Ideal parasitic B-C saturation current", 0.0),
    VBICpar("ncip", 151, "Ideal parasitic B-C emission coefficient", 1.0),
    VBICpar("ibcnp", 152, "Nonideal parasitic B-C saturation current", 0.0),
    VBICpar("ncnp", 153, "Nonideal parasitic B-C emission coefficient", 2.0),
    VBICpar("vef", 154, "Forward Early voltage", 0.0),
    VBICpar("ver", 155, "Reverse Early voltage", 0.0),
    VBICpar("ikf", 156, "Forward knee current", 0.0),
    VBICpar("ikr", 157, "Reverse knee current", 0.0),
    VBICpar("ikp", 158, "Parasitic knee current", 0.0),
    VBICpar("tf", 159, "Ideal forward transit time", 0.0),
    VBICpar("qtf", 160, "Variation of TF with base-width modulation", 0.0),
    VBICpar("xtf", 161, "Coefficient for bias dependence of TF", 0.0),
    VBICpar("vtf", 162, "Voltage giving VBC dependence of TF", 0.0),
    VBICpar("itf", 163, "High current dependence of TF", 0.0),
    VBICpar("tr", 164, "Ideal reverse transit time", 0.0),
    VBICpar("td", 165, "Forward excess-phase delay time", 0.0),
    VBICpar("kfn", 166, "B-E Flicker Noise Coefficient", 0.0),
    VBICpar("afn", 167, "B-E Flicker Noise Exponent", 1.0),
    VBICpar("bfn", 168, "B-E Flicker Noise 1/f dependence", 1.0),
    VBICpar("xre", 169, "Temperature exponent of RE", 0.0),
    ModelRow::real("xrb", VBIC_MOD_XRB, RW, "Temperature exponent of RB", &VbicModel::xrb, VBICmodelGiven(VBIC_MOD_XRB))
        .byDefault(0.0),
    // xrbi, xrbx, xrci and xrcx take xrb or xrc when those are given and
    // they are not (the temperature pass).
    VBICpar("xrbi", 171, "Temperature exponent of RBI", 0.0),
    ModelRow::real("xrc", VBIC_MOD_XRC, RW, "Temperature exponent of RC", &VbicModel::xrc, VBICmodelGiven(VBIC_MOD_XRC))
        .byDefault(0.0),
    VBICpar("xrci", 173, "Temperature exponent of RCI", 0.0),
    VBICpar("xrs", 174, "Temperature exponent of RS", 0.0),
    VBICpar("xvo", 175, "Temperature exponent of VO", 0.0),
    VBICpar("ea", 176, "Activation energy for IS", 1.12),
    VBICpar("eaie", 177, "Activation energy for IBEI", 1.12),
    VBICpar("eaic", 178, "Activation energy for IBCI/IBEIP", 1.12),
    VBICpar("eais", 179, "Activation energy for IBCIP", 1.12),
    VBICpar("eane", 180, "Activation energy for IBEN", 1.12),
    VBICpar("eanc", 181, "Activation energy for IBCN/IBENP", 1.12),
    VBICpar("eans", 182, "Activation energy for IBCNP", 1.12),
    VBICpar("xis", 183, "Temperature exponent of IS", 3.0),
    VBICpar("xii", 184, "Temperature exponent of IBEI,IBCI,IBEIP,IBCIP", 3.0),
    VBICpar("xin", 185, "Temperature exponent of IBEN,IBCN,IBENP,IBCNP", 3.0),
    VBICpar("tnf", 186, "Temperature exponent of NF", 0.0),
    VBICpar("tavc", 187, "Temperature exponent of AVC2", 0.0),
    VBICpar("rth", 188, "Thermal resistance", 0.0),
    VBICpar("cth", 189, "Thermal capacitance", 0.0),
    VBICpar("vrt", 190, "Punch-through voltage of internal B-C junction", 0.0),
    VBICpar("art", 191, "Smoothing parameter for reach-through", 0.1),
    VBICpar("ccso", 192, "Fixed C-S capacitance", 0.0),
    VBICpar("qbm", 193, "Select SGP qb formulation", 0.0),
    VBICpar("nkf", 194, "High current beta rolloff", 0.5),
    VBICpar("xikf", 195, "Temperature exponent of IKF", 0.0),
    VBICpar("xrcx", 196, "Temperature exponent of RCX", 0.0),
    VBICpar("xrbx", 197, "Temperature exponent of RBX", 0.0),
    VBICpar("xrbp", 198, "Temperature exponent of RBP", 0.0),
    VBICpar("isrr", 199, "Separate IS for fwd and rev", 1.0),
    VBICpar("xisr", 200, "Temperature exponent of ISR", 0.0),
    VBICpar("dear", 201, "Delta activation energy for ISRR", 0.0),
    VBICpar("eap", 202, "Exitivation energy for ISP", 1.12),
    VBICpar("vbbe", 203, "B-E breakdown voltage", 0.0),
    VBICpar("nbbe", 204, "B-E breakdown emission coefficient", 1.0),
    VBICpar("ibbe", 205, "B-E breakdown current", 1e-6),
    VBICpar("tvbbe1", 206, "Linear temperature coefficient of VBBE", 0.0),
    VBICpar("tvbbe2", 207, "Quadratic temperature coefficient of VBBE", 0.0),
    VBICpar("tnbbe", 208, "Temperature coefficient of NBBE", 0.0),
    VBICpar("ebbe", 209, "exp(-VBBE/(NBBE*Vtv))", 0.0),
    VBICpar("dtemp", 210, "Locale Temperature difference", 0.0),
    VBICpar("vers", 211, "Revision Version", 1.2),
    VBICpar("vref", 212, "Reference Version", 0.0),
};
// The three leading rows and the 110 ids from 103 to 212 make 113 rows. The order check below
// loops up to this same constant, so a constant smaller than the table would leave the last rows
// unchecked.
static_assert(std::size(VBICmodelRows) == VBIC_MODEL_PARAM_COUNT);
// The ids in the VBICpar rows are typed as plain numbers, which makes a slip easy and this test
// worthwhile. Each table is searched by itself: is and dtemp appear in both the instance and the
// model table without clashing.
static_assert(DEVfirstBadId(VBICmodelRows) < 0 && DEVfirstRepeatedKeyword(VBICmodelRows) < 0);

// Every parameter of ids 103 to 212 has its row, in id order.
constexpr bool VBICmodelRowsInIdOrder()
{
    // Rows 0 to 2 are type, npn and pnp, whose ids lie outside the run, so the comparison starts
    // at tnom.
    for (int i = 3; i < VBIC_MODEL_PARAM_COUNT; i++) {
        // Row 70, for example, must hold 103 + 70 - 3 = 170, which is xrb. If that row were left
        // out, xrbi with id 171 would move up to row 70 and the test would fail there; two swapped
        // rows fail at the first of them.
        if (VBICmodelRows[i].id != VBIC_MOD_TNOM + i - 3)
            return false;
    }
    // Getting here means that the ids rise by exactly one from row to row, which rules out gaps
    // and duplicates in the run.
    return true;
}
// The check is evaluated by the compiler and costs nothing at run time. Its first comparison also
// ties the literal 103 of the tnom row to VBIC_MOD_TNOM, so renumbering the enumeration without
// the rows is caught as well.
static_assert(VBICmodelRowsInIdOrder());

} // namespace

// This has to stand after the rows and before the view: a constexpr object can only be built from
// constants already defined, and the view names this table as its template argument.
constexpr DevParamTable<VbicInstance> VBICinstanceTable { VBICinstanceRows, VBIC_INSTANCE_PARAM_COUNT, "VBICask" };
// Built like the instance table but without a name as third argument; only the instance table
// passes one.
constexpr DevParamTable<VbicModel> VBICmodelTable { VBICmodelRows, VBIC_MODEL_PARAM_COUNT };
// The two tables have different types, one for VbicInstance and one for VbicModel, while both
// views are plain DevTableView. Code that takes a view therefore needs no knowledge of the
// transistor's structures.
constexpr DevTableView VBICinstanceView = DEVtableView<VBICinstanceTable>();
// The table is chosen by the template argument, not by a function argument, so the instance and
// the model view each come from their own instantiation of DEVtableView.
constexpr DevTableView VBICmodelView = DEVtableView<VBICmodelTable>();

// The descriptors are computed from the rows during compilation, so a keyword, id or description
// is edited in the row alone and never here. The array length is part of its type and comes from
// the constant that was checked against the rows above.
constexpr std::array<ParamDescriptor, VBIC_INSTANCE_PARAM_COUNT> VBICinstanceParams
    = DEVdescriptors(VBICinstanceRows);
// Derived in the same way from the model rows, with 113 entries. Changing a row changes its
// descriptor at the next build, with no second list to keep in step.
constexpr std::array<ParamDescriptor, VBIC_MODEL_PARAM_COUNT> VBICmodelParams = DEVdescriptors(VBICmodelRows);
// Gives the length of VBICinstanceParams as an object. A const at namespace scope is local to its
// file in C++ unless an earlier declaration makes it extern, so other files can link to this name
// only if such a declaration is seen first.
const int VBICinstanceParamCount = VBIC_INSTANCE_PARAM_COUNT;
// Equal to the length of VBICmodelParams by construction, since both come from
// VBIC_MODEL_PARAM_COUNT; change that constant together with the rows, not this line.
const int VBICmodelParamCount = VBIC_MODEL_PARAM_COUNT;
