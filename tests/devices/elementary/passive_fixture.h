// A fixture for the resistor, capacitor, inductor and mutual-inductance
// tests: the recording front end, a device list with the four kinds at
// their type numbers and a small DC voltage source at the voltage source's
// number, and helpers that build a circuit, set it up, stamp it for a mode
// and solve the linear system once.
//
// The circuits here are linear, so one stamp and one solve give the exact
// solution; the Newton iteration is tested elsewhere.
#pragma once

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "circuit/matrix.h"
#include "circuit/models.h"
#include "circuit/run.h"
#include "circuit/stamp.h"
#include "devices/common/dev_free.h"
#include "devices/elementary/cap/cap_defs.h"
#include "devices/elementary/common/elt_trunc.h"
#include "devices/elementary/ind/ind_defs.h"
#include "devices/elementary/res/res_defs.h"
#include "maths/sparse/sparse.h"
#include "support/recording_frontend.h"
#include "support/test_analysis.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

// Builds small linear circuits directly through the circuit API and solves them with one stamp and
// one factorisation, without parsing a deck. A test derives from PassiveCircuit, adds elements by
// name, calls setUp() once the circuit is complete, then solve() or stamp(), and reads voltages,
// branch currents or matrix entries. The enum values index the device list, the circuit's model
// heads and the type argument of model() and instance(), so they must agree everywhere. The test
// source supplies the excitation: it gets its branch equation in prepare and adds its stamp in
// load. Solutions pass from rhs to rhsOld, which the reading helpers use.
enum : int {
    TYPE_CAPACITOR = 17,
    TYPE_INDUCTOR = 27,
    TYPE_MUTUAL = 28,
    TYPE_RESISTOR = 40,
    TYPE_SOURCE = 48,
};

// The test source: V(+) - V(-) = value * srcFact, with a branch current of
// its own kept where ELTunprepareBranches expects it.
struct TestSourceInstance {
    // Must stay the first member: the device list passes InstanceHeader pointers, and the
    // callbacks cast them straight back to this type.
    InstanceHeader header;
    // Equation number of the source current; 0 means that none has been allocated yet.
    int branch;
    double value;
    // Matrix elements located once by TSRCprepare and written by each load: the two node rows in
    // the branch column, then the branch row in the two node columns.
    SparseElement* posBr;
    SparseElement* negBr;
    SparseElement* brPos;
    SparseElement* brNeg;
};

// Accepts the single id 1, the voltage, which source() passes as { 1, volts }; another id is
// refused and leaves the value as it was.
inline ErrorCode TSRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    if (id != 1)
        return ERR_NO_PARAM;
    reinterpret_cast<TestSourceInstance*>(instance)->value = value->rValue;
    return ERR_OK;
}

inline ErrorCode TSRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<TestSourceInstance*>(instance);
            // A source that already has a branch keeps it, so preparing again without an unprepare
            // adds no second unknown.
            if (here->branch == 0) {
                NodeRecord* node = nullptr;
                if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, instance->instanceName, "branch"))
                    return error;
                here->branch = node->equation;
            }
            int pos = instance->terminalNodes[0];
            int neg = instance->terminalNodes[1];
            // The load writes through these pointers without a null test, so all four must be set
            // here, also when a terminal is ground.
            here->posBr = sparse_element_at(matrix, pos, here->branch);
            here->negBr = sparse_element_at(matrix, neg, here->branch);
            here->brPos = sparse_element_at(matrix, here->branch, pos);
            here->brNeg = sparse_element_at(matrix, here->branch, neg);
        }
    }
    return ERR_OK;
}

inline ErrorCode TSRCload(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<TestSourceInstance*>(instance);
            // The branch current counts as leaving V+ through the source to V-. With 5 V across a
            // 10 ohm resistor to ground, the node row reads 5/10 + I = 0, so branchCurrent() gives
            // -0.5 A for a source that delivers power.
            here->posBr->Re += 1;
            here->negBr->Re -= 1;
            here->brPos->Re += 1;
            here->brNeg->Re -= 1;
            // The branch row states V(+) - V(-) = value * srcFact; a 5 V source at srcFact 0.5
            // forces 2.5 V.
            circuit->rhs[here->branch] += here->value * circuit->srcFact;
        }
    }
    return ERR_OK;
}

inline const int testSourceTerminals = 2;
inline const char* const testSourceTerminalNames[] = { "V+", "V-" };
inline const int testSourceInstanceSize = sizeof(TestSourceInstance);
inline const int testSourceModelSize = sizeof(ModelHeader);

// The value-initialised descriptor leaves callbacks that are not set here null, which is why
// stamp() tests load before calling it. The counts, names and sizes are stored as pointers, so
// they refer to the namespace-scope constants above and not to locals of the lambda.
inline DeviceDescriptor testSourceDescriptor = [] {
    DeviceDescriptor d {};
    d.deviceName = "TestSource";
    d.deviceDescription = "DC voltage source of the passive-device tests";
    d.terminalCount = &testSourceTerminals;
    d.terminalNameCount = &testSourceTerminals;
    d.terminalNames = testSourceTerminalNames;
    d.setParam = TSRCsetParam;
    d.load = TSRCload;
    d.prepare = TSRCprepare;
    d.unprepare = ELTunprepareBranches;
    d.freeAll = MUTfreeAll;
    d.instanceSize = &testSourceInstanceSize;
    d.modelSize = &testSourceModelSize;
    return d;
}();

using ParamList = std::initializer_list<std::pair<int, double>>;


// A name made of a prefix and numbers joined by "_" ("m3_1"), built by
// appending: GCC 12 at -O3 warns (falsely) about a literal + std::string.
inline std::string numbered_name(const char* prefix, long first, long second = -1, long third = -1)
{
    std::string name = prefix;
    name += std::to_string(first);
    // The first negative number ends the name: ("m", 3, 1) gives "m3_1", while ("m", 3, -1, 5)
    // gives "m3" and ignores the 5.
    for (long more : {second, third}) {
        if (more < 0)
            break;
        name += '_';
        name += std::to_string(more);
    }
    return name;
}

class PassiveCircuit : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_frontend_install();
        DeviceDescriptor* kinds[DEV_REGISTRY_SLOTS] = {};
        kinds[TYPE_CAPACITOR] = &CAPdescriptor;
        kinds[TYPE_INDUCTOR] = &INDdescriptor;
        kinds[TYPE_MUTUAL] = &MUTdescriptor;
        kinds[TYPE_RESISTOR] = &RESdescriptor;
        kinds[TYPE_SOURCE] = &testSourceDescriptor;
        DEVlistInstall(kinds, DEV_REGISTRY_SLOTS);
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the devices go while the circuit and the device list still
        // exist, and the recording front end is removed last.
        CKTteardownDevices(circuit);
        CKTfree(circuit);
        DEVlistRelease();
        recording_frontend_remove();
    }

    NodeRecord* node(const char* name)
    {
        NodeRecord* found = nullptr;
        char* uid = test_uid(name, UID_OTHER);
        // Ground has its own call, and its name is tested first so that "0" never becomes an
        // ordinary node.
        if (std::string(name) == "0") {
            CKTmakeGround(circuit, &found, uid);
            return found;
        }
        // Looking up before adding makes equal names mean one node. An unknown name is added, so
        // equation() and voltage() should get names the circuit already uses.
        if (CKTlookupNode(circuit, &found, uid) == ERR_OK)
            return found;
        EXPECT_EQ(CKTaddNode(circuit, &found, uid), ERR_OK);
        return found;
    }

    int equation(const char* name) { return node(name)->equation; }

    ModelHeader* model(int type, const char* name, ParamList params = {})
    {
        ModelHeader* made = nullptr;
        ErrorCode error = CKTaddModel(circuit, type, &made, test_uid(name, UID_MODEL));
        // ERR_EXISTS is accepted because defaultModel() asks for the same name for each instance
        // of a kind, and they are meant to share that model.
        EXPECT_TRUE(error == ERR_OK || error == ERR_EXISTS);
        for (const auto& [id, value] : params)
            setModel(made, id, value);
        return made;
    }

    ModelHeader* defaultModel(int type) { return model(type, numbered_name("default", type).c_str()); }

    InstanceHeader* instance(int type, const char* name, const char* pos, const char* neg, ParamList params = {},
                             ModelHeader* owner = nullptr)
    {
        InstanceHeader* made = nullptr;
        EXPECT_EQ(CKTaddInstance(circuit, owner ? owner : defaultModel(type), &made, test_uid(name, UID_INSTANCE)),
                  ERR_OK);
        // A null pos leaves the terminals unconnected, as coupling() needs; when pos is given, neg
        // must be too. Terminals are numbered from 1 here, but terminalNodes is indexed from 0.
        if (pos) {
            CKTconnectTerminal(circuit, made, 1, node(pos));
            CKTconnectTerminal(circuit, made, 2, node(neg));
        }
        for (const auto& [id, value] : params)
            set(made, id, value);
        return made;
    }

    InstanceHeader* resistor(const char* name, const char* pos, const char* neg, double ohms,
                             ModelHeader* owner = nullptr)
    {
        return instance(TYPE_RESISTOR, name, pos, neg, { { RES_RESIST, ohms } }, owner);
    }

    InstanceHeader* source(const char* name, const char* pos, const char* neg, double volts)
    {
        return instance(TYPE_SOURCE, name, pos, neg, { { 1, volts } });
    }

    InstanceHeader* coupling(const char* name, const char* first, const char* second, double k)
    {
        InstanceHeader* made = instance(TYPE_MUTUAL, name, nullptr, nullptr, { { MUT_COEFF, k } });
        // The two inductors are passed as instance names in uValue, which a ParamList cannot carry
        // because it holds only doubles.
        ParamValue value {};
        value.uValue = test_uid(first, UID_INSTANCE);
        EXPECT_EQ(CKTinstanceParamSet(circuit, made, MUT_IND1, &value, nullptr), ERR_OK);
        value.uValue = test_uid(second, UID_INSTANCE);
        EXPECT_EQ(CKTinstanceParamSet(circuit, made, MUT_IND2, &value, nullptr), ERR_OK);
        return made;
    }

    void set(InstanceHeader* target, int id, double value)
    {
        ParamValue v {};
        v.rValue = value;
        EXPECT_EQ(CKTinstanceParamSet(circuit, target, id, &v, nullptr), ERR_OK) << "id " << id;
    }

    void setModel(ModelHeader* target, int id, double value)
    {
        ParamValue v {};
        v.rValue = value;
        EXPECT_EQ(CKTmodelParamSet(circuit, target, id, &v), ERR_OK) << "id " << id;
    }

    double ask(InstanceHeader* target, int id)
    {
        ParamValue v {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, target, id, &v, nullptr), ERR_OK) << "id " << id;
        return v.rValue;
    }

    double askModel(ModelHeader* target, int id)
    {
        ParamValue v {};
        EXPECT_EQ(CKTmodelParamGet(circuit, target, id, &v), ERR_OK) << "id " << id;
        return v.rValue;
    }

    // Setup and the temperature pass, as a run does them.
    void setUp()
    {
        // Called by the test after its last element, unlike SetUp, which googletest runs before
        // the test body. A failed ASSERT returns only from this helper, not from the calling test.
        ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
        ASSERT_EQ(CKTtemperatureAll(circuit), ERR_OK);
    }

    // Clears the matrix and the right-hand side and calls every kind's load
    // for the mode.
    ErrorCode stamp(int mode)
    {
        circuit->mode = mode;
        // Loads add to what is there, so without clearing both the matrix and the right-hand side,
        // a second stamp would double every contribution.
        sparse_clear(circuit->matrix);
        for (int i = 0; i < circuit->solutionSize; i++)
            circuit->rhs[i] = 0;
        for (int type = 0; type < CKTdispatchCount(circuit); type++) {
            DeviceDescriptor* kind = DeviceList[type];
            ModelHeader* head = circuit->modelHeads[type];
            if (kind && kind->load && head) {
                if (ErrorCode error = kind->load(head, circuit))
                    return error;
            }
        }
        return ERR_OK;
    }

    // Stamps for the mode and solves once; the solution lands in rhsOld,
    // where the devices and the asks read it.
    ErrorCode solve(int mode)
    {
        if (ErrorCode error = stamp(mode))
            return error;
        // Factors the matrix just stamped; an error, such as one for a singular matrix, is
        // returned before rhsOld is touched.
        if (ErrorCode error = mat_pivot_gmin(circuit->matrix, circuit->pivtol, circuit->pivrel, 0))
            return error;
        // The same vector is right-hand side and solution, so the stamped rhs is gone afterwards;
        // the null pointers are the imaginary parts, unused in a real solve.
        sparse_solve(circuit->matrix, circuit->rhs, circuit->rhs, nullptr, nullptr);
        for (int i = 0; i < circuit->solutionSize; i++)
            circuit->rhsOld[i] = circuit->rhs[i];
        // Index 0 is ground, not a solved unknown, but loads may have added to it. Zeroing it
        // makes voltage("0") read 0.
        circuit->rhsOld[0] = 0;
        return ERR_OK;
    }

    double voltage(const char* name) { return circuit->rhsOld[equation(name)]; }

    double branchCurrent(InstanceHeader* owner)
    {
        // Valid only for instances that keep their branch number where BranchInstanceHead has it,
        // as the test source does.
        return circuit->rhsOld[reinterpret_cast<BranchInstanceHead*>(owner)->branch];
    }

    // The value at (row, column) of the matrix as last stamped; 0 for an
    // element that does not exist.
    ComplexValue entry(int row, int column)
    {
        // Finding, unlike sparse_element_at, does not create the element, so asking leaves the
        // matrix structure unchanged. Read entries after stamp() and not after solve(), which
        // factors this same matrix.
        SparseElement* element = sparse_find_element(circuit->matrix, row, column);
        return element ? ComplexValue { element->Re, sparse_im(element) } : ComplexValue { 0, 0 };
    }

    const std::string& messages() const { return recording_frontend()->errors; }

    CircuitRecord* circuit = nullptr;
};
