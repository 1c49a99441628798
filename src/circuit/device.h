// Device kinds: the descriptor of one kind, the shared heads of model and
// instance records, and the device list indexed by type number.
//
// The core never names a device kind. It reaches every kind through the 29
// operation slots of its DeviceDescriptor, found in DeviceList by the kind's
// type number. Dispatch over all kinds walks the type numbers from 0 up and
// skips an empty entry, an empty slot and a kind without models in the
// circuit, so an operation that receives a head never receives an empty one.
//
// The list is handed to the core at start-up (DEVlistInstall, from the
// registry library or from a test); code-model kinds are appended behind it
// (DEVlistAppendCodeModels).
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <cstddef>
#include <cstdio>
#include <type_traits>

struct CircuitRecord;
struct SparseMatrix;
struct NoiseData;
struct InstanceHeader;

// The first four words of every model record.
struct ModelHeader {
    int modelType;
    ModelHeader* nextModel;
    InstanceHeader* instances;
    char* modelName;
};

enum : int { INSTANCE_TERMINALS = 7 };

// The first words of every built-in instance record. terminalNodes holds
// the equation number bound to terminals 1 to 7 (0 is ground).
struct InstanceHeader {
    ModelHeader* model;
    InstanceHeader* nextInstance;
    char* instanceName;
    int owner;
    int stateBase;
    int terminalNodes[INSTANCE_TERMINALS];
};

static_assert(std::is_trivial_v<ModelHeader> && std::is_trivial_v<InstanceHeader>);

// deviceFlags bit 0: the front end's device iteration visits the kind when
// no device is named.
enum : int { DEV_VISIT_DEFAULT = 0x1 };

// The descriptor of one kind. Columns: identity, terminals, parameter
// tables, the seven code-model words, the flag word, the 29 operations in
// slot order, the record sizes. Counts and sizes are references so that
// several descriptors can share one count.
struct DeviceDescriptor {
    const char* deviceName;
    const char* deviceDescription;
    const int* terminalCount;
    const int* terminalNameCount;
    const char* const* terminalNames;
    const int* instanceParamCount;
    const ParamDescriptor* instanceParams;
    const int* modelParamCount;
    const ParamDescriptor* modelParams;

    // Used by code-model kinds only; zero in every built-in descriptor.
    void* codeModelFunction;
    const int* connectionCount;
    void* connections;
    const int* codeParamCount;
    void* codeParams;
    const int* instVarCount;
    void* instVars;

    int deviceFlags;

    // Slot 0 .. 28.
    ErrorCode (*setParam)(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
    ErrorCode (*setModelParam)(int id, ParamValue* value, ModelHeader* model);
    ErrorCode (*load)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*prepare)(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
    ErrorCode (*unprepare)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*pzPrepare)(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
    ErrorCode (*temp)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*trunc)(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
    // The equation of the named instance's branch current (made when the
    // instance has none yet); 0 when no instance of the kind has the name.
    int (*branchLookup)(CircuitRecord* circuit, ModelHeader* head, char* name);
    ErrorCode (*loadAc)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*stepAccepted)(CircuitRecord* circuit, ModelHeader* head);
    ErrorCode (*freeAll)(ModelHeader** head);
    ErrorCode (*removeModel)(CircuitRecord* circuit, ModelHeader* model);          // CKTremoveModel: what the kind keeps for it
    ErrorCode (*removeInstance)(CircuitRecord* circuit, InstanceHeader* instance); // never called
    ErrorCode (*initialCond)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*ask)(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                     ParamValue* select);
    ErrorCode (*modelAsk)(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
    ErrorCode (*loadPz)(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
    ErrorCode (*convCheck)(ModelHeader* head, CircuitRecord* circuit);
    // Slots 19 to 24 exist in the record only; nothing calls them.
    ErrorCode (*sensPrepare)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*loadSens)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*updateSens)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*loadSensAc)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*printSens)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*truncSens)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*distortion)(int mode, ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*noiseEval)(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                           double* outputNoise);
    ErrorCode (*stateDump)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*statsPrint)(ModelHeader* head, CircuitRecord* circuit, FILE* stream);

    const int* instanceSize;
    const int* modelSize;
};

static_assert(offsetof(DeviceDescriptor, instanceSize) - offsetof(DeviceDescriptor, setParam) ==
                  29 * sizeof(void*),
              "a device descriptor has 29 operation slots");

enum : int {
    DEV_BUILTIN_KINDS = 54,   // built-in kinds at type numbers 0 to 53
    DEV_REGISTRY_SLOTS = 63,  // entries at start-up; code-model kinds follow
};

// The device list, its entry count and the per-entry code-model flags.
extern DeviceDescriptor** DeviceList;
extern int deviceKindCount;
extern int* codeModelKindFlags;

// The process numbering of instances (set once at start-up).
extern int processOwnerId;
extern int processCount;

// Makes a new device list of `count` entries copied from `kinds` (null
// entries stay empty), with zeroed code-model flags, and sets
// deviceKindCount. The simulator record's device count and list follow.
void DEVlistInstall(DeviceDescriptor* const* kinds, int count);

// Appends code-model kinds behind the present entries, flags them, raises
// deviceKindCount and updates the simulator record. Gives the type number
// of the first appended kind.
int DEVlistAppendCodeModels(DeviceDescriptor* const* kinds, int count);

// Releases the device list (tests and program end).
void DEVlistRelease();

// The descriptor of a type number, or null for an empty entry or a number
// outside the list.
DeviceDescriptor* DEVdescriptor(int type);

// The type number of the first non-empty entry whose deviceName equals the
// text exactly (case-sensitive); -1 when none.
int CKTdeviceTypeIndex(const char* name);

// Gives the n-th instance met (kinds in type order, code-model kinds
// skipped, models and instances in list order) the owner n modulo
// processCount. Result 0.
ErrorCode CKTassignOwners(CircuitRecord* circuit);
