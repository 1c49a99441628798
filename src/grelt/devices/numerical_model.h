// The model record shared by the five numerical device kinds (NUMD, NUMD2,
// NBJT, NBJT2, NUMOS): the sub-cards read from the model card's
// continuation lines, and what the device setup builds from them.
//
// The sub-card operations (grelt/input) append to the card lists and fill
// the one-per-model cards; the device setup makes the missing one-per-model
// cards, checks them and builds the doping profiles, tables and materials.
#pragma once

#include "circuit/device.h"

#include <type_traits>

struct MeshCardRec;
struct DomainCardRec;
struct BoundaryCardRec;
struct DopingCardRec;
struct ElectrodeCardRec;
struct ContactCardRec;
struct ModelsCardRec;
struct MaterialCardRec;
struct MobilityCardRec;
struct MethodCardRec;
struct OptionsCardRec;
struct OutputCardRec;
struct IntegrationInfo;
struct DopingProfile;
struct DopingTable;
struct MaterialInfo;

struct NumericalModel {
    ModelHeader header;
    // The list cards, in the order of the deck.
    MeshCardRec* xMeshCards;
    MeshCardRec* yMeshCards;
    DomainCardRec* domainCards;      // domain and region cards
    BoundaryCardRec* boundaryCards;  // boundary and interface cards
    DopingCardRec* dopingCards;
    ElectrodeCardRec* electrodeCards;
    ContactCardRec* contactCards;
    // The one-per-model cards (made empty by the setup when missing) and the
    // material and mobility lists.
    ModelsCardRec* modelsCard;
    MaterialCardRec* materialCards;  // material and physics cards
    MobilityCardRec* mobilityCards;
    MethodCardRec* methodCard;
    OptionsCardRec* optionsCard;
    OutputCardRec* outputCard;
    // Built by the setup.
    IntegrationInfo* integration;
    DopingProfile* profiles;
    DopingTable* dopingTables;
    MaterialInfo* materials;
};

static_assert(std::is_trivial_v<NumericalModel>);

// Frees the model's sub-cards (with their texts) and the profiles, tables
// and materials built from them; the lists become empty. The record itself
// is the core's.
void numericalModelCardsFree(NumericalModel* model);

// The (row, column) entry (from 0) of a kind's n x n terminal block whose
// (n - 1) x (n - 1) part is given row-major in `block`: the last row and
// column are minus the sums of the others, the last diagonal the sum of
// the whole part.
double numericalFullEntry(const double* block, int n, int row, int column);
