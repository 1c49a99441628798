// Tasks, jobs and the analysis descriptors.
//
// An analysis request is a job; the jobs of a run form a task, which also
// carries the option block that doAnalyses copies into the circuit. The
// options are analysis type 0: the options job is the task record itself,
// so setting an option is setting a parameter of that job.
//
// Each analysis kind is one AnalysisDescriptor; the analysis table lists
// them by type number, which is also the order in which doAnalyses runs the
// jobs. The table in use is the simulator record's (tests install a copy);
// without a simulator record the built-in table serves.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <array>
#include <type_traits>

struct CircuitRecord;

// The first words of every job record.
struct JobHeader {
    int type;
    JobHeader* next;
    char* name;
};

// optionBits of the task.
enum : int {
    TASK_OLDLIMIT = 0x1,
    TASK_NOOPITER = 0x2,
    TASK_TRYTOCOMPACT = 0x4,
    TASK_BADMOS3 = 0x8,
    TASK_KEEPOPINFO = 0x10,
    TASK_COPYNODESETS = 0x20,
    TASK_NODEDAMPING = 0x40,
};

struct TaskRecord {
    JobHeader header;
    JobHeader* jobs;
    char* taskName;
    // The option block.
    double temp;
    double tnom;
    int maxord;
    int method;
    int bypass;
    int itl1;
    int itl2;
    int itl4;
    int srcsteps;
    int gminsteps;
    double gminfactor;
    double minbreak;
    double abstol;
    double pivtol;
    double pivrel;
    double reltol;
    double chgtol;
    double vntol;
    double gmin;
    double gshunt;
    double delmin;
    double trtol;
    double defm;
    double defl;
    double defw;
    double defad;
    double defas;
    int optionBits;
    double absdv;
    double reldv;
};

static_assert(std::is_trivial_v<JobHeader> && std::is_trivial_v<TaskRecord>);

// Domains of an analysis.
enum : int {
    DOMAIN_NONE = 0,
    DOMAIN_TIME = 1,
    DOMAIN_FREQUENCY = 2,
    DOMAIN_SWEEP = 3,
};

// Integration methods.
enum : int {
    METHOD_TRAPEZOIDAL = 1,
    METHOD_GEAR = 2,
};

// Analysis type numbers.
enum : int {
    ANALYSIS_OPTIONS = 0,
    ANALYSIS_AC = 1,
    ANALYSIS_DC = 2,
    ANALYSIS_OP = 3,
    ANALYSIS_TRAN = 4,
    ANALYSIS_PZ = 5,
    ANALYSIS_TF = 6,
    ANALYSIS_DISTO = 7,
    ANALYSIS_NOISE = 8,
    ANALYSIS_SENS = 9,
    ANALYSIS_PSS = 10,
    ANALYSIS_COUNT = 11,
};

struct AnalysisDescriptor {
    const char* analysisName;
    const char* analysisDescription;
    int analysisParamCount;
    const ParamDescriptor* analysisParams;
    int jobSize;
    int domain;
    int needsInitialConditions;
    ErrorCode (*storeParam)(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
    ErrorCode (*queryParam)(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
    ErrorCode (*prepareJob)(CircuitRecord* circuit, JobHeader* job);  // may be empty
    ErrorCode (*runJob)(CircuitRecord* circuit, int reset);           // empty until the analysis exists
};

// The built-in analysis table, indexed by type number.
extern AnalysisDescriptor* const CKTbuiltinAnalyses[ANALYSIS_COUNT];

// The descriptor of a type number in the table in use, or null, and the
// number of entries of that table.
const AnalysisDescriptor* CKTanalysisDescriptor(int type);
int CKTanalysisCount();

ErrorCode newTask(CircuitRecord* circuit, TaskRecord** task, char* name, TaskRecord* defaults);
ErrorCode CKTaddAnalysis(CircuitRecord* circuit, int type, char* name, JobHeader** job, TaskRecord* task);
ErrorCode setAnalysisParm(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode CKTanalysisParamGet(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode CKTlookupAnalysis(CircuitRecord* circuit, int* unused, JobHeader** job, const char* name,
                            TaskRecord* task);
ErrorCode deleteTask(CircuitRecord* circuit, TaskRecord* task);

// The store and query of analyses without parameters: 7 for every id.
ErrorCode ANALYSISnoParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);

// The options job. Unknown ids give -1. The table is made from the rows
// of options.h, which also say where each value is held.
ErrorCode OPTIONSstoreParam(CircuitRecord* circuit, JobHeader* task, int id, ParamValue* value);
ErrorCode OPTIONSqueryParam(CircuitRecord* circuit, JobHeader* task, int id, ParamValue* value);
enum : int { OPTIONS_PARAM_COUNT = 89 };
extern const std::array<ParamDescriptor, OPTIONS_PARAM_COUNT> OPTIONStable;

// Running a task (run.cpp).
ErrorCode doAnalyses(CircuitRecord* circuit, int reset, TaskRecord* task);

// Where the last analysis failed, as a new text the caller releases; null
// without a circuit or a current job.
char* CKTnonconvergenceText(CircuitRecord* circuit, const char* message);
