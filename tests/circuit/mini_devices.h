// Small device kinds and a circuit builder for the tests of the Newton
// iteration and the operating point.
//
// The kinds are the least that shows the core's behaviour: a resistor
// ("resistance"), a DC voltage source ("dc", scaled by srcFact, with its
// branch current), a capacitor ("capacitance", nothing stamped in DC but
// its four elements made at setup) and a probe: a conductance and a current
// injected into its first terminal, both chosen by a test hook at every
// load, so that a test can make an iteration fail, jump or stay
// unconverged.
//
// MiniCircuit builds a circuit through the simulator record, from either
// these kinds or the registry's real ones (by kind name), and runs an OP
// job through doAnalyses with the built-in analysis table.
#pragma once

#include "circuit/analysis_jobs.h"
#include "circuit/codemodel.h"
#include "circuit/models.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"
#include "maths/sparse/sparse.h"
#include "support/recording_frontend.h"
#include "support/test_analysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct MiniInstance {
    InstanceHeader header;
    double value;
    int valueGiven;
    int branch;
    SparseElement* elements[5];
};
static_assert(std::is_trivial_v<MiniInstance>);

// What the probe's hook may set for one load.
struct MiniProbeLoad {
    CircuitRecord* circuit;
    MiniInstance* instance;
    int loadNumber;      // 1 for the first load of the run
    double conductance;  // between the terminals (default 1 / value)
    double current;      // into the first terminal (default 0)
};

inline std::function<void(MiniProbeLoad&)> miniProbeHook;
inline int miniProbeLoads = 0;
// The probe's convergence check: when set, its answer is added to the
// circuit's nonConverged count at every check.
inline std::function<int(CircuitRecord*)> miniProbeConvHook;
// srcFact at every load of a voltage source.
inline std::vector<double> miniSourceFactors;
// diagGmin at every load of a voltage source.
inline std::vector<double> miniSourceGmins;

namespace mini {

enum : int { KIND_CAPACITOR = 17, KIND_PROBE = 22, KIND_RESISTOR = 40, KIND_VSOURCE = 48 };

inline const int two = 2;
inline const char* const terminalNames[] = { "T+", "T-" };
inline const ParamDescriptor resistorParams[] = { { "resistance", 1, PARM_INOUT | PARM_REAL, "Resistance" } };
inline const ParamDescriptor sourceParams[] = { { "dc", 1, PARM_INOUT | PARM_REAL, "DC value of source" } };
inline const ParamDescriptor capacitorParams[] = { { "capacitance", 1, PARM_INOUT | PARM_REAL, "Capacitance" } };
inline const int one = 1;
inline const int instanceSize = sizeof(MiniInstance);
inline const int modelSize = sizeof(ModelHeader);

template <typename F>
void forEach(ModelHeader* head, F&& f)
{
    for (ModelHeader* model = head; model; model = model->nextModel)
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance)
            f(reinterpret_cast<MiniInstance*>(instance));
}

inline int pos(const MiniInstance* here)
{
    return here->header.terminalNodes[0];
}
inline int neg(const MiniInstance* here)
{
    return here->header.terminalNodes[1];
}

inline ErrorCode setParam(int id, ParamValue* value, InstanceHeader* header, ParamValue*)
{
    if (id != 1)
        return ERR_NO_PARAM;
    auto* here = reinterpret_cast<MiniInstance*>(header);
    here->value = value->rValue;
    here->valueGiven = 1;
    return ERR_OK;
}

inline ErrorCode ask(CircuitRecord*, InstanceHeader* header, int id, ParamValue* value, ParamValue*)
{
    if (id != 1)
        return ERR_NO_PARAM;
    value->rValue = reinterpret_cast<MiniInstance*>(header)->value;
    return ERR_OK;
}

inline ErrorCode freeAll(ModelHeader** head)
{
    ModelHeader* model = *head;
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            InstanceHeader* next = instance->nextInstance;
            mem_release(instance);
            instance = next;
        }
        mem_release(model);
        model = nextModel;
    }
    *head = nullptr;
    return ERR_OK;
}

// The four elements of a two-terminal conductance.
inline ErrorCode prepareTwoTerminal(SparseMatrix* matrix, ModelHeader* head, CircuitRecord*, int*)
{
    forEach(head, [&](MiniInstance* here) {
        here->elements[0] = sparse_element_at(matrix, pos(here), pos(here));
        here->elements[1] = sparse_element_at(matrix, neg(here), neg(here));
        here->elements[2] = sparse_element_at(matrix, pos(here), neg(here));
        here->elements[3] = sparse_element_at(matrix, neg(here), pos(here));
    });
    return ERR_OK;
}

inline void stampConductance(MiniInstance* here, double g)
{
    here->elements[0]->Re += g;
    here->elements[1]->Re += g;
    here->elements[2]->Re -= g;
    here->elements[3]->Re -= g;
}

inline ErrorCode resistorLoad(ModelHeader* head, CircuitRecord*)
{
    forEach(head, [](MiniInstance* here) { stampConductance(here, 1.0 / here->value); });
    return ERR_OK;
}

inline ErrorCode resistorLoadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return resistorLoad(head, circuit);
}

inline ErrorCode capacitorLoad(ModelHeader*, CircuitRecord*)
{
    return ERR_OK;  // an open circuit at DC
}

// The admittance j omega C.
inline ErrorCode capacitorLoadAc(ModelHeader* head, CircuitRecord* circuit)
{
    forEach(head, [&](MiniInstance* here) {
        double b = circuit->omega * here->value;
        sparse_im(here->elements[0]) += b;
        sparse_im(here->elements[1]) += b;
        sparse_im(here->elements[2]) -= b;
        sparse_im(here->elements[3]) -= b;
    });
    return ERR_OK;
}

inline ErrorCode probeLoad(ModelHeader* head, CircuitRecord* circuit)
{
    forEach(head, [&](MiniInstance* here) {
        MiniProbeLoad load { circuit, here, ++miniProbeLoads, 1.0 / here->value, 0.0 };
        if (miniProbeHook)
            miniProbeHook(load);
        stampConductance(here, load.conductance);
        circuit->rhs[pos(here)] += load.current;
        circuit->rhs[neg(here)] -= load.current;
    });
    return ERR_OK;
}

inline ErrorCode sourcePrepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    ErrorCode result = ERR_OK;
    forEach(head, [&](MiniInstance* here) {
        if (here->branch == 0) {
            NodeRecord* node = nullptr;
            result = CKTaddBranchUnknown(circuit, &node, here->header.instanceName, "branch");
            if (result)
                return;
            here->branch = node->equation;
        }
        here->elements[0] = sparse_element_at(matrix, pos(here), here->branch);
        here->elements[1] = sparse_element_at(matrix, neg(here), here->branch);
        here->elements[2] = sparse_element_at(matrix, here->branch, neg(here));
        here->elements[3] = sparse_element_at(matrix, here->branch, pos(here));
    });
    return result;
}

inline ErrorCode sourceUnprepare(ModelHeader* head, CircuitRecord* circuit)
{
    forEach(head, [&](MiniInstance* here) {
        if (here->branch)
            CKTremoveNodeNum(circuit, here->branch);
        here->branch = 0;
    });
    return ERR_OK;
}

inline ErrorCode sourceLoad(ModelHeader* head, CircuitRecord* circuit)
{
    forEach(head, [&](MiniInstance* here) {
        miniSourceFactors.push_back(circuit->srcFact);
        miniSourceGmins.push_back(circuit->diagGmin);
        here->elements[0]->Re += 1.0;
        here->elements[1]->Re -= 1.0;
        here->elements[2]->Re -= 1.0;
        here->elements[3]->Re += 1.0;
        circuit->rhs[here->branch] += circuit->srcFact * here->value;
    });
    return ERR_OK;
}

// The small-signal source has the magnitude of its DC value.
inline ErrorCode sourceLoadAc(ModelHeader* head, CircuitRecord* circuit)
{
    forEach(head, [&](MiniInstance* here) {
        here->elements[0]->Re += 1.0;
        here->elements[1]->Re -= 1.0;
        here->elements[2]->Re -= 1.0;
        here->elements[3]->Re += 1.0;
        circuit->rhs[here->branch] += here->value;
    });
    return ERR_OK;
}

inline DeviceDescriptor makeKind(const char* name, const int* terminals, const ParamDescriptor* params,
                                 ErrorCode (*load)(ModelHeader*, CircuitRecord*),
                                 ErrorCode (*prepare)(SparseMatrix*, ModelHeader*, CircuitRecord*, int*),
                                 ErrorCode (*unprepare)(ModelHeader*, CircuitRecord*),
                                 ErrorCode (*loadAc)(ModelHeader*, CircuitRecord*))
{
    DeviceDescriptor kind {};
    kind.deviceName = name;
    kind.deviceDescription = name;
    kind.terminalCount = terminals;
    kind.terminalNameCount = terminals;
    kind.terminalNames = terminalNames;
    kind.instanceParamCount = &one;
    kind.instanceParams = params;
    kind.setParam = setParam;
    kind.load = load;
    kind.loadAc = loadAc;
    kind.prepare = prepare;
    kind.unprepare = unprepare;
    kind.freeAll = freeAll;
    kind.ask = ask;
    kind.instanceSize = &instanceSize;
    kind.modelSize = &modelSize;
    return kind;
}

inline DeviceDescriptor resistorKind =
    makeKind("MiniResistor", &two, resistorParams, resistorLoad, prepareTwoTerminal, nullptr, resistorLoadAc);
inline DeviceDescriptor capacitorKind =
    makeKind("MiniCapacitor", &two, capacitorParams, capacitorLoad, prepareTwoTerminal, nullptr, capacitorLoadAc);
inline ErrorCode probeConvCheck(ModelHeader*, CircuitRecord* circuit)
{
    if (miniProbeConvHook)
        circuit->nonConverged += miniProbeConvHook(circuit);
    return ERR_OK;
}

inline DeviceDescriptor makeProbeKind()
{
    DeviceDescriptor kind = makeKind("MiniProbe", &two, resistorParams, probeLoad, prepareTwoTerminal, nullptr, nullptr);
    kind.convCheck = probeConvCheck;
    return kind;
}

inline DeviceDescriptor probeKind = makeProbeKind();
inline DeviceDescriptor sourceKind =
    makeKind("MiniVsource", &two, sourceParams, sourceLoad, sourcePrepare, sourceUnprepare, sourceLoadAc);

// Installs the recording front end, a device list of 63 entries with the
// mini kinds and the simulator record with the built-in analysis table.
inline void install()
{
    recording_frontend_install();
    DeviceDescriptor* kinds[DEV_REGISTRY_SLOTS] = {};
    kinds[KIND_CAPACITOR] = &capacitorKind;
    kinds[KIND_PROBE] = &probeKind;
    kinds[KIND_RESISTOR] = &resistorKind;
    kinds[KIND_VSOURCE] = &sourceKind;
    DEVlistInstall(kinds, DEV_REGISTRY_SLOTS);
    SIMrecordSetAnalyses(nullptr, 0);
    activeSimulator = &simulatorRecord;
    miniProbeHook = nullptr;
    miniProbeConvHook = nullptr;
    miniProbeLoads = 0;
    miniSourceFactors.clear();
    miniSourceGmins.clear();
}

inline void remove()
{
    activeSimulator = nullptr;
    DEVlistRelease();
    mif_context_reset();
    recording_frontend_remove();
    miniProbeHook = nullptr;
}

} // namespace mini

// Kind names of one device set.
struct MiniKindNames {
    const char* resistor;
    const char* vsource;
    const char* capacitor;
};

inline const MiniKindNames miniKinds { "MiniResistor", "MiniVsource", "MiniCapacitor" };
inline const MiniKindNames registryKinds { "Resistor", "Vsource", "Capacitor" };

// A circuit built through the simulator record, with one task.
class MiniCircuit {
public:
    explicit MiniCircuit(const MiniKindNames& names = miniKinds) : names_(names)
    {
        SimulatorInterface* sim = activeSimulator;
        EXPECT_EQ(sim->circuitCreate(&circuit), ERR_OK);
        EXPECT_EQ(sim->newTask(circuit, &task, txt("default", UID_TASK), nullptr), ERR_OK);
        NodeRecord* ground = nullptr;
        sim->nodeGround(circuit, &ground, txt("0", UID_SIGNAL));
        nodes_["0"] = ground;
    }
    ~MiniCircuit()
    {
        // The teardown gives the branch names back to the front end.
        CKTteardownDevices(circuit);
        activeSimulator->deleteTask(circuit, task);
        activeSimulator->circuitDestroy(circuit);
    }
    MiniCircuit(const MiniCircuit&) = delete;
    MiniCircuit& operator=(const MiniCircuit&) = delete;

    // A resistor, source or capacitor by the first letter of its name.
    InstanceHeader* add(const char* name, const char* n1, const char* n2, double value)
    {
        const char* kindName = nullptr;
        const char* keyword = nullptr;
        switch (name[0]) {
        case 'r': kindName = names_.resistor; keyword = "resistance"; break;
        case 'v': kindName = names_.vsource; keyword = "dc"; break;
        case 'c': kindName = names_.capacitor; keyword = "capacitance"; break;
        case 'p': kindName = "MiniProbe"; keyword = "resistance"; break;
        default: ADD_FAILURE() << "no kind for " << name; return nullptr;
        }
        return addOfKind(kindName, keyword, name, n1, n2, value);
    }

    InstanceHeader* addOfKind(const char* kindName, const char* keyword, const char* name, const char* n1,
                              const char* n2, double value)
    {
        SimulatorInterface* sim = activeSimulator;
        int type = CKTdeviceTypeIndex(kindName);
        EXPECT_GE(type, 0) << kindName;
        if (type < 0)
            return nullptr;
        std::string modelName = std::string(kindName) + "-default";
        ModelHeader* model = nullptr;
        ErrorCode made = sim->modelCreate(circuit, type, &model, txt(modelName.c_str(), UID_MODEL));
        EXPECT_TRUE(made == ERR_OK || made == ERR_EXISTS);
        InstanceHeader* instance = nullptr;
        EXPECT_EQ(sim->instanceCreate(circuit, model, &instance, txt(name, UID_INSTANCE)), ERR_OK);
        EXPECT_EQ(sim->nodeBind(circuit, instance, 1, node(n1)), ERR_OK);
        EXPECT_EQ(sim->nodeBind(circuit, instance, 2, node(n2)), ERR_OK);
        ParamValue v {};
        v.rValue = value;
        EXPECT_EQ(CKTinstanceParamByName(keyword, &v, type, &instance), ERR_OK);
        return instance;
    }

    NodeRecord* node(const char* name)
    {
        auto found = nodes_.find(name);
        if (found != nodes_.end())
            return found->second;
        NodeRecord* node = nullptr;
        EXPECT_EQ(activeSimulator->nodeCreate(circuit, &node, txt(name, UID_SIGNAL)), ERR_OK);
        nodes_[name] = node;
        return node;
    }

    void setIntOption(int id, int value)
    {
        ParamValue v {};
        v.iValue = value;
        EXPECT_EQ(OPTIONSstoreParam(circuit, &task->header, id, &v), ERR_OK);
    }
    void setRealOption(int id, double value)
    {
        ParamValue v {};
        v.rValue = value;
        EXPECT_EQ(OPTIONSstoreParam(circuit, &task->header, id, &v), ERR_OK);
    }
    int askIntOption(int id)
    {
        ParamValue v {};
        EXPECT_EQ(OPTIONSqueryParam(circuit, &task->header, id, &v), ERR_OK);
        return v.iValue;
    }

    // Sets the devices up without running anything (tests that drive the
    // Newton iteration themselves); the circuit keeps its CKTinit options.
    void setUp()
    {
        EXPECT_EQ(CKTsetupDevices(circuit), ERR_OK);
        EXPECT_EQ(CKTtemperatureAll(circuit), ERR_OK);
    }

    // The present solution of an unknown by name.
    double solution(const char* name)
    {
        NodeRecord* found = nullptr;
        for (NodeRecord* n = circuit->nodeList; n; n = n->next) {
            if (n->name && std::string(n->name) == name)
                found = n;
        }
        EXPECT_NE(found, nullptr) << name;
        return found ? circuit->rhsOld[found->equation] : 0.0;
    }

    // Adds an OP job and runs the task with reset; stdout and stderr are
    // captured.
    ErrorCode runOp()
    {
        JobHeader* job = nullptr;
        EXPECT_EQ(activeSimulator->analysisCreate(circuit, ANALYSIS_OP, txt("op1", UID_ANALYSIS), &job, task),
                  ERR_OK);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ErrorCode error = activeSimulator->doAnalyses(circuit, 1, task);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return error;
    }

    // The value of an unknown in the last point of the last plot.
    double value(const std::string& name) const
    {
        RecordedPlot* plot = lastPlot();
        if (!plot || plot->points.empty()) {
            ADD_FAILURE() << "no point";
            return 0.0;
        }
        for (size_t i = 0; i < plot->names.size(); i++) {
            if (plot->names[i] == name)
                return plot->points.back()[i];
        }
        ADD_FAILURE() << "no unknown " << name;
        return 0.0;
    }

    RecordedPlot* lastPlot() const
    {
        RecordingFrontEnd* recorder = recording_frontend();
        return recorder->plots.empty() ? nullptr : recorder->plots.back();
    }

    static char* txt(const char* name, int kind)
    {
        char* uid = nullptr;
        activeFrontEnd->newUid(nullptr, &uid, nullptr, name, kind, nullptr);
        return uid;
    }

    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    std::string out;
    std::string err;

private:
    MiniKindNames names_;
    std::map<std::string, NodeRecord*> nodes_;
};

// Option ids of the options job.
enum : int {
    OPTION_ID_GMIN = 1,
    OPTION_ID_TOTITER = 21,
    OPTION_ID_SRCSTEPS = 36,
    OPTION_ID_GMINSTEPS = 37,
    OPTION_ID_NOOPITER = 39,
    OPTION_ID_GSHUNT = 61,
    OPTION_ID_GMINFACTOR = 63,
    OPTION_ID_NODEDAMPING = 65,
};

// How many times a text occurs.
inline int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        count++;
    return count;
}
