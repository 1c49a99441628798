// Device kinds for the card-parser tests: one descriptor under the name of
// each built-in kind the parsers look up, with the parameter keywords the
// parsers set. Every set is logged as "<name> <keyword>=<value>", so a
// test reads what a card did to its instance or model.
#pragma once

#include "input/deck.h"

#include "circuit/task.h"

#include <initializer_list>
#include <string>
#include <vector>

struct CircuitRecord;
struct inp_symtab;

// Every parameter set so far, in order.
extern std::vector<std::string> inputKindLog;

// Installs the recording front end, a device list holding the named kinds
// (all of them when the list is empty), the simulator record, and a copy
// of the analysis table whose run operations are filled, so that every
// analysis card becomes a job.
void input_kinds_install(std::initializer_list<const char*> kinds = {});
void input_kinds_remove();

// Leaves a run operation only in the named analyses ("OP", "TRAN", ...) of
// the installed table; every other analysis is as if not built.
void input_kinds_runs_only(std::initializer_list<const char*> analyses);

// Reads a deck from the text.
card_record* input_read_text(const std::string& text, int* status = nullptr);

// A deck read from text and built into a circuit; everything is freed when
// it goes.
struct BuiltDeck {
    card_record* deck = nullptr;
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
    int status = -1;

    explicit BuiltDeck(const std::string& text);
    ~BuiltDeck();
    BuiltDeck(const BuiltDeck&) = delete;
    BuiltDeck& operator=(const BuiltDeck&) = delete;

    // The first card whose text begins with the prefix.
    card_record* card(const std::string& prefix) const;
    // That card's error text ("" when none).
    std::string errors(const std::string& prefix) const;
    // The task's jobs, oldest first.
    std::vector<JobHeader*> jobs() const;
};

// The texts of a deck's cards in order.
std::vector<std::string> input_card_texts(const card_record* deck);

// True when the log holds the entry.
bool input_logged(const std::string& entry);
