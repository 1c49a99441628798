// The program's front end inside a test process with the code-model layer
// started and the test library loaded, as a .spiceinit that loads it
// leaves them; helpers to reach the instances and cards of the current
// circuit. Header-only.
#pragma once

#include "support/deck_session.h"

#include "mavric/cm_loader.h"
#include "mavric/mavric.h"

#include "circuit/circuit.h"
#include "input/deck.h"

#include <cstring>
#include <string>

inline std::string cmtest_path(const char* name)
{
    return std::string(ZN_CMTEST_DIR) + "/" + name;
}

class MavricSession : public DeckSession {
public:
    explicit MavricSession(bool loadTestLibrary = true)
    {
        mavric_init();
        firstCodeModelType = deviceKindCount;
        if (loadTestLibrary) {
            EXPECT_EQ(cm_load_library(cmtest_path("cmtest_analog.cm").c_str()), 0);
        }
    }
    ~MavricSession() { mavric_reset(); }

    CircuitRecord* circuit() const { return current_circ ? current_circ->ci_circuit : nullptr; }

    // The error text of the first card of the current circuit whose text
    // begins with the prefix ("" when none).
    std::string errors(const std::string& prefix) const
    {
        for (card_record* card = current_circ ? current_circ->ci_expanded : nullptr; card; card = card->next) {
            if (std::strncmp(card->text, prefix.c_str(), prefix.size()) == 0)
                return card->errorText ? card->errorText : "";
        }
        return "";
    }

    // The code-model instance of that name, or null.
    mif_instance* instance(const char* name) const
    {
        CircuitRecord* c = circuit();
        for (int type = 0; c && type < CKTdispatchCount(c); type++) {
            if (!codeModelKindFlags[type])
                continue;
            for (ModelHeader* model = c->modelHeads[type]; model; model = model->nextModel) {
                auto* m = reinterpret_cast<mif_model*>(model);
                for (mif_instance* i = m->instances; i; i = i->nextInstance) {
                    if (std::strcmp(i->instanceName, name) == 0)
                        return i;
                }
            }
        }
        return nullptr;
    }

    int firstCodeModelType = 0;
};
