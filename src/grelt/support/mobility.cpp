/*
 * Turns mobility cards into entries of a material's tables and evaluates the carriers' mobilities
 * from them. mobilitySetup checks the whole card list first and then applies the cards in list
 * order, so a later card overrides an earlier one for the same entry. Evaluation takes two steps:
 * concDepMobility writes the low-field value, and fieldDepMobility reads it through mu and
 * overwrites it. updateMobilityTemp multiplies the same stored entries in place, so it belongs
 * after the cards and before the evaluation.
 */
#include "grelt/support/mobility.h"

#include "grelt/input/card_report.h"
#include "grelt/input/card_rows.h"
#include "grelt/input/mobility_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"

#include "circuit/frontend_interface.h"

#include <algorithm>
#include <cmath>

namespace {

// A template, so that it serves both the const list of mobilityCheck and the writable one of
// mobilitySetup. With duplicate ids the first material in the list is found.
template <typename Material>
Material* mobilityMaterial(Material* materials, int id)
{
    for (Material* m = materials; m; m = m->link) {
        if (m->id == id)
            return m;
    }
    return nullptr;
}

// Default table entries by concentration model: electrons and holes, each
// max, min, ntref, ntexp.
struct MobilityEntries {
    double max, min, ntref, ntexp;
};

struct ConcentrationDefaults {
    MobilityEntries electrons;
    MobilityEntries holes;
};

// Indexed by concModel - 1, so the order of the rows is fixed and a model has to be brought into 1
// to 5 before the lookup.
constexpr ConcentrationDefaults concentrationDefaults[] = {
    { { 1400, 75, 3e16, 0.5 }, { 480, 53, 4e16, 0.5 } },              // 1 (sg) and any other
    { { 1360, 92, 1.3e17, 0.91 }, { 520, 65, 2.4e17, 0.61 } },        // 2 (ct)
    { { 1340, 88, 1.26e17, 0.88 }, { 461.3, 54.3, 2.35e17, 0.88 } },  // 3 (ar)
    { { 1412, 232, 8e16, 0.9 }, { 500, 130, 8e17, 1.25 } },           // 4 (uf)
    { { 5000, 50, 1e17, 1.0 }, { 400, 40, 1e17, 1.0 } },              // 5 (ga)
};

// The four table entries of a carrier and population.
struct MobilityTable {
    // Pointers into the material itself: writing through them changes the material, and they are
    // valid only while it exists.
    double* max;
    double* min;
    double* ntref;
    double* ntexp;
};

// The population is the index into each array; a carrier other than MOBILITY_HOLES selects the
// electron entries.
MobilityTable mobilityTable(MaterialInfo* m, int carrier, int population)
{
    if (carrier == MOBILITY_HOLES)
        return { &m->mupMax[population], &m->mupMin[population], &m->ntrefP[population], &m->ntexpP[population] };
    return { &m->munMax[population], &m->munMin[population], &m->ntrefN[population], &m->ntexpN[population] };
}

// The low-field mobility of one population at |N|.
double mobilityAtDoping(int concModel, double max, double min, double ntref, double ntexp, double n)
{
    // Falls from max at n = 0 towards min at high doping and is halfway at n = ntref: for the
    // electrons of model 2 at 1.3e17, 92 + 1268 / 2 = 726.
    if (concModel >= 2 && concModel <= 5)
        return min + (max - min) / (1.0 + std::pow(n / ntref, ntexp));
    // c makes min the limit at high doping: n / (ntref + n / (c - 1)) tends to c - 1, the bracket
    // to c, and c^ntexp is max / min. With 1400, 75 and 0.5, c is about 348.
    double c = std::pow(max / min, 1.0 / ntexp);
    return max / std::pow(1.0 + n / (ntref + n / (c - 1.0)), ntexp);
}

// Applies one checked card to its material.
void mobilityApply(const MobilityCardRec* card, MaterialInfo* m)
{
    // Both models are settled before the defaults are loaded, because mobilityDefaults needs the
    // pair and a card may give only one; the other comes from the material.
    int concModel = cardIsGiven(card, MOBILITY_CONC_MODEL) ? card->concModel : m->concModel;
    int fieldModel = cardIsGiven(card, MOBILITY_FIELD_MODEL) ? card->fieldModel : m->fieldModel;
    // The defaults go in before the single values below, so that values on the same card override
    // them.
    if (cardIsGiven(card, MOBILITY_INIT))
        mobilityDefaults(m, card->carrier, card->population, concModel, fieldModel);
    // Stores the card's number as given, replacing the one mobilityDefaults normalised.
    // mobilityAtDoping treats a number outside 2 to 5 like model 1.
    if (cardIsGiven(card, MOBILITY_CONC_MODEL))
        m->concModel = concModel;
    if (cardIsGiven(card, MOBILITY_FIELD_MODEL))
        m->fieldModel = fieldModel;
    bool holes = card->carrier == MOBILITY_HOLES;
    MobilityTable table = mobilityTable(m, card->carrier, card->population);
    if (cardIsGiven(card, MOBILITY_MUMAX))
        *table.max = card->mumax;
    if (cardIsGiven(card, MOBILITY_MUMIN))
        *table.min = card->mumin;
    if (cardIsGiven(card, MOBILITY_NTREF))
        *table.ntref = card->ntref;
    if (cardIsGiven(card, MOBILITY_NTEXP))
        *table.ntexp = card->ntexp;
    // The values from here on exist once per carrier, not per population, so a card for the
    // minority population changes them too.
    if (cardIsGiven(card, MOBILITY_VSAT))
        (holes ? m->vsatP : m->vsatN) = card->vsat;
    if (cardIsGiven(card, MOBILITY_VWARM))
        (holes ? m->vwarmP : m->vwarmN) = card->vwarm;
    if (cardIsGiven(card, MOBILITY_MUS))
        (holes ? m->mups : m->muns) = card->mus;
    // Critical fields become their inverses, kept away from a division by 0.
    if (cardIsGiven(card, MOBILITY_EC_A))
        (holes ? m->thetaAP : m->thetaAN) = 1.0 / std::max(card->ecA, 1e-20);
    // The sign of ecB survives while its magnitude is squared: -2 gives -0.25. The floor of 1e-20
    // limits the result to 1e40 in magnitude.
    if (cardIsGiven(card, MOBILITY_EC_B)) {
        double size = std::max(std::fabs(card->ecB), 1e-20);
        (holes ? m->thetaBP : m->thetaBN) = (card->ecB < 0.0 ? -1.0 : 1.0) / (size * size);
    }
}

} // namespace

// Returns at the first faulty card, so later cards are neither reported nor completed. The carrier
// and population are written into the cards because mobilityApply reads both without asking
// whether they were given.
ErrorCode mobilityCheck(MobilityCardRec* cards, const MaterialInfo* materials)
{
    int index = 1;
    for (MobilityCardRec* card = cards; card; card = card->link, index++) {
        bool error = false;
        if (!cardIsGiven(card, MOBILITY_MATERIAL)) {
            cardReport(ERR_WARNING, "mobility card %d is missing a material index", index);
            error = true;
        } else if (!mobilityMaterial(materials, card->material)) {
            cardReport(ERR_WARNING, "mobility card %d specifies a non-existent material", index);
            error = true;
        }
        if (!cardIsGiven(card, MOBILITY_CARRIER))
            card->carrier = MOBILITY_ELECTRONS;
        if (!cardIsGiven(card, MOBILITY_POPULATION))
            card->population = CARRIER_MAJORITY;
        if (!cardIsGiven(card, MOBILITY_INIT))
            card->init = 0;
        if (error)
            return ERR_BAD_CARD;
    }
    return ERR_OK;
}

// No material is changed unless every card has passed the check.
ErrorCode mobilitySetup(MobilityCardRec* cards, MaterialInfo* materials)
{
    ErrorCode code = mobilityCheck(cards, materials);
    if (code != ERR_OK)
        return code;
    // The check has already found a material for each card, so the lookup does not return null
    // here.
    for (const MobilityCardRec* card = cards; card; card = card->link)
        mobilityApply(card, mobilityMaterial(materials, card->material));
    return ERR_OK;
}

// The table entries belong to one carrier and population, but concModel is a single value for the
// material, so the last call decides it for both carriers.
void mobilityDefaults(MaterialInfo* material, int carrier, int population, int concModel, int fieldModel)
{
    // Has to precede the lookup, since a model such as 0 or 9 would index outside the five rows.
    if (concModel < 2 || concModel > 5)
        concModel = 1;
    const ConcentrationDefaults& d = concentrationDefaults[concModel - 1];
    const MobilityEntries& entries = carrier == MOBILITY_HOLES ? d.holes : d.electrons;
    MobilityTable table = mobilityTable(material, carrier, population);
    *table.max = entries.max;
    *table.min = entries.min;
    *table.ntref = entries.ntref;
    *table.ntexp = entries.ntexp;
    material->concModel = concModel;
    // The field model and the velocities have no minority version, so a minority call leaves them
    // as they are.
    if (population != CARRIER_MAJORITY)
        return;
    bool holes = carrier == MOBILITY_HOLES;
    // References, so that the assignments in the switch reach the material.
    double& vsat = holes ? material->vsatP : material->vsatN;
    double& vwarm = holes ? material->vwarmP : material->vwarmN;
    switch (fieldModel) {
    // Models 2 to 4 leave vwarm alone; the formulas fieldDepMobility uses for them depend on vsat
    // only.
    case 2:
        material->fieldModel = 2;
        vsat = holes ? 9.5e6 : 1.1e7;
        break;
    case 3:
    // Stored as 3, which fieldDepMobility evaluates by the same formulas as 4.
    case 4:
        material->fieldModel = 3;
        vsat = holes ? 9.0e6 : 1.38e7;
        break;
    case 5:
        material->fieldModel = 5;
        vsat = 7.7e6;
        vwarm = 2.31e7;
        break;
    default:
        material->fieldModel = 1;
        vsat = holes ? 1.2e7 : 1.036e7;
        vwarm = holes ? 2.928e6 : 4.9e6;
        break;
    }
}

// The scaling accumulates: a second call scales the already scaled values again, even at an
// unchanged temperature. The entries therefore have to be unscaled on entry.
void updateMobilityTemp(MaterialInfo* material)
{
    if (!numericalSettings.tmpmob)
        return;
    double temp = currentGlobals.Temp;
    double t = temp / 300.0;
    double minFactor = std::pow(t, -0.57);
    double refFactor = std::pow(t, 2.4);
    double expFactor = std::pow(t, -0.146);
    for (int carrier : { MOBILITY_ELECTRONS, MOBILITY_HOLES }) {
        double maxFactor = std::pow(t, carrier == MOBILITY_HOLES ? -2.23 : -2.33);
        for (int population : { CARRIER_MAJORITY, CARRIER_MINORITY }) {
            MobilityTable table = mobilityTable(material, carrier, population);
            // Kept in a local because the new maximum needs the old minimum: the spread max - min
            // and the minimum scale with different powers, and storing the minimum first would mix
            // scaled and unscaled values.
            double min = *table.min * minFactor;
            *table.max = min + (*table.max - *table.min) * maxFactor;
            *table.min = min;
            *table.ntref *= refFactor;
            *table.ntexp *= expFactor;
        }
    }
    // Unlike the table factors, these are not 1 at 300: tanh(175 / 300) is about 0.525, which
    // makes the electron factor about 0.725.
    double electrons = std::sqrt(std::tanh(175.0 / temp));
    double holes = std::sqrt(std::tanh(312.0 / temp));
    material->vsatN *= electrons;
    material->vwarmN *= electrons;
    material->vsatP *= holes;
    material->vwarmP *= holes;
}

void concDepMobility(const MaterialInfo* m, double magnitude, double netDoping, double* mun, double* mup)
{
    // Electrons are the majority carrier in n-type (and undoped) material.
    int electrons = netDoping >= 0.0 ? CARRIER_MAJORITY : CARRIER_MINORITY;
    int holes = netDoping >= 0.0 ? CARRIER_MINORITY : CARRIER_MAJORITY;
    if (!numericalSettings.conmob) {
        *mun = m->munMax[electrons];
        *mup = m->mupMax[holes];
        return;
    }
    // The type of the material was already taken from netDoping; here only the size counts, and
    // std::pow would give NaN for a negative base with a fractional exponent.
    double n = std::fabs(magnitude);
    *mun = mobilityAtDoping(m->concModel, m->munMax[electrons], m->munMin[electrons], m->ntrefN[electrons],
                            m->ntexpN[electrons], n);
    *mup = mobilityAtDoping(m->concModel, m->mupMax[holes], m->mupMin[holes], m->ntrefP[holes], m->ntexpP[holes], n);
}

// On entry mu holds the low-field mobility, so a second call on the same variable would reduce it
// twice.
void fieldDepMobility(const MaterialInfo* m, double* mu, int carrier, double* dmu, double field)
{
    if (!numericalSettings.fldmob)
        return;
    bool holes = carrier == MOBILITY_HOLES;
    double mu0 = *mu;
    // The formulas work on |field|; s turns the derivative by |field| into the one by field.
    double s = field < 0.0 ? -1.0 : 1.0;
    double a = std::fabs(field);
    double vsat = holes ? m->vsatP : m->vsatN;
    double vwarm = holes ? m->vwarmP : m->vwarmN;
    switch (m->fieldModel) {
    case 2:
    case 3:
    case 4:
        // Both derivatives reuse the *mu just stored, so the value has to be written first. At z =
        // 1 holes keep half of mu0 and electrons 1 / sqrt(2), about 0.71.
        if (holes) {
            // mu0 / (1 + z), z = mu0 a / vsat
            double z = mu0 * a / vsat;
            *mu = mu0 / (1.0 + z);
            *dmu = -s * (*mu) * (*mu) / vsat;
        } else {
            // mu0 / sqrt(1 + z^2)
            double z = mu0 * a / vsat;
            double d = 1.0 + z * z;
            *mu = mu0 / std::sqrt(d);
            *dmu = -s * (*mu) * z * (mu0 / vsat) / d;
        }
        return;
    case 5: {
        // mu0 (1 + k x^3) / (1 + x^4), x = mu0 a / vwarm, k = vsat / vwarm
        double x = mu0 * a / vwarm;
        // For large x the mobility tends to mu0 k / x = vsat / a, so mobility times field levels
        // off at vsat. With the default velocities k is 1/3, and x = 1 gives 2/3 of mu0.
        double k = vsat / vwarm;
        double x2 = x * x;
        double x3 = x2 * x;
        double top = 1.0 + k * x3;
        double bottom = 1.0 + x3 * x;
        *mu = mu0 * top / bottom;
        *dmu = s * mu0 * (3.0 * k * x2 * bottom - top * 4.0 * x3) / (bottom * bottom) * (mu0 / vwarm);
        return;
    }
    default: {
        // mu0 / sqrt(1 + x^2/(x + c) + y^2), x = mu0 a / vwarm, y = mu0 a / vsat
        double x = mu0 * a / vwarm;
        double y = mu0 * a / vsat;
        double c = holes ? 1.6 : 8.8;
        double d = 1.0 + x * x / (x + c) + y * y;
        // The derivative of x^2 / (x + c) by x is ratio (2 - ratio), which is how it enters *dmu
        // below.
        double ratio = x / (x + c);
        *mu = mu0 / std::sqrt(d);
        *dmu = -s * (*mu) * (ratio * (2.0 - ratio) * mu0 / vwarm + 2.0 * y * mu0 / vsat) / (2.0 * d);
        return;
    }
    }
}
