// A bench for the controlled-source and switch tests: the recording front
// end, the built-in device list, a circuit with its default task, and
// helpers that add elements by keyword (as cards do), run an operating
// point or an AC sweep through doAnalyses, read the recorded values, and
// stamp the set-up circuit by hand.
#pragma once

#include "circuit/circuit.h"
#include "circuit/matrix.h"
#include "circuit/models.h"
#include "circuit/newton.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "devices/registry/registry.h"
#include "maths/sparse/sparse.h"
#include "support/recording_frontend.h"
#include "support/test_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

// The numbers go to CKTaddModel, CKTmodelHead and DEVdescriptor as device types, so each must
// match the place of its kind in the built-in device list; a number that is off would build
// another kind of element.
enum : int {
    BENCH_CCCS = 18,
    BENCH_CCVS = 19,
    BENCH_CSWITCH = 21,
    BENCH_ISOURCE = 29,
    BENCH_RESISTOR = 40,
    BENCH_SWITCH = 42,
    BENCH_VCCS = 46,
    BENCH_VCVS = 47,
    BENCH_VSOURCE = 48,
};

using KeywordValues = std::initializer_list<std::pair<const char*, double>>;

// A test first adds elements, then takes one of two paths: runOp or runAcPoint, whose results
// value and phasor read from the recorded plot, or setUp followed by stamp, whose results entry
// reads from the matrix. SetUp and setUp differ only in case: gtest calls the first before the
// test body, while the test calls the second once its elements exist.
class ControlledBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_frontend_install();
        DEVregistryInit();
        SIMrecordSetAnalyses(nullptr, 0);
        activeSimulator = &simulatorRecord;
        // A fatal failure here keeps gtest from running the test body without a circuit or task.
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        ASSERT_EQ(newTask(circuit, &task, taskName, nullptr), ERR_OK);
    }

    // Undoes SetUp from the inside out: devices and task go while the circuit they are passed with
    // still exists, and the device list is released only after the circuit.
    void TearDown() override
    {
        CKTteardownDevices(circuit);
        deleteTask(circuit, task);
        CKTfree(circuit);
        activeSimulator = nullptr;
        DEVlistRelease();
        recording_frontend_remove();
    }

    // Finds or creates, so elements that use the same node name end up connected to the same
    // record.
    NodeRecord* node(const char* name)
    {
        NodeRecord* found = nullptr;
        char* uid = test_uid(name, UID_SIGNAL);
        // Ground has its own call and must be caught before the lookup, or "0" could be added as
        // an ordinary node.
        if (std::strcmp(name, "0") == 0) {
            CKTmakeGround(circuit, &found, uid);
            return found;
        }
        if (CKTlookupNode(circuit, &found, uid) == ERR_OK)
            return found;
        EXPECT_EQ(CKTaddNode(circuit, &found, uid), ERR_OK);
        return found;
    }

    ModelHeader* model(int type, const char* name, KeywordValues values = {})
    {
        ModelHeader* made = nullptr;
        ErrorCode error = CKTaddModel(circuit, type, &made, test_uid(name, UID_MODEL));
        // ERR_EXISTS is accepted because add asks for the same default model again for each
        // further element of a type; made is then used as the existing model.
        EXPECT_TRUE(error == ERR_OK || error == ERR_EXISTS);
        for (const auto& [keyword, value] : values) {
            ParamValue v {};
            v.rValue = value;
            EXPECT_EQ(CKTmodelParamByName(keyword, &v, type, &made), ERR_OK) << keyword;
        }
        return made;
    }

    // An element on its nodes (terminal order), its real parameters set by
    // keyword.
    InstanceHeader* add(int type, const char* name, std::initializer_list<const char*> nodes, KeywordValues values = {},
                        ModelHeader* owner = nullptr)
    {
        // Elements without an owner share one model per type, such as "default40" for resistors.
        if (!owner)
            owner = model(type, ("default" + std::to_string(type)).c_str());
        InstanceHeader* made = nullptr;
        EXPECT_EQ(CKTaddInstance(circuit, owner, &made, test_uid(name, UID_INSTANCE)), ERR_OK) << name;
        // Terminals count from 1, so the list order fixes each node's role: { "2", "0", "1", "0" }
        // for a voltage-controlled source connects terminals 1 to 4, output pair first.
        int terminal = 1;
        for (const char* n : nodes)
            EXPECT_EQ(CKTconnectTerminal(circuit, made, terminal++, node(n)), ERR_OK);
        for (const auto& [keyword, value] : values)
            setReal(made, keyword, value);
        return made;
    }

    InstanceHeader* resistor(const char* name, const char* pos, const char* neg, double ohms)
    {
        return add(BENCH_RESISTOR, name, { pos, neg }, { { "resistance", ohms } });
    }

    InstanceHeader* vsource(const char* name, const char* pos, const char* neg, double volts, double acmag = 0)
    {
        InstanceHeader* made = add(BENCH_VSOURCE, name, { pos, neg }, { { "dc", volts } });
        // A zero magnitude is not set at all, so the source keeps acmag as a parameter that was
        // never given.
        if (acmag != 0)
            setReal(made, "acmag", acmag);
        return made;
    }

    // A current-controlled element naming its controlling source.
    InstanceHeader* controlled(int type, const char* name, const char* pos, const char* neg, const char* control,
                               double gain)
    {
        InstanceHeader* made = add(type, name, { pos, neg }, { { "gain", gain } });
        setName(made, "control", control);
        return made;
    }

    ErrorCode setKeyword(InstanceHeader* instance, const char* keyword, ParamValue* value)
    {
        // The call takes the address of the local parameter, so the caller's own pointer cannot
        // change.
        return CKTinstanceParamByName(keyword, value, instance->model->modelType, &instance);
    }

    void setReal(InstanceHeader* instance, const char* keyword, double value)
    {
        ParamValue v {};
        v.rValue = value;
        EXPECT_EQ(setKeyword(instance, keyword, &v), ERR_OK) << keyword;
    }

    void setFlag(InstanceHeader* instance, const char* keyword)
    {
        ParamValue v {};
        v.iValue = 1;
        EXPECT_EQ(setKeyword(instance, keyword, &v), ERR_OK) << keyword;
    }

    void setName(InstanceHeader* instance, const char* keyword, const char* name)
    {
        ParamValue v {};
        // Only the name's uid is stored, so the controlling source may be added later; setup has
        // to find it.
        v.uValue = test_uid(name, UID_INSTANCE);
        EXPECT_EQ(setKeyword(instance, keyword, &v), ERR_OK) << keyword;
    }

    // The first askable row of the keyword.
    int askId(InstanceHeader* instance, const char* keyword)
    {
        const DeviceDescriptor* kind = DEVdescriptor(instance->model->modelType);
        for (int i = 0; i < *kind->instanceParamCount; i++) {
            const ParamDescriptor& row = kind->instanceParams[i];
            // A keyword can have rows that only accept input; those lack PARM_OUT and are passed
            // over.
            if (std::strcmp(row.keyword, keyword) == 0 && (row.dataType & PARM_OUT))
                return row.paramId;
        }
        ADD_FAILURE() << "no askable parameter " << keyword;
        return -1;
    }

    // Hands the error code back, for tests that expect an ask to fail; ask instead records a test
    // failure.
    ErrorCode askValue(InstanceHeader* instance, const char* keyword, ParamValue* value)
    {
        return CKTinstanceParamGet(circuit, instance, askId(instance, keyword), value, nullptr);
    }

    double ask(InstanceHeader* instance, const char* keyword)
    {
        ParamValue v {};
        EXPECT_EQ(askValue(instance, keyword, &v), ERR_OK) << keyword;
        return v.rValue;
    }

    JobHeader* addJob(int type, const char* name)
    {
        JobHeader* job = nullptr;
        EXPECT_EQ(CKTaddAnalysis(circuit, type, test_uid(name, UID_ANALYSIS), &job, task), ERR_OK);
        return job;
    }

    void setJob(JobHeader* job, const char* keyword, ParamValue value)
    {
        // The keyword is looked up in the table of the job's own analysis type, and an unknown one
        // fails the test rather than being ignored.
        const AnalysisDescriptor* analysis = CKTanalysisDescriptor(job->type);
        for (int i = 0; i < analysis->analysisParamCount; i++) {
            if (std::strcmp(analysis->analysisParams[i].keyword, keyword) == 0) {
                EXPECT_EQ(setAnalysisParm(circuit, job, analysis->analysisParams[i].paramId, &value), ERR_OK) << keyword;
                return;
            }
        }
        ADD_FAILURE() << "no analysis parameter " << keyword;
    }

    // Skips the test while the analysis has no run operation.
    bool analysisBuilt(int type)
    {
        const AnalysisDescriptor* analysis = CKTanalysisDescriptor(type);
        // A missing descriptor also counts as not built. This only reports; the test calls
        // GTEST_SKIP itself.
        return analysis && analysis->runJob;
    }

    ErrorCode run()
    {
        // What the run prints is kept in output, so a failing assertion can show it.
        testing::internal::CaptureStdout();
        ErrorCode error = doAnalyses(circuit, 1, task);
        output = testing::internal::GetCapturedStdout();
        return error;
    }

    // An "OP" job, run.
    ErrorCode runOp()
    {
        addJob(ANALYSIS_OP, "op1");
        return run();
    }

    // An "AC" job of one linear point at `frequency`, run.
    ErrorCode runAcPoint(double frequency)
    {
        JobHeader* job = addJob(ANALYSIS_AC, "ac1");
        ParamValue v {};
        v.iValue = 1;
        setJob(job, "lin", v);
        // One step with start equal to stop gives a single frequency point. Both integer settings
        // are passed before rValue is written to the same v.
        setJob(job, "numsteps", v);
        v.rValue = frequency;
        setJob(job, "start", v);
        setJob(job, "stop", v);
        return run();
    }

    const RecordedPlot* lastPlot()
    {
        RecordingFrontEnd* recorder = recording_frontend();
        return recorder->plots.empty() ? nullptr : recorder->plots.back();
    }

    size_t indexOf(const RecordedPlot* plot, const std::string& name)
    {
        for (size_t i = 0; i < plot->names.size(); i++) {
            if (plot->names[i] == name)
                return i;
        }
        ADD_FAILURE() << "no unknown named " << name;
        // One past the last index, so the bounds checks in value and phasor turn an unknown name
        // into NAN.
        return plot->names.size();
    }

    // A value of the first point of the last real plot.
    double value(const std::string& name)
    {
        const RecordedPlot* plot = lastPlot();
        if (!plot || plot->points.empty()) {
            ADD_FAILURE() << "no point";
            return NAN;
        }
        size_t i = indexOf(plot, name);
        // NAN fails every EXPECT_NEAR, so a missing value cannot pass as a result.
        return i < plot->points[0].size() ? plot->points[0][i] : NAN;
    }

    // A value of the first point of the last complex plot.
    std::complex<double> phasor(const std::string& name)
    {
        const RecordedPlot* plot = lastPlot();
        if (!plot || plot->points.empty()) {
            ADD_FAILURE() << "no point";
            return { NAN, NAN };
        }
        size_t i = indexOf(plot, name);
        // Complex points hold real and imaginary parts in turn: unknown 3 sits at 6 and 7, so the
        // point needs at least 8 numbers.
        if (2 * i + 1 >= plot->points[0].size())
            return { NAN, NAN };
        return { plot->points[0][2 * i], plot->points[0][2 * i + 1] };
    }

    // Device setup and temperatures, as a run with reset does them.
    ErrorCode setUp()
    {
        // A setup error is returned before the temperature pass, which lets tests check for codes
        // such as that of a shorted source.
        if (ErrorCode error = CKTsetupDevices(circuit))
            return error;
        return CKTtemperatureAll(circuit);
    }

    // Clears the matrix and calls one slot of every kind: 0 the load,
    // 1 the small-signal load, 2 the pole-zero load at s = 0.
    ErrorCode stamp(int slot)
    {
        // Matrix and right-hand side both start from zero, so entry sees just this call's stamps
        // and slots can be stamped one after another.
        sparse_clear(circuit->matrix);
        for (int i = 0; i < circuit->solutionSize; i++)
            circuit->rhs[i] = 0;
        ComplexValue s { 0, 0 };
        for (int type = 0; type < CKTdispatchCount(circuit); type++) {
            DeviceDescriptor* kind = DEVdescriptor(type);
            ModelHeader* head = CKTmodelHead(circuit, type);
            // Kinds with no model in the circuit are skipped; a kind that lacks the chosen slot
            // adds nothing and counts as success.
            if (!kind || !head)
                continue;
            ErrorCode error = ERR_OK;
            if (slot == 0 && kind->load)
                error = kind->load(head, circuit);
            else if (slot == 1 && kind->loadAc)
                error = kind->loadAc(head, circuit);
            else if (slot == 2 && kind->loadPz)
                error = kind->loadPz(head, circuit, &s);
            if (error)
                return error;
        }
        return ERR_OK;
    }

    double entry(int row, int column)
    {
        // A position never allocated reads as 0. Only the real part is returned, so imaginary
        // small-signal stamps do not show here.
        SparseElement* element = sparse_find_element(circuit->matrix, row, column);
        return element ? element->Re : 0.0;
    }

    // Meaningful only after setUp or a run has assigned the branch, and only for kinds with that
    // layout; for others it reads unrelated bytes.
    int branchOf(InstanceHeader* instance)
    {
        // Every kind with a branch of its own keeps it right after the header.
        return *reinterpret_cast<int*>(reinterpret_cast<char*>(instance) + sizeof(InstanceHeader));
    }

    // How many unknowns carry the name.
    int unknownsNamed(const std::string& name)
    {
        int count = 0;
        // Compares the text of the names, so two separate unknowns called "vs#branch" would count
        // as 2; unnamed records are skipped.
        for (NodeRecord* n = circuit->nodeList; n; n = n->next)
            count += n->name && name == n->name;
        return count;
    }

    const std::string& messages() { return recording_frontend()->errors; }

    char taskName[8] = "default";
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    // Replaced by each run, so it holds the text of the latest one only.
    std::string output;
};
