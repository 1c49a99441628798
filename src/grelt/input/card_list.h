// The lists of numerical-device sub-cards and of what their setups build.
//
// Every such record is a trivial type whose first field `link` points at
// the next record of its list; records come zero-filled from mem_alloc. A
// card of a list kind is appended at the tail, so the cards keep the order
// of the deck; a kind of one card per model has a single record.
#pragma once

#include "circuit/util/memory.h"
#include "grelt/devices/numerical_model.h"

// A new zero-filled record appended at the tail of the list.
template <typename Record>
Record* cardAppendNew(Record** head)
{
    Record** tail = head;
    while (*tail)
        tail = &(*tail)->link;
    *tail = static_cast<Record*>(mem_alloc(sizeof(Record)));
    return *tail;
}

// The one record of the slot, made zero-filled when there is none yet.
template <typename Record>
Record* cardOnce(Record** slot)
{
    if (!*slot)
        *slot = static_cast<Record*>(mem_alloc(sizeof(Record)));
    return *slot;
}

// Frees every record of the list (not what the records point at).
template <typename Record>
void cardListFree(Record* list)
{
    while (list) {
        Record* next = list->link;
        mem_release(list);
        list = next;
    }
}

// The number of records of the list.
template <typename Record>
int cardListLength(const Record* list)
{
    int n = 0;
    for (; list; list = list->link)
        n++;
    return n;
}

// The new-card operations of the card table: a new record at the tail of
// the model's list `list`, or the model's one record `slot` (made on the
// first card).
template <auto list>
ErrorCode cardNewInList(void** card, ModelHeader* model)
{
    *card = cardAppendNew(&(reinterpret_cast<NumericalModel*>(model)->*list));
    return ERR_OK;
}

template <auto slot>
ErrorCode cardNewOnce(void** card, ModelHeader* model)
{
    *card = cardOnce(&(reinterpret_cast<NumericalModel*>(model)->*slot));
    return ERR_OK;
}
