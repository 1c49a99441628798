// The event-driven engine on a circuit built from A cards of the digital
// test library: the digital type's operations, the output and instance
// queues (posting, popping, cancelling, rewinding) and the event services
// of code models.
#include "mavric_session.h"

#include "mavric/cm_services.h"
#include "mavric/evt_data.h"
#include "mavric/evt_types.h"

#include "circuit/codemodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Digital {
    int state;
    int strength;
};

// A value of the digital type made from its name ("0s" ... "Uu").
void* digital(const char* name)
{
    void* value = nullptr;
    EVTdigitalType.create(&value);
    const std::string states = "01U";
    const std::string strengths = "srzu";
    *static_cast<Digital*>(value)
        = { static_cast<int>(states.find(name[0])), static_cast<int>(strengths.find(name[1])) };
    return value;
}

std::string name_of(void* value, const char* member = "all")
{
    char* text = nullptr;
    EVTdigitalType.printValue(value, member, &text);
    return text ? text : "";
}

struct ResolveCase {
    std::vector<const char*> drivers;
    const char* result;
};

TEST(DigitalType, ResolvesDrivers)
{
    const ResolveCase cases[] = {
        { { "0s", "1r" }, "0s" }, { { "0r", "1r" }, "Ur" }, { { "0z", "1z" }, "Uz" }, { { "1s", "Uu" }, "1s" },
        { { "0s", "Uu" }, "Us" }, { { "0z", "0z", "1r" }, "1r" }, { { "1u" }, "1u" },
        // The table is symmetric: the order of the drivers does not matter.
        { { "1r", "0s" }, "0s" }, { { "Uu", "0s" }, "Us" },
    };
    for (const ResolveCase& c : cases) {
        std::vector<void*> drivers;
        for (const char* d : c.drivers)
            drivers.push_back(digital(d));
        void* result = digital("Uu");
        EVTdigitalType.resolve(static_cast<int>(drivers.size()), drivers.data(), result);
        EXPECT_EQ(name_of(result), c.result) << c.drivers[0] << " ...";
        for (void* d : drivers)
            mem_release(d);
        mem_release(result);
    }
}

TEST(DigitalType, InitialisesInvertsPrintsAndPlots)
{
    void* v = nullptr;
    EVTdigitalType.create(&v);
    EVTdigitalType.initialize(v);
    EXPECT_EQ(name_of(v), "0u");
    double y = 7;
    EVTdigitalType.plotValue(v, "all", &y);
    EXPECT_EQ(y, 0.0);
    EVTdigitalType.plotValue(v, "strength", &y);
    EXPECT_EQ(y, -0.4);
    mem_release(v);

    struct { const char* from; const char* inverted; } inversions[] = { { "Us", "Us" }, { "0r", "1r" }, { "1z", "0z" } };
    for (auto& c : inversions) {
        void* value = digital(c.from);
        EVTdigitalType.invert(value);
        EXPECT_EQ(name_of(value), c.inverted) << c.from;
        mem_release(value);
    }
    void* uz = digital("Uz");
    EXPECT_EQ(name_of(uz, "state"), "U");
    EXPECT_EQ(name_of(uz, "strength"), "z");
    EXPECT_EQ(name_of(uz, "all"), "Uz");
    EVTdigitalType.plotValue(uz, "state", &y);
    EXPECT_EQ(y, 0.5);
    static_cast<Digital*>(uz)->state = 7;
    EXPECT_EQ(name_of(uz, "state"), "?");
    EXPECT_EQ(name_of(uz), "??");
    mem_release(uz);
}

// A circuit of one inverter (one output: o = 0, node "b") and one
// flip-flop (instance 1) that does not read b, prepared as for a
// transient job (the models are never set up: no instance is called).
class EventEngine : public ::testing::Test {
protected:
    MavricSession session;
    CircuitRecord* circuit = nullptr;
    evt_info* info = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(cm_load_library(cmtest_path("cmtest_digital.cm").c_str()), 0);
        session.load("engine\nainv a b iv\naff a c q ff\n.model iv t_inv\n.model ff t_dff\n.end\n");
        circuit = session.circuit();
        ASSERT_NE(circuit, nullptr) << session.out << session.err;
        for (auto step : { EVTresetQueues, EVTallocData, EVTaddJob, EVTbindPortPointers })
            ASSERT_EQ(step(circuit), ERR_OK);
        info = EVTinfoIfAny(circuit);
        ASSERT_NE(info, nullptr);
        mif_call_context.analysisKind = MIF_ANALYSIS_TRANSIENT;
    }
    void TearDown() override { mif_call_context.analysisKind = MIF_ANALYSIS_DC; }

    // Posts a change of output 0 (node b) to the value.
    void post(double posted, double time, const char* value)
    {
        auto* e = new evt_output_event {};
        e->value = digital(value);
        EVTqueueOutputEvent(circuit, 0, e, posted, time);
    }
    // The output's pending events as "time:removed" from its current position.
    std::string pending() const
    {
        std::string text;
        for (evt_output_event* e = info->outputQueue.entries[0].nextToCome(); e; e = e->next)
            text += std::to_string(static_cast<int>(e->eventTime * 1e9 + 0.5)) + (e->removed ? "x " : " ");
        return text;
    }
    std::string settledB() const { return name_of(info->nodeData->settled[1].nodeValue); }
};

TEST_F(EventEngine, LimitsFollowTheOutputs)
{
    // Two outputs (b, q), no hybrid instance.
    EXPECT_EQ(circuit->eventState->maxEventIterations, 3);
    EXPECT_EQ(circuit->eventState->maxOpAlternations, 1);
    EXPECT_EQ(info->nodes.size(), 4u);
    EXPECT_EQ(info->nodes[0].readers, (std::vector<int> { 0, 1 }));
}

TEST_F(EventEngine, PostingCancelsLaterChangesAndPoppingSkipsThem)
{
    // Pending 3 ns and 7 ns; a posting at 2 ns for 5 ns keeps the 3 ns
    // change and cancels the 7 ns one.
    post(0, 3e-9, "1s");
    post(0, 7e-9, "0s");
    post(2e-9, 5e-9, "Us");
    EXPECT_EQ(pending(), "3 5 7x ");
    EXPECT_DOUBLE_EQ(EVTearliestEvent(circuit), 3e-9);

    struct Pop { double time; const char* settled; double next; };
    const Pop pops[] = { { 3e-9, "1s", 5e-9 }, { 4e-9, "1s", 5e-9 } /* nothing due */, { 5e-9, "Us", 1e30 } };
    for (const Pop& p : pops) {
        mif_call_context.currentTime = p.time;
        EVTpopOutputEvents(circuit, p.time);
        EXPECT_EQ(settledB(), p.settled) << p.time;
        EXPECT_DOUBLE_EQ(EVTearliestEvent(circuit), p.next) << p.time;
    }
    EXPECT_EQ(pending(), "") << "the cancelled 7 ns change is passed over";
    EXPECT_TRUE(info->outputQueue.toCall.has(0)) << "the output changed";
}

TEST_F(EventEngine, RewindUndoesPostingsAfterTheTime)
{
    post(0, 3e-9, "1s");
    post(0, 7e-9, "0s");
    post(2e-9, 5e-9, "Us");
    EVTrewindOutputQueue(circuit, 1e-9);
    EXPECT_EQ(pending(), "3 7 ") << "the 5 ns change is dropped and the 7 ns one restored";
    EXPECT_NE(info->outputQueue.entries[0].freeList, nullptr) << "the dropped record is kept for reuse";

    // A commit makes the taken part permanent; a rewind before the next
    // taken event puts it back.
    EVTpopOutputEvents(circuit, 3e-9);
    EVTcommitTime(circuit, 3e-9);
    EVTpopOutputEvents(circuit, 7e-9);
    EXPECT_EQ(pending(), "");
    EVTrewindOutputQueue(circuit, 6e-9);
    EXPECT_EQ(pending(), "7 ");
    EXPECT_DOUBLE_EQ(EVTearliestEvent(circuit), 7e-9);
}

TEST_F(EventEngine, NodeValuesRewindToTheLastKept)
{
    // b changes at 3 ns and 5 ns in settling; a rewind to 4 ns keeps the
    // first change, and the settled value returns to it.
    for (auto [time, value] : { std::pair { 3e-9, "1s" }, std::pair { 5e-9, "0s" } }) {
        post(time - 1e-9, time, value);
        mif_call_context.currentTime = time;
        EVTpopOutputEvents(circuit, time);
        ASSERT_EQ(EVTsettle(circuit), ERR_OK);
    }
    EXPECT_EQ(settledB(), "0s");
    EVTrewindNodes(circuit, 4e-9);
    EXPECT_EQ(settledB(), "1s");
    evt_node_value* values = info->nodeData->values[1].head;
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->time, 3e-9);
    EXPECT_EQ(values->next, nullptr);
    EXPECT_EQ(info->statistics->tranBackups, 1);
}

TEST_F(EventEngine, EventServicesOfAModel)
{
    mif_instance* flipFlop = info->instances[1];
    mif_call_context.circuit = circuit;
    mif_call_context.currentInstance = flipFlop;
    mif_call_context.currentTime = 0;
    flipFlop->initialized = 0;

    // Two pieces of 8 and 16 bytes in one zeroed block, 8 bytes apart.
    auto* first = static_cast<char*>(cm_event_alloc(1, 8));
    ASSERT_NE(first, nullptr);
    auto* second = static_cast<char*>(cm_event_alloc(2, 16));
    ASSERT_NE(second, nullptr);
    first = static_cast<char*>(cm_event_get_ptr(1, 0));
    EXPECT_EQ(second - first, 8);
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(second[k], 0) << "the grown part is zeroed";
    EXPECT_EQ(cm_event_alloc(1, 4), nullptr);
    EXPECT_STREQ(cm_last_error(), "ERROR - cm_event_alloc() - Duplicate tag\n");
    EXPECT_EQ(cm_event_get_ptr(1, 1), nullptr);
    EXPECT_STREQ(cm_last_error(), "ERROR - cm_event_get_ptr() - Cannot get_ptr(tag,1) during initialization pass\n");
    EXPECT_EQ(cm_event_get_ptr(3, 0), nullptr);
    EXPECT_STREQ(cm_last_error(), "ERROR - cm_event_get_ptr() - Specified tag not found\n");

    // Two requests for one time leave one event; the present time is refused.
    EXPECT_EQ(cm_event_queue(1e-6), 0);
    EXPECT_EQ(cm_event_queue(1e-6), 0);
    evt_inst_event* e = info->instQueue.entries[1].head;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->next, nullptr);
    EXPECT_EQ(cm_event_queue(0), 1);
    EXPECT_STREQ(cm_last_error(), "ERROR - cm_event_queue() - Event time cannot be <= current time\n");

    // Later calls: no allocation; n blocks back stays at the oldest.
    flipFlop->initialized = 1;
    EXPECT_EQ(cm_event_alloc(4, 4), nullptr);
    EXPECT_STREQ(cm_last_error(), "ERROR - cm_event_alloc() - Cannot alloc when not initialization pass\n");
    EXPECT_EQ(cm_event_get_ptr(1, 5), first);
    mif_call_context.currentInstance = nullptr;
}

} // namespace
