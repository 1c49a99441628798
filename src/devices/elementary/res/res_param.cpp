// The resistor's parameter tables, as rows of the device kit.
#include "devices/elementary/res/res_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<ResistorInstance>;
using ModelRow = DevParamRow<ResistorModel>;

// Type word of a real parameter that can be both set and asked. Rows of another type, such as the
// integer "noisy", or with one direction only spell out their own bits.
constexpr int RW = PARM_INOUT | PARM_REAL;
// For real values that can only be asked, such as "i" and "p"; "sens_cplx" writes its word in full
// because its value is complex.
constexpr int RO = PARM_OUT | PARM_REAL;
// An attribute bit to be combined with a type word, not a type word by itself.
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default and the attributes. The defaults are
// applied by the temperature pass (the width's is the model's defw).
constexpr InstanceRow RESinstanceRows[] = {
    // A zero resistance is kept as 1 milliohm; resistance and ac are asked
    // divided by m.
    InstanceRow::kind("resistance", RES_RESIST, RW | PARM_PRINCIPAL, "Resistance", RES_RESISTANCE_GIVEN),
    InstanceRow::real(
        "ac", RES_ACRESIST, RW | PARM_AC_ONLY, "AC resistance value", &ResistorInstance::acResistance, RES_AC_GIVEN)
        .kindAsks(),
    InstanceRow::real("temp", RES_TEMP, RW | X | PARM_SENS_GATED, "Instance operating temperature",
        &ResistorInstance::temp, RES_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real("dtemp", RES_DTEMP, RW | PARM_SENS_GATED,
        "Instance temperature difference with the rest of the circuit", &ResistorInstance::dtemp, RES_DTEMP_GIVEN),
    InstanceRow::real("l", RES_LENGTH, RW | X | PARM_SENS_GATE, "Length", &ResistorInstance::length, RES_LENGTH_GIVEN)
        .byDefault(0.0),
    InstanceRow::real("w", RES_WIDTH, RW | X | PARM_SENS_GATED, "Width", &ResistorInstance::width, RES_WIDTH_GIVEN),
    // Asked as 1 before the temperature pass gives the default.
    InstanceRow::real("m", RES_M, RW | X, "Multiplication factor", &ResistorInstance::m, RES_M_GIVEN)
        .byDefault(1.0)
        .kindAsks(),
    InstanceRow::real("tc", RES_TC1, RW | X, "First order temp. coefficient", &ResistorInstance::tc1, RES_TC1_GIVEN),
    InstanceRow::sameId("tc1", RES_TC1, RW | X, "First order temp. coefficient"),
    InstanceRow::real("tc2", RES_TC2, RW | X, "Second order temp. coefficient", &ResistorInstance::tc2, RES_TC2_GIVEN),
    InstanceRow::real("scale", RES_SCALE, RW | X, "Scale factor", &ResistorInstance::scale, RES_SCALE_GIVEN)
        .byDefault(1.0),
    InstanceRow::integer(
        "noisy", RES_NOISY, PARM_INOUT | PARM_INT, "Resistor generate noise", &ResistorInstance::noisy, RES_NOISY_GIVEN)
        .byDefault(1),
    InstanceRow::none(
        "sens_resist", RES_RESIST_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT resistance"),
    InstanceRow::kind("i", RES_CURRENT, RO, "Current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("p", RES_POWER, RO, "Power").acRefused(ERR_ASK_POWER),
    // Nothing fills a sensitivity store: the asks succeed without a value.
    InstanceRow::none("sens_dc", RES_QUEST_SENS_DC, RO | X, "dc sensitivity "),
    InstanceRow::none("sens_real", RES_QUEST_SENS_REAL, RO | X, "dc sensitivity and real part of ac sensitivity"),
    InstanceRow::none("sens_imag", RES_QUEST_SENS_IMAG, RO | X, "dc sensitivity and imag part of ac sensitivity"),
    InstanceRow::none("sens_mag", RES_QUEST_SENS_MAG, RO | X, "ac sensitivity of magnitude"),
    InstanceRow::none("sens_ph", RES_QUEST_SENS_PH, RO | X, "ac sensitivity of phase"),
    InstanceRow::none("sens_cplx", RES_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
};
// The header's count also sizes the descriptor array, so adding or removing a row without changing
// RES_INSTANCE_PARAM_COUNT stops the build here.
static_assert(std::size(RESinstanceRows) == RES_INSTANCE_PARAM_COUNT);
// A negative result means that nothing was found. Keywords must be unique, while ids may recur in
// rows made for that purpose: "tc" and "tc1" both use RES_TC1.
static_assert(DEVfirstBadId(RESinstanceRows) < 0 && DEVfirstRepeatedKeyword(RESinstanceRows) < 0);

// tnom's default is the circuit's, at the temperature pass.
constexpr ModelRow RESmodelRows[] = {
    ModelRow::real(
        "rsh", RES_MOD_RSH, RW | PARM_SENS_GATE, "Sheet resistance", &ResistorModel::rsh, RES_MODEL_RSH_GIVEN)
        .byDefault(0.0),
    ModelRow::real("narrow", RES_MOD_NARROW, RW | PARM_SENS_GATED, "Narrowing of resistor", &ResistorModel::narrow,
        RES_MODEL_NARROW_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("dw", RES_MOD_NARROW, RW | PARM_ALIAS),
    ModelRow::real("short", RES_MOD_SHORT, RW | PARM_SENS_GATED, "Shortening of resistor", &ResistorModel::shortening,
        RES_MODEL_SHORT_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("dlr", RES_MOD_SHORT, RW | PARM_ALIAS),
    ModelRow::real("tc1", RES_MOD_TC1, RW | PARM_SENS_GATE, "First order temp. coefficient", &ResistorModel::tc1,
        RES_MODEL_TC1_GIVEN)
        .byDefault(0.0),
    ModelRow::real("tc2", RES_MOD_TC2, RW | PARM_SENS_GATE_SET, "Second order temp. coefficient", &ResistorModel::tc2,
        RES_MODEL_TC2_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "defw", RES_MOD_DEFWIDTH, RW | PARM_NO_SENS, "Default device width", &ResistorModel::defw, RES_MODEL_DEFW_GIVEN)
        .byDefault(1e-5),
    ModelRow::alias("w", RES_MOD_DEFWIDTH, RW | PARM_ALIAS),
    // kf and af ask 0 when not given.
    ModelRow::real(
        "kf", RES_MOD_KF, RW | PARM_SENS_GATE, "Flicker noise coefficient", &ResistorModel::kf, RES_MODEL_KF_GIVEN)
        .byDefault(0.0)
        .kindAsks(),
    ModelRow::real(
        "af", RES_MOD_AF, RW | PARM_SENS_GATE, "Flicker noise exponent", &ResistorModel::af, RES_MODEL_AF_GIVEN)
        .byDefault(1.0)
        .kindAsks(),
    ModelRow::real("tnom", RES_MOD_TNOM, RW | X | PARM_NO_SENS, "Parameter measurement temperature",
        &ResistorModel::tnom, RES_MODEL_TNOM_GIVEN)
        .celsius(),
    // The model-type flag of a ".model ... r" card: nothing to store.
    ModelRow::none("r", RES_MOD_R, PARM_IN | PARM_FLAG, "Device is a resistor model"),
};
// Aliases count as rows too: "dw", "dlr" and "w" are among the 13.
static_assert(std::size(RESmodelRows) == RES_MODEL_PARAM_COUNT);
// The same checks for the model rows, where an alias repeats the id of its parameter under a new
// keyword.
static_assert(DEVfirstBadId(RESmodelRows) < 0 && DEVfirstRepeatedKeyword(RESmodelRows) < 0);

} // namespace

// RESask consults this table first and computes a value itself only when it gets DEV_KIND_ROW
// back. The rows made with kind() or marked kindAsks() are the ones its switch handles, so a new
// row of either form also needs a case there; otherwise the ask ends in ERR_NO_PARAM.
constexpr DevParamTable<ResistorInstance> RESinstanceTable { RESinstanceRows, RES_INSTANCE_PARAM_COUNT, "RESask" };
// RESmodelAsk works with this table in the same way; "kf" and "af" are the rows it answers itself.
constexpr DevParamTable<ResistorModel> RESmodelTable { RESmodelRows, RES_MODEL_PARAM_COUNT };
// The table is passed as a template argument, so it has to be a constant expression defined before
// this line.
constexpr DevTableView RESinstanceView = DEVtableView<RESinstanceTable>();
constexpr DevTableView RESmodelView = DEVtableView<RESmodelTable>();

// Built from the same rows as the table, so keywords, ids and type words cannot drift apart. Being
// constexpr, the array is complete before any code runs, and RESdescriptor can hold its data
// pointer. The extern declaration in the header gives it external linkage, which a constexpr
// variable would not have by default.
constexpr std::array<ParamDescriptor, RES_INSTANCE_PARAM_COUNT> RESinstanceParams = DEVdescriptors(RESinstanceRows);
constexpr std::array<ParamDescriptor, RES_MODEL_PARAM_COUNT> RESmodelParams = DEVdescriptors(RESmodelRows);
// The descriptor stores the address of each count, and an enumerator has none, so the two counts
// are repeated here as real objects. They too owe their external linkage to the header's extern
// declarations.
const int RESinstanceParamCount = RES_INSTANCE_PARAM_COUNT;
const int RESmodelParamCount = RES_MODEL_PARAM_COUNT;
