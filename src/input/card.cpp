/*
 * Creates cards that own a copy of their text and frees them, looping along the deck and recursing
 * only into a card's joined physical lines.
 */
#include "input/deck.h"

#include "circuit/util/memory.h"

card_record* card_new(const char* text, int* counter)
{
    auto* card = static_cast<card_record*>(mem_alloc(sizeof(card_record)));
    card->text = txt_clone(text);
    card->lineNumber = *counter;
    (*counter)++;
    return card;
}

void inp_free_cards(card_record* card, int withFollowers)
{
    while (card) {
        card_record* next = card->next;
        mem_release(card->text);
        mem_release(card->errorText);
        // The physical lines always go with their card, followers and all.
        inp_free_cards(card->physicalLines, 1);
        mem_release(card);
        // The next pointer is gone with the card, so a caller keeping the followers must save it
        // beforehand.
        if (!withFollowers)
            break;
        card = next;
    }
}
