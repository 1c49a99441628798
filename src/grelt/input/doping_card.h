// The doping sub-card: an impurity profile added to the domains of a
// numerical device, analytic (uniform, linear, Gaussian, error function,
// exponential: a box and a fall-off outside it) or read from a file (a
// two-column ASCII table, a suprem3 export in ASCII or binary form).
//
// The device setup calls dopingSetup last among the card setups:
//   1. dopingCheck completes the cards (lateral fall-off, lengths,
//      impurity, principal axis);
//   2. each card becomes a DopingProfile; a table card reads its file into
//      a DopingTable first (doping_profile.h);
//   3. each box edge the card left open is placed by the mesh lines.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"
#include "grelt/input/card_list.h"

#include <array>

struct DopingProfile;
struct DopingTable;
struct MeshLineRec;
struct ModelHeader;

// Profile kinds of the card (profile and lateral fields).
enum : int {
    DOPING_UNIFORM = 1,
    DOPING_LINEAR = 2,
    DOPING_GAUSSIAN = 3,
    DOPING_ERFC = 4,
    DOPING_EXPONENTIAL = 5,
    DOPING_SUPREM3 = 6,
    DOPING_ASCII = 7,
    DOPING_SUPREM3_ASCII = 8,
};

// Impurities, as the suprem3 exports number them.
enum : int {
    IMPURITY_BORON = 1,
    IMPURITY_PHOSPHORUS = 2,
    IMPURITY_ARSENIC = 3,
    IMPURITY_ANTIMONY = 4,
    IMPURITY_DONOR = 5,
    IMPURITY_ACCEPTOR = 6,
};

// Principal axes of the card.
enum : int {
    DOPING_X_AXIS = 16,
    DOPING_Y_AXIS = 17,
};

struct DopingCardRec {
    DopingCardRec* link;
    double xLow, xHigh, yLow, yHigh;  // bits 0-3, cm
    double conc;                      // bit 4, the magnitude of the given value
    double location;                  // bit 5, cm
    double charLength;                // bit 6, cm
    double ratioLat;                  // bit 7
    int profile;                      // bit 8
    int lateral;                      // bit 9
    int rotate;                       // bit 10
    int impurity;                     // bit 11
    int axis;                         // bit 12
    int domainCount;                  // bit 13, with domains
    int* domains;
    char* inputFile;                  // bit 14
    unsigned given;
};

enum : int {
    DOPING_GIVEN_CONC = 4,
    DOPING_GIVEN_LOCATION,
    DOPING_GIVEN_CHAR_LENGTH,
    DOPING_GIVEN_RATIO_LAT,
    DOPING_GIVEN_PROFILE,
    DOPING_GIVEN_LATERAL,
    DOPING_GIVEN_ROTATE,
    DOPING_GIVEN_IMPURITY,
    DOPING_GIVEN_AXIS,
    DOPING_GIVEN_DOMAINS,
    DOPING_GIVEN_INPUT_FILE,
};

enum : int { DOPING_PARAM_COUNT = 38 };
extern const std::array<ParamDescriptor, DOPING_PARAM_COUNT> dopingParams;
extern const int dopingParamCount;

inline constexpr auto dopingNewCard = cardNewInList<&NumericalModel::dopingCards>;
ErrorCode dopingSetParam(int id, ParamValue* value, void* card);

// yLines is null for a one-dimensional device. 0 or 100.
ErrorCode dopingCheck(DopingCardRec* cards, const MeshLineRec* xLines, const MeshLineRec* yLines);

// The profiles of the cards in card order, and the tables their files gave
// (newest first); both lists are the caller's. 0, 8 or 100.
ErrorCode dopingSetup(const MeshLineRec* xLines, const MeshLineRec* yLines, DopingCardRec* cards,
                      DopingProfile** profiles, DopingTable** tables);
