// A test fixture with a circuit, its default task and the test simulator:
// helpers to add jobs, nodes and test-device instances and to run the task
// with its standard output captured.
#pragma once

#include "circuit/circuit.h"
#include "circuit/models.h"
#include "circuit/task.h"
#include "support/test_analysis.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// Each test gets a fresh circuit and task from SetUp, fills them through the add helpers, then
// calls runTask and reads what ran through runNames. The helpers check most calls with EXPECT,
// since gtest's ASSERT macros need a void function, so a test carries on after a failed add.
class CircuitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 17 is also the device type that addDevices passes to CKTaddModel; change both together.
        test_simulator_install(17);
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        ASSERT_EQ(newTask(circuit, &task, taskName, nullptr), ERR_OK);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: deleteTask still takes the circuit, so it must come before
        // CKTfree.
        deleteTask(circuit, task);
        CKTfree(circuit);
        test_simulator_remove();
    }
    JobHeader* addJob(int type, const char* name)
    {
        JobHeader* job = nullptr;
        EXPECT_EQ(CKTaddAnalysis(circuit, type, test_uid(name, UID_ANALYSIS), &job, task), ERR_OK);
        return job;
    }
    NodeRecord* addNode(const char* name)
    {
        NodeRecord* node = nullptr;
        EXPECT_EQ(CKTaddNode(circuit, &node, test_uid(name, UID_OTHER)), ERR_OK);
        return node;
    }
    // A model of the test device with one instance per name, each between
    // n1 and n2.
    ModelHeader* addDevices(std::initializer_list<const char*> names, bool internal = false)
    {
        ModelHeader* model = nullptr;
        EXPECT_EQ(CKTaddModel(circuit, 17, &model, test_uid("tm", UID_MODEL)), ERR_OK);
        if (internal) {
            ParamValue on {};
            on.iValue = 1;
            CKTmodelParamSet(circuit, model, 2, &on);
        }
        NodeRecord* n1 = nullptr;
        NodeRecord* n2 = nullptr;
        // Looking up first lets a repeated call, or a test that already added n1, share the node;
        // the names {"a", "b"} give two instances in parallel.
        if (CKTlookupNode(circuit, &n1, test_uid("n1", UID_OTHER)) != ERR_OK)
            n1 = addNode("n1");
        if (CKTlookupNode(circuit, &n2, test_uid("n2", UID_OTHER)) != ERR_OK)
            n2 = addNode("n2");
        for (const char* name : names) {
            InstanceHeader* instance = nullptr;
            EXPECT_EQ(CKTaddInstance(circuit, model, &instance, test_uid(name, UID_INSTANCE)), ERR_OK);
            CKTconnectTerminal(circuit, instance, 1, n1);
            CKTconnectTerminal(circuit, instance, 2, n2);
        }
        return model;
    }
    ErrorCode runTask(int reset, std::string* out = nullptr)
    {
        testing::internal::CaptureStdout();
        // The error is returned unchecked, so a test can expect a failing run. gtest allows one
        // stdout capture at a time, so callers must not hold their own.
        ErrorCode error = doAnalyses(circuit, reset, task);
        std::string text = testing::internal::GetCapturedStdout();
        if (out)
            *out = text;
        return error;
    }
    std::vector<std::string> runNames() const
    {
        std::vector<std::string> names;
        // One name per recorded run, in order, repeats kept.
        for (const TestAnalysisRun& run : testAnalysis.runs)
            names.push_back(run.jobName);
        return names;
    }

    // Seven letters and the terminating null fill the array exactly.
    char taskName[8] = "default";
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
};
