/*
 * Turns the parameters of doping cards into the DopingProfile records that oneDimNodeDoping and
 * twoDimNodeDoping evaluate at mesh nodes. dopingSetParam stores the parameters one at a time and
 * marks them in the card's given mask. dopingSetup later runs dopingCheck, which uses the mask to
 * reject or complete cards, and then dopingProfileOf, which translates the card's constants, reads
 * a table if needed and places the box. Defaults do not set given bits, so a set bit still means
 * that the deck gave the value when the box edges are placed.
 */
#include "grelt/input/doping_card.h"

#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_list.h"
#include "grelt/input/card_report.h"
#include "grelt/input/card_rows.h"
#include "grelt/input/doping_profile.h"
#include "grelt/input/mesh_card.h"

#include "circuit/frontend_interface.h"

#include <cmath>
#include <iterator>
#include <type_traits>

// The card is plain data that raw memory can hold without a constructor or destructor call; a
// member such as std::string would stop the build here.
static_assert(std::is_trivial_v<DopingCardRec>);

namespace {

// The deck gives lengths in microns and the card keeps them in cm: char.length=0.5 is stored as
// 5e-5.
constexpr double CM_PER_MICRON = 1e-4;

enum : int {
    DOP_DOMAINS = 1,
    DOP_UNIFORM,
    DOP_LINEAR,
    DOP_GAUSSIAN,
    DOP_ERFC,
    DOP_EXPONENTIAL,
    DOP_SUPREM3,
    DOP_ASCII,
    DOP_INFILE,
    DOP_LAT_ROTATE,
    DOP_LAT_UNIF,
    DOP_LAT_LINF,
    DOP_LAT_GAUSS,
    DOP_LAT_ERFC,
    DOP_LAT_EXP,
    DOP_BORON,
    DOP_PHOSPHORUS,
    DOP_ARSENIC,
    DOP_ANTIMONY,
    DOP_ACCEPTOR,
    DOP_DONOR,
    DOP_X_AXIS,
    DOP_Y_AXIS,
    DOP_X_LOW,
    DOP_X_HIGH,
    DOP_Y_LOW,
    DOP_Y_HIGH,
    DOP_CONC,
    DOP_LOCATION,
    DOP_CHAR_LENGTH,
    DOP_RATIO_LAT,
};

using DopingRow = CardRow<DopingCardRec>;
using Dop = DopingCardRec;
// The alternatives of a group share one bit, which is how the first one wins: after gaussian has
// set bit 8, a following erfc finds it set and leaves the profile at 3.
constexpr int PROFILE_BIT = DOPING_GIVEN_PROFILE;
constexpr int LATERAL_BIT = DOPING_GIVEN_LATERAL;
constexpr int IMPURITY_BIT = DOPING_GIVEN_IMPURITY;
constexpr int AXIS_BIT = DOPING_GIVEN_AXIS;

// Columns: keyword, id, description, field, constant or scale, given bit.
// In the profile, lateral, impurity and axis groups the first flag of a
// card wins.
constexpr DopingRow dopingRows[] = {
    DopingRow::kind("domains", DOP_DOMAINS, PARM_INT | PARM_VECTOR, "Domain(s) to dope"),
    DopingRow::first("uniform", DOP_UNIFORM, "Uniform doping", &Dop::profile, DOPING_UNIFORM, PROFILE_BIT),
    DopingRow::first("linear", DOP_LINEAR, "Linear graded doping", &Dop::profile, DOPING_LINEAR, PROFILE_BIT),
    DopingRow::first("gaussian", DOP_GAUSSIAN, "Gaussian doping", &Dop::profile, DOPING_GAUSSIAN, PROFILE_BIT),
    DopingRow::first("gaussian", DOP_GAUSSIAN, "Gaussian doping", &Dop::profile, DOPING_GAUSSIAN, PROFILE_BIT)
        .alias("gdiff", "Gaussian diffusion"),
    DopingRow::first("gaussian", DOP_GAUSSIAN, "Gaussian doping", &Dop::profile, DOPING_GAUSSIAN, PROFILE_BIT)
        .alias("gimp", "Gaussian implantation"),
    DopingRow::first("erfc", DOP_ERFC, "Error-function doping", &Dop::profile, DOPING_ERFC, PROFILE_BIT),
    DopingRow::first("erfc", DOP_ERFC, "Error-function doping", &Dop::profile, DOPING_ERFC, PROFILE_BIT).alias("errfc"),
    DopingRow::first("exponential", DOP_EXPONENTIAL, "Exponential doping", &Dop::profile, DOPING_EXPONENTIAL, PROFILE_BIT),
    DopingRow::kind("suprem3", DOP_SUPREM3, PARM_FLAG, "Suprem3 doping"),
    DopingRow::kind("ascii", DOP_ASCII, PARM_FLAG, "Ascii-input doping"),
    DopingRow::textValue("infile", DOP_INFILE, "Input-file name", &Dop::inputFile, DOPING_GIVEN_INPUT_FILE),
    DopingRow::constant("lat.rotate", DOP_LAT_ROTATE, "Rotate principal profile", &Dop::rotate, 1, DOPING_GIVEN_ROTATE),
    DopingRow::first("lat.unif", DOP_LAT_UNIF, "Uniform lateral falloff", &Dop::lateral, DOPING_UNIFORM, LATERAL_BIT),
    DopingRow::first("lat.linf", DOP_LAT_LINF, "Linear lateral falloff", &Dop::lateral, DOPING_LINEAR, LATERAL_BIT),
    DopingRow::first("lat.gauss", DOP_LAT_GAUSS, "Gaussian lateral falloff", &Dop::lateral, DOPING_GAUSSIAN, LATERAL_BIT),
    DopingRow::first("lat.erfc", DOP_LAT_ERFC, "Erfc lateral falloff", &Dop::lateral, DOPING_ERFC, LATERAL_BIT),
    DopingRow::first("lat.exp", DOP_LAT_EXP, "Exponential lateral falloff", &Dop::lateral, DOPING_EXPONENTIAL, LATERAL_BIT),
    DopingRow::first("boron", DOP_BORON, "Boron impurities", &Dop::impurity, IMPURITY_BORON, IMPURITY_BIT),
    DopingRow::first("phosphorus", DOP_PHOSPHORUS, "Phosphorus impurities", &Dop::impurity, IMPURITY_PHOSPHORUS, IMPURITY_BIT),
    DopingRow::first("arsenic", DOP_ARSENIC, "Arsenic impurities", &Dop::impurity, IMPURITY_ARSENIC, IMPURITY_BIT),
    DopingRow::first("antimony", DOP_ANTIMONY, "Antimony impurities", &Dop::impurity, IMPURITY_ANTIMONY, IMPURITY_BIT),
    DopingRow::first("p.type", DOP_ACCEPTOR, "P-type impurities", &Dop::impurity, IMPURITY_ACCEPTOR, IMPURITY_BIT),
    DopingRow::first("p.type", DOP_ACCEPTOR, "P-type impurities", &Dop::impurity, IMPURITY_ACCEPTOR, IMPURITY_BIT)
        .alias("acceptor", "Acceptor impurities"),
    DopingRow::first("n.type", DOP_DONOR, "N-type impurities", &Dop::impurity, IMPURITY_DONOR, IMPURITY_BIT),
    DopingRow::first("n.type", DOP_DONOR, "N-type impurities", &Dop::impurity, IMPURITY_DONOR, IMPURITY_BIT)
        .alias("donor", "Donor impurities"),
    DopingRow::first("x.axis", DOP_X_AXIS, "X principal axis", &Dop::axis, DOPING_X_AXIS, AXIS_BIT),
    DopingRow::first("y.axis", DOP_Y_AXIS, "Y principal axis", &Dop::axis, DOPING_Y_AXIS, AXIS_BIT),
    DopingRow::realValue("x.low", DOP_X_LOW, "Low X edge", &Dop::xLow, 0, CM_PER_MICRON),
    DopingRow::realValue("x.high", DOP_X_HIGH, "High X edge", &Dop::xHigh, 1, CM_PER_MICRON),
    DopingRow::realValue("y.low", DOP_Y_LOW, "Low Y edge", &Dop::yLow, 2, CM_PER_MICRON),
    DopingRow::realValue("y.high", DOP_Y_HIGH, "High Y edge", &Dop::yHigh, 3, CM_PER_MICRON),
    DopingRow::kind("conc", DOP_CONC, PARM_REAL, "Concentration"),
    DopingRow::kind("conc", DOP_CONC, PARM_REAL, "Concentration").alias("peak.conc", "Peak concentration"),
    DopingRow::realValue("location", DOP_LOCATION, "Peak location", &Dop::location, DOPING_GIVEN_LOCATION, CM_PER_MICRON),
    DopingRow::realValue("location", DOP_LOCATION, "Peak location", &Dop::location, DOPING_GIVEN_LOCATION, CM_PER_MICRON)
        .alias("range"),
    DopingRow::realValue("char.length", DOP_CHAR_LENGTH, "Characteristic length", &Dop::charLength,
                         DOPING_GIVEN_CHAR_LENGTH, CM_PER_MICRON),
    DopingRow::realValue("ratio.lat", DOP_RATIO_LAT, "Lateral ratio", &Dop::ratioLat, DOPING_GIVEN_RATIO_LAT),
};
// The 31 ids and the seven alias rows, which repeat the id of their main row, make 38. An added
// keyword or alias has to raise DOPING_PARAM_COUNT as well.
static_assert(std::size(dopingRows) == DOPING_PARAM_COUNT);

// The suprem3 and ascii flags: the first profile flag wins, but the two
// together (in either order) name a suprem3 export in ASCII form.
void dopingFileFlag(DopingCardRec* card, int flagProfile, int otherProfile)
{
    // For suprem3 followed by ascii, the first call stores 6 and the second finds 6 as its
    // otherProfile and stores 8. A repeated flag, or one that follows an analytic profile such as
    // gaussian, changes nothing.
    if (!cardIsGiven(card, PROFILE_BIT))
        card->profile = flagProfile;
    else if (card->profile == otherProfile)
        card->profile = DOPING_SUPREM3_ASCII;
    else
        return;
    cardGiven(card, PROFILE_BIT);
}

// The analytic profiles: the kind of a DopingProfile, and the text of a
// card that gives no concentration.
struct AnalyticProfile {
    int kind;
    const char* missingConc;
};

// Indexed by the card constants DOPING_UNIFORM (1) to DOPING_EXPONENTIAL (5), so the rows must
// keep that order; the empty first entry takes up index 0.
constexpr AnalyticProfile analyticProfiles[] = {
    {},
    { PROFILE_UNIFORM, "doping card %d needs conc of uniform distribution" },
    { PROFILE_LINEAR, "doping card %d needs peak conc of linear distribution" },
    { PROFILE_GAUSSIAN, "doping card %d needs peak conc of gaussian distribution" },
    { PROFILE_ERFC, "doping card %d needs peak conc of error-function distribution" },
    { PROFILE_EXPONENTIAL, "doping card %d needs peak conc of exponential distribution" },
};

// Relies on the three file kinds being the consecutive values 6 to 8.
bool dopingIsTable(int profile)
{
    return profile >= DOPING_SUPREM3 && profile <= DOPING_SUPREM3_ASCII;
}

// Card constants and PROFILE_ kinds are separate numberings, and the three file kinds all become
// PROFILE_TABLE, since the format no longer matters once the file is read. A value outside 1 to 8
// gives 0, which twoDimNodeDoping takes as no lateral fall-off.
int dopingProfileKind(int profile)
{
    if (dopingIsTable(profile))
        return PROFILE_TABLE;
    return profile >= DOPING_UNIFORM && profile <= DOPING_EXPONENTIAL ? analyticProfiles[profile].kind : 0;
}

// Fills the open edges of one axis of a profile's box: both given stay; one
// given spans to the device's end (uniform along the axis) or shrinks to
// that edge; none spans the device or sits at its middle.
void dopingBoxAxis(bool lowGiven, bool highGiven, bool uniform, double first, double last, double* low, double* high)
{
    // With mesh lines from 0 to 4e-4 and only the low edge given as 1e-4, a uniform axis gets the
    // box 1e-4 to 4e-4, while another gets 1e-4 to 1e-4, a single position from which the profile
    // falls off. With neither edge given, the second case sits at 2e-4.
    if (lowGiven && highGiven)
        return;
    if (lowGiven) {
        *high = uniform ? last : *low;
    } else if (highGiven) {
        *low = uniform ? first : *high;
    } else if (uniform) {
        *low = first;
        *high = last;
    } else {
        *low = *high = (first + last) * 0.5;
    }
}

// Takes the head and the tail of the list without comparing positions, so the lines must be in
// ascending order. Without lines, as for y in a one-dimensional device, both ends are 0 and open
// edges land there.
void dopingLineEnds(const MeshLineRec* lines, double* first, double* last)
{
    *first = *last = 0.0;
    if (!lines)
        return;
    *first = lines->position;
    for (const MeshLineRec* line = lines; line; line = line->link)
        *last = line->position;
}

// The profile of one checked card (its table, when it has one, is read).
ErrorCode dopingProfileOf(const DopingCardRec* card, const MeshLineRec* xLines, const MeshLineRec* yLines,
                          DopingProfile* profile, DopingTable** tables)
{
    profile->kind = dopingProfileKind(card->profile);
    profile->lateralKind = dopingProfileKind(card->lateral);
    profile->rotate = card->rotate;
    // The profile gets its own copy of the domain ids because dopingProfilesFree releases that
    // array, while the card keeps its own.
    if (card->domainCount > 0) {
        profile->domainCount = card->domainCount;
        profile->domains = static_cast<int*>(mem_alloc(static_cast<size_t>(card->domainCount) * sizeof(int)));
        mem_copy_bytes(profile->domains, card->domains, static_cast<size_t>(card->domainCount) * sizeof(int));
    }
    if (profile->kind == PROFILE_TABLE) {
        ErrorCode code = card->profile == DOPING_ASCII
                             ? readAsciiProfile(card->inputFile, card->impurity, tables)
                             : readSupremProfile(card->inputFile, card->profile == DOPING_SUPREM3_ASCII, card->impurity,
                                                 tables);
        if (code != ERR_OK)
            return code;
        // For a table, conc carries the number of the table and not a concentration; the node
        // functions use it to find the table in the list. The head of the list is the one just
        // read, because new tables go to the front.
        profile->conc = (*tables)->number;
    } else {
        // The card holds a magnitude, and the sign is added here: conc=1e16 becomes -1e16 with
        // p.type and stays 1e16 with n.type.
        profile->conc = card->impurity == IMPURITY_ACCEPTOR ? -card->conc : card->conc;
    }
    profile->axis = card->axis == DOPING_X_AXIS ? PROFILE_X_AXIS : PROFILE_Y_AXIS;
    profile->location = card->location;
    profile->charLength = card->charLength;
    profile->ratioLat = card->ratioLat;

    bool xAxis = profile->axis == PROFILE_X_AXIS;
    bool uniformKind = profile->kind == PROFILE_UNIFORM;
    bool uniformLateral = profile->lateralKind == PROFILE_UNIFORM;
    // The main kind acts along the principal axis and the lateral kind along the other one. A
    // gaussian card with y.axis and lat.unif is thus uniform in x only: open x edges span the
    // device, and open y edges meet at its middle.
    bool uniformX = (uniformKind && xAxis) || (uniformLateral && !xAxis);
    bool uniformY = (uniformKind && !xAxis) || (uniformLateral && xAxis);
    double first = 0.0;
    double last = 0.0;
    // The card's edges go in first because dopingBoxAxis reads the given edge from the profile to
    // place the open one; edges that were not given are overwritten.
    profile->xLow = card->xLow;
    profile->xHigh = card->xHigh;
    profile->yLow = card->yLow;
    profile->yHigh = card->yHigh;
    dopingLineEnds(xLines, &first, &last);
    // The literals 0 to 3 here and below are the given bits of x.low, x.high, y.low and y.high in
    // dopingRows and must match them.
    dopingBoxAxis(cardIsGiven(card, 0), cardIsGiven(card, 1), uniformX, first, last, &profile->xLow, &profile->xHigh);
    dopingLineEnds(yLines, &first, &last);
    dopingBoxAxis(cardIsGiven(card, 2), cardIsGiven(card, 3), uniformY, first, last, &profile->yLow, &profile->yHigh);
    return ERR_OK;
}

} // namespace

// The header's extern declaration gives this constexpr array external linkage, which the card
// table needs to refer to it from another source file.
constexpr std::array<ParamDescriptor, DOPING_PARAM_COUNT> dopingParams = cardDescriptors(dopingRows);
const int dopingParamCount = DOPING_PARAM_COUNT;

namespace {

// The rows of the kind's own switch.
ErrorCode dopingOwnRow(DopingCardRec* here, int id, const ParamValue* value)
{
    // Handles the four ids whose rows name no field: domains, suprem3, ascii and conc. A new row
    // of that sort needs a case here, or it ends in ERR_NO_PARAM.
    switch (id) {
    case DOP_DOMAINS:
        if (cardIsGiven(here, DOPING_GIVEN_DOMAINS))
            return ERR_OK;  // a second list on the card is ignored
        // An empty list allocates nothing but is still marked as given below, so a later list on
        // the same card is ignored in that case too.
        if (value->v.numValue > 0) {
            size_t bytes = static_cast<size_t>(value->v.numValue) * sizeof(int);
            here->domains = static_cast<int*>(mem_alloc(bytes));
            mem_copy_bytes(here->domains, value->v.vec.iVec, bytes);
            here->domainCount = value->v.numValue;
        }
        cardGiven(here, DOPING_GIVEN_DOMAINS);
        return ERR_OK;
    case DOP_SUPREM3: dopingFileFlag(here, DOPING_SUPREM3, DOPING_ASCII); return ERR_OK;
    case DOP_ASCII: dopingFileFlag(here, DOPING_ASCII, DOPING_SUPREM3); return ERR_OK;
    case DOP_CONC:
        // A sign in the deck is dropped, because the impurity decides it later. The given bit is
        // not tested here, so a second conc replaces the first, unlike the flags of the groups.
        here->conc = std::fabs(value->rValue);
        cardGiven(here, DOPING_GIVEN_CONC);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

} // namespace

ErrorCode dopingSetParam(int id, ParamValue* value, void* card)
{
    return cardSetWithOwn(dopingRows, card, id, value, dopingOwnRow);
}

// Changes the cards as it checks them: missing values get their defaults in place, which
// dopingProfileOf relies on. It returns at the first faulty card, so the cards after it stay
// incomplete. Open box edges are left alone, as they need the mesh lines.
ErrorCode dopingCheck(DopingCardRec* cards, const MeshLineRec*, const MeshLineRec* yLines)
{
    int index = 1;
    for (DopingCardRec* card = cards; card; card = card->link, index++) {
        bool error = false;
        if (!cardIsGiven(card, PROFILE_BIT)) {
            cardReport(ERR_WARNING, "doping card %d does not specify profile type", index);
            error = true;
        } else if (!dopingIsTable(card->profile)) {
            if (!cardIsGiven(card, DOPING_GIVEN_CONC)) {
                // The index stays within 1 to 5 here: the profile is given and is not a file kind.
                // The chosen text is a format that takes the card number.
                cardReport(ERR_WARNING, analyticProfiles[card->profile].missingConc, index);
                error = true;
            }
        } else if (!cardIsGiven(card, DOPING_GIVEN_INPUT_FILE)) {
            if (card->profile == DOPING_ASCII)
                cardReport(ERR_WARNING, "doping card %d needs input-file name of ascii data", index);
            else
                cardReport(ERR_WARNING, "doping card %d needs input-file name of suprem3 data", index);
            error = true;
        }
        // Must come before the lateral default, which reads rotate.
        if (!cardIsGiven(card, DOPING_GIVEN_ROTATE))
            card->rotate = 0;
        // Rotation overrides a lateral kind given on the card. The node value then comes from the
        // principal profile at the combined distance, but the lateral kind still decides how open
        // box edges are placed.
        if (!cardIsGiven(card, LATERAL_BIT) || card->rotate)
            card->lateral = card->profile;
        // The lateral distance is divided by this ratio, so 1.0 leaves it as it is, while 0.8
        // makes a distance of 0.8e-4 count as 1e-4 and the profile fall off faster sideways.
        if (!cardIsGiven(card, DOPING_GIVEN_RATIO_LAT))
            card->ratioLat = 1.0;
        // This is one micron, written in cm because a default does not pass through the row's
        // scale. Distances are divided by it before a table is looked up, so by default a node
        // 3e-4 cm from the box, with location 0, reads the table at depth 3.
        if (!cardIsGiven(card, DOPING_GIVEN_CHAR_LENGTH))
            card->charLength = 1.0e-4;
        if (!cardIsGiven(card, DOPING_GIVEN_LOCATION))
            card->location = 0.0;
        if (!cardIsGiven(card, IMPURITY_BIT))
            card->impurity = IMPURITY_DONOR;
        if (!cardIsGiven(card, AXIS_BIT))
            card->axis = yLines ? DOPING_Y_AXIS : DOPING_X_AXIS;
        if (error)
            return ERR_BAD_CARD;
    }
    return ERR_OK;
}

ErrorCode dopingSetup(const MeshLineRec* xLines, const MeshLineRec* yLines, DopingCardRec* cards,
                      DopingProfile** profiles, DopingTable** tables)
{
    *profiles = nullptr;
    *tables = nullptr;
    // On failure here both lists are still null and no file has been read.
    ErrorCode code = dopingCheck(cards, xLines, yLines);
    if (code != ERR_OK)
        return code;
    for (const DopingCardRec* card = cards; card; card = card->link) {
        // The profile is on the list before its table is read. A failed read therefore leaves a
        // partly filled last profile, along with the earlier profiles and tables, for the caller
        // to release.
        code = dopingProfileOf(card, xLines, yLines, cardAppendNew(profiles), tables);
        if (code != ERR_OK)
            return code;
    }
    return ERR_OK;
}
