// A deck read from text, built into a circuit with the program's own
// device kinds and analysis table, and run through doAnalyses with the
// recording front end; the plots and messages are read back by name.
//
// The deck reader's symbol table serves the front end's unique names, so
// the names the analysis cards set are the very uids of the instances
// (names compare by identity).
#pragma once

#include "circuit/analysis_jobs.h"
#include "circuit/models.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "devices/registry/registry.h"
#include "input/deck.h"
#include "input/inp_subckt.h"
#include "input/nupa.h"
#include "input/passes.h"
#include "input/symtab.h"
#include "support/recording_frontend.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

class DeckRun {
public:
    // expandSubcircuits: the subcircuits are expanded and the parameters
    // evaluated before the build, as sourcing a deck does.
    explicit DeckRun(const std::string& text, bool expandSubcircuits = false)
    {
        alive()++;
        recording_frontend_install();
        activeFrontEnd->newUid = newUid;
        activeFrontEnd->deleteUid = deleteUid;
        DEVregistryInit();
        SIMrecordSetAnalyses(nullptr, 0);
        activeSimulator = &simulatorRecord;
        FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        readStatus = inp_read_deck(stream, &deck, 0, nullptr, 0);
        std::fclose(stream);
        if (expandSubcircuits && deck) {
            deck->next = inp_subckt_expand(deck->next);
            expanded_ = true;
        }
        status = inp_build_circuit(deck, &circuit, &task, &table);
    }
    ~DeckRun()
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
        if (expanded_)
            nupa_reset();
        // Runs may live side by side: the device list stays until the last
        // one ends, so a circuit freed after another still finds its kinds'
        // own free operations.
        if (--alive() > 0)
            return;
        activeSimulator = nullptr;
        DEVlistRelease();
        recording_frontend_remove();
    }
    static int& alive()
    {
        static int runs = 0;
        return runs;
    }

    DeckRun(const DeckRun&) = delete;
    DeckRun& operator=(const DeckRun&) = delete;

    // The kinds a test needs, by name; empty when all are in the registry,
    // else the first one missing (the test then skips).
    static std::string missingKind(std::initializer_list<const char*> kinds)
    {
        DEVregistryInit();
        std::string missing;
        for (const char* kind : kinds) {
            if (missing.empty() && CKTdeviceTypeIndex(kind) < 0)
                missing = kind;
        }
        DEVlistRelease();
        return missing;
    }

    // Runs the task; standard output and error are kept.
    ErrorCode run(int reset = 1)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ErrorCode error = doAnalyses(circuit, reset, task);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return error;
    }

    // The error text of the first card whose text begins with the prefix.
    std::string cardErrors(const std::string& prefix) const
    {
        for (card_record* card = deck; card; card = card->next) {
            if (std::strncmp(card->text, prefix.c_str(), prefix.size()) == 0)
                return card->errorText ? card->errorText : "";
        }
        return "(no card)";
    }

    // Every card after the title without error text, except the ".global"
    // card that the reader adds for the ground node (not implemented yet).
    void expectCleanCards() const
    {
        for (card_record* card = deck ? deck->next : nullptr; card; card = card->next) {
            if (std::strncmp(card->text, ".global", 7) == 0)
                continue;
            EXPECT_EQ(card->errorText ? std::string(card->errorText) : "", "") << card->text;
        }
    }

    const std::vector<RecordedPlot*>& plots() const
    {
        return recording_frontend()->plots;
    }
    const std::string& messages() const
    {
        return recording_frontend()->errors;
    }
    RecordingFrontEnd* recorder() const
    {
        return recording_frontend();
    }

    // The values of one variable of a real plot, point by point.
    static std::vector<double> column(const RecordedPlot* plot, const std::string& name)
    {
        std::vector<double> values;
        size_t index = indexOf(plot, name);
        for (const std::vector<double>& point : plot->points)
            values.push_back(index < point.size() ? point[index] : NAN);
        return values;
    }

    // One value of a complex plot.
    static std::complex<double> complexAt(const RecordedPlot* plot, size_t point, const std::string& name)
    {
        size_t index = indexOf(plot, name);
        if (point >= plot->points.size() || 2 * index + 1 >= plot->points[point].size())
            return { NAN, NAN };
        return { plot->points[point][2 * index], plot->points[point][2 * index + 1] };
    }

    // An instance by its name in the deck (lower case).
    InstanceHeader* instance(const char* name) const
    {
        char* uid = nullptr;
        newUid(circuit, &uid, nullptr, name, UID_INSTANCE, nullptr);
        InstanceHeader* found = nullptr;
        int type = -1;
        EXPECT_EQ(CKTlookupInstance(circuit, &type, &found, uid, nullptr, nullptr), ERR_OK) << name;
        return found;
    }

    // A real instance parameter by keyword.
    double ask(const char* name, const char* keyword) const
    {
        InstanceHeader* found = instance(name);
        if (!found)
            return NAN;
        const DeviceDescriptor* kind = DEVdescriptor(found->model->modelType);
        for (int i = 0; i < *kind->instanceParamCount; i++) {
            if (std::strcmp(kind->instanceParams[i].keyword, keyword) == 0) {
                ParamValue value {};
                EXPECT_EQ(
                    CKTinstanceParamGet(circuit, found, kind->instanceParams[i].paramId, &value, nullptr), ERR_OK);
                return value.rValue;
            }
        }
        ADD_FAILURE() << "no parameter " << keyword;
        return NAN;
    }

    // The first job of the task of an analysis type.
    JobHeader* job(int type) const
    {
        for (JobHeader* found = task ? task->jobs : nullptr; found; found = found->next) {
            if (found->type == type)
                return found;
        }
        return nullptr;
    }

    card_record* deck = nullptr;
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
    int readStatus = -1;  // of the deck reader
    int status = -1;      // of the build
    std::string out;
    std::string err;

private:
    bool expanded_ = false;

    static size_t indexOf(const RecordedPlot* plot, const std::string& name)
    {
        for (size_t i = 0; i < plot->names.size(); i++) {
            if (plot->names[i] == name)
                return i;
        }
        ADD_FAILURE() << "no variable " << name;
        return plot->names.size();
    }
};

// Skips the test while the registry lacks one of the kinds.
#define DECK_RUN_REQUIRE(...)                                                                                          \
    do {                                                                                                               \
        std::string missing_ = DeckRun::missingKind({ __VA_ARGS__ });                                                  \
        if (!missing_.empty())                                                                                         \
            GTEST_SKIP() << "the registry has no " << missing_ << " kind yet";                                         \
    } while (0)
