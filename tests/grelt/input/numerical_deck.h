// Numerical models for the sub-card tests, read from deck text through the
// program's input passes: the model card ".model nm numd" with the given
// continuation lines, used by "d1 a 0 nm", makes a model of the test kind
// "NUMD" (tests/support/semis_kinds.h; the D card also needs "Diode") whose record is a NumericalModel,
// and the sub-card table fills it. Messages of the card checks go to the
// recording front end; "printinfo" is set, so Notes are shown.
#pragma once

#include "grelt/devices/numerical_model.h"

#include <string>

struct CircuitRecord;
struct TaskRecord;
struct card_record;
struct inp_symtab;

// Installs the kinds, the card table and the variable hooks.
void numerical_cards_install();
void numerical_cards_remove();

// Everything the checks and setups reported so far; cleared by the call.
std::string numerical_messages();

struct NumericalDeck {
    explicit NumericalDeck(const std::string& lines);
    ~NumericalDeck();
    NumericalDeck(const NumericalDeck&) = delete;
    NumericalDeck& operator=(const NumericalDeck&) = delete;

    // The model made from the card, or null when the card failed.
    NumericalModel* model = nullptr;
    // The texts the reader left on the ".model" card and on the D card.
    std::string modelErrors;
    std::string elementErrors;

    card_record* deck = nullptr;
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
};

// A fresh model of the test kind (not in any circuit) for tests that fill
// the cards themselves; numericalModelCardsFree and mem_release free it.
NumericalModel* numerical_model_new();
