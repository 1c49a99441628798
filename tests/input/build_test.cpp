// A deck of R, C, L, K, V and I cards with analysis cards, built into a
// circuit: first with the test kinds (jobs checked through the simulator
// interface), then with the program's own device list, solved for its
// operating point.
#include "input/passes.h"

#include "input/deck.h"
#include "input/symtab.h"

#include "circuit/analysis_jobs.h"
#include "circuit/siminterface.h"
#include "devices/registry/registry.h"
#include "support/recording_frontend.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const std::string deckPath = std::string(ZN_TEST_DECKS) + "/input/passives_sources.cir";

card_record* read_fixture()
{
    FILE* stream = std::fopen(deckPath.c_str(), "r");
    if (!stream)
        return nullptr;
    card_record* deck = nullptr;
    inp_read_deck(stream, &deck, 0, nullptr, 0);
    std::fclose(stream);
    return deck;
}

std::string card_errors(card_record* deck, const char* prefix)
{
    for (card_record* card = deck; card; card = card->next) {
        if (std::string(card->text).rfind(prefix, 0) == 0)
            return card->errorText ? card->errorText : "";
    }
    return "(no card)";
}

double ask_real(CircuitRecord* circuit, JobHeader* job, const char* keyword)
{
    const AnalysisDescriptor* tran = activeSimulator->analysisTable[job->type];
    for (int i = 0; i < tran->analysisParamCount; i++) {
        if (std::string(tran->analysisParams[i].keyword) == keyword) {
            ParamValue value {};
            EXPECT_EQ(activeSimulator->analysisParamAsk(circuit, job, tran->analysisParams[i].paramId, &value), 0);
            return value.rValue;
        }
    }
    ADD_FAILURE() << "no parameter " << keyword;
    return NAN;
}

struct Build {
    card_record* deck = read_fixture();
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
    int status = inp_build_circuit(deck, &circuit, &task, &table);

    ~Build()
    {
        if (task)
            activeSimulator->deleteTask(circuit, task);
        if (circuit)
            activeSimulator->circuitDestroy(circuit);
        inp_symtab_free_names(table);
        inp_free_cards(deck, 1);
    }
};

} // namespace

// The operating point and transient exist, the DC sweep and AC analysis do
// not: .op and .tran become jobs, .dc and .ac carry their texts.
TEST(BuildTest, DeckOfPassivesAndSourcesBuildsWithItsJobs)
{
    input_kinds_install();
    input_kinds_runs_only({ "OP", "TRAN" });
    {
        Build build;
        ASSERT_NE(build.deck, nullptr);
        ASSERT_EQ(build.status, 0);
        for (const char* card : { "v1", "r1", "r2", "c1", "l1", "l2", "k1", "i1", ".op", ".tran" })
            EXPECT_EQ(card_errors(build.deck, card), "") << card;
        EXPECT_EQ(card_errors(build.deck, ".dc"), "DC transfer curve analysis unsupported\n");
        EXPECT_EQ(card_errors(build.deck, ".ac"), "AC small signal analysis unsupported.\n");

        JobHeader* op = nullptr;
        JobHeader* tran = nullptr;
        int unused = 0;
        EXPECT_EQ(activeSimulator->analysisLookup(build.circuit, &unused, &op, "Operating Point", build.task), 0);
        ASSERT_EQ(activeSimulator->analysisLookup(build.circuit, &unused, &tran, "Transient Analysis", build.task),
                  0);
        EXPECT_DOUBLE_EQ(ask_real(build.circuit, tran, "tstep"), 1e-6);
        EXPECT_DOUBLE_EQ(ask_real(build.circuit, tran, "tstop"), 1e-3);
        EXPECT_DOUBLE_EQ(ask_real(build.circuit, tran, "tstart"), 0.0);
        EXPECT_DOUBLE_EQ(ask_real(build.circuit, tran, "tmax"), 2e-6);
        EXPECT_NE(reinterpret_cast<TranJob*>(tran)->mode & useInitialConditions, 0);
        EXPECT_TRUE(input_logged("k1 coefficient=0.5"));
        EXPECT_TRUE(input_logged("i1 dc=0.001"));
    }
    input_kinds_remove();
}

// With the program's devices: V(2) = 9 V x 7k / (2k + 7k) = 7 V, and the
// source's branch current is -9 V / 9k = -1 mA (current flows out of its
// positive terminal).
TEST(BuildTest, DividerSolvesWithTheProgramsDevices)
{
    recording_frontend_install();
    activeFrontEnd->newUid = newUid;
    activeFrontEnd->deleteUid = deleteUid;
    DEVregistryInit();
    SIMrecordSetAnalyses(nullptr, 0);
    activeSimulator = &simulatorRecord;
    bool ready = inp_device_index("Resistor") >= 0 && inp_device_index("Vsource") >= 0 &&
                 inp_device_index("Capacitor") >= 0 && inp_device_index("Inductor") >= 0 &&
                 inp_device_index("mutual") >= 0 && inp_device_index("Isource") >= 0 &&
                 CKTbuiltinAnalyses[ANALYSIS_OP]->runJob != nullptr;
    if (ready) {
        Build build;
        ASSERT_EQ(build.status, 0);
        for (const char* card : { "v1", "r1", "r2", "c1", "l1", "l2", "k1", "i1", ".op" })
            EXPECT_EQ(card_errors(build.deck, card), "") << card;
        EXPECT_EQ(activeSimulator->doAnalyses(build.circuit, 1, build.task), 0);
        RecordingFrontEnd* recorder = recording_frontend();
        // The deck's other analyses may run before the operating point:
        // take the plot of the OP job.
        RecordedPlot* op = nullptr;
        for (RecordedPlot* plot : recorder->plots) {
            if (plot->job && plot->job->type == ANALYSIS_OP)
                op = plot;
        }
        ASSERT_NE(op, nullptr);
        ASSERT_EQ(op->points.size(), 1u);
        int node2 = -1, branch = -1;
        for (size_t i = 0; i < op->names.size(); i++) {
            if (op->names[i] == "2")
                node2 = static_cast<int>(i);
            if (op->names[i] == "v1#branch")
                branch = static_cast<int>(i);
        }
        ASSERT_GE(node2, 0);
        ASSERT_GE(branch, 0);
        EXPECT_NEAR(op->points[0][node2], 7.0, 1e-9);
        EXPECT_NEAR(op->points[0][branch], -1e-3, 1e-12);
    }
    activeSimulator = nullptr;
    DEVlistRelease();
    recording_frontend_remove();
    if (!ready)
        GTEST_SKIP() << "needs the resistor, capacitor, inductor, coupling and both sources in the device list "
                        "and the operating-point analysis";
}
