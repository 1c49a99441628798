// The capacitor's parameter tables, as rows of the device kit.
#include "devices/elementary/cap/cap_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<CapacitorInstance>;
using ModelRow = DevParamRow<CapacitorModel>;

// Rows add further flags to these words with |, as in RW | X | PARM_SENS_GATED for "temp".
constexpr int RW = PARM_INOUT | PARM_REAL;
// For values that can only be asked, such as "i" and "p", which CAPask computes.
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
constexpr InstanceRow CAPinstanceRows[] = {
    // Setting it makes m 1 unless m is given; asked, it is the temperature
    // pass's capacitance times m.
    InstanceRow::kind("capacitance", CAP_CAP, RW | PARM_PRINCIPAL, "Device capacitance", CAP_CAP_GIVEN),
    InstanceRow::sameId("cap", CAP_CAP, RW, "Device capacitance"),
    InstanceRow::sameId("c", CAP_CAP, RW, "Device capacitance"),
    InstanceRow::real(
        "ic", CAP_IC, RW | X | PARM_NOT_DC, "Initial capacitor voltage", &CapacitorInstance::ic, CAP_IC_GIVEN),
    InstanceRow::real("temp", CAP_TEMP, RW | X | PARM_SENS_GATED, "Instance operating temperature",
        &CapacitorInstance::temp, CAP_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real("dtemp", CAP_DTEMP, RW | PARM_SENS_GATED,
        "Instance temperature difference from the rest of the circuit", &CapacitorInstance::dtemp, CAP_DTEMP_GIVEN),
    // The width's default is the model's defw, at the temperature pass.
    InstanceRow::real("w", CAP_WIDTH, RW | X, "Device width", &CapacitorInstance::width, CAP_WIDTH_GIVEN),
    InstanceRow::real("l", CAP_LENGTH, RW | X, "Device length", &CapacitorInstance::length, CAP_LENGTH_GIVEN)
        .byDefault(0.0),
    InstanceRow::real("m", CAP_M, RW | X, "Parallel multiplier", &CapacitorInstance::m, CAP_M_GIVEN).byDefault(1.0),
    InstanceRow::real("scale", CAP_SCALE, RW | X, "Scale factor", &CapacitorInstance::scale, CAP_SCALE_GIVEN)
        .byDefault(1.0),
    InstanceRow::none("sens_cap", CAP_CAP_SENS, PARM_IN | PARM_FLAG, "flag to request sens. WRT cap."),
    InstanceRow::kind("i", CAP_CURRENT, RO, "Device current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("p", CAP_POWER, RO, "Instantaneous device power").acRefused(ERR_ASK_POWER),
    // Nothing fills a sensitivity store: the asks succeed without a value.
    InstanceRow::none("sens_dc", CAP_QUEST_SENS_DC, RO | X, "dc sensitivity "),
    InstanceRow::none("sens_real", CAP_QUEST_SENS_REAL, RO | X, "real part of ac sensitivity"),
    InstanceRow::none("sens_imag", CAP_QUEST_SENS_IMAG, RO | X, "dc sens. & imag part of ac sens."),
    InstanceRow::none("sens_mag", CAP_QUEST_SENS_MAG, RO | X, "sensitivity of ac magnitude"),
    InstanceRow::none("sens_ph", CAP_QUEST_SENS_PH, RO | X, "sensitivity of ac phase"),
    InstanceRow::none("sens_cplx", CAP_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
};
// The count also sizes the descriptor array declared in cap_defs.h, so a new row needs the
// constant there raised too. The 19 rows carry 17 ids, since "capacitance", "cap" and "c" share
// CAP_CAP.
static_assert(std::size(CAPinstanceRows) == CAP_INSTANCE_PARAM_COUNT);
// Both helpers give a negative number when they find nothing. The aliases of CAP_CAP pass the
// second check because their keywords differ.
static_assert(DEVfirstBadId(CAPinstanceRows) < 0 && DEVfirstRepeatedKeyword(CAPinstanceRows) < 0);

// tnom's default is the circuit's; cj's comes from the insulator (di,
// thick) when it is not given.
constexpr ModelRow CAPmodelRows[] = {
    ModelRow::real("cap", CAP_MOD_CAP, RW, "Model capacitance", &CapacitorModel::cap, CAP_MODEL_CAP_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cj", CAP_MOD_CJ, RW, "Bottom Capacitance per area", &CapacitorModel::cj, CAP_MODEL_CJ_GIVEN),
    ModelRow::real(
        "cjsw", CAP_MOD_CJSW, RW, "Sidewall capacitance per meter", &CapacitorModel::cjsw, CAP_MODEL_CJSW_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "defw", CAP_MOD_DEFWIDTH, RW | PARM_NO_SENS, "Default width", &CapacitorModel::defw, CAP_MODEL_DEFW_GIVEN)
        .byDefault(1e-5),
    ModelRow::real(
        "defl", CAP_MOD_DEFLENGTH, RW | PARM_NO_SENS, "Default length", &CapacitorModel::defl, CAP_MODEL_DEFL_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "narrow", CAP_MOD_NARROW, RW, "width correction factor", &CapacitorModel::narrow, CAP_MODEL_NARROW_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "short", CAP_MOD_SHORT, RW, "length correction factor", &CapacitorModel::shortening, CAP_MODEL_SHORT_GIVEN)
        .byDefault(0.0),
    ModelRow::real("tc1", CAP_MOD_TC1, RW, "First order temp. coefficient", &CapacitorModel::tc1, CAP_MODEL_TC1_GIVEN)
        .byDefault(0.0),
    ModelRow::real("tc2", CAP_MOD_TC2, RW, "Second order temp. coefficient", &CapacitorModel::tc2, CAP_MODEL_TC2_GIVEN)
        .byDefault(0.0),
    ModelRow::real("tnom", CAP_MOD_TNOM, RW | X | PARM_NO_SENS, "Parameter measurement temperature",
        &CapacitorModel::tnom, CAP_MODEL_TNOM_GIVEN)
        .celsius(),
    ModelRow::real("di", CAP_MOD_DI, RW, "Relative dielectric constant", &CapacitorModel::di, CAP_MODEL_DI_GIVEN)
        .byDefault(0.0),
    ModelRow::real("thick", CAP_MOD_THICK, RW, "Insulator thickness", &CapacitorModel::thick, CAP_MODEL_THICK_GIVEN)
        .byDefault(0.0),
    // The model-type flag of a ".model ... c" card: nothing to store.
    ModelRow::none("c", CAP_MOD_C, PARM_IN | PARM_FLAG, "Capacitor model"),
};
// Of the 13 rows, 12 have a field and a given bit, 0 to 11, which fit the single word of
// CapacitorModel::given; "c" has neither.
static_assert(std::size(CAPmodelRows) == CAP_MODEL_PARAM_COUNT);
// Keywords are checked within one table only: "c" and "cap" are also instance keywords, with
// another meaning there.
static_assert(DEVfirstBadId(CAPmodelRows) < 0 && DEVfirstRepeatedKeyword(CAPmodelRows) < 0);

} // namespace

// For a kind row the table code returns DEV_KIND_ROW and CAPask finishes the job in its switch,
// which covers CAP_CAP, CAP_CURRENT and CAP_POWER. A new askable kind row needs a case there, or
// the ask ends in ERR_NO_PARAM.
constexpr DevParamTable<CapacitorInstance> CAPinstanceTable { CAPinstanceRows, CAP_INSTANCE_PARAM_COUNT, "CAPask" };
// Holds no kind rows: CAPmodelAsk and CAPsetModelParam work from the rows alone and have no switch
// to finish one.
constexpr DevParamTable<CapacitorModel> CAPmodelTable { CAPmodelRows, CAP_MODEL_PARAM_COUNT };
// The table is a template argument here, so it must be a constant object defined before this line.
// These constexpr names are visible to other sources only because cap_defs.h declares them extern
// first; constexpr alone would make them local to this one.
constexpr DevTableView CAPinstanceView = DEVtableView<CAPinstanceTable>();
constexpr DevTableView CAPmodelView = DEVtableView<CAPmodelTable>();

// Built at compile time from the same rows as the table, so keywords, ids and type words cannot
// drift apart between the two. CAPdescriptor keeps a pointer to the array's data.
constexpr std::array<ParamDescriptor, CAP_INSTANCE_PARAM_COUNT> CAPinstanceParams = DEVdescriptors(CAPinstanceRows);
constexpr std::array<ParamDescriptor, CAP_MODEL_PARAM_COUNT> CAPmodelParams = DEVdescriptors(CAPmodelRows);
// A real object rather than the enumerator, because CAPdescriptor takes its address and an
// enumerator has none.
const int CAPinstanceParamCount = CAP_INSTANCE_PARAM_COUNT;
const int CAPmodelParamCount = CAP_MODEL_PARAM_COUNT;
