// The mutual inductance's parameter table, as rows of the device kit.
#include "devices/elementary/ind/ind_defs.h"

#include <iterator>

namespace {

using Row = DevParamRow<MutualInstance>;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field, given
// bit; then the attributes.
constexpr Row MUTinstanceRows[] = {
    // Asked, the coupling in henries: k sqrt(L1 L2) of the temperature pass.
    Row::real("k", MUT_COEFF, RW | PARM_PRINCIPAL, "Mutual inductance", &MutualInstance::k, MUT_K_GIVEN).kindAsks(),
    Row::alias("coefficient", MUT_COEFF, RW | PARM_ALIAS),
    Row::text("inductor1", MUT_IND1, PARM_INOUT | PARM_INSTANCE, "First coupled inductor", &MutualInstance::inductor1),
    Row::text("inductor2", MUT_IND2, PARM_INOUT | PARM_INSTANCE, "Second coupled inductor", &MutualInstance::inductor2),
    Row::none("sens_coeff", MUT_COEFF_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT coupling factor"),
    // Nothing fills a sensitivity store: the asks succeed without a value.
    Row::none("sens_dc", MUT_QUEST_SENS_DC, RO | X, "dc sensitivity "),
    Row::none("sens_real", MUT_QUEST_SENS_REAL, RO | X, "real part of ac sensitivity"),
    Row::none("sens_imag", MUT_QUEST_SENS_IMAG, RO | X, "dc sensitivity and imag part of ac sensitivty"),
    Row::none("sens_mag", MUT_QUEST_SENS_MAG, RO | X, "sensitivity of AC magnitude"),
    Row::none("sens_ph", MUT_QUEST_SENS_PH, RO | X, "sensitivity of AC phase"),
    Row::none("sens_cplx", MUT_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
};
static_assert(std::size(MUTinstanceRows) == MUT_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(MUTinstanceRows) < 0 && DEVfirstRepeatedKeyword(MUTinstanceRows) < 0);

} // namespace

constexpr DevParamTable<MutualInstance> MUTinstanceTable { MUTinstanceRows, MUT_INSTANCE_PARAM_COUNT, "MUTask" };
constexpr DevTableView MUTinstanceView = DEVtableView<MUTinstanceTable>();
constexpr std::array<ParamDescriptor, MUT_INSTANCE_PARAM_COUNT> MUTinstanceParams = DEVdescriptors(MUTinstanceRows);
const int MUTinstanceParamCount = MUT_INSTANCE_PARAM_COUNT;
