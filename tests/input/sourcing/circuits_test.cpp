// Building the simulator circuit of a circuit record, and freeing records.
#include "support/frontend_session.h"

#include "circuit/task.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "input/deck.h"
#include "input/symtab.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Turns deck text into cards, hangs them on a circuit record and checks what if_build_circuit
// leaves on that record, both when the build succeeds and when the event layer's hook fails. The
// build call gets only the cards and a table pointer, so the fixture first makes its record the
// current one through the globals. Teardown then frees the record through the circuit list.
card_record* read_text(const std::string& text)
{
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    card_record* deck = nullptr;
    inp_read_deck(stream, &deck, 0, nullptr, 0);
    std::fclose(stream);
    return deck;
}

class CircuitBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        SIMinit();
        record_ = static_cast<circ_record*>(mem_alloc(sizeof(circ_record)));
        current_circ = record_;
        circ_list = record_;
    }
    void TearDown() override
    {
        // The hook is global, so a failing one left set would reach later tests in the same
        // process.
        EVTinit = nullptr;
        circ_list_free();
    }
    circ_record* record_ = nullptr;
    // Built before SetUp and destroyed after TearDown, so the session spans the record's whole
    // life.
    FrontendSession session_;
};

TEST_F(CircuitBuild, FillsTheRecordsTablesAndTasks)
{
    record_->ci_expanded = read_text("t\nv1 1 0 9\nr1 1 0 1k\n.op\n.end\n");
    inp_symtab* table = nullptr;
    CircuitRecord* circuit = if_build_circuit(record_->ci_expanded, &table);
    // Stored before the assertion, because a failed ASSERT leaves the body at once and TearDown
    // works only from the list.
    record_->ci_circuit = circuit;
    ASSERT_NE(circuit, nullptr);
    EXPECT_EQ(record_->ci_symbols, table);
    EXPECT_EQ(inp_current_symtab, table);
    ASSERT_NE(record_->ci_default_task, nullptr);
    EXPECT_EQ(record_->ci_current_task, record_->ci_default_task);
    EXPECT_EQ(record_->ci_default_opts, &record_->ci_default_task->header);
    EXPECT_STREQ(record_->ci_default_task->taskName, "default");
    // The .op card became a job of the default task.
    ASSERT_NE(record_->ci_default_task->jobs, nullptr);
}

int failing_evt_init(CircuitRecord*)
{
    return ERR_NO_MEMORY;
}

TEST_F(CircuitBuild, EventLayerFailureGivesNoCircuit)
{
    record_->ci_expanded = read_text("t\nr1 1 0 1k\n.end\n");
    EVTinit = failing_evt_init;
    testing::internal::CaptureStderr();
    CircuitRecord* circuit = if_build_circuit(record_->ci_expanded, nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(circuit, nullptr);
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(err.rfind("EVTinit: ", 0), 0u) << err;
    // Nothing of the failed build is left on the record.
    EXPECT_EQ(record_->ci_symbols, nullptr);
    EXPECT_EQ(record_->ci_default_task, nullptr);
    EXPECT_EQ(inp_current_symtab, nullptr);
}

} // namespace
