/*
 * Releases what a numerical model owns apart from its header, and rebuilds any entry of a full
 * terminal block from the part without its last row and column.
 */
#include "grelt/devices/numerical_model.h"

#include "grelt/input/card_list.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/doping_profile.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/mobility_card.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"

void numericalModelCardsFree(NumericalModel* model)
{
    cardListFree(model->xMeshCards);
    cardListFree(model->yMeshCards);
    cardListFree(model->domainCards);
    cardListFree(model->boundaryCards);
    // Each doping card holds two further blocks, so they go first, while the links can still be
    // followed; cardListFree then takes the cards.
    for (DopingCardRec* card = model->dopingCards; card; card = card->link) {
        mem_release(card->domains);
        mem_release(card->inputFile);
    }
    cardListFree(model->dopingCards);
    cardListFree(model->electrodeCards);
    cardListFree(model->contactCards);
    cardListFree(model->materialCards);
    cardListFree(model->mobilityCards);
    mem_release(model->modelsCard);
    mem_release(model->methodCard);
    // The text is reached through the card, so it has to go before the card does.
    if (model->optionsCard)
        mem_release(model->optionsCard->icFile);
    mem_release(model->optionsCard);
    if (model->outputCard)
        mem_release(model->outputCard->rootFile);
    mem_release(model->outputCard);
    mem_release(model->integration);
    dopingProfilesFree(model->profiles);
    dopingTablesFree(model->dopingTables);
    cardListFree(model->materials);
    // The reset clears the whole record, so the header is carried across it; the nulled pointers
    // keep a second call from walking freed cards.
    ModelHeader header = model->header;
    *model = NumericalModel {};
    model->header = header;
}

double numericalFullEntry(const double* block, int n, int row, int column)
{
    const int m = n - 1;
    if (row < m && column < m)
        return block[row * m + column];
    double sum = 0.0;
    for (int i = 0; i < m; ++i) {
        if (row < m)
            sum -= block[row * m + i];
        else if (column < m)
            sum -= block[i * m + column];
        else
            for (int j = 0; j < m; ++j)
                sum += block[i * m + j];
    }
    // With n = 3 and block {1, 2, 3, 4}, entry (0, 2) is -(1 + 2) = -3, entry (2, 0) is -(1 + 3) =
    // -4 and entry (2, 2) is 10.
    return sum;
}
