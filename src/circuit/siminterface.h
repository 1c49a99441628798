// The simulator interface record: the one table through which the front
// end reaches the circuit routines, with the device table, the analysis
// table, the node parameter table and the special signal names.
//
// The record is static. Its device count and list follow the device list
// (DEVlistInstall, DEVlistAppendCodeModels); the analysis fields hold the
// built-in table until the start-up (or a test) stores another. The front
// end reaches it through activeSimulator, which the start-up sets.
#pragma once

#include "circuit/circuit.h"
#include "circuit/task.h"

#include <cstddef>

struct SimulatorInterface {
    const char* simulatorName;
    const char* description;
    const char* version;

    // Slots 0 .. 28.
    ErrorCode (*circuitCreate)(CircuitRecord** circuit);
    ErrorCode (*circuitDestroy)(CircuitRecord* circuit);
    ErrorCode (*nodeCreate)(CircuitRecord* circuit, NodeRecord** node, char* name);
    ErrorCode (*nodeGround)(CircuitRecord* circuit, NodeRecord** node, char* name);
    ErrorCode (*nodeBind)(CircuitRecord* circuit, InstanceHeader* instance, int terminal, NodeRecord* node);
    ErrorCode (*nodeLookup)(CircuitRecord* circuit, NodeRecord** node, char* name);
    ErrorCode (*nodeOfTerminal)(CircuitRecord* circuit, InstanceHeader* instance, int terminal, NodeRecord** node,
                                char** name);
    ErrorCode (*nodeParamSet)(CircuitRecord* circuit, NodeRecord* node, int id, ParamValue* value);
    ErrorCode (*nodeParamAsk)(CircuitRecord* circuit, NodeRecord* node, int id, ParamValue* value);
    ErrorCode (*nodeRemove)(CircuitRecord* circuit, NodeRecord* node);
    ErrorCode (*instanceCreate)(CircuitRecord* circuit, ModelHeader* model, InstanceHeader** instance, char* name);
    ErrorCode (*instanceParamSet)(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                                  ParamValue* select);
    ErrorCode (*instanceParamAsk)(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                                  ParamValue* select);
    ErrorCode (*instanceLookup)(CircuitRecord* circuit, int* type, InstanceHeader** instance, char* name,
                                ModelHeader* model, char* modelName);
    ErrorCode (*instanceRemove)(CircuitRecord* circuit, InstanceHeader* instance);
    ErrorCode (*modelCreate)(CircuitRecord* circuit, int type, ModelHeader** model, char* name);
    ErrorCode (*modelParamSet)(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
    ErrorCode (*modelParamAsk)(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
    ErrorCode (*modelLookup)(CircuitRecord* circuit, int* type, ModelHeader** model, char* name);
    ErrorCode (*modelRemove)(CircuitRecord* circuit, ModelHeader* model);
    ErrorCode (*newTask)(CircuitRecord* circuit, TaskRecord** task, char* name, TaskRecord* defaults);
    ErrorCode (*analysisCreate)(CircuitRecord* circuit, int type, char* name, JobHeader** job, TaskRecord* task);
    ErrorCode (*setAnalysisParm)(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
    ErrorCode (*analysisParamAsk)(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
    ErrorCode (*analysisLookup)(CircuitRecord* circuit, int* unused, JobHeader** job, const char* name,
                                TaskRecord* task);
    ErrorCode (*taskLookup)(CircuitRecord* circuit, TaskRecord** task, char* name);
    ErrorCode (*deleteTask)(CircuitRecord* circuit, TaskRecord* task);
    ErrorCode (*doAnalyses)(CircuitRecord* circuit, int reset, TaskRecord* task);
    char* (*nonConvergenceText)(CircuitRecord* circuit, const char* message);

    int deviceCount;
    DeviceDescriptor** deviceList;
    int analysisCount;
    AnalysisDescriptor* const* analysisTable;
    int nodeParamCount;
    const ParamDescriptor* nodeParams;
    int specialSignalCount;
    const char* const* specialSignals;
};

static_assert(offsetof(SimulatorInterface, deviceCount) - offsetof(SimulatorInterface, circuitCreate) ==
                  29 * sizeof(void*),
              "the simulator record has 29 operation slots");

extern SimulatorInterface simulatorRecord;
extern SimulatorInterface* activeSimulator;

// Copies deviceKindCount and DeviceList into the record.
void SIMrecordUpdateDevices();

// Stores an analysis table (null: the built-in one) and its count.
void SIMrecordSetAnalyses(AnalysisDescriptor* const* table, int count);
