/*
 * Binds the keyword of a numerical-device sub-card to the code that fills its record, so that a
 * card can be processed from its row alone. The new-card operation makes the record, for most
 * kinds in the NumericalModel member that the template argument names, and the set-parameter
 * operation then stores values in it by parameter id. The two must agree on the record type: the
 * set operations take the card as void*, so the compiler does not notice a row that pairs the list
 * of one kind with the setter of another.
 */
#include "grelt/input/card_table.h"

#include "grelt/input/card_list.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/mobility_card.h"
#include "grelt/input/structure_cards.h"

#include <iterator>

using M = NumericalModel;

// Columns: keyword, description, parameter count and rows, new-card and
// set-parameter operations. The order decides which kind a shared prefix
// names; the pairs boundary/interface, physics/material and domain/region
// share rows, operations and list, x.mesh and y.mesh share rows.
const NumdevCardKind numericalCardTable[NUMDEV_CARD_KINDS] = {
    { "contact", "Properties of a contact to the device", &contactParamCount, contactParams.data(),
        cardNewInList<&M::contactCards>, contactSetParam },
    { "doping", "Add dopant to domains of a device", &dopingParamCount, dopingParams.data(), dopingNewCard,
        dopingSetParam },
    { "electrode", "Location of a contact to the device", &electrodeParamCount, electrodeParams.data(),
        cardNewInList<&M::electrodeCards>, electrodeSetParam },
    { "boundary", "Specify properties of a domain boundary", &boundaryParamCount, boundaryParams.data(),
        cardNewInList<&M::boundaryCards>, boundarySetParam },
    { "interface", "Specify properties of an interface between two domains", &boundaryParamCount, boundaryParams.data(),
        cardNewInList<&M::boundaryCards>, boundarySetParam },
    { "x.mesh", "Location of mesh lines", &meshParamCount, meshParams.data(), xMeshNewCard, meshSetParam },
    { "y.mesh", "Location of mesh lines", &meshParamCount, meshParams.data(), yMeshNewCard, meshSetParam },
    { "method", "Specify parameters and types of simulation methods", &methodParamCount, methodParams.data(),
        cardNewOnce<&M::methodCard>, methodSetParam },
    { "mobility", "Specify parameters and types of mobility models", &mobilityParamCount, mobilityParams.data(),
        cardNewInList<&M::mobilityCards>, mobilitySetParam },
    { "models", "Specify which physical models should be simulated", &modelsParamCount, modelsParams.data(),
        cardNewOnce<&M::modelsCard>, modelsSetParam },
    { "physics", "Specify physical properties of a material", &materialParamCount, materialParams.data(),
        cardNewInList<&M::materialCards>, materialSetParam },
    { "material", "Specify physical properties of a material", &materialParamCount, materialParams.data(),
        cardNewInList<&M::materialCards>, materialSetParam },
    { "domain", "Identify material-type for portion of a device", &domainParamCount, domainParams.data(),
        cardNewInList<&M::domainCards>, domainSetParam },
    { "region", "Identify material-type for portion of a device", &domainParamCount, domainParams.data(),
        cardNewInList<&M::domainCards>, domainSetParam },
    { "options", "Provide optional information and hints", &optionsParamCount, optionsParams.data(),
        cardNewOnce<&M::optionsCard>, optionsSetParam },
    { "output", "Identify information to be output to user", &outputParamCount, outputParams.data(),
        cardNewOnce<&M::outputCard>, outputSetParam },
};
// The array takes its bound from NUMDEV_CARD_KINDS, so the constant and the rows have to change
// together. One row too many does not compile; one row too few leaves a zeroed last entry, with
// null for its keyword and operations.
static_assert(std::size(numericalCardTable) == NUMDEV_CARD_KINDS);
