// The options job: the option table and its store and query.
//
// The store writes into the task's option block, which doAnalyses copies
// into the circuit; the ids from 100 on write straight into the circuit
// (its event-driven state and convergence aids) and into the code-model
// call context. The query reads the circuit, not the task: the values that
// doAnalyses copied last and the circuit's statistics. Ids that an
// operation does not know give -1.
#include "circuit/circuit.h"
#include "circuit/codemodel.h"
#include "circuit/task.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr ErrorCode OPTION_UNKNOWN = -1;
constexpr double KELVIN_OFFSET = 273.15;

constexpr int SET_REAL = PARM_IN | PARM_REAL;
constexpr int SET_INT = PARM_IN | PARM_INT;
constexpr int SET_FLAG = PARM_IN | PARM_FLAG;
constexpr int ASK_INT = PARM_OUT | PARM_INT;
constexpr int ASK_REAL = PARM_OUT | PARM_REAL;

enum : int {
    OPT_GMIN = 1, OPT_RELTOL = 2, OPT_ABSTOL = 3, OPT_VNTOL = 4, OPT_TRTOL = 5, OPT_CHGTOL = 6,
    OPT_PIVTOL = 7, OPT_PIVREL = 8, OPT_TNOM = 9, OPT_ITL1 = 10, OPT_ITL2 = 11, OPT_ITL3 = 12,
    OPT_ITL4 = 13, OPT_ITL5 = 14, OPT_DEFL = 15, OPT_DEFW = 16, OPT_DEFAD = 17, OPT_DEFAS = 18,
    OPT_BYPASS = 19, OPT_MAXORD = 20, OPT_TOTITER = 21, OPT_TRANITER = 22, OPT_TRANPOINTS = 23,
    OPT_ACCEPT = 24, OPT_REJECTED = 25, OPT_TIME = 26, OPT_TRANTIME = 27, OPT_LOADTIME = 28,
    OPT_FACTORTIME = 29, OPT_SOLVETIME = 30, OPT_TRANFACTORTIME = 31, OPT_TRANSOLVETIME = 32,
    OPT_TEMP = 33, OPT_OLDLIMIT = 34, OPT_TRANCURITERS = 35, OPT_SRCSTEPS = 36, OPT_GMINSTEPS = 37,
    OPT_MINBREAK = 38, OPT_NOOPITER = 39, OPT_EQUATIONS = 40, OPT_REORDERTIME = 41, OPT_METHOD = 42,
    OPT_TRYTOCOMPACT = 43, OPT_BADMOS3 = 44, OPT_KEEPOPINFO = 45, OPT_TRANLOADTIME = 46,
    OPT_TRANTRUNCTIME = 47, OPT_ACTIME = 48, OPT_ACLOADTIME = 49, OPT_ACFACTORTIME = 50,
    OPT_ACSOLVETIME = 51, OPT_ORIGINALNZ = 52, OPT_FILLINNZ = 53, OPT_TOTALNZ = 54,
    OPT_COMBINETIME = 55, OPT_TRANCOMBINETIME = 56, OPT_ACCOMBINETIME = 57, OPT_SYNCTIME = 58,
    OPT_TRANSYNCTIME = 59, OPT_ACSYNCTIME = 60, OPT_GSHUNT = 61, OPT_DEFM = 62, OPT_GMINFACTOR = 63,
    OPT_COPYNODESETS = 64, OPT_NODEDAMPING = 65, OPT_ABSDV = 66, OPT_RELDV = 67,
    OPT_NOOPALTER = 100, OPT_RAMPTIME = 101, OPT_MAXEVTITER = 102, OPT_MAXOPALTER = 103,
    OPT_CONVLIMIT = 104, OPT_CONVABSSTEP = 105, OPT_CONVSTEP = 106, OPT_AUTOPARTIAL = 107,
    OPT_RSHUNT = 108,
};

void OPTIONSsetBit(TaskRecord* task, int bit, const ParamValue* value)
{
    if (value->iValue)
        task->optionBits |= bit;
    else
        task->optionBits &= ~bit;
}

// The circuit's own options (ids from 100 on).
ErrorCode OPTIONSstoreCircuit(CircuitRecord* circuit, int id, ParamValue* value)
{
    if (!circuit)
        return ERR_IMPOSSIBLE;
    ConvergenceAids* aids = circuit->convergenceAids;
    switch (id) {
    case OPT_NOOPALTER:
        circuit->eventState->opAlternate = 0;
        return ERR_OK;
    case OPT_RAMPTIME:
        aids->rampTime = value->rValue;
        return ERR_OK;
    case OPT_MAXEVTITER:
        circuit->eventState->maxEventIterations = value->iValue;
        return ERR_OK;
    case OPT_MAXOPALTER:
        circuit->eventState->maxOpAlternations = value->iValue;
        return ERR_OK;
    case OPT_CONVLIMIT:
        aids->convLimit = 1;
        return ERR_OK;
    case OPT_CONVABSSTEP:
        aids->convAbsStep = value->rValue;
        aids->convLimit = 1;
        return ERR_OK;
    case OPT_CONVSTEP:
        aids->convStep = value->rValue;
        aids->convLimit = 1;
        return ERR_OK;
    case OPT_AUTOPARTIAL:
        mif_call_context.automaticPartials = 1;
        return ERR_OK;
    case OPT_RSHUNT:
        if (value->rValue > 1e-30) {
            aids->shuntEnabled = 1;
            aids->shuntConductance = 1.0 / value->rValue;
        } else {
            std::fputs("WARNING - Rshunt option too small.  Ignored.\n", stdout);
        }
        return ERR_OK;
    default:
        return OPTION_UNKNOWN;
    }
}

int OPTIONSnonZeros(CircuitRecord* circuit, int id)
{
    if (!circuit->matrix)
        return 0;
    int total = sparse_element_count(circuit->matrix);
    int fillins = sparse_fillin_count(circuit->matrix);
    if (id == OPT_ORIGINALNZ)
        return total - fillins;
    return id == OPT_FILLINNZ ? fillins : total;
}

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor OPTIONStable[OPTIONS_PARAM_COUNT] = {
    { "gmin", OPT_GMIN, SET_REAL, "Minimum conductance" },
    { "reltol", OPT_RELTOL, SET_REAL, "Relative error tolerence" },
    { "abstol", OPT_ABSTOL, SET_REAL, "Absolute error tolerence" },
    { "vntol", OPT_VNTOL, SET_REAL, "Voltage error tolerence" },
    { "trtol", OPT_TRTOL, SET_REAL, "Truncation error overestimation factor" },
    { "chgtol", OPT_CHGTOL, SET_REAL, "Charge error tolerence" },
    { "pivtol", OPT_PIVTOL, SET_REAL, "Minimum acceptable pivot" },
    { "pivrel", OPT_PIVREL, SET_REAL, "Minimum acceptable ratio of pivot" },
    { "tnom", OPT_TNOM, PARM_INOUT | PARM_REAL, "Nominal temperature" },
    { "temp", OPT_TEMP, PARM_INOUT | PARM_REAL, "Operating temperature" },
    { "itl1", OPT_ITL1, SET_INT, "DC iteration limit" },
    { "itl2", OPT_ITL2, SET_INT, "DC transfer curve iteration limit" },
    { "itl3", OPT_ITL3, PARM_INT, "Lower transient iteration limit" },
    { "itl4", OPT_ITL4, SET_INT, "Upper transient iteration limit" },
    { "itl5", OPT_ITL5, PARM_INT, "Total transient iteration limit" },
    { "itl6", OPT_SRCSTEPS, SET_INT, "number of source steps" },
    { "srcsteps", OPT_SRCSTEPS, SET_INT, "number of source steps" },
    { "gminsteps", OPT_GMINSTEPS, SET_INT, "number of Gmin steps" },
    { "gminfactor", OPT_GMINFACTOR, SET_REAL, "factor per Gmin step" },
    { "method", OPT_METHOD, PARM_IN | PARM_STRING, "Integration method" },
    { "maxord", OPT_MAXORD, SET_INT, "Maximum integration order" },
    { "defm", OPT_DEFM, SET_REAL, "Default MOSfet Multiplier" },
    { "defl", OPT_DEFL, SET_REAL, "Default MOSfet length" },
    { "defw", OPT_DEFW, SET_REAL, "Default MOSfet width" },
    { "defad", OPT_DEFAD, SET_REAL, "Default MOSfet area of drain" },
    { "defas", OPT_DEFAS, SET_REAL, "Default MOSfet area of source" },
    { "minbreak", OPT_MINBREAK, SET_REAL, "Minimum time between breakpoints" },
    { "bypass", OPT_BYPASS, SET_INT, "Allow bypass of unchanging elements" },
    { "gshunt", OPT_GSHUNT, SET_REAL, "Shunt conductance" },
    { "oldlimit", OPT_OLDLIMIT, SET_FLAG, "use SPICE2 MOSfet limiting" },
    { "noopiter", OPT_NOOPITER, SET_FLAG, "Go directly to gmin stepping" },
    { "trytocompact", OPT_TRYTOCOMPACT, SET_FLAG, "Try compaction for LTRA lines" },
    { "badmos3", OPT_BADMOS3, SET_FLAG, "use old mos3 model (discontinuous with respect to kappa)" },
    { "keepopinfo", OPT_KEEPOPINFO, SET_FLAG, "Record operating point for each small-signal analysis" },
    { "copynodesets", OPT_COPYNODESETS, SET_FLAG, "Copy nodesets from device terminals to internal nodes" },
    { "nodedamping", OPT_NODEDAMPING, SET_FLAG, "Limit iteration to iteration node voltage change" },
    { "absdv", OPT_ABSDV, SET_REAL, "Maximum absolute iter-iter node voltage change" },
    { "reldv", OPT_RELDV, SET_REAL, "Maximum relative iter-iter node voltage change" },
    { "noopalter", OPT_NOOPALTER, SET_FLAG, "Do not do analog/event alternation in DCOP" },
    { "ramptime", OPT_RAMPTIME, SET_REAL, "Transient analysis supply ramping time" },
    { "maxevtiter", OPT_MAXEVTITER, SET_INT, "Maximum event iterations at analysis point" },
    { "maxopalter", OPT_MAXOPALTER, SET_INT, "Maximum analog/event alternations in DCOP" },
    { "convlimit", OPT_CONVLIMIT, SET_FLAG, "Enable convergence assistance on code models" },
    { "convabsstep", OPT_CONVABSSTEP, SET_REAL, "Absolute step allowed by code model inputs between iterations" },
    { "convstep", OPT_CONVSTEP, SET_REAL, "Fractional step allowed by code model inputs between iterations" },
    { "autopartial", OPT_AUTOPARTIAL, SET_FLAG, "Use auto-partial computation for all models" },
    { "rshunt", OPT_RSHUNT, SET_REAL, "Shunt resistance from analog nodes to ground" },

    // Kept for listings only.
    { "acct", 0, PARM_FLAG, "Print accounting" },
    { "list", 0, PARM_FLAG, "Print a listing" },
    { "nomod", 0, PARM_FLAG, "Don't print a model summary" },
    { "nopage", 0, PARM_FLAG, "Don't insert page breaks" },
    { "node", 0, PARM_FLAG, "Print a node connection summary" },
    { "opts", 0, PARM_FLAG, "Print a list of the options" },
    { "numdgt", 0, PARM_INT, "Set number of digits printed" },
    { "limtim", 0, PARM_INT, "Time to reserve for output" },
    { "limpts", 0, PARM_INT, "Maximum points per analysis" },
    { "lvlcod", 0, PARM_INT, "Generate machine code" },
    { "lvltim", 0, PARM_INT, "Type of timestep control" },
    { "cptime", 0, PARM_REAL, "Total cpu time in seconds" },

    // Output only: the circuit's statistics.
    { "totiter", OPT_TOTITER, ASK_INT, "Total iterations" },
    { "traniter", OPT_TRANITER, ASK_INT, "Transient iterations" },
    { "tranpoints", OPT_TRANPOINTS, ASK_INT, "Transient timepoints" },
    { "accept", OPT_ACCEPT, ASK_INT, "Accepted timepoints" },
    { "rejected", OPT_REJECTED, ASK_INT, "Rejected timepoints" },
    { "trancuriters", OPT_TRANCURITERS, ASK_INT, "Iterations of the current time point" },
    { "equations", OPT_EQUATIONS, ASK_INT, "Circuit equations" },
    { "originalnz", OPT_ORIGINALNZ, ASK_INT, "Circuit original non-zeroes" },
    { "fillinnz", OPT_FILLINNZ, ASK_INT, "Circuit fill-in non-zeroes" },
    { "totalnz", OPT_TOTALNZ, ASK_INT, "Circuit total non-zeroes" },
    { "time", OPT_TIME, ASK_REAL, "Total analysis time" },
    { "trantime", OPT_TRANTIME, ASK_REAL, "Transient time" },
    { "loadtime", OPT_LOADTIME, ASK_REAL, "Load time" },
    { "factortime", OPT_FACTORTIME, ASK_REAL, "Factor time" },
    { "solvetime", OPT_SOLVETIME, ASK_REAL, "Solve time" },
    { "tranfactortime", OPT_TRANFACTORTIME, ASK_REAL, "Transient factor time" },
    { "transolvetime", OPT_TRANSOLVETIME, ASK_REAL, "Transient solve time" },
    { "reordertime", OPT_REORDERTIME, ASK_REAL, "Reorder time" },
    { "tranloadtime", OPT_TRANLOADTIME, ASK_REAL, "Transient load time" },
    { "trantrunctime", OPT_TRANTRUNCTIME, ASK_REAL, "Transient truncation time" },
    { "actime", OPT_ACTIME, ASK_REAL, "AC time" },
    { "acloadtime", OPT_ACLOADTIME, ASK_REAL, "AC load time" },
    { "acfactortime", OPT_ACFACTORTIME, ASK_REAL, "AC factor time" },
    { "acsolvetime", OPT_ACSOLVETIME, ASK_REAL, "AC solve time" },
    { "combinetime", OPT_COMBINETIME, ASK_REAL, "Matrix combine time" },
    { "trancombinetime", OPT_TRANCOMBINETIME, ASK_REAL, "Transient matrix combine time" },
    { "accombinetime", OPT_ACCOMBINETIME, ASK_REAL, "AC matrix combine time" },
    { "synctime", OPT_SYNCTIME, ASK_REAL, "Matrix sync time" },
    { "transynctime", OPT_TRANSYNCTIME, ASK_REAL, "Transient matrix sync time" },
    { "acsynctime", OPT_ACSYNCTIME, ASK_REAL, "AC matrix sync time" },
};
static_assert(sizeof(OPTIONStable) / sizeof(OPTIONStable[0]) == 89);

ErrorCode OPTIONSstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value)
{
    auto* task = reinterpret_cast<TaskRecord*>(job);
    switch (id) {
    case OPT_GMIN: task->gmin = value->rValue; return ERR_OK;
    case OPT_RELTOL: task->reltol = value->rValue; return ERR_OK;
    case OPT_ABSTOL: task->abstol = value->rValue; return ERR_OK;
    case OPT_VNTOL: task->vntol = value->rValue; return ERR_OK;
    case OPT_TRTOL: task->trtol = value->rValue; return ERR_OK;
    case OPT_CHGTOL: task->chgtol = value->rValue; return ERR_OK;
    case OPT_PIVTOL: task->pivtol = value->rValue; return ERR_OK;
    case OPT_PIVREL: task->pivrel = value->rValue; return ERR_OK;
    case OPT_TNOM: task->tnom = value->rValue + KELVIN_OFFSET; return ERR_OK;
    case OPT_TEMP: task->temp = value->rValue + KELVIN_OFFSET; return ERR_OK;
    case OPT_ITL1: task->itl1 = value->iValue; return ERR_OK;
    case OPT_ITL2: task->itl2 = value->iValue; return ERR_OK;
    case OPT_ITL3:
    case OPT_ITL5: return ERR_OK;
    case OPT_ITL4: task->itl4 = value->iValue; return ERR_OK;
    case OPT_SRCSTEPS: task->srcsteps = value->iValue; return ERR_OK;
    case OPT_GMINSTEPS: task->gminsteps = value->iValue; return ERR_OK;
    case OPT_GMINFACTOR: task->gminfactor = value->rValue; return ERR_OK;
    case OPT_METHOD:
        if (value->sValue && std::strncmp(value->sValue, "trap", 4) == 0) {
            task->method = METHOD_TRAPEZOIDAL;
            return ERR_OK;
        }
        if (value->sValue && std::strcmp(value->sValue, "gear") == 0) {
            task->method = METHOD_GEAR;
            return ERR_OK;
        }
        return ERR_BAD_METHOD;
    case OPT_MAXORD:
        if (value->iValue > 6) {
            task->maxord = 6;
            std::fputs("\nWarning -- Option maxord > 6 not allowed in zarnell\nSet to 6\n\n", stderr);
        } else if (value->iValue < 1) {
            task->maxord = 1;
            std::fputs("\nWarning -- Option maxord < 1 not allowed in zarnell\nSet to 1\n\n", stderr);
        } else {
            task->maxord = value->iValue;
        }
        return ERR_OK;
    case OPT_DEFM: task->defm = value->rValue; return ERR_OK;
    case OPT_DEFL: task->defl = value->rValue; return ERR_OK;
    case OPT_DEFW: task->defw = value->rValue; return ERR_OK;
    case OPT_DEFAD: task->defad = value->rValue; return ERR_OK;
    case OPT_DEFAS: task->defas = value->rValue; return ERR_OK;
    case OPT_MINBREAK: task->minbreak = value->rValue; return ERR_OK;
    case OPT_BYPASS: task->bypass = value->iValue; return ERR_OK;
    case OPT_GSHUNT: task->gshunt = value->rValue; return ERR_OK;
    case OPT_OLDLIMIT: OPTIONSsetBit(task, TASK_OLDLIMIT, value); return ERR_OK;
    case OPT_NOOPITER: OPTIONSsetBit(task, TASK_NOOPITER, value); return ERR_OK;
    case OPT_TRYTOCOMPACT: OPTIONSsetBit(task, TASK_TRYTOCOMPACT, value); return ERR_OK;
    case OPT_BADMOS3: OPTIONSsetBit(task, TASK_BADMOS3, value); return ERR_OK;
    case OPT_KEEPOPINFO: OPTIONSsetBit(task, TASK_KEEPOPINFO, value); return ERR_OK;
    case OPT_COPYNODESETS: OPTIONSsetBit(task, TASK_COPYNODESETS, value); return ERR_OK;
    case OPT_NODEDAMPING: OPTIONSsetBit(task, TASK_NODEDAMPING, value); return ERR_OK;
    case OPT_ABSDV: task->absdv = value->rValue; return ERR_OK;
    case OPT_RELDV: task->reldv = value->rValue; return ERR_OK;
    default:
        if (id >= OPT_NOOPALTER && id <= OPT_RSHUNT)
            return OPTIONSstoreCircuit(circuit, id, value);
        return OPTION_UNKNOWN;
    }
}

ErrorCode OPTIONSqueryParam(CircuitRecord* circuit, JobHeader*, int id, ParamValue* value)
{
    if (!circuit)
        return ERR_IMPOSSIBLE;
    const CircuitStatistics* stats = circuit->statistics;
    switch (id) {
    case OPT_TNOM: value->rValue = circuit->tnom - KELVIN_OFFSET; return ERR_OK;
    case OPT_TEMP: value->rValue = circuit->temp - KELVIN_OFFSET; return ERR_OK;
    case OPT_TOTITER: value->iValue = stats->totalIterations; return ERR_OK;
    case OPT_TRANITER: value->iValue = stats->transientIterations; return ERR_OK;
    case OPT_TRANPOINTS: value->iValue = stats->timePointCount; return ERR_OK;
    case OPT_ACCEPT: value->iValue = stats->acceptedPoints; return ERR_OK;
    case OPT_REJECTED: value->iValue = stats->rejectedPoints; return ERR_OK;
    case OPT_TRANCURITERS:
        value->iValue = stats->totalIterations - stats->iterationsAtPointStart;
        return ERR_OK;
    case OPT_EQUATIONS: value->iValue = circuit->nextEquation; return ERR_OK;
    case OPT_ORIGINALNZ:
    case OPT_FILLINNZ:
    case OPT_TOTALNZ:
        value->iValue = OPTIONSnonZeros(circuit, id);
        return ERR_OK;
    case OPT_TIME: value->rValue = stats->analysisTime; return ERR_OK;
    case OPT_TRANTIME: value->rValue = stats->tranTime; return ERR_OK;
    case OPT_LOADTIME: value->rValue = stats->loadTime; return ERR_OK;
    case OPT_FACTORTIME: value->rValue = stats->factorTime; return ERR_OK;
    case OPT_SOLVETIME: value->rValue = stats->solveTime; return ERR_OK;
    case OPT_TRANFACTORTIME: value->rValue = stats->tranFactorTime; return ERR_OK;
    case OPT_TRANSOLVETIME: value->rValue = stats->tranSolveTime; return ERR_OK;
    case OPT_REORDERTIME: value->rValue = stats->reorderTime; return ERR_OK;
    case OPT_TRANLOADTIME: value->rValue = stats->tranLoadTime; return ERR_OK;
    case OPT_TRANTRUNCTIME: value->rValue = stats->tranTruncTime; return ERR_OK;
    case OPT_ACTIME: value->rValue = stats->acTime; return ERR_OK;
    case OPT_ACLOADTIME: value->rValue = stats->acLoadTime; return ERR_OK;
    case OPT_ACFACTORTIME: value->rValue = stats->acFactorTime; return ERR_OK;
    case OPT_ACSOLVETIME: value->rValue = stats->acSolveTime; return ERR_OK;
    case OPT_COMBINETIME: value->rValue = stats->combineTime; return ERR_OK;
    case OPT_TRANCOMBINETIME: value->rValue = stats->tranCombineTime; return ERR_OK;
    case OPT_ACCOMBINETIME: value->rValue = stats->acCombineTime; return ERR_OK;
    case OPT_SYNCTIME: value->rValue = stats->syncTime; return ERR_OK;
    case OPT_TRANSYNCTIME: value->rValue = stats->tranSyncTime; return ERR_OK;
    case OPT_ACSYNCTIME: value->rValue = stats->acSyncTime; return ERR_OK;
    default: return OPTION_UNKNOWN;
    }
}
