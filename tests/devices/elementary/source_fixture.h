// A small circuit bench for the independent-source tests: the recording
// front end, a device list with both sources at their registry numbers and
// the test conductance as a resistor, a direct linear solve of the loads,
// and a walk over breakpoints that stands in for the transient analysis.
#pragma once

#include "circuit/breakpoints.h"
#include "circuit/circuit.h"
#include "circuit/matrix.h"
#include "circuit/models.h"
#include "circuit/run.h"
#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"
#include "devices/elementary/isrc/isrc.h"
#include "devices/elementary/vsrc/vsrc.h"
#include "frontend/vars/variables.h"
#include "maths/sparse/sparse.h"
#include "support/recording_frontend.h"
#include "support/test_analysis.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

enum : int { BENCH_RESISTOR = 40, BENCH_ISRC = 29, BENCH_VSRC = 48 };

class SourceBench : public ::testing::Test {
protected:
    CircuitRecord* circuit = nullptr;

    void SetUp() override
    {
        test_simulator_install(BENCH_RESISTOR);
        DeviceDescriptor* kinds[DEV_REGISTRY_SLOTS] = {};
        kinds[BENCH_RESISTOR] = &testDeviceDescriptor;
        kinds[BENCH_ISRC] = &ISRCdescriptor;
        kinds[BENCH_VSRC] = &VSRCdescriptor;
        DEVlistInstall(kinds, DEV_REGISTRY_SLOTS);
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    }

    void TearDown() override
    {
        CKTfree(circuit);
        test_simulator_remove();
    }

    NodeRecord* node(const char* name)
    {
        if (std::string(name) == "0") {
            NodeRecord* ground = nullptr;
            CKTmakeGround(circuit, &ground, test_uid("0", UID_SIGNAL));
            return ground;
        }
        NodeRecord* found = nullptr;
        char* uid = test_uid(name, UID_SIGNAL);
        if (CKTlookupNode(circuit, &found, uid) == ERR_OK)
            return found;
        EXPECT_EQ(CKTaddNode(circuit, &found, uid), ERR_OK);
        return found;
    }

    InstanceHeader* add(int type, const char* name, const char* pos, const char* neg)
    {
        ModelHeader* model = CKTmodelHead(circuit, type);
        if (!model) {
            const char* modelName = type == BENCH_VSRC ? "V" : type == BENCH_ISRC ? "I" : "R";
            EXPECT_EQ(CKTaddModel(circuit, type, &model, test_uid(modelName, UID_MODEL)), ERR_OK);
        }
        InstanceHeader* instance = nullptr;
        EXPECT_EQ(CKTaddInstance(circuit, model, &instance, test_uid(name, UID_INSTANCE)), ERR_OK);
        EXPECT_EQ(CKTconnectTerminal(circuit, instance, 1, node(pos)), ERR_OK);
        EXPECT_EQ(CKTconnectTerminal(circuit, instance, 2, node(neg)), ERR_OK);
        return instance;
    }

    InstanceHeader* resistor(const char* name, const char* pos, const char* neg, double ohms)
    {
        InstanceHeader* instance = add(BENCH_RESISTOR, name, pos, neg);
        setReal(instance, 1, ohms);
        return instance;
    }

    ErrorCode setReal(InstanceHeader* instance, int id, double value)
    {
        ParamValue v {};
        v.rValue = value;
        return CKTinstanceParamSet(circuit, instance, id, &v, nullptr);
    }

    ErrorCode setVector(InstanceHeader* instance, int id, std::initializer_list<double> values)
    {
        std::vector<double> copy(values);
        ParamValue v {};
        v.v.numValue = static_cast<int>(copy.size());
        v.v.vec.rVec = copy.data();
        return CKTinstanceParamSet(circuit, instance, id, &v, nullptr);
    }

    double askReal(InstanceHeader* instance, int id, ErrorCode expected = ERR_OK)
    {
        ParamValue v {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, instance, id, &v, nullptr), expected);
        return v.rValue;
    }

    int askInt(InstanceHeader* instance, int id)
    {
        ParamValue v {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, instance, id, &v, nullptr), ERR_OK);
        return v.iValue;
    }

    std::vector<double> askVector(InstanceHeader* instance, int id)
    {
        ParamValue v {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, instance, id, &v, nullptr), ERR_OK);
        std::vector<double> values(v.v.vec.rVec, v.v.vec.rVec + v.v.numValue);
        mem_release(v.v.vec.rVec);
        return values;
    }

    // Setup and the temperature pass, as a run with reset does them.
    ErrorCode setup()
    {
        if (ErrorCode error = CKTsetupDevices(circuit))
            return error;
        return CKTtemperatureAll(circuit);
    }

    // One assembly of every load in the given mode and a direct solve into
    // rhsOld (the circuits here are linear, so one solve is the answer).
    void solve(int mode)
    {
        circuit->mode = mode;
        sparse_clear(circuit->matrix);
        for (int i = 0; i < circuit->solutionSize; i++)
            circuit->rhs[i] = 0;
        for (int type = 0; type < CKTdispatchCount(circuit); type++) {
            DeviceDescriptor* kind = DEVdescriptor(type);
            ModelHeader* head = CKTmodelHead(circuit, type);
            if (kind && kind->load && head) {
                ASSERT_EQ(kind->load(head, circuit), ERR_OK);
            }
        }
        ASSERT_EQ(mat_pivot_gmin(circuit->matrix, circuit->pivtol, circuit->pivrel, 0.0), ERR_OK);
        sparse_solve(circuit->matrix, circuit->rhs, circuit->rhsOld, nullptr, nullptr);
    }

    double voltage(const char* name)
    {
        return circuit->rhsOld[node(name)->equation];
    }

    // The transient run as the sources see it: the operating point at time
    // 0, then points on every breakpoint up to the final time (and, with a
    // grid step, at most that far apart), the loads evaluated and every
    // source's accepted-point operation called at each. Gives the times
    // visited after 0; `values` receives the value of `watched` at each.
    std::vector<double> walk(double finalTime, double printStep, InstanceHeader* watched = nullptr,
        std::vector<double>* values = nullptr, double gridStep = 0)
    {
        circuit->finalTime = finalTime;
        circuit->outputStep = printStep;
        circuit->maxStep = printStep;
        circuit->delmin = 1e-11 * printStep;
        circuit->minbreak = 10 * circuit->delmin;
        mem_release(circuit->breakpoints);
        circuit->breakpoints = mem_alloc_array<double>(2);
        circuit->breakpoints[0] = 0;
        circuit->breakpoints[1] = finalTime;
        circuit->breakpointCount = 2;
        circuit->currentTime = 0;
        circuit->breakFlag = 1;
        circuit->mode = modeTransientOp | initJunction;
        evaluate();
        circuit->mode = modeTransient | initTransient;
        accept();
        std::vector<double> times;
        auto ended = [&] {
            double t = circuit->currentTime;
            return t >= finalTime || std::fabs(t - finalTime) < circuit->minbreak
                || double_close_ulps(100, t, finalTime);
        };
        while (!ended() && times.size() < 200000) {
            while (circuit->breakpointCount > 2 && circuit->breakpoints[0] <= circuit->currentTime + circuit->minbreak)
                CKTdropBreakpoint(circuit);
            if (circuit->breakpoints[0] <= circuit->currentTime + circuit->minbreak)
                CKTdropBreakpoint(circuit);
            double next = circuit->breakpoints[0];
            circuit->breakFlag = 1;
            if (gridStep > 0 && circuit->currentTime + gridStep < next) {
                next = circuit->currentTime + gridStep;
                circuit->breakFlag = 0;
            }
            circuit->currentTime = next;
            circuit->mode = modeTransient | initPredictor;
            times.push_back(circuit->currentTime);
            double v = evaluate(watched);
            if (values)
                values->push_back(v);
            accept();
        }
        return times;
    }

    // The value every source would load now; the one of `watched` is given.
    double evaluate(InstanceHeader* watched = nullptr)
    {
        double watchedValue = 0;
        for (int type : { BENCH_VSRC, BENCH_ISRC }) {
            for (ModelHeader* model = CKTmodelHead(circuit, type); model; model = model->nextModel) {
                for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
                    double v = type == BENCH_VSRC ? VSRCloadValue(reinterpret_cast<VsrcInstance*>(instance), circuit)
                                                  : ISRCloadValue(reinterpret_cast<IsrcInstance*>(instance), circuit);
                    if (instance == watched)
                        watchedValue = v;
                }
            }
        }
        return watchedValue;
    }

    void accept()
    {
        if (ModelHeader* head = CKTmodelHead(circuit, BENCH_VSRC)) {
            EXPECT_EQ(VSRCstepAccepted(circuit, head), ERR_OK);
        }
        if (ModelHeader* head = CKTmodelHead(circuit, BENCH_ISRC)) {
            EXPECT_EQ(ISRCstepAccepted(circuit, head), ERR_OK);
        }
    }
};

// True when some time of the list lies within 100 units in the last place
// of t.
inline bool bench_visits(const std::vector<double>& times, double t)
{
    for (double time : times) {
        if (double_close_ulps(100, time, t))
            return true;
    }
    return false;
}
