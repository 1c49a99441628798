// The parameter tables of the numerical-device sub-cards, written once as
// rows that say where each value goes.
//
// Each sub-card kind writes its table as one constexpr array of
// CardRow<Record>: the keyword, id, type word and description of the
// ParamDescriptor row the deck reader matches, then the place of the value
// and the record's given bit. From the array come
//   1. the ParamDescriptor array of the kind's table row (cardDescriptors),
//   2. the set operation's walk (cardSetParam), so that a kind's own set
//      operation switches only on its CardPlace::Kind rows:
//
//        ErrorCode dopingSetParam(int id, ParamValue* value, void* card)
//        {
//            auto* here = static_cast<DopingCardRec*>(card);
//            ErrorCode done = cardSetParam(dopingRows, here, id, value);
//            if (done != CARD_KIND_ROW)
//                return done;
//            switch (id) { ... the kind's rows ... }
//        }
//
//      and a kind without such rows is cardSetRowsOnly.
//
// Every card record ends with `unsigned given`: bit b is set when the
// parameter group b was given. Alias rows (PARM_ALIAS) repeat the id of the
// row they follow; the walk acts on the first row of an id.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <array>
#include <cstddef>

// Where a row's value goes.
enum class CardPlace : unsigned char {
    Kind,     // the kind's own switch (several fields, conversions, refusals)
    Real,     // a double field, the value times the row's scale
    Integer,  // an int field
    Flag,     // an int field, the flag value (1, or 0 when negated)
    Constant, // an int field takes the row's constant, whatever the flag value
    First,    // an int field of a group of flags takes the row's constant when
              // no flag of the group was given before (the first one wins)
    Role,     // a flag choosing one of several roles of an int field: on, the
              // field takes the constant; negated, a field holding the
              // constant becomes -1 and its given bit is cleared
    Text,     // a char* field, a copy of the text (the reader keeps its own)
};

// The walk's answer for a row that the kind's own switch handles.
enum : ErrorCode { CARD_KIND_ROW = -100 };

template <typename Card>
struct CardRow {
    const char* keyword;
    int id;
    int type;
    const char* description;
    CardPlace place;
    int bit;  // given bit, -1 for none
    double Card::*real;
    int Card::*integer;
    char* Card::*text;
    double scale;
    int fixed;  // the value of Constant, First and Role rows

    static constexpr CardRow make(const char* keyword, int id, int type, const char* description, CardPlace place,
                                  int bit)
    {
        return CardRow { keyword, id, PARM_IN | type, description, place, bit, nullptr, nullptr, nullptr, 1.0, 0 };
    }
    static constexpr CardRow kind(const char* keyword, int id, int type, const char* description)
    {
        return make(keyword, id, type, description, CardPlace::Kind, -1);
    }
    static constexpr CardRow realValue(const char* keyword, int id, const char* description, double Card::*field,
                                       int bit, double scale = 1.0)
    {
        CardRow row = make(keyword, id, PARM_REAL, description, CardPlace::Real, bit);
        row.real = field;
        row.scale = scale;
        return row;
    }
    static constexpr CardRow integerValue(const char* keyword, int id, const char* description, int Card::*field,
                                          int bit)
    {
        CardRow row = make(keyword, id, PARM_INT, description, CardPlace::Integer, bit);
        row.integer = field;
        return row;
    }
    static constexpr CardRow flag(const char* keyword, int id, const char* description, int Card::*field, int bit)
    {
        CardRow row = make(keyword, id, PARM_FLAG, description, CardPlace::Flag, bit);
        row.integer = field;
        return row;
    }
    static constexpr CardRow constant(const char* keyword, int id, const char* description, int Card::*field,
                                      int value, int bit)
    {
        CardRow row = make(keyword, id, PARM_FLAG, description, CardPlace::Constant, bit);
        row.integer = field;
        row.fixed = value;
        return row;
    }
    static constexpr CardRow first(const char* keyword, int id, const char* description, int Card::*field, int value,
                                   int bit)
    {
        CardRow row = constant(keyword, id, description, field, value, bit);
        row.place = CardPlace::First;
        return row;
    }
    static constexpr CardRow role(const char* keyword, int id, const char* description, int Card::*field, int value,
                                  int bit)
    {
        CardRow row = constant(keyword, id, description, field, value, bit);
        row.place = CardPlace::Role;
        return row;
    }
    static constexpr CardRow textValue(const char* keyword, int id, const char* description, char* Card::*field,
                                       int bit)
    {
        CardRow row = make(keyword, id, PARM_STRING, description, CardPlace::Text, bit);
        row.text = field;
        return row;
    }
    // The same row under a second keyword.
    constexpr CardRow alias(const char* otherKeyword, const char* otherDescription = nullptr) const
    {
        CardRow row = *this;
        row.keyword = otherKeyword;
        row.type |= PARM_ALIAS;
        if (otherDescription)
            row.description = otherDescription;
        return row;
    }
};

// The ParamDescriptor rows of a table, in its order.
template <typename Card, std::size_t N>
constexpr std::array<ParamDescriptor, N> cardDescriptors(const CardRow<Card> (&rows)[N])
{
    std::array<ParamDescriptor, N> out {};
    for (std::size_t i = 0; i < N; i++)
        out[i] = ParamDescriptor { rows[i].keyword, rows[i].id, rows[i].type, rows[i].description };
    return out;
}

// Sets the given bit of a card.
template <typename Card>
void cardGiven(Card* card, int bit)
{
    if (bit >= 0)
        card->given |= 1u << bit;
}

template <typename Card>
void cardNotGiven(Card* card, int bit)
{
    if (bit >= 0)
        card->given &= ~(1u << bit);
}

template <typename Card>
bool cardIsGiven(const Card* card, int bit)
{
    return (card->given >> bit) & 1u;
}

// Sets the row of the id on the card: 0, ERR_NO_PARAM for an id the table
// does not have, CARD_KIND_ROW for a row of the kind's own switch.
template <typename Card, std::size_t N>
ErrorCode cardSetParam(const CardRow<Card> (&rows)[N], Card* card, int id, const ParamValue* value)
{
    const CardRow<Card>* row = nullptr;
    for (std::size_t i = 0; i < N && !row; i++) {
        if (rows[i].id == id && !(rows[i].type & PARM_ALIAS))
            row = &rows[i];
    }
    if (!row)
        return ERR_NO_PARAM;
    switch (row->place) {
    case CardPlace::Kind: return CARD_KIND_ROW;
    case CardPlace::Real: card->*row->real = value->rValue * row->scale; break;
    case CardPlace::Integer:
    case CardPlace::Flag: card->*row->integer = value->iValue; break;
    case CardPlace::Constant: card->*row->integer = row->fixed; break;
    case CardPlace::First:
        if (!cardIsGiven(card, row->bit))
            card->*row->integer = row->fixed;
        break;
    case CardPlace::Role:
        if (value->iValue) {
            card->*row->integer = row->fixed;
        } else {
            if (card->*row->integer == row->fixed) {
                card->*row->integer = -1;
                cardNotGiven(card, row->bit);
            }
            return ERR_OK;
        }
        break;
    case CardPlace::Text:
        mem_release(card->*row->text);
        card->*row->text = value->sValue ? txt_clone(value->sValue) : nullptr;
        break;
    }
    cardGiven(card, row->bit);
    return ERR_OK;
}

// The set operation of a kind whose rows need no switch of its own.
template <typename Card, std::size_t N>
ErrorCode cardSetRowsOnly(const CardRow<Card> (&rows)[N], void* card, int id, const ParamValue* value)
{
    ErrorCode done = cardSetParam(rows, static_cast<Card*>(card), id, value);
    return done == CARD_KIND_ROW ? ERR_NO_PARAM : done;
}

// The set operation of a kind with rows of its own switch: the table's
// rows, and own(card, id, value) for a row of the switch.
template <typename Card, std::size_t N>
ErrorCode cardSetWithOwn(const CardRow<Card> (&rows)[N], void* card, int id, const ParamValue* value,
    ErrorCode (*own)(Card* here, int id, const ParamValue* value))
{
    auto* here = static_cast<Card*>(card);
    ErrorCode done = cardSetParam(rows, here, id, value);
    return done == CARD_KIND_ROW ? own(here, id, value) : done;
}
