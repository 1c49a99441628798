// The parameter round trip of the device-kit harness, one walk for any
// kind of the device list:
//   1. every settable row of the instance and the model table is set on a
//      fresh record (a value of its type, apart from any default) and
//      succeeds; on a kind whose tables are the kit's, its given flag is
//      then set and was not before; an askable row asks the value back;
//   2. after an operating point of the kind's deck, every output-only row
//      of its instance and model can be asked;
//   3. on a kit kind, the rows with a default column that the deck left
//      unset ask that default.
// A small table per kind lists the rows that do otherwise on purpose.
#pragma once

#include "devices/common/dev_param.h"

#include <string>
#include <vector>

enum class KitRowRule {
    SetRefused, // the set gives a code (the row has no place, or needs more than one value)
    AsksOtherwise, // the ask gives another value than the one set (a derived value)
    NotAskable, // the ask fails even after an operating point
    DefaultElsewhere, // the default comes from elsewhere than the column (the circuit, another row)
};

struct KitRowException {
    bool model; // a row of the model table, else of the instance table
    const char* keyword;
    KitRowRule rule;
    const char* reason;
};

struct KitKindTables {
    const char* kind; // the deviceName in the device list
    const DevTableView* instanceView; // the kit's views of its tables; null when not on the kit
    const DevTableView* modelView;
    // A deck whose operating point gives the output rows their values, and
    // the name of the kind's instance in it.
    const char* deck;
    const char* instance;
    std::vector<KitRowException> exceptions;
    // The kind's vector asks answer new copies that the asker releases
    // (else the answer is the record's own).
    bool vectorAnswersAreCopies = false;
};

// The walk; the failures, each naming the kind, table and keyword.
std::vector<std::string> kitRoundTrip(const KitKindTables& tables);
