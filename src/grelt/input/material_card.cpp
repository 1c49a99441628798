// The material (and physics) sub-cards and the MaterialInfo list made from
// them.
#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_list.h"
#include "grelt/input/card_report.h"
#include "grelt/input/card_rows.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"

#include "circuit/frontend_interface.h"

#include <iterator>
#include <type_traits>

// A trivial record has no default member initializers and no constructor that does work, so adding
// either to MaterialCardRec stops the build here. Start values such as the silicon kind have to be
// filled in by code, as materialCheck does.
static_assert(std::is_trivial_v<MaterialCardRec>);

namespace {

// A permittivity above this is relative to the vacuum's.
constexpr double RELATIVE_PERMITTIVITY_LIMIT = 0.1;
// Factor from a relative permittivity to F/cm. Relative values are 1 or more, while absolute ones
// in F/cm lie many orders of magnitude below the limit of 0.1, so the size of a card's value is
// enough to tell the two forms apart.
constexpr double VACUUM_PERMITTIVITY = 8.854e-14;  // F/cm

// Parameter ids, which materialRows ties to keywords and materialSetParam receives. They are
// separate from the MATERIAL_ constants for given bits and kinds, and the two sets must not be
// mixed. An alias row repeats the id of its main keyword, so nc, nc0 and nc300 all arrive as
// MAT_NC.
enum : int {
    MAT_NUMBER = 1,
    MAT_INSULATOR,
    MAT_OXIDE,
    MAT_NITRIDE,
    MAT_SEMICONDUCTOR,
    MAT_SILICON,
    MAT_POLYSILICON,
    MAT_GAAS,
    MAT_NC,
    MAT_NV,
    MAT_EG,
    MAT_DEGDT,
    MAT_TREF,
    MAT_DEGDC,
    MAT_CREF,
    MAT_DEGDN,
    MAT_NREF,
    MAT_DEGDP,
    MAT_PREF,
    MAT_AFFINITY,
    MAT_PERMITTIVITY,
    MAT_TN,
    MAT_TP,
    MAT_NSRHN,
    MAT_NSRHP,
    MAT_CN,
    MAT_CP,
    MAT_ARICHN,
    MAT_ARICHP,
};

using MaterialRow = CardRow<MaterialCardRec>;
using Mat = MaterialCardRec;

// Columns: keyword, id, description, field, kind or given bit. A kind flag
// sets the kind; negated, it clears a kind that it had set.
constexpr MaterialRow materialRows[] = {
    MaterialRow::integerValue("number", MAT_NUMBER, "Material ID number", &Mat::number, MATERIAL_NUMBER),
    MaterialRow::role("insulator", MAT_INSULATOR, "Insulator", &Mat::kind, MATERIAL_INSULATOR, MATERIAL_KIND),
    MaterialRow::role("oxide", MAT_OXIDE, "Oxide", &Mat::kind, MATERIAL_OXIDE, MATERIAL_KIND),
    MaterialRow::role("oxide", MAT_OXIDE, "Oxide", &Mat::kind, MATERIAL_OXIDE, MATERIAL_KIND).alias("sio2"),
    MaterialRow::role("nitride", MAT_NITRIDE, "Nitride", &Mat::kind, MATERIAL_NITRIDE, MATERIAL_KIND),
    MaterialRow::role("nitride", MAT_NITRIDE, "Nitride", &Mat::kind, MATERIAL_NITRIDE, MATERIAL_KIND).alias("si3n4"),
    MaterialRow::role("semiconductor", MAT_SEMICONDUCTOR, "Semiconductor", &Mat::kind, MATERIAL_SEMICONDUCTOR,
                      MATERIAL_KIND),
    MaterialRow::role("silicon", MAT_SILICON, "Silicon", &Mat::kind, MATERIAL_SILICON, MATERIAL_KIND),
    MaterialRow::role("polysilicon", MAT_POLYSILICON, "Polysilicon", &Mat::kind, MATERIAL_POLYSILICON, MATERIAL_KIND),
    MaterialRow::role("gaas", MAT_GAAS, "Gallium-Arsenide", &Mat::kind, MATERIAL_GAAS, MATERIAL_KIND),
    MaterialRow::realValue("nc", MAT_NC, "Conduction band density", &Mat::nc, MATERIAL_NC),
    MaterialRow::realValue("nc", MAT_NC, "Conduction band density", &Mat::nc, MATERIAL_NC).alias("nc0"),
    MaterialRow::realValue("nc", MAT_NC, "Conduction band density", &Mat::nc, MATERIAL_NC).alias("nc300"),
    MaterialRow::realValue("nv", MAT_NV, "Valence band density", &Mat::nv, MATERIAL_NV),
    MaterialRow::realValue("nv", MAT_NV, "Valence band density", &Mat::nv, MATERIAL_NV).alias("nv0"),
    MaterialRow::realValue("nv", MAT_NV, "Valence band density", &Mat::nv, MATERIAL_NV).alias("nv300"),
    MaterialRow::realValue("eg", MAT_EG, "Energy gap", &Mat::eg, MATERIAL_EG),
    MaterialRow::realValue("eg", MAT_EG, "Energy gap", &Mat::eg, MATERIAL_EG).alias("eg0"),
    MaterialRow::realValue("eg", MAT_EG, "Energy gap", &Mat::eg, MATERIAL_EG).alias("eg300"),
    MaterialRow::realValue("deg.dt", MAT_DEGDT, "Bandgap narrowing w/ temp", &Mat::dEgdT, MATERIAL_DEGDT),
    MaterialRow::realValue("deg.dt", MAT_DEGDT, "Bandgap narrowing w/ temp", &Mat::dEgdT, MATERIAL_DEGDT).alias("egalpha"),
    MaterialRow::realValue("eg.tref", MAT_TREF, "E-gap reference temperature", &Mat::tref, MATERIAL_TREF),
    MaterialRow::realValue("eg.tref", MAT_TREF, "E-gap reference temperature", &Mat::tref, MATERIAL_TREF).alias("egbeta"),
    MaterialRow::kind("deg.dc", MAT_DEGDC, PARM_REAL, "Bandgap narrowing w/ N&P doping"),
    MaterialRow::kind("eg.cref", MAT_CREF, PARM_REAL, "E-gap reference conc (N&P type)"),
    MaterialRow::kind("eg.cref", MAT_CREF, PARM_REAL, "E-gap reference conc (N&P type)").alias("nbgn"),
    MaterialRow::realValue("deg.dn", MAT_DEGDN, "Bandgap narrowing w/ N doping", &Mat::dEgdN, MATERIAL_DEGDN),
    MaterialRow::realValue("eg.nref", MAT_NREF, "E-gap reference conc (N type)", &Mat::nref, MATERIAL_NREF),
    MaterialRow::realValue("eg.nref", MAT_NREF, "E-gap reference conc (N type)", &Mat::nref, MATERIAL_NREF).alias("nbgnn"),
    MaterialRow::realValue("deg.dp", MAT_DEGDP, "Bandgap narrowing w/ P doping", &Mat::dEgdP, MATERIAL_DEGDP),
    MaterialRow::realValue("eg.pref", MAT_PREF, "E-gap reference conc (P type)", &Mat::pref, MATERIAL_PREF),
    MaterialRow::realValue("eg.pref", MAT_PREF, "E-gap reference conc (P type)", &Mat::pref, MATERIAL_PREF).alias("nbgnp"),
    MaterialRow::realValue("affinity", MAT_AFFINITY, "Electron affinity", &Mat::affinity, MATERIAL_AFFINITY),
    MaterialRow::realValue("permittivity", MAT_PERMITTIVITY, "Dielectric permittivity", &Mat::permittivity,
                           MATERIAL_PERMITTIVITY),
    MaterialRow::realValue("permittivity", MAT_PERMITTIVITY, "Dielectric permittivity", &Mat::permittivity,
                           MATERIAL_PERMITTIVITY).alias("epsilon"),
    MaterialRow::realValue("tn", MAT_TN, "SRH electron lifetime", &Mat::tn, MATERIAL_TN),
    MaterialRow::realValue("tn", MAT_TN, "SRH electron lifetime", &Mat::tn, MATERIAL_TN).alias("tn0"),
    MaterialRow::realValue("tn", MAT_TN, "SRH electron lifetime", &Mat::tn, MATERIAL_TN).alias("taun0"),
    MaterialRow::realValue("tp", MAT_TP, "SRH hole lifetime", &Mat::tp, MATERIAL_TP),
    MaterialRow::realValue("tp", MAT_TP, "SRH hole lifetime", &Mat::tp, MATERIAL_TP).alias("tp0"),
    MaterialRow::realValue("tp", MAT_TP, "SRH hole lifetime", &Mat::tp, MATERIAL_TP).alias("taup0"),
    MaterialRow::realValue("nsrhn", MAT_NSRHN, "SRH reference conc (electrons)", &Mat::nsrhn, MATERIAL_NSRHN),
    MaterialRow::realValue("nsrhn", MAT_NSRHN, "SRH reference conc (electrons)", &Mat::nsrhn, MATERIAL_NSRHN).alias("srh.nref"),
    MaterialRow::realValue("nsrhp", MAT_NSRHP, "SRH reference conc (holes)", &Mat::nsrhp, MATERIAL_NSRHP),
    MaterialRow::realValue("nsrhp", MAT_NSRHP, "SRH reference conc (holes)", &Mat::nsrhp, MATERIAL_NSRHP).alias("srh.pref"),
    MaterialRow::realValue("cn", MAT_CN, "Auger coefficient (electrons)", &Mat::cn, MATERIAL_CN),
    MaterialRow::realValue("cn", MAT_CN, "Auger coefficient (electrons)", &Mat::cn, MATERIAL_CN).alias("cnaug"),
    MaterialRow::realValue("cn", MAT_CN, "Auger coefficient (electrons)", &Mat::cn, MATERIAL_CN).alias("augn"),
    MaterialRow::realValue("cp", MAT_CP, "Auger coefficient (holes)", &Mat::cp, MATERIAL_CP),
    MaterialRow::realValue("cp", MAT_CP, "Auger coefficient (holes)", &Mat::cp, MATERIAL_CP).alias("cpaug"),
    MaterialRow::realValue("cp", MAT_CP, "Auger coefficient (holes)", &Mat::cp, MATERIAL_CP).alias("augp"),
    MaterialRow::realValue("arichn", MAT_ARICHN, "Richardson constant (electrons)", &Mat::arichn, MATERIAL_ARICHN),
    MaterialRow::realValue("arichp", MAT_ARICHP, "Richardson constant (holes)", &Mat::arichp, MATERIAL_ARICHP),
};
// Alias rows count as rows of their own, so another spelling of a keyword also means raising
// MATERIAL_PARAM_COUNT, which sizes materialParams as well.
static_assert(std::size(materialRows) == MATERIAL_PARAM_COUNT);

// The given values of a card over the defaults of its kind: columns card
// field, given bit, material field.
struct MaterialValue {
    // Both sides are pointers to members, not addresses, so one constant table serves whichever
    // card and material it is applied to.
    double MaterialCardRec::*card;
    // Tested before the copy; without it, a field left out on the card would overwrite the
    // default.
    int bit;
    double MaterialInfo::*material;
};

// These fields are copied unchanged. Permittivity is absent because it may need scaling, number
// and kind because they are set before the defaults. The combined keywords deg.dc and eg.cref need
// no entries, as materialOwnRow has already turned them into N and P fields. A new plain value
// needs an entry here as well as its row, or the card would accept it and the material would never
// receive it.
constexpr MaterialValue materialValues[] = {
    { &Mat::affinity, MATERIAL_AFFINITY, &MaterialInfo::affin }, { &Mat::nc, MATERIAL_NC, &MaterialInfo::nc },
    { &Mat::nv, MATERIAL_NV, &MaterialInfo::nv },               { &Mat::eg, MATERIAL_EG, &MaterialInfo::eg },
    { &Mat::dEgdT, MATERIAL_DEGDT, &MaterialInfo::dEgdT },      { &Mat::tref, MATERIAL_TREF, &MaterialInfo::tref },
    { &Mat::dEgdN, MATERIAL_DEGDN, &MaterialInfo::dEgdN },      { &Mat::nref, MATERIAL_NREF, &MaterialInfo::nref },
    { &Mat::dEgdP, MATERIAL_DEGDP, &MaterialInfo::dEgdP },      { &Mat::pref, MATERIAL_PREF, &MaterialInfo::pref },
    { &Mat::tn, MATERIAL_TN, &MaterialInfo::tn0 },              { &Mat::tp, MATERIAL_TP, &MaterialInfo::tp0 },
    { &Mat::nsrhn, MATERIAL_NSRHN, &MaterialInfo::nsrhn },      { &Mat::nsrhp, MATERIAL_NSRHP, &MaterialInfo::nsrhp },
    { &Mat::cn, MATERIAL_CN, &MaterialInfo::cnAug },            { &Mat::cp, MATERIAL_CP, &MaterialInfo::cpAug },
    { &Mat::arichn, MATERIAL_ARICHN, &MaterialInfo::arichn },   { &Mat::arichp, MATERIAL_ARICHP, &MaterialInfo::arichp },
};

} // namespace

// Built at compile time from the rows, so a change to a row reaches its descriptor without a
// second edit.
constexpr std::array<ParamDescriptor, MATERIAL_PARAM_COUNT> materialParams = cardDescriptors(materialRows);
const int materialParamCount = MATERIAL_PARAM_COUNT;

namespace {

// The rows of the kind's own switch.
ErrorCode materialOwnRow(MaterialCardRec* here, int id, const ParamValue* value)
{
    // Handles the two keywords that stand for an N and a P value at once. Their rows name no
    // field, so the row table alone can't store them.
    switch (id) {
    case MAT_DEGDC:
        // These are the same fields that deg.dn and deg.dp name, so the later setting wins: deg.dc
        // = 2 followed by deg.dn = 1 ends with 1 for N and 2 for P.
        here->dEgdN = here->dEgdP = value->rValue;
        // Both bits are needed, since materialSetup copies a field only when that field's own bit
        // is set.
        cardGiven(here, MATERIAL_DEGDN);
        cardGiven(here, MATERIAL_DEGDP);
        return ERR_OK;
    case MAT_CREF:
        here->nref = here->pref = value->rValue;
        cardGiven(here, MATERIAL_NREF);
        cardGiven(here, MATERIAL_PREF);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

} // namespace

// The void pointer must be a MaterialCardRec; nothing here can check that.
ErrorCode materialSetParam(int id, ParamValue* value, void* card)
{
    return cardSetWithOwn(materialRows, card, id, value, materialOwnRow);
}

// Completes and checks the list in one pass and stops at the first fault, so cards behind it may
// still lack a kind. An empty list passes. The filled-in silicon kind doesn't set its given bit,
// so a repeated check treats the card the same way.
ErrorCode materialCheck(MaterialCardRec* cards)
{
    int index = 1;
    for (MaterialCardRec* card = cards; card; card = card->link, index++) {
        if (!cardIsGiven(card, MATERIAL_KIND))
            card->kind = MATERIAL_SILICON;
        // This has to come before the search for duplicates. The cards in front have passed the
        // same test, so the search compares only numbers that were really given.
        if (!cardIsGiven(card, MATERIAL_NUMBER)) {
            cardReport(ERR_WARNING, "material card %d is missing an id number", index);
            return ERR_BAD_CARD;
        }
        int earlier = 1;
        // Looking only at the cards in front keeps a card from matching itself. With ids 1, 2, 1
        // the third card meets the first, and the message names cards 1 and 3 and id 1. Card
        // positions count from 1 in list order and are independent of the ids.
        for (MaterialCardRec* other = cards; other != card; other = other->link, earlier++) {
            if (other->number == card->number) {
                cardReport(ERR_WARNING, "material cards %d and %d use same id %d", earlier, index, card->number);
                return ERR_BAD_CARD;
            }
        }
    }
    return ERR_OK;
}

// Nothing is built until all cards have passed the check, so a card fault leaves the caller with a
// null list. An empty card list gives ERR_OK and no materials.
ErrorCode materialSetup(MaterialCardRec* cards, MaterialInfo** materials)
{
    *materials = nullptr;
    ErrorCode result = materialCheck(cards);
    if (result != ERR_OK)
        return result;
    for (MaterialCardRec* card = cards; card; card = card->link) {
        MaterialInfo* made = cardAppendNew(materials);
        made->id = card->number;
        // The kind must be stored before materialDefaults runs, because the material is all that
        // call is given to choose the defaults by.
        made->materialKind = card->kind;
        materialDefaults(made);
        // Comes after the defaults, which would otherwise replace the card's value. A permittivity
        // of 11.7 is above the limit and becomes 11.7 * 8.854e-14 = 1.036e-12 F/cm, while an
        // entered 1.036e-12 is kept. Exactly 0.1 counts as absolute.
        if (cardIsGiven(card, MATERIAL_PERMITTIVITY))
            made->eps = card->permittivity > RELATIVE_PERMITTIVITY_LIMIT ? card->permittivity * VACUUM_PERMITTIVITY
                                                                         : card->permittivity;
        // A card that gives only eg changes eg and keeps the other defaults. A given zero is
        // copied too, since the bit decides and not the value.
        for (const MaterialValue& v : materialValues) {
            if (cardIsGiven(card, v.bit))
                made->*v.material = card->*v.card;
        }
    }
    return ERR_OK;
}
