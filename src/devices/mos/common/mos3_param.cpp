// The parameter tables of the level-3 and level-9 MOSFETs, as rows of the
// device kit. The kinds share both tables; their instance descriptors
// differ in the description of dtemp.
#include "devices/mos/common/mos3_defs.h"
#include "devices/mos/common/mos_level_rows.h"

#include <iterator>

namespace {

using ModelRow = DevParamRow<Mos3Model>;
using M = Mos3Model;

// The flags of a real parameter that a card sets and a query reads. The bits alone do not make a
// row settable: xd and alpha carry RW too, yet their kindSets() mark leaves them to the device and
// setting them is refused.
constexpr int RW = PARM_INOUT | PARM_REAL;
// Input only, for nmos and pmos. The channel type is read back through the separate string row
// "type", which in turn is output only.
constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
constexpr int X = PARM_EXTRA;
constexpr int CAP = PARM_NOT_DC; // the capacitances and initial voltages; nothing reads the bit

// A string literal lives as long as the program, so the level-9 descriptors can keep a bare
// pointer to it.
constexpr const char* MOS9_DTEMP_TEXT = "Instance operating temperature difference";

// The rows the level-3 kind shares with the level-2 kind (mos_level_rows.h).
constexpr auto MOS3instanceRows = MOS23instanceRows<Mos3Instance, MOS23_LEVEL3>();
// The shared rows come from another header, while this count sizes the instance tables, the
// argument of MOS9descriptorsOf and both parameter lists. A row added there without raising the
// count stops the build here.
static_assert(MOS3instanceRows.size() == MOS3_INSTANCE_PARAM_COUNT);
// Both checks give a negative number when they find nothing. They run at compile time, so a
// misplaced id or a keyword used twice never reaches a parameter lookup.
static_assert(DEVfirstBadId(MOS3instanceRows) < 0 && DEVfirstRepeatedKeyword(MOS3instanceRows) < 0);

// nsub, tpg, nss, u0 and tnom have no default here: they act only when
// given, or the temperature pass derives them. xd and alpha are asked, not
// set; delta asks the derived narrow-width factor and input_delta the delta
// as set.
constexpr ModelRow MOS3modelRows[] = {
    ModelRow::kind("type", MOS3_MOD_TYPE, PARM_OUT | PARM_STRING, "N-channel or P-channel MOS"),
    ModelRow::kind("nmos", MOS3_MOD_NMOS, FLAG_IN, "N type MOSfet model"),
    ModelRow::kind("pmos", MOS3_MOD_PMOS, FLAG_IN, "P type MOSfet model"),
    ModelRow::real("vto", MOS3_MOD_VTO, RW, "Threshold voltage", &M::vto, MOS3_VTO_GIVEN).byDefault(0.0),
    ModelRow::alias("vt0", MOS3_MOD_VTO, RW | PARM_ALIAS),
    ModelRow::real("kp", MOS3_MOD_KP, RW, "Transconductance parameter", &M::kp, MOS3_KP_GIVEN).byDefault(2e-5),
    ModelRow::real("gamma", MOS3_MOD_GAMMA, RW, "Bulk threshold parameter", &M::gamma, MOS3_GAMMA_GIVEN).byDefault(0.0),
    ModelRow::real("phi", MOS3_MOD_PHI, RW, "Surface potential", &M::phi, MOS3_PHI_GIVEN).byDefault(0.6),
    ModelRow::real("rd", MOS3_MOD_RD, RW, "Drain ohmic resistance", &M::rd, MOS3_RD_GIVEN).byDefault(0.0),
    ModelRow::real("rs", MOS3_MOD_RS, RW, "Source ohmic resistance", &M::rs, MOS3_RS_GIVEN).byDefault(0.0),
    ModelRow::real("cbd", MOS3_MOD_CBD, RW | CAP, "B-D junction capacitance", &M::cbd, MOS3_CBD_GIVEN).byDefault(0.0),
    ModelRow::real("cbs", MOS3_MOD_CBS, RW | CAP, "B-S junction capacitance", &M::cbs, MOS3_CBS_GIVEN).byDefault(0.0),
    ModelRow::real("is", MOS3_MOD_IS, RW, "Bulk junction sat. current", &M::is, MOS3_IS_GIVEN).byDefault(1e-14),
    ModelRow::real("pb", MOS3_MOD_PB, RW, "Bulk junction potential", &M::pb, MOS3_PB_GIVEN).byDefault(0.8),
    ModelRow::real("cgso", MOS3_MOD_CGSO, RW | CAP, "Gate-source overlap cap.", &M::cgso, MOS3_CGSO_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cgdo", MOS3_MOD_CGDO, RW | CAP, "Gate-drain overlap cap.", &M::cgdo, MOS3_CGDO_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cgbo", MOS3_MOD_CGBO, RW | CAP, "Gate-bulk overlap cap.", &M::cgbo, MOS3_CGBO_GIVEN).byDefault(0.0),
    ModelRow::real("rsh", MOS3_MOD_RSH, RW, "Sheet resistance", &M::rsh, MOS3_RSH_GIVEN).byDefault(0.0),
    ModelRow::real("cj", MOS3_MOD_CJ, RW | CAP, "Bottom junction cap per area", &M::cj, MOS3_CJ_GIVEN).byDefault(0.0),
    ModelRow::real("mj", MOS3_MOD_MJ, RW, "Bottom grading coefficient", &M::mj, MOS3_MJ_GIVEN).byDefault(0.5),
    ModelRow::real("cjsw", MOS3_MOD_CJSW, RW | CAP, "Side junction cap per area", &M::cjsw, MOS3_CJSW_GIVEN)
        .byDefault(0.0),
    ModelRow::real("mjsw", MOS3_MOD_MJSW, RW, "Side grading coefficient", &M::mjsw, MOS3_MJSW_GIVEN).byDefault(0.33),
    ModelRow::real("js", MOS3_MOD_JS, RW | X, "Bulk jct. sat. current density", &M::js, MOS3_JS_GIVEN).byDefault(0.0),
    ModelRow::real("tox", MOS3_MOD_TOX, RW, "Oxide thickness", &M::tox, MOS3_TOX_GIVEN).byDefault(1e-7),
    ModelRow::real("ld", MOS3_MOD_LD, RW, "Lateral diffusion", &M::ld, MOS3_LD_GIVEN).byDefault(0.0),
    ModelRow::real("xl", MOS3_MOD_XL, RW, "Length mask adjustment", &M::xl, MOS3_XL_GIVEN).byDefault(0.0),
    ModelRow::real("wd", MOS3_MOD_WD, RW, "Width Narrowing (Diffusion)", &M::wd, MOS3_WD_GIVEN).byDefault(0.0),
    ModelRow::real("xw", MOS3_MOD_XW, RW, "Width mask adjustment", &M::xw, MOS3_XW_GIVEN).byDefault(0.0),
    ModelRow::real("delvto", MOS3_MOD_DELVTO, RW | X, "Threshold voltage Adjust", &M::delvto, MOS3_DELVTO_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("delvt0", MOS3_MOD_DELVTO, RW | PARM_ALIAS),
    ModelRow::real("u0", MOS3_MOD_U0, RW, "Surface mobility", &M::u0, MOS3_U0_GIVEN),
    ModelRow::alias("uo", MOS3_MOD_U0, RW | PARM_ALIAS),
    ModelRow::real("fc", MOS3_MOD_FC, RW, "Forward bias jct. fit parm.", &M::fc, MOS3_FC_GIVEN).byDefault(0.5),
    ModelRow::real("nsub", MOS3_MOD_NSUB, RW, "Substrate doping", &M::nsub, MOS3_NSUB_GIVEN),
    ModelRow::integer("tpg", MOS3_MOD_TPG, PARM_INOUT | PARM_INT, "Gate type", &M::tpg, MOS3_TPG_GIVEN),
    ModelRow::real("nss", MOS3_MOD_NSS, RW, "Surface state density", &M::nss, MOS3_NSS_GIVEN),
    ModelRow::real("vmax", MOS3_MOD_VMAX, RW, "Maximum carrier drift velocity", &M::vmax, MOS3_VMAX_GIVEN)
        .byDefault(0.0),
    ModelRow::real("xj", MOS3_MOD_XJ, RW, "Junction depth", &M::xj, MOS3_XJ_GIVEN).byDefault(0.0),
    ModelRow::real("nfs", MOS3_MOD_NFS, RW, "Fast surface state density", &M::nfs, MOS3_NFS_GIVEN).byDefault(0.0),
    ModelRow::real("xd", MOS3_MOD_XD, RW, "Depletion layer width", &M::xd).kindSets(),
    ModelRow::real("alpha", MOS3_MOD_ALPHA, RW, "Alpha", &M::alpha).kindSets(),
    ModelRow::real("eta", MOS3_MOD_ETA, RW, "Vds dependence of threshold voltage", &M::eta, MOS3_ETA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("delta", MOS3_MOD_DELTA, RW, "Width effect on threshold", &M::delta, MOS3_DELTA_GIVEN)
        .byDefault(0.0)
        .kindAsks(),
    // Its own id, though the row is an alias: the kit's id check skips it
    // (MOS3_INPUT_DELTA_ROW below).
    ModelRow::kind("input_delta", MOS3_MOD_INPUT_DELTA, RW | PARM_ALIAS, nullptr),
    ModelRow::real("theta", MOS3_MOD_THETA, RW, "Vgs dependence on mobility", &M::theta, MOS3_THETA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("kappa", MOS3_MOD_KAPPA, RW, "Kappa", &M::kappa, MOS3_KAPPA_GIVEN).byDefault(0.2),
    ModelRow::real("tnom", MOS3_MOD_TNOM, RW | X, "Parameter measurement temperature", &M::tnom, MOS3_TNOM_GIVEN)
        .celsius(),
    ModelRow::real("kf", MOS3_MOD_KF, RW, "Flicker noise coefficient", &M::kf, MOS3_KF_GIVEN).byDefault(0.0),
    ModelRow::real("af", MOS3_MOD_AF, RW, "Flicker noise exponent", &M::af, MOS3_AF_GIVEN).byDefault(1.0),
};
// Counted from 0, with "type" as row 0 and delta as row 42. A row inserted or removed above
// input_delta moves it, and this number must then change as well.
constexpr std::size_t MOS3_INPUT_DELTA_ROW = 43;
// MOS3modelTable receives the rows as a plain pointer, which carries no length, so this equality
// is what keeps the separate count true to the array.
static_assert(std::size(MOS3modelRows) == MOS3_MODEL_PARAM_COUNT);
// Ties the index to the row it is meant for. Without it, a shifted table would exempt some other
// row from the id check below.
static_assert(MOS3modelRows[MOS3_INPUT_DELTA_ROW].id == MOS3_MOD_INPUT_DELTA);
// Checks the ids in two stretches around input_delta. The first has 43 rows, 0 to 42; the second
// starts at row 44, and with the 49 rows above its length is 49 - 43 - 1 = 5, theta to af. The
// final - 1 accounts for the skipped row; without it the second stretch would run one row past the
// end of the array.
static_assert(DEVfirstBadIdOf(MOS3modelRows, MOS3_INPUT_DELTA_ROW) < 0
    && DEVfirstBadIdOf(MOS3modelRows + MOS3_INPUT_DELTA_ROW + 1, MOS3_MODEL_PARAM_COUNT - MOS3_INPUT_DELTA_ROW - 1)
        < 0);
// Covers the whole table in one go: input_delta is excused from the id check only, and its keyword
// must still differ from the others.
static_assert(DEVfirstRepeatedKeyword(MOS3modelRows) < 0);

// The level-9 instance rows: the level-3 rows with their own dtemp text.
constexpr std::array<ParamDescriptor, MOS3_INSTANCE_PARAM_COUNT> MOS9descriptorsOf(
    std::array<ParamDescriptor, MOS3_INSTANCE_PARAM_COUNT> rows)
{
    // The array was passed by value, so the loop edits a private copy and the descriptors of the
    // level-3 kind keep their own text.
    for (ParamDescriptor& row : rows) {
        // Finds the row by its id and not by its position, so the shared instance rows can be
        // reordered without touching this function.
        if (row.paramId == MOS3_DTEMP)
            row.paramDescription = MOS9_DTEMP_TEXT;
    }
    return rows;
}

} // namespace

// Holds a pointer to MOS3instanceRows, not a copy, so a change to a shared row reaches both kinds.
// At namespace scope constexpr alone would give internal linkage; MOS3setParam and MOS9prepare use
// this table from other source files, so it also needs its extern declaration in a header.
constexpr DevParamTable<Mos3Instance> MOS3instanceTable {
    MOS3instanceRows.data(), MOS3_INSTANCE_PARAM_COUNT, "MOS3ask"
};
// The same rows, refusing AC current asks in the level-9 routine's name.
constexpr DevParamTable<Mos3Instance> MOS9instanceTable {
    MOS3instanceRows.data(), MOS3_INSTANCE_PARAM_COUNT, "MOS9ask"
};
// One model table for both kinds: MOS9prepare takes the defaults from it and MOS9setModelParam
// sets through it. Unlike the instance tables it passes no routine name.
constexpr DevParamTable<Mos3Model> MOS3modelTable { MOS3modelRows, MOS3_MODEL_PARAM_COUNT };
// DEVtableView takes the table as a template argument, so each table has to be a compile-time
// constant. The result has the same type for instance and model records, which lets code handle
// either without knowing the record.
constexpr DevTableView MOS3instanceView = DEVtableView<MOS3instanceTable>(),
                       MOS3modelView = DEVtableView<MOS3modelTable>();

// The instance list comes first and the model list second, in the order of the two counts in the
// type. Both are built from the rows at compile time, so descriptors and tables cannot drift
// apart.
constexpr MosParamLists<MOS3_INSTANCE_PARAM_COUNT, MOS3_MODEL_PARAM_COUNT> MOS3params {
    DEVdescriptors(MOS3instanceRows), DEVdescriptors(MOS3modelRows)
};
// Only the instance half passes through MOS9descriptorsOf. The model half is built from the same
// rows as for level 3, so an edit to a model row shows in both kinds.
constexpr MosParamLists<MOS3_INSTANCE_PARAM_COUNT, MOS3_MODEL_PARAM_COUNT> MOS9params {
    MOS9descriptorsOf(DEVdescriptors(MOS3instanceRows)), DEVdescriptors(MOS3modelRows)
};
