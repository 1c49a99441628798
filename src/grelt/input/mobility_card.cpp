/*
 * Stores the values of a mobility card in its MobilityCardRec, together with the bits that tell
 * which were given. The row table drives this: most rows name the field and the bit they set, and
 * the same table yields the descriptors in mobilityParams. The two model names are the exception.
 * For them mobilitySetParam passes mobilityOwnRow along, which looks the text up and stores a
 * number.
 */
#include "grelt/input/mobility_card.h"

#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_list.h"
#include "grelt/input/card_rows.h"

#include "circuit/util/text.h"

#include <iterator>
#include <type_traits>

// The record has to stay plain data: a default member value or a member with a constructor stops
// the build here.
static_assert(std::is_trivial_v<MobilityCardRec>);

namespace {

// These ids are not the given bits. They start at 1 and number each keyword, while a pair such as
// electron and hole shares one bit: MOB_MUMAX is 6, but MOBILITY_MUMAX is 3.
enum : int {
    MOB_MATERIAL = 1,
    MOB_ELECTRON,
    MOB_HOLE,
    MOB_MAJORITY,
    MOB_MINORITY,
    MOB_MUMAX,
    MOB_MUMIN,
    MOB_NTREF,
    MOB_NTEXP,
    MOB_VSAT,
    MOB_VWARM,
    MOB_MUS,
    MOB_EC_A,
    MOB_EC_B,
    MOB_CONC_MODEL,
    MOB_FIELD_MODEL,
    MOB_INIT,
};

using MobilityRow = CardRow<MobilityCardRec>;
using Mob = MobilityCardRec;

// Columns: keyword, id, description, field, role or given bit. The carrier
// and population flags choose a role; negated, they clear a role that they
// had chosen.
constexpr MobilityRow mobilityRows[] = {
    MobilityRow::integerValue("material", MOB_MATERIAL, "Material index", &Mob::material, MOBILITY_MATERIAL),
    MobilityRow::role("electron", MOB_ELECTRON, "Electron mobility flag", &Mob::carrier, 0, MOBILITY_CARRIER),
    MobilityRow::role("hole", MOB_HOLE, "Hole mobility flag", &Mob::carrier, 1, MOBILITY_CARRIER),
    MobilityRow::role("majority", MOB_MAJORITY, "Majority carrier flag", &Mob::population, 0, MOBILITY_POPULATION),
    MobilityRow::role("minority", MOB_MINORITY, "Minority carrier flag", &Mob::population, 1, MOBILITY_POPULATION),
    MobilityRow::realValue("mumax", MOB_MUMAX, "Maximum bulk mobility", &Mob::mumax, MOBILITY_MUMAX),
    MobilityRow::realValue("mumin", MOB_MUMIN, "Minimum bulk mobility", &Mob::mumin, MOBILITY_MUMIN),
    MobilityRow::realValue("ntref", MOB_NTREF, "Ionized impurity ref. conc.", &Mob::ntref, MOBILITY_NTREF),
    MobilityRow::realValue("ntexp", MOB_NTEXP, "Ionized impurity exponent", &Mob::ntexp, MOBILITY_NTEXP),
    MobilityRow::realValue("vsat", MOB_VSAT, "Saturation velocity", &Mob::vsat, MOBILITY_VSAT),
    MobilityRow::realValue("vwarm", MOB_VWARM, "Warm carrier ref. velocity", &Mob::vwarm, MOBILITY_VWARM),
    MobilityRow::realValue("mus", MOB_MUS, "Initial surface mobility", &Mob::mus, MOBILITY_MUS),
    MobilityRow::realValue("ec.a", MOB_EC_A, "Surf. mobility critical field", &Mob::ecA, MOBILITY_EC_A),
    MobilityRow::realValue("ec.b", MOB_EC_B, "Surf. mobility critical field #2", &Mob::ecB, MOBILITY_EC_B),
    MobilityRow::kind("concmodel", MOB_CONC_MODEL, PARM_STRING, "Concentration dep. model"),
    MobilityRow::kind("fieldmodel", MOB_FIELD_MODEL, PARM_STRING, "Driving field dep. model"),
    MobilityRow::flag("init", MOB_INIT, "Initialize with defaults", &Mob::init, MOBILITY_INIT),
};
// A row added without raising the count in the header, or the reverse, stops the build.
static_assert(std::size(mobilityRows) == MOBILITY_PARAM_COUNT);

// A model name: the first of the names (in order) of which the text is a
// prefix of at least one character; 0 for none.
struct MobilityModelName {
    const char* name;
    int model;
};

// No two names in a list share a first letter, so one letter is enough: "a" gives 3.
constexpr MobilityModelName concentrationModels[] = { { "ct", 2 }, { "ar", 3 }, { "uf", 4 }, { "sg", 1 }, { "ga", 5 } };
// There is no uf here, so that name gives 0 for the driving field but 4 for the concentration.
constexpr MobilityModelName fieldModels[] = { { "ct", 2 }, { "ar", 3 }, { "sg", 1 }, { "ga", 5 } };

template <std::size_t N>
int mobilityModel(const MobilityModelName (&names)[N], const char* text)
{
    for (const MobilityModelName& entry : names) {
        if (txt_abbrev_nocase(entry.name, text ? text : "", 1))
            return entry.model;
    }
    return 0;
}

} // namespace

constexpr std::array<ParamDescriptor, MOBILITY_PARAM_COUNT> mobilityParams = cardDescriptors(mobilityRows);
const int mobilityParamCount = MOBILITY_PARAM_COUNT;

namespace {

// The rows of the kind's own switch.
ErrorCode mobilityOwnRow(MobilityCardRec* here, int id, const ParamValue* value)
{
    // Any id but concmodel is taken as fieldmodel, so a further row of this sort needs its own
    // branch here.
    bool concentration = id == MOB_CONC_MODEL;
    int model = concentration ? mobilityModel(concentrationModels, value->sValue)
                              : mobilityModel(fieldModels, value->sValue);
    // Leaving before the store keeps both the number and the given bit as they were, so an earlier
    // valid name on the card stands.
    if (model == 0)
        return ERR_OK;  // a name that matches nothing is ignored
    if (concentration) {
        here->concModel = model;
        cardGiven(here, MOBILITY_CONC_MODEL);
    } else {
        here->fieldModel = model;
        cardGiven(here, MOBILITY_FIELD_MODEL);
    }
    return ERR_OK;
}

} // namespace

ErrorCode mobilitySetParam(int id, ParamValue* value, void* card)
{
    return cardSetWithOwn(mobilityRows, card, id, value, mobilityOwnRow);
}
