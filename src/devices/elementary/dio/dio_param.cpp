// The diode's parameter tables, as rows of the device kit.
#include "devices/elementary/dio/dio_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<DiodeInstance>;
using ModelRow = DevParamRow<DiodeModel>;

// For a real value that can be both set and asked. Rows of another type spell out their own word,
// as off does with PARM_FLAG and tlev with PARM_INT, since this one already fixes the type.
constexpr int RW = PARM_INOUT | PARM_REAL;
// For results that can be asked but not set: states such as vd, and values the device computes,
// such as cd and cond. These rows name no given bit and no default, since the user supplies
// nothing for them.
constexpr int RO = PARM_OUT | PARM_REAL;
// Built on RW, so it fits a second name for a settable real. An alias of a result must keep the
// read-only direction, which is why row c writes RO | PARM_ALIAS instead. An alias row repeats the
// id of its keyword, as js does that of is, and names no field.
constexpr int ALIAS = RW | PARM_ALIAS;
// An added attribute only: it is joined to a word that already states direction and type, as in RW
// | X, and never stands alone in a row.
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
constexpr InstanceRow DIOinstanceRows[] = {
    InstanceRow::flagBit("off", DIO_OFF_PARAM, PARM_INOUT | PARM_FLAG | X, "Initially off", DIO_OFF),
    InstanceRow::real("temp", DIO_TEMP, RW | X, "Instance temperature", &DiodeInstance::temp, DIO_TEMP_GIVEN).celsius(),
    InstanceRow::real("dtemp", DIO_DTEMP, RW | X, "Instance delta temperature", &DiodeInstance::dtemp, DIO_DTEMP_GIVEN),
    InstanceRow::real("ic", DIO_IC, RW | X, "Initial device voltage", &DiodeInstance::ic, DIO_IC_GIVEN),
    InstanceRow::real("area", DIO_AREA, RW | X, "Area factor", &DiodeInstance::area, DIO_AREA_GIVEN).byDefault(1.0),
    InstanceRow::real("pj", DIO_PJ, RW | X, "Perimeter factor", &DiodeInstance::pj, DIO_PJ_GIVEN).byDefault(0.0),
    InstanceRow::real("m", DIO_M, RW | X, "Multiplier", &DiodeInstance::m, DIO_M_INSTANCE_GIVEN).byDefault(1.0),
    InstanceRow::none("sens_area", DIO_AREA_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT area"),
    InstanceRow::state("vd", DIO_VOLTAGE, RO, "Diode voltage", DIO_STATE_VOLTAGE),
    InstanceRow::state("id", DIO_CURRENT, RO, "Diode current", DIO_STATE_CURRENT),
    InstanceRow::alias("c", DIO_CURRENT, RO | PARM_ALIAS, "Diode current"),
    InstanceRow::state("gd", DIO_CONDUCT, RO, "Diode conductance", DIO_STATE_CONDUCTANCE),
    InstanceRow::real("cd", DIO_CAP, RO, "Diode capacitance", &DiodeInstance::cap),
    InstanceRow::state("charge", DIO_CHARGE, RO | X, "Diode capacitor charge", DIO_STATE_CHARGE),
    InstanceRow::state("capcur", DIO_CAPCUR, RO | X, "Diode capacitor current", DIO_STATE_CHARGE_CURRENT),
    // vd * id of the states.
    InstanceRow::kind("p", DIO_POWER, RO | X, "Diode power").acRefused(ERR_ASK_POWER),
    // The sensitivity entries read a result store that nothing fills.
    InstanceRow::none("sens_dc", DIO_QUEST_SENS_DC, RO | X, "dc sensitivity "),
    InstanceRow::none("sens_real", DIO_QUEST_SENS_REAL, RO | X, "dc sens. and real part of ac sensitivity"),
    InstanceRow::none("sens_imag", DIO_QUEST_SENS_IMAG, RO | X, "imag part of ac sensitivity "),
    InstanceRow::none("sens_mag", DIO_QUEST_SENS_MAG, RO | X, "sensitivity of ac magnitude"),
    InstanceRow::none("sens_ph", DIO_QUEST_SENS_PH, RO | X, "sensitivity of ac phase"),
    InstanceRow::none("sens_cplx", DIO_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
};
// The count is a separate constant that sizes the table and the descriptor array below, so a row
// added or removed without changing it stops the build here. Aliases count too: id and c are two
// rows.
static_assert(std::size(DIOinstanceRows) == DIO_INSTANCE_PARAM_COUNT);
// Both searches run at compile time, and a negative result means that no offending row was found.
// Ids may repeat, as id and c share DIO_CURRENT; keywords may not, since a name must lead to one
// row.
static_assert(DEVfirstBadId(DIOinstanceRows) < 0 && DEVfirstRepeatedKeyword(DIOinstanceRows) < 0);

// An alias row follows the keyword it repeats and has no description. rs,
// bv and tnom have no default: rs and bv act only when given, tnom is the
// circuit's at the temperature pass.
constexpr ModelRow DIOmodelRows[] = {
    ModelRow::real("is", DIO_MOD_IS, RW, "Saturation current", &DiodeModel::satCur, DIO_IS_GIVEN).byDefault(1e-14),
    ModelRow::alias("js", DIO_MOD_IS, ALIAS),
    ModelRow::real("jsw", DIO_MOD_JSW, RW, "Sidewall Saturation current", &DiodeModel::sidewallSatCur, DIO_JSW_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "tnom", DIO_MOD_TNOM, RW | X, "Parameter measurement temperature", &DiodeModel::nomTemp, DIO_TNOM_GIVEN)
        .celsius(),
    ModelRow::alias("tref", DIO_MOD_TNOM, ALIAS | X),
    ModelRow::real("rs", DIO_MOD_RS, RW, "Ohmic resistance", &DiodeModel::resist, DIO_RS_GIVEN),
    ModelRow::real(
        "trs", DIO_MOD_TRS, RW, "Ohmic resistance 1st order temp. coeff.", &DiodeModel::resistTemp1, DIO_TRS_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("trs1", DIO_MOD_TRS, ALIAS),
    ModelRow::real(
        "trs2", DIO_MOD_TRS2, RW, "Ohmic resistance 2nd order temp. coeff.", &DiodeModel::resistTemp2, DIO_TRS2_GIVEN)
        .byDefault(0.0),
    ModelRow::real("n", DIO_MOD_N, RW, "Emission Coefficient", &DiodeModel::emissionCoeff, DIO_N_GIVEN).byDefault(1.0),
    ModelRow::real("tt", DIO_MOD_TT, RW, "Transit Time", &DiodeModel::transitTime, DIO_TT_GIVEN).byDefault(0.0),
    ModelRow::real(
        "ttt1", DIO_MOD_TTT1, RW, "Transit Time 1st order temp. coeff.", &DiodeModel::transitTimeTemp1, DIO_TTT1_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "ttt2", DIO_MOD_TTT2, RW, "Transit Time 2nd order temp. coeff.", &DiodeModel::transitTimeTemp2, DIO_TTT2_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cjo", DIO_MOD_CJO, RW, "Junction capacitance", &DiodeModel::junctionCap, DIO_CJO_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("cj0", DIO_MOD_CJO, ALIAS),
    ModelRow::alias("cj", DIO_MOD_CJO, ALIAS),
    ModelRow::real("vj", DIO_MOD_VJ, RW, "Junction potential", &DiodeModel::junctionPot, DIO_VJ_GIVEN).byDefault(1.0),
    ModelRow::alias("pb", DIO_MOD_VJ, ALIAS),
    ModelRow::real("m", DIO_MOD_M, RW, "Grading coefficient", &DiodeModel::gradingCoeff, DIO_M_GIVEN).byDefault(0.5),
    ModelRow::alias("mj", DIO_MOD_M, ALIAS),
    ModelRow::real(
        "tm1", DIO_MOD_TM1, RW, "Grading coefficient 1st temp. coeff.", &DiodeModel::gradingTemp1, DIO_TM1_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "tm2", DIO_MOD_TM2, RW, "Grading coefficient 2nd temp. coeff.", &DiodeModel::gradingTemp2, DIO_TM2_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cjp", DIO_MOD_CJSW, RW, "Sidewall junction capacitance", &DiodeModel::sidewallCap, DIO_CJP_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("cjsw", DIO_MOD_CJSW, ALIAS),
    ModelRow::real("php", DIO_MOD_PHP, RW, "Sidewall junction potential", &DiodeModel::sidewallPot, DIO_PHP_GIVEN)
        .byDefault(1.0),
    ModelRow::real(
        "mjsw", DIO_MOD_MJSW, RW, "Sidewall Grading coefficient", &DiodeModel::sidewallGrading, DIO_MJSW_GIVEN)
        .byDefault(0.33),
    // The knee currents act only when given.
    ModelRow::real("ikf", DIO_MOD_IKF, RW, "Forward Knee current", &DiodeModel::forwardKnee, DIO_IKF_GIVEN)
        .byDefault(1e-3),
    ModelRow::alias("ik", DIO_MOD_IKF, ALIAS),
    ModelRow::real("ikr", DIO_MOD_IKR, RW, "Reverse Knee current", &DiodeModel::reverseKnee, DIO_IKR_GIVEN)
        .byDefault(1e-3),
    ModelRow::integer("tlev", DIO_MOD_TLEV, PARM_INOUT | PARM_INT, "Diode temperature equation selector",
        &DiodeModel::tempLevel, DIO_TLEV_GIVEN)
        .byDefault(0),
    ModelRow::integer("tlevc", DIO_MOD_TLEVC, PARM_INOUT | PARM_INT, "Diode temperature equation selector",
        &DiodeModel::capTempLevel, DIO_TLEVC_GIVEN)
        .byDefault(0),
    ModelRow::real("eg", DIO_MOD_EG, RW, "Activation energy", &DiodeModel::activationEnergy, DIO_EG_GIVEN)
        .byDefault(1.11),
    ModelRow::real(
        "xti", DIO_MOD_XTI, RW, "Saturation current temperature exp.", &DiodeModel::satCurExponent, DIO_XTI_GIVEN)
        .byDefault(3.0),
    ModelRow::real(
        "cta", DIO_MOD_CTA, RW, "Area junction temperature coefficient", &DiodeModel::areaCapTempCoeff, DIO_CTA_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("ctc", DIO_MOD_CTA, ALIAS),
    ModelRow::real("ctp", DIO_MOD_CTP, RW, "Perimeter junction capacitance temperature coefficient",
        &DiodeModel::sidewallCapTempCoeff, DIO_CTP_GIVEN)
        .byDefault(0.0),
    ModelRow::real("kf", DIO_MOD_KF, RW, "flicker noise coefficient", &DiodeModel::flickerCoeff, DIO_KF_GIVEN)
        .byDefault(0.0),
    ModelRow::real("af", DIO_MOD_AF, RW, "flicker noise exponent", &DiodeModel::flickerExponent, DIO_AF_GIVEN)
        .byDefault(1.0),
    ModelRow::real(
        "fc", DIO_MOD_FC, RW, "Forward bias junction fit parameter", &DiodeModel::depletionCapCoeff, DIO_FC_GIVEN)
        .byDefault(0.5),
    ModelRow::real("fcs", DIO_MOD_FCS, RW, "Forward bias sidewall junction fit parameter",
        &DiodeModel::sidewallDepletionCapCoeff, DIO_FCS_GIVEN)
        .byDefault(0.5),
    ModelRow::real("bv", DIO_MOD_BV, RW, "Reverse breakdown voltage", &DiodeModel::breakdownVoltage, DIO_BV_GIVEN),
    ModelRow::real(
        "ibv", DIO_MOD_IBV, RW, "Current at reverse breakdown voltage", &DiodeModel::breakdownCurrent, DIO_IBV_GIVEN)
        .byDefault(1e-3),
    ModelRow::real("tcv", DIO_MOD_TCV, RW, "Reverse breakdown voltage temperature coefficient",
        &DiodeModel::breakdownTempCoeff, DIO_TCV_GIVEN)
        .byDefault(0.0),
    // 1 / rs from the temperature pass.
    ModelRow::real("cond", DIO_MOD_COND, RO | X, "Ohmic conductance", &DiodeModel::conductance),
    ModelRow::none("d", DIO_MOD_D, PARM_IN | PARM_FLAG, "Diode model"),
};
// Each spelling is counted: cjo, cj0 and cj are three rows with one id, so a new alias needs the
// model count raised although it adds no parameter.
static_assert(std::size(DIOmodelRows) == DIO_MODEL_PARAM_COUNT);
// Keywords are compared within one table at a time. m can therefore stand in both, as the
// multiplier of an instance and as the grading coefficient of a model.
static_assert(DEVfirstBadId(DIOmodelRows) < 0 && DEVfirstRepeatedKeyword(DIOmodelRows) < 0);

} // namespace

// The tables lie outside the unnamed namespace because dio_set.cpp and dio_setup.cpp use them,
// while the rows stay local. Setting and defaults both work from the table, so a new plain row
// needs no code of its own in DIOsetParam or DIOprepare.
constexpr DevParamTable<DiodeInstance> DIOinstanceTable { DIOinstanceRows, DIO_INSTANCE_PARAM_COUNT, "DIOask" };
// DIOprepare applies these defaults to the models before it visits the instances: a model that
// gives only is gets n = 1, m = 0.5 and mjsw = 0.33. A default is not the same as a given value:
// DIOjunctionCurrent tests DIO_IKF_GIVEN, so the 1e-3 of ikf alone does not turn the knee on.
constexpr DevParamTable<DiodeModel> DIOmodelTable { DIOmodelRows, DIO_MODEL_PARAM_COUNT };
// The view names its table as a template argument, which has to be a compile-time entity, so the
// table must stay constexpr and come first.
constexpr DevTableView DIOinstanceView = DEVtableView<DIOinstanceTable>();
// Both views have the same type although their tables are typed by DiodeInstance and DiodeModel,
// so code that takes a view needs neither structure.
constexpr DevTableView DIOmodelView = DEVtableView<DIOmodelTable>();

// Derived from the rows at compile time, so the descriptor list cannot drift from the rows that
// the setters use.
constexpr std::array<ParamDescriptor, DIO_INSTANCE_PARAM_COUNT> DIOinstanceParams = DEVdescriptors(DIOinstanceRows);
constexpr std::array<ParamDescriptor, DIO_MODEL_PARAM_COUNT> DIOmodelParams = DEVdescriptors(DIOmodelRows);
// The static_assert on the rows ties this number to the array's length, so a loop over
// DIOinstanceParams bounded by it stays within the array.
const int DIOinstanceParamCount = DIO_INSTANCE_PARAM_COUNT;
const int DIOmodelParamCount = DIO_MODEL_PARAM_COUNT;
