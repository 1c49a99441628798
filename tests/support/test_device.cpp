#include "support/test_device.h"

#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <string>

std::vector<std::string> testDeviceLog;
ErrorCode testDevicePrepareResult = ERR_OK;

namespace {

const int terminalCount = 2;
const char* const terminalNames[] = { "T+", "T-" };

const ParamDescriptor instanceTable[] = {
    { "r", 1, PARM_INOUT | PARM_REAL, "resistance" },
    { "flag", 2, PARM_INOUT | PARM_FLAG, "a flag" },
    { "branch", 3, PARM_IN | PARM_FLAG, "answers branch lookups" },
    { "power", 10, PARM_OUT | PARM_REAL, "twice the resistance" },
};
const int instanceTableCount = 4;

const ParamDescriptor modelTable[] = {
    { "gain", 1, PARM_INOUT | PARM_REAL, "gain" },
    { "internal", 2, PARM_INOUT | PARM_FLAG, "make internal nodes" },
};
const int modelTableCount = 2;

const int instanceSize = sizeof(TestDeviceInstance);
const int modelSize = sizeof(TestDeviceModel);

auto* asModel(ModelHeader* model)
{
    return reinterpret_cast<TestDeviceModel*>(model);
}

auto* asInstance(InstanceHeader* instance)
{
    return reinterpret_cast<TestDeviceInstance*>(instance);
}

template <typename F>
void forEachInstance(ModelHeader* head, F&& f)
{
    for (ModelHeader* model = head; model; model = model->nextModel)
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance)
            f(asModel(model), asInstance(instance));
}

ErrorCode TESTsetParam(int id, ParamValue* value, InstanceHeader* header, ParamValue*)
{
    TestDeviceInstance* here = asInstance(header);
    switch (id) {
    case 1:
        here->resistance = value->rValue;
        here->resistanceGiven = 1;
        return ERR_OK;
    case 2: here->flag = value->iValue; return ERR_OK;
    case 3: here->branch = value->iValue; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode TESTask(CircuitRecord*, InstanceHeader* header, int id, ParamValue* value, ParamValue*)
{
    TestDeviceInstance* here = asInstance(header);
    switch (id) {
    case 1: value->rValue = here->resistance; return ERR_OK;
    case 2: value->iValue = here->flag; return ERR_OK;
    case 10: value->rValue = 2 * here->resistance; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode TESTsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    TestDeviceModel* model = asModel(header);
    switch (id) {
    case 1:
        model->gain = value->rValue;
        model->gainGiven = 1;
        return ERR_OK;
    case 2: model->internal = value->iValue; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode TESTmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    TestDeviceModel* model = asModel(header);
    switch (id) {
    case 1: value->rValue = model->gain; return ERR_OK;
    case 2: value->iValue = model->internal; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode TESTprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* states)
{
    ErrorCode result = ERR_OK;
    forEachInstance(head, [&](TestDeviceModel* model, TestDeviceInstance* here) {
        if (result)
            return;
        testDeviceLog.push_back(std::string("prepare ") + here->header.instanceName);
        here->header.stateBase = *states;
        *states += 2;
        if (!here->resistanceGiven)
            here->resistance = 1000;
        if (model->internal) {
            NodeRecord* node = nullptr;
            if (here->internalA == 0 && CKTaddNodeUnknown(circuit, &node, here->header.instanceName, "a") == ERR_OK)
                here->internalA = node->equation;
            if (here->internalB == 0 && CKTaddNodeUnknown(circuit, &node, here->header.instanceName, "b") == ERR_OK)
                here->internalB = node->equation;
            sparse_element_at(matrix, here->internalA, here->internalA);
            sparse_element_at(matrix, here->internalB, here->internalB);
        }
        int pos = here->header.terminalNodes[0];
        int neg = here->header.terminalNodes[1];
        here->posPos = sparse_element_at(matrix, pos, pos);
        here->posNeg = sparse_element_at(matrix, pos, neg);
        here->negPos = sparse_element_at(matrix, neg, pos);
        here->negNeg = sparse_element_at(matrix, neg, neg);
        result = testDevicePrepareResult;
    });
    return result;
}

ErrorCode TESTunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    forEachInstance(head, [&](TestDeviceModel*, TestDeviceInstance* here) {
        testDeviceLog.push_back(std::string("unprepare ") + here->header.instanceName);
        if (here->internalB) {
            CKTremoveNodeNum(circuit, here->internalB);
            here->internalB = 0;
        }
        if (here->branchEquation) {
            CKTremoveNodeNum(circuit, here->branchEquation);
            here->branchEquation = 0;
        }
    });
    return ERR_OK;
}

ErrorCode TESTload(ModelHeader* head, CircuitRecord*)
{
    testDeviceLog.push_back("load");
    forEachInstance(head, [&](TestDeviceModel*, TestDeviceInstance* here) {
        double g = 1.0 / here->resistance;
        here->posPos->Re += g;
        here->negNeg->Re += g;
        here->posNeg->Re -= g;
        here->negPos->Re -= g;
    });
    return ERR_OK;
}

ErrorCode TESTtemp(ModelHeader*, CircuitRecord*)
{
    testDeviceLog.push_back("temp");
    return ERR_OK;
}

int TESTbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name)
{
    int equation = 0;
    forEachInstance(head, [&](TestDeviceModel*, TestDeviceInstance* here) {
        if (equation || !here->branch || here->header.instanceName != name)
            return;
        if (here->branchEquation == 0) {
            NodeRecord* node = nullptr;
            if (CKTaddBranchUnknown(circuit, &node, here->header.instanceName, "branch") == ERR_OK)
                here->branchEquation = node->equation;
        }
        equation = here->branchEquation;
    });
    return equation;
}

ErrorCode TESTaccept(CircuitRecord*, ModelHeader*)
{
    testDeviceLog.push_back("accept");
    return ERR_OK;
}

ErrorCode TESTfreeAll(ModelHeader** head)
{
    testDeviceLog.push_back("free");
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

ErrorCode TESTinitialCond(ModelHeader*, CircuitRecord*)
{
    testDeviceLog.push_back("ic");
    return ERR_OK;
}

ErrorCode TESTstateDump(ModelHeader*, CircuitRecord*)
{
    testDeviceLog.push_back("dump");
    return ERR_OK;
}

ErrorCode TESTstatsPrint(ModelHeader* head, CircuitRecord*, FILE* stream)
{
    forEachInstance(head, [&](TestDeviceModel*, TestDeviceInstance* here) {
        std::fprintf(stream, "stats %s\n", here->header.instanceName);
    });
    return ERR_OK;
}

} // namespace

DeviceDescriptor testDeviceDescriptor = {
    .deviceName = "TestDevice",
    .deviceDescription = "Logged conductance for core tests",
    .terminalCount = &terminalCount,
    .terminalNameCount = &terminalCount,
    .terminalNames = terminalNames,
    .instanceParamCount = &instanceTableCount,
    .instanceParams = instanceTable,
    .modelParamCount = &modelTableCount,
    .modelParams = modelTable,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = TESTsetParam,
    .setModelParam = TESTsetModelParam,
    .load = TESTload,
    .prepare = TESTprepare,
    .unprepare = TESTunprepare,
    .pzPrepare = TESTprepare,
    .temp = TESTtemp,
    .trunc = nullptr,
    .branchLookup = TESTbranchLookup,
    .loadAc = nullptr,
    .stepAccepted = TESTaccept,
    .freeAll = TESTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = TESTinitialCond,
    .ask = TESTask,
    .modelAsk = TESTmodelAsk,
    .loadPz = nullptr,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = TESTstateDump,
    .statsPrint = TESTstatsPrint,
    .instanceSize = &instanceSize,
    .modelSize = &modelSize,
};

void test_device_install_list(int type)
{
    DeviceDescriptor* kinds[DEV_REGISTRY_SLOTS] = {};
    kinds[type] = &testDeviceDescriptor;
    DEVlistInstall(kinds, DEV_REGISTRY_SLOTS);
}
