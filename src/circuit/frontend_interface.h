// The front-end callback record through which the simulator reports
// results, errors and stop tests, and makes the unique names of circuit
// objects. The front end installs it at start-up as activeFrontEnd; tests
// install a recording one.
//
// Slot order is fixed: 0 newUid, 1 deleteUid, 2 stopRequested,
// 3 elapsedSeconds, 4 reportError, 5 plotBegin, 6 OUTpData,
// 7 plotBeginNamed, 8 secondaryReference, 9 secondaryData,
// 10 secondaryEnd, 11 plotEnd, 12 domainBegin, 13 domainEnd,
// 14 plotAttributes.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

struct CircuitRecord;
struct NodeRecord;
struct JobHeader;

// Kinds of unique names.
enum : int {
    UID_ANALYSIS = 1,
    UID_TASK = 2,
    UID_INSTANCE = 4,
    UID_MODEL = 8,
    UID_SIGNAL = 16,
    UID_OTHER = 32,
};

// Severity bits of reportError.
enum : int {
    ERR_WARNING = 1,
    ERR_FATAL = 2,
    ERR_PANIC = 4,
    ERR_INFO = 8,
};

// Data types of plotBegin; 666 in both count and type re-opens a run.
enum : int {
    IF_REAL = 4,
    IF_COMPLEX = 8,
    PLOT_REOPEN = 666,
};

// Attributes of plotAttributes.
enum : int {
    OUT_GRID_LINEAR = 1,
    OUT_GRID_LOGARITHMIC = 2,
};

struct FrontEndInterface {
    ErrorCode (*newUid)(CircuitRecord* circuit, char** uid, const char* parent, const char* name, int kind,
                        NodeRecord** node);
    ErrorCode (*deleteUid)(CircuitRecord* circuit, char* uid, int kind);
    int (*stopRequested)();
    double (*elapsedSeconds)();
    ErrorCode (*reportError)(int severity, const char* format, const char* const* names);
    ErrorCode (*plotBegin)(CircuitRecord* circuit, JobHeader* job, const char* analysisName, const char* refName,
                           int refType, int count, char** names, int dataType, void** run);
    ErrorCode (*OUTpData)(void* run, ParamValue* reference, ParamValue* values);
    ErrorCode (*plotBeginNamed)(CircuitRecord* circuit, JobHeader* job, const char* analysisName,
                                const char* refName, int refType, int count, char** names, int dataType,
                                void** run);
    ErrorCode (*secondaryReference)(void* run);
    ErrorCode (*secondaryData)(void* run);
    ErrorCode (*secondaryEnd)(void* run);
    ErrorCode (*plotEnd)(void* run);
    ErrorCode (*domainBegin)(void* run, const char* name, int type, ParamValue* value);
    ErrorCode (*domainEnd)(void* run);
    ErrorCode (*plotAttributes)(void* run, const char* name, int attribute, ParamValue* value);
};

static_assert(sizeof(FrontEndInterface) == 15 * sizeof(void*), "the front-end record has 15 slots");

extern FrontEndInterface* activeFrontEnd;
