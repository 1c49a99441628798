// A deck read from text and built with the program's own device kinds
// (the registry) and analysis table, for card tests that go on to run the
// circuit through doAnalyses with the recording front end. The deck
// reader's symbol table makes the unique names, so the names that cards set
// are the very uids of the instances.
#pragma once

#include "circuit/circuit.h"
#include "circuit/models.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "devices/registry/registry.h"
#include "input/deck.h"
#include "input/passes.h"
#include "input/symtab.h"
#include "support/recording_frontend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

class RegistryDeck {
public:
    explicit RegistryDeck(const std::string& text)
    {
        recording_frontend_install();
        activeFrontEnd->newUid = newUid;
        activeFrontEnd->deleteUid = deleteUid;
        DEVregistryInit();
        SIMrecordSetAnalyses(nullptr, 0);
        activeSimulator = &simulatorRecord;
        FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        inp_read_deck(stream, &deck, 0, nullptr, 0);
        std::fclose(stream);
        status = inp_build_circuit(deck, &circuit, &task, &table);
    }

    ~RegistryDeck()
    {
        if (circuit)
            CKTteardownDevices(circuit);
        if (task)
            deleteTask(circuit, task);
        if (circuit)
            CKTfree(circuit);
        inp_symtab_free_names(table);
        inp_current_symtab = nullptr;
        inp_free_cards(deck, 1);
        activeSimulator = nullptr;
        DEVlistRelease();
        recording_frontend_remove();
    }

    RegistryDeck(const RegistryDeck&) = delete;
    RegistryDeck& operator=(const RegistryDeck&) = delete;

    ErrorCode run()
    {
        testing::internal::CaptureStdout();
        ErrorCode error = doAnalyses(circuit, 1, task);
        out = testing::internal::GetCapturedStdout();
        return error;
    }

    // The error text of the first card whose text begins with the prefix.
    std::string errors(const std::string& prefix) const
    {
        for (card_record* card = deck; card; card = card->next) {
            if (std::strncmp(card->text, prefix.c_str(), prefix.size()) == 0)
                return card->errorText ? card->errorText : "";
        }
        return "(no card)";
    }

    InstanceHeader* instance(const char* name) const
    {
        char* uid = nullptr;
        newUid(circuit, &uid, nullptr, name, UID_INSTANCE, nullptr);
        InstanceHeader* found = nullptr;
        int type = -1;
        if (CKTlookupInstance(circuit, &type, &found, uid, nullptr, nullptr) != ERR_OK)
            return nullptr;
        return found;
    }

    // An instance parameter by keyword (first askable row).
    ParamValue ask(const char* name, const char* keyword) const
    {
        ParamValue value {};
        InstanceHeader* found = instance(name);
        if (!found) {
            ADD_FAILURE() << "no instance " << name;
            return value;
        }
        const DeviceDescriptor* kind = DEVdescriptor(found->model->modelType);
        for (int i = 0; i < *kind->instanceParamCount; i++) {
            const ParamDescriptor& row = kind->instanceParams[i];
            if (std::strcmp(row.keyword, keyword) == 0 && (row.dataType & PARM_OUT)) {
                EXPECT_EQ(CKTinstanceParamGet(circuit, found, row.paramId, &value, nullptr), ERR_OK) << keyword;
                return value;
            }
        }
        ADD_FAILURE() << "no parameter " << keyword;
        return value;
    }

    // A value of the first point of the last plot.
    double value(const std::string& name) const
    {
        RecordingFrontEnd* recorder = recording_frontend();
        if (recorder->plots.empty() || recorder->plots.back()->points.empty()) {
            ADD_FAILURE() << "no point";
            return NAN;
        }
        const RecordedPlot* plot = recorder->plots.back();
        for (size_t i = 0; i < plot->names.size(); i++) {
            if (plot->names[i] == name)
                return plot->points[0][i];
        }
        ADD_FAILURE() << "no unknown named " << name;
        return NAN;
    }

    const std::string& messages() const { return recording_frontend()->errors; }

    card_record* deck = nullptr;
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
    int status = -1;
    std::string out;
};
