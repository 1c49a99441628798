// The passive kinds in a real operating point: the built-in device list,
// the voltage source, doAnalyses with an "OP" job, and the values the
// recording front end receives.
#include "circuit/circuit.h"
#include "circuit/models.h"
#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "devices/elementary/cap/cap_defs.h"
#include "devices/elementary/ind/ind_defs.h"
#include "devices/elementary/res/res_defs.h"
#include "devices/registry/registry.h"
#include "support/recording_frontend.h"
#include "support/test_analysis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These numbers index DeviceList and are handed to the circuit calls as device types, so they must
// match the positions in the built-in list. If an entry there moves, the tests would build
// elements of another kind.
enum : int { TYPE_CAPACITOR = 17, TYPE_INDUCTOR = 27, TYPE_MUTUAL = 28, TYPE_RESISTOR = 40, TYPE_VSOURCE = 48 };

// The id of the "temp" option of a task.
constexpr int OPTION_TEMP = 33;

// Each test starts with a circuit that holds one task with one operating-point job. It adds
// elements, calls run() once, then reads unknowns with value() and instance parameters with ask().
// The results live in the global recording front end, so they stay readable until TearDown removes
// it.
class PassiveOperatingPoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_frontend_install();
        // The registry has to fill DeviceList before the entry of the voltage source is tested
        // below.
        DEVregistryInit();
        activeSimulator = &simulatorRecord;
        // A skip returns from SetUp and the test body does not run, but googletest still calls
        // TearDown, with circuit and task at their null initial values.
        if (!DeviceList[TYPE_VSOURCE])
            GTEST_SKIP() << "the voltage source is not in the device list yet";
        const AnalysisDescriptor* op = CKTanalysisDescriptor(ANALYSIS_OP);
        if (!op || !op->runJob)
            GTEST_SKIP() << "the operating-point analysis is not built yet";
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        ASSERT_EQ(newTask(circuit, &task, taskName, nullptr), ERR_OK);
        JobHeader* job = nullptr;
        ASSERT_EQ(CKTaddAnalysis(circuit, ANALYSIS_OP, test_uid("op1", UID_ANALYSIS), &job, task), ERR_OK);
    }

    void TearDown() override
    {
        // The task goes first because deleteTask still needs the circuit it belongs to.
        if (task)
            deleteTask(circuit, task);
        CKTfree(circuit);
        activeSimulator = nullptr;
        DEVlistRelease();
        recording_frontend_remove();
    }

    // Finds or creates a node, so two elements that name "2" meet at the same node. The name "0"
    // bypasses the lookup and yields the ground node.
    NodeRecord* node(const char* name)
    {
        NodeRecord* found = nullptr;
        char* uid = test_uid(name, UID_OTHER);
        if (std::string(name) == "0") {
            CKTmakeGround(circuit, &found, uid);
            return found;
        }
        if (CKTlookupNode(circuit, &found, uid) != ERR_OK) {
            EXPECT_EQ(CKTaddNode(circuit, &found, uid), ERR_OK);
        }
        return found;
    }

    // Elements without an owner ask for the model "default" again and again. The second resistor
    // of a test therefore gets ERR_EXISTS, which is accepted, and goes on with the model the call
    // hands back.
    ModelHeader* model(int type, const char* name)
    {
        ModelHeader* made = nullptr;
        ErrorCode error = CKTaddModel(circuit, type, &made, test_uid(name, UID_MODEL));
        EXPECT_TRUE(error == ERR_OK || error == ERR_EXISTS);
        return made;
    }

    // An element with its principal value set by keyword, as a card does.
    InstanceHeader* element(int type, const char* name, const char* pos, const char* neg, const char* keyword,
                            double value, ModelHeader* owner = nullptr)
    {
        InstanceHeader* made = nullptr;
        EXPECT_EQ(CKTaddInstance(circuit, owner ? owner : model(type, "default"), &made, test_uid(name, UID_INSTANCE)),
                  ERR_OK);
        // A null pos leaves the element unwired, as coupling() needs for a kind that has no nodes
        // of its own. Terminals are numbered from 1, and a given pos requires a neg too.
        if (pos) {
            CKTconnectTerminal(circuit, made, 1, node(pos));
            CKTconnectTerminal(circuit, made, 2, node(neg));
        }
        ParamValue v {};
        v.rValue = value;
        EXPECT_EQ(CKTinstanceParamByName(keyword, &v, type, &made), ERR_OK) << keyword;
        return made;
    }

    // The inductors are passed as names, not as instance pointers. Nothing here checks that they
    // exist, which lets a test name an inductor that was never added.
    InstanceHeader* coupling(const char* name, const char* first, const char* second, double k)
    {
        InstanceHeader* made = element(TYPE_MUTUAL, name, nullptr, nullptr, "k", k);
        ParamValue v {};
        v.uValue = test_uid(first, UID_INSTANCE);
        EXPECT_EQ(CKTinstanceParamByName("inductor1", &v, TYPE_MUTUAL, &made), ERR_OK);
        v.uValue = test_uid(second, UID_INSTANCE);
        EXPECT_EQ(CKTinstanceParamByName("inductor2", &v, TYPE_MUTUAL, &made), ERR_OK);
        return made;
    }

    // The ASSERT ends only this helper when it fails. The calling test is marked as failed but
    // continues.
    void setOption(int id, double value)
    {
        ParamValue v {};
        v.rValue = value;
        ASSERT_EQ(setAnalysisParm(circuit, &task->header, id, &v), ERR_OK);
    }

    // Runs the job list of the task and keeps what it prints, so that a failed assertion can show
    // it. The text is fetched before the return even on an error, because the capture must be
    // closed. A second call in one test would not suit value(), which expects a single plot.
    ErrorCode run()
    {
        testing::internal::CaptureStdout();
        ErrorCode error = doAnalyses(circuit, 1, task);
        output = testing::internal::GetCapturedStdout();
        return error;
    }

    // The value of a named unknown in the one point of the one plot.
    double value(const std::string& name)
    {
        // ASSERT macros cannot be used in a function that returns a value, so the checks are
        // EXPECTs and the empty cases return 0. That 0 cannot pass unnoticed, since a failure has
        // been recorded by then.
        RecordingFrontEnd* recorder = recording_frontend();
        EXPECT_EQ(recorder->plots.size(), 1u);
        if (recorder->plots.empty())
            return 0;
        const RecordedPlot* plot = recorder->plots[0];
        EXPECT_EQ(plot->points.size(), 1u);
        for (size_t i = 0; i < plot->names.size(); i++) {
            if (plot->names[i] == name && !plot->points.empty())
                return plot->points[0][i];
        }
        ADD_FAILURE() << "no unknown named " << name;
        return 0;
    }

    // Searches the parameter table of the instance's own kind and asks by the paramId of the first
    // matching row, not by its position. The result is taken from rValue, so the keyword must name
    // a real-valued parameter.
    double ask(InstanceHeader* instance, const char* keyword)
    {
        int type = instance->model->modelType;
        const DeviceDescriptor* kind = DeviceList[type];
        for (int i = 0; i < *kind->instanceParamCount; i++) {
            if (std::string(kind->instanceParams[i].keyword) == keyword) {
                ParamValue v {};
                EXPECT_EQ(CKTinstanceParamGet(circuit, instance, kind->instanceParams[i].paramId, &v, nullptr),
                          ERR_OK);
                return v.rValue;
            }
        }
        ADD_FAILURE() << "no parameter " << keyword;
        return 0;
    }

    char taskName[8] = "default";
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    std::string output;
};

TEST_F(PassiveOperatingPoint, DividerOfTwoResistors)
{
    // V1 1 0 10; R1 1 2 3k; R2 2 0 1k: V(2) = 2.5 V; the source carries
    // -2.5 mA.
    element(TYPE_VSOURCE, "v1", "1", "0", "dc", 10);
    element(TYPE_RESISTOR, "r1", "1", "2", "resistance", 3e3);
    element(TYPE_RESISTOR, "r2", "2", "0", "resistance", 1e3);
    ASSERT_EQ(run(), ERR_OK) << output;
    EXPECT_NEAR(value("1"), 10, 1e-9);
    EXPECT_NEAR(value("2"), 2.5, 1e-9);
    // The branch current counts as positive when it enters the + end of the source. A supplying
    // source therefore shows -10 V / 4k = -2.5 mA.
    EXPECT_NEAR(value("v1#branch"), -2.5e-3, 1e-12);
}

TEST_F(PassiveOperatingPoint, InductorIsAShort)
{
    // V1 1 0 1; R1 1 2 1k; L1 2 0 1m: V(2) = 0 and 1 mA through L1.
    element(TYPE_VSOURCE, "v1", "1", "0", "dc", 1);
    element(TYPE_RESISTOR, "r1", "1", "2", "resistance", 1e3);
    InstanceHeader* l1 = element(TYPE_INDUCTOR, "l1", "2", "0", "inductance", 1e-3);
    ASSERT_EQ(run(), ERR_OK) << output;
    EXPECT_NEAR(value("2"), 0, 1e-12);
    EXPECT_NEAR(value("l1#branch"), 1e-3, 1e-12);
    // The branch unknown and the instance's "i" are two routes to the same current, and both must
    // give 1 V / 1k.
    EXPECT_NEAR(ask(l1, "i"), 1e-3, 1e-12);
}

TEST_F(PassiveOperatingPoint, CapacitorIsOpen)
{
    // With C1 2 0 1u in place of L1 nothing flows: V(2) = 1, i(C1) = 0.
    element(TYPE_VSOURCE, "v1", "1", "0", "dc", 1);
    element(TYPE_RESISTOR, "r1", "1", "2", "resistance", 1e3);
    InstanceHeader* c1 = element(TYPE_CAPACITOR, "c1", "2", "0", "capacitance", 1e-6);
    ASSERT_EQ(run(), ERR_OK) << output;
    EXPECT_NEAR(value("2"), 1, 1e-9);
    EXPECT_NEAR(value("v1#branch"), 0, 1e-12);
    EXPECT_DOUBLE_EQ(ask(c1, "i"), 0);
}

TEST_F(PassiveOperatingPoint, CouplingReportsHenries)
{
    // K between 1 mH and 4 mH with k = 0.5: 0.5 * sqrt(1m * 4m) = 1 mH.
    element(TYPE_VSOURCE, "v1", "1", "0", "dc", 1);
    element(TYPE_RESISTOR, "r1", "1", "2", "resistance", 1e3);
    element(TYPE_INDUCTOR, "l1", "2", "0", "inductance", 1e-3);
    element(TYPE_INDUCTOR, "l2", "3", "0", "inductance", 4e-3);
    element(TYPE_RESISTOR, "r2", "3", "0", "resistance", 1e3);
    InstanceHeader* k1 = coupling("k1", "l1", "l2", 0.5);
    ASSERT_EQ(run(), ERR_OK) << output;
    // The keyword "k" is set as the coupling factor 0.5 but reads back as a mutual inductance
    // after the run, so the expected value is not the one that was set.
    EXPECT_NEAR(ask(k1, "k"), 1e-3, 1e-15);
}

TEST_F(PassiveOperatingPoint, NoCouplingInDcAfterATransientStep)
{
    // V1 1 0 1; R1 1 2 1k; L1 2 0 1m; L2 3 0 1m; R2 3 0 1k; K1 L1 L2 0.5,
    // with c0 = 2e5 as a 10 us trapezoidal step leaves it. A coupling
    // stamped in DC would give V(3) = 0.10101 V and I(L1) = 1.0101 mA.
    element(TYPE_VSOURCE, "v1", "1", "0", "dc", 1);
    element(TYPE_RESISTOR, "r1", "1", "2", "resistance", 1e3);
    element(TYPE_INDUCTOR, "l1", "2", "0", "inductance", 1e-3);
    element(TYPE_INDUCTOR, "l2", "3", "0", "inductance", 1e-3);
    element(TYPE_RESISTOR, "r2", "3", "0", "resistance", 1e3);
    coupling("k1", "l1", "l2", 0.5);
    // Set after the elements are in place and before the run, so the operating point starts with a
    // nonzero coefficient. The mutual term would be 2e5 * 0.5 mH = 100 ohm: V(3) = 100 * I(L1) and
    // V(2) = -10 * I(L1), which leaves I(L1) = 1 V / 990 ohm.
    circuit->integCoeffs[0] = 2e5;
    ASSERT_EQ(run(), ERR_OK) << output;
    EXPECT_NEAR(value("3"), 0, 1e-12);
    EXPECT_NEAR(value("l1#branch"), 1e-3, 1e-12);
    EXPECT_NEAR(value("l2#branch"), 0, 1e-12);
}

// No element "lx" is added. The run must still succeed with a warning, and L1 must carry the same
// 1 mA as without a coupling.
TEST_F(PassiveOperatingPoint, CouplingToAMissingInductorIsSkipped)
{
    element(TYPE_VSOURCE, "v1", "1", "0", "dc", 1);
    element(TYPE_RESISTOR, "r1", "1", "2", "resistance", 1e3);
    element(TYPE_INDUCTOR, "l1", "2", "0", "inductance", 1e-3);
    coupling("k1", "l1", "lx", 0.5);
    ASSERT_EQ(run(), ERR_OK) << output;
    // A search rather than a comparison, so other messages may stand beside the warning, but its
    // wording has to match to the letter.
    EXPECT_NE(recording_frontend()->errors.find("Warning: k1: coupling to non-existant inductor lx.\n"),
              std::string::npos)
        << recording_frontend()->errors;
    EXPECT_NEAR(value("l1#branch"), 1e-3, 1e-12);
}

TEST_F(PassiveOperatingPoint, ResistorCoefficientsOfModelAndInstance)
{
    // At 37 C with model tnom 37 C the model factor is 1; the instance's
    // tc1 = 0.01 counts from 27 C: 1.1. So 1 V across 1k draws 1/1100 A,
    // and "i" reports that current.
    setOption(OPTION_TEMP, 37);
    ModelHeader* warm = model(TYPE_RESISTOR, "warm");
    ParamValue v {};
    v.rValue = 37;
    // With tnom left at 27 C the model's tc1 would also see 10 degrees, and the resistance would
    // be 1k * 1.1 * 1.1 = 1210 ohm instead of 1100.
    ASSERT_EQ(CKTmodelParamByName("tnom", &v, TYPE_RESISTOR, &warm), ERR_OK);
    v.rValue = 0.01;
    ASSERT_EQ(CKTmodelParamByName("tc1", &v, TYPE_RESISTOR, &warm), ERR_OK);
    element(TYPE_VSOURCE, "v1", "1", "0", "dc", 1);
    InstanceHeader* r1 = element(TYPE_RESISTOR, "r1", "1", "0", "resistance", 1e3, warm);
    // v still holds the 0.01 set for the model, so both coefficients have the same value and only
    // their reference temperatures differ.
    ASSERT_EQ(CKTinstanceParamByName("tc1", &v, TYPE_RESISTOR, &r1), ERR_OK);
    ASSERT_EQ(run(), ERR_OK) << output;
    EXPECT_NEAR(value("v1#branch"), -1.0 / 1100, 1e-12);
    EXPECT_NEAR(ask(r1, "i"), 9.0909e-4, 1e-8);
    EXPECT_NEAR(ask(r1, "i"), 1.0 / 1100, 1e-12);
}

} // namespace
