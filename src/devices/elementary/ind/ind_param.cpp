// The inductor's parameter tables, as rows of the device kit.
#include "devices/elementary/ind/ind_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<InductorInstance>;
using ModelRow = DevParamRow<InductorModel>;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default and the attributes. The instance
// defaults come with the temperature pass, the model's with prepare.
constexpr InstanceRow INDinstanceRows[] = {
    // Setting it makes m 1 unless m is given; asked, it is the temperature
    // pass's inductance.
    InstanceRow::kind("inductance", IND_IND, RW | PARM_PRINCIPAL, "Inductance of inductor", IND_IND_GIVEN),
    InstanceRow::real(
        "ic", IND_IC, RW | X | PARM_NOT_DC, "Initial current through inductor", &InductorInstance::ic, IND_IC_GIVEN),
    InstanceRow::none("sens_ind", IND_IND_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT inductance"),
    InstanceRow::real("temp", IND_TEMP, RW | X | PARM_SENS_GATED, "Instance operating temperature",
        &InductorInstance::temp, IND_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real("dtemp", IND_DTEMP, RW | PARM_SENS_GATED,
        "Instance temperature difference with the rest of the circuit", &InductorInstance::dtemp, IND_DTEMP_GIVEN),
    InstanceRow::real("m", IND_M, RW | X, "Multiplication Factor", &InductorInstance::m, IND_M_GIVEN).byDefault(1.0),
    InstanceRow::real("scale", IND_SCALE, RW | X, "Scale factor", &InductorInstance::scale, IND_SCALE_GIVEN)
        .byDefault(1.0),
    InstanceRow::real("nt", IND_NT, RW, "Number of turns", &InductorInstance::nt, IND_NT_GIVEN).byDefault(0.0),
    InstanceRow::state("flux", IND_FLUX, RO, "Flux through inductor", IND_STATE_FLUX),
    InstanceRow::state("v", IND_VOLT, RO, "Terminal voltage of inductor", IND_STATE_VOLTAGE),
    InstanceRow::alias("volt", IND_VOLT, RO | PARM_ALIAS, ""),
    // The branch current; the power is it times the terminal voltage.
    InstanceRow::kind("i", IND_CURRENT, RO, "Current through the inductor").acRefused(ERR_ASK_CURRENT),
    InstanceRow::alias("current", IND_CURRENT, RO | PARM_ALIAS, ""),
    InstanceRow::kind("p", IND_POWER, RO, "instantaneous power dissipated by the inductor").acRefused(ERR_ASK_POWER),
    // Nothing fills a sensitivity store: the asks succeed without a value.
    InstanceRow::none("sens_dc", IND_QUEST_SENS_DC, RO | X, "dc sensitivity sensitivity"),
    InstanceRow::none("sens_real", IND_QUEST_SENS_REAL, RO | X, "real part of ac sensitivity"),
    InstanceRow::none("sens_imag", IND_QUEST_SENS_IMAG, RO | X, "dc sensitivity and imag part of ac sensitivty"),
    InstanceRow::none("sens_mag", IND_QUEST_SENS_MAG, RO | X, "sensitivity of AC magnitude"),
    InstanceRow::none("sens_ph", IND_QUEST_SENS_PH, RO | X, "sensitivity of AC phase"),
    InstanceRow::none("sens_cplx", IND_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
};
static_assert(std::size(INDinstanceRows) == IND_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(INDinstanceRows) < 0 && DEVfirstRepeatedKeyword(INDinstanceRows) < 0);

// tnom's default is the circuit's; an inductance not given comes from the
// coil, nt^2 times the specific inductance.
constexpr ModelRow INDmodelRows[] = {
    ModelRow::real("ind", IND_MOD_IND, RW, "Model inductance", &InductorModel::ind, IND_MODEL_IND_GIVEN),
    ModelRow::real("tc1", IND_MOD_TC1, RW, "First order temp. coefficient", &InductorModel::tc1, IND_MODEL_TC1_GIVEN)
        .byDefault(0.0),
    ModelRow::real("tc2", IND_MOD_TC2, RW, "Second order temp. coefficient", &InductorModel::tc2, IND_MODEL_TC2_GIVEN)
        .byDefault(0.0),
    ModelRow::real("tnom", IND_MOD_TNOM, RW | X | PARM_NO_SENS, "Parameter measurement temperature",
        &InductorModel::tnom, IND_MODEL_TNOM_GIVEN)
        .celsius(),
    ModelRow::real("csect", IND_MOD_CSECT, RW, "Inductor cross section", &InductorModel::csect, IND_MODEL_CSECT_GIVEN)
        .byDefault(0.0),
    ModelRow::real("length", IND_MOD_LENGTH, RW, "Inductor length", &InductorModel::length, IND_MODEL_LENGTH_GIVEN)
        .byDefault(0.0),
    ModelRow::real("nt", IND_MOD_NT, RW, "Model number of turns", &InductorModel::nt, IND_MODEL_NT_GIVEN)
        .byDefault(0.0),
    ModelRow::real("mu", IND_MOD_MU, RW, "Relative magnetic permeability", &InductorModel::mu, IND_MODEL_MU_GIVEN)
        .byDefault(0.0),
    // The model-type flag of a ".model ... l" card: nothing to store.
    ModelRow::none("l", IND_MOD_L, PARM_IN | PARM_FLAG, "Inductor model"),
};
static_assert(std::size(INDmodelRows) == IND_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(INDmodelRows) < 0 && DEVfirstRepeatedKeyword(INDmodelRows) < 0);

} // namespace

constexpr DevParamTable<InductorInstance> INDinstanceTable { INDinstanceRows, IND_INSTANCE_PARAM_COUNT, "INDask" };
constexpr DevParamTable<InductorModel> INDmodelTable { INDmodelRows, IND_MODEL_PARAM_COUNT };
constexpr DevTableView INDinstanceView = DEVtableView<INDinstanceTable>();
constexpr DevTableView INDmodelView = DEVtableView<INDmodelTable>();

constexpr std::array<ParamDescriptor, IND_INSTANCE_PARAM_COUNT> INDinstanceParams = DEVdescriptors(INDinstanceRows);
constexpr std::array<ParamDescriptor, IND_MODEL_PARAM_COUNT> INDmodelParams = DEVdescriptors(INDmodelRows);
const int INDinstanceParamCount = IND_INSTANCE_PARAM_COUNT;
const int INDmodelParamCount = IND_MODEL_PARAM_COUNT;
