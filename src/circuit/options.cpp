// The options job: the option table and its store and query.
//
// The store writes into the task's option block, which doAnalyses copies
// into the circuit; the ids from 100 on write straight into the circuit
// (its event-driven state and convergence aids) and into the code-model
// call context. The query reads the circuit, not the task: the values that
// doAnalyses copied last and the circuit's statistics. Ids that an
// operation does not know give -1.
//
// Each row of the table says where its value is held (options.h); the
// store, the query, the defaults and the copy walk the rows, and a switch
// serves only the rows whose store has a side effect.
#include "circuit/options.h"

#include "circuit/circuit.h"
#include "circuit/codemodel.h"
#include "circuit/util/constants.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <cstring>

namespace {

// Drives all option handling from one compile-time table whose rows pair a parameter descriptor
// with byte offsets into the task and circuit records. The holding kind of a row decides whether
// the bytes at those offsets are a double, an int or one bit, so a plain new option needs a row
// and no new code. A stored value lands in the task and reaches the circuit only through
// OPTIONScopyToCircuit, so a query made between the two still gives the previous value. Rows
// marked with a side effect leave this path at the store, and the circuit-side ones among them
// take effect at once.
constexpr ErrorCode OPTION_UNKNOWN = -1;

// These carry PARM_IN alone, and OPTIONSqueryParam refuses a row without PARM_OUT. Asking for gmin
// therefore gives OPTION_UNKNOWN, while tnom and temp, declared PARM_INOUT, can be both set and
// asked.
constexpr int SET_REAL = PARM_IN | PARM_REAL;
constexpr int SET_INT = PARM_IN | PARM_INT;
constexpr int SET_FLAG = PARM_IN | PARM_FLAG;
// The store does not look at the direction bits. What keeps a row of this type from being written
// is its holding kind, which ends in the default branch of OPTIONSstoreParam.
constexpr int ASK_INT = PARM_OUT | PARM_INT;
constexpr int ASK_REAL = PARM_OUT | PARM_REAL;

// The ids are lookup keys and need not follow the order of the table. Zero is reserved for the
// listing rows, so a new option needs a nonzero id. The boundary at 100 is a convention of
// numbering: no code compares against it, and the routing comes from OPTION_CIRCUIT_SIDE in the
// row.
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

// The forms of a row.

// A value of the task's option block and the circuit field it is copied
// to: a double or an int as the type word says; the circuit's default at
// creation, where it differs from the task's.
constexpr OptionRow OPTIONSheld(ParamDescriptor param, size_t task, size_t circuit, double taskDefault,
                                double circuitDefault)
{
    // Only the PARM_REAL bit is tested, and a type word without it means an int: gmin becomes
    // OPTION_REAL, itl1 OPTION_INTEGER. The type word must match the C++ type of both fields,
    // since the offsets carry no type and a double written to an int field would run into its
    // neighbour.
    OptionHolding holding = (param.dataType & PARM_REAL) ? OPTION_REAL : OPTION_INTEGER;
    // Both defaults travel as doubles, even for an int row, and are cast back when they are
    // written.
    return { param, holding, false, task, circuit, 0, 0, taskDefault, circuitDefault };
}

constexpr OptionRow OPTIONSheld(ParamDescriptor param, size_t task, size_t circuit, double defaults)
{
    // The five-argument form is needed where a new circuit must differ from a new task. For
    // srcsteps it gives 1 to the task and 0 to the circuit, so the circuit does no source stepping
    // until a task has been copied into it.
    return OPTIONSheld(param, task, circuit, defaults, defaults);
}

// A temperature: given and asked in Celsius, held in kelvin.
constexpr OptionRow OPTIONScelsius(ParamDescriptor param, size_t task, size_t circuit, double kelvinDefault)
{
    // The default is already in kelvin and is written as it stands. Only the store and the query
    // apply the Celsius offset, so a default given here in Celsius would be wrong by that offset.
    return { param, OPTION_CELSIUS, false, task, circuit, 0, 0, kelvinDefault, kelvinDefault };
}

// An int of the task's option block whose store has a side effect (a text
// parsed, a value clamped with a warning).
constexpr OptionRow OPTIONSeffect(ParamDescriptor param, size_t task, size_t circuit, double defaults)
{
    // The holding stays OPTION_INTEGER, so defaults and copy treat the row like any other int. The
    // true flag changes the store alone, which matters for method: its value arrives as a string
    // but is held as an int code.
    return { param, OPTION_INTEGER, true, task, circuit, 0, 0, defaults, defaults };
}

// A flag: a bit of the task's optionBits, copied to a bit of a circuit
// word; off by default.
constexpr OptionRow OPTIONSbit(ParamDescriptor param, int taskBit, size_t circuitWord, int circuitBit)
{
    // Task bit and circuit bit are separate because the two sides arrange their words differently.
    // All task flags share optionBits, while on the circuit side oldlimit and noopiter go to
    // circuitFlags and the other flags to optionFlags.
    return { param, OPTION_BIT, false, offsetof(TaskRecord, optionBits), circuitWord, taskBit, circuitBit, 0, 0 };
}

// A row the option block does not hold: listed, ignored, circuit-side,
// or output only (the field it reads, where it reads one).
constexpr OptionRow OPTIONSonly(ParamDescriptor param, OptionHolding holding, size_t field = 0)
{
    // The side-effect flag is derived from the holding, so a circuit-side row cannot be entered
    // without it. The field offset goes into the circuitField slot even for statistics rows, where
    // it counts from the start of CircuitStatistics and not of the circuit.
    return { param, holding, holding == OPTION_CIRCUIT_SIDE, 0, field, 0, 0, 0, 0 };
}

} // namespace

// Each macro measures from a different record, and the holding kind of the row must agree with it.
// An offset from STATISTIC_FIELD belongs with OPTION_STATISTIC_INT or OPTION_STATISTIC_REAL,
// because only those make the query add it to the statistics pointer.
#define TASK_FIELD(name) offsetof(TaskRecord, name)
#define CIRCUIT_FIELD(name) offsetof(CircuitRecord, name)
#define STATISTIC_FIELD(name) offsetof(CircuitStatistics, name)

// Columns: the table row (keyword, id, type word, description), then by
// form: the task's field, the circuit's field, the default (and the
// circuit's own default); for a flag the task's bit, the circuit word and
// its bit; for the others what holds them.
// clang-format off
constexpr OptionRow OPTIONSrows[OPTIONS_PARAM_COUNT] = {
    OPTIONSheld({ "gmin", OPT_GMIN, SET_REAL, "Minimum conductance" }, TASK_FIELD(gmin), CIRCUIT_FIELD(gmin), 1e-12),
    OPTIONSheld({ "reltol", OPT_RELTOL, SET_REAL, "Relative error tolerence" }, TASK_FIELD(reltol), CIRCUIT_FIELD(reltol), 0.001),
    OPTIONSheld({ "abstol", OPT_ABSTOL, SET_REAL, "Absolute error tolerence" }, TASK_FIELD(abstol), CIRCUIT_FIELD(abstol), 1e-12),
    OPTIONSheld({ "vntol", OPT_VNTOL, SET_REAL, "Voltage error tolerence" }, TASK_FIELD(vntol), CIRCUIT_FIELD(vntol), 1e-6),
    OPTIONSheld({ "trtol", OPT_TRTOL, SET_REAL, "Truncation error overestimation factor" }, TASK_FIELD(trtol), CIRCUIT_FIELD(trtol), 7),
    OPTIONSheld({ "chgtol", OPT_CHGTOL, SET_REAL, "Charge error tolerence" }, TASK_FIELD(chgtol), CIRCUIT_FIELD(chgtol), 1e-14),
    OPTIONSheld({ "pivtol", OPT_PIVTOL, SET_REAL, "Minimum acceptable pivot" }, TASK_FIELD(pivtol), CIRCUIT_FIELD(pivtol), 1e-13),
    OPTIONSheld({ "pivrel", OPT_PIVREL, SET_REAL, "Minimum acceptable ratio of pivot" }, TASK_FIELD(pivrel), CIRCUIT_FIELD(pivrel), 0.001),
    OPTIONScelsius({ "tnom", OPT_TNOM, PARM_INOUT | PARM_REAL, "Nominal temperature" }, TASK_FIELD(tnom), CIRCUIT_FIELD(tnom), PHYS_REFERENCE_TEMP),
    OPTIONScelsius({ "temp", OPT_TEMP, PARM_INOUT | PARM_REAL, "Operating temperature" }, TASK_FIELD(temp), CIRCUIT_FIELD(temp), PHYS_REFERENCE_TEMP),
    OPTIONSheld({ "itl1", OPT_ITL1, SET_INT, "DC iteration limit" }, TASK_FIELD(itl1), CIRCUIT_FIELD(itl1), 100),
    OPTIONSheld({ "itl2", OPT_ITL2, SET_INT, "DC transfer curve iteration limit" }, TASK_FIELD(itl2), CIRCUIT_FIELD(itl2), 50),
    OPTIONSonly({ "itl3", OPT_ITL3, PARM_INT, "Lower transient iteration limit" }, OPTION_IGNORED),
    OPTIONSheld({ "itl4", OPT_ITL4, SET_INT, "Upper transient iteration limit" }, TASK_FIELD(itl4), CIRCUIT_FIELD(itl4), 10),
    OPTIONSonly({ "itl5", OPT_ITL5, PARM_INT, "Total transient iteration limit" }, OPTION_IGNORED),
    OPTIONSheld({ "itl6", OPT_SRCSTEPS, SET_INT, "number of source steps" }, TASK_FIELD(srcsteps), CIRCUIT_FIELD(srcsteps), 1, 0),
    OPTIONSheld({ "srcsteps", OPT_SRCSTEPS, SET_INT, "number of source steps" }, TASK_FIELD(srcsteps), CIRCUIT_FIELD(srcsteps), 1, 0),
    OPTIONSheld({ "gminsteps", OPT_GMINSTEPS, SET_INT, "number of Gmin steps" }, TASK_FIELD(gminsteps), CIRCUIT_FIELD(gminsteps), 1, 0),
    OPTIONSheld({ "gminfactor", OPT_GMINFACTOR, SET_REAL, "factor per Gmin step" }, TASK_FIELD(gminfactor), CIRCUIT_FIELD(gminfactor), 10, 0),
    OPTIONSeffect({ "method", OPT_METHOD, PARM_IN | PARM_STRING, "Integration method" }, TASK_FIELD(method), CIRCUIT_FIELD(integMethod), METHOD_TRAPEZOIDAL),
    OPTIONSeffect({ "maxord", OPT_MAXORD, SET_INT, "Maximum integration order" }, TASK_FIELD(maxord), CIRCUIT_FIELD(maxord), 2),
    OPTIONSheld({ "defm", OPT_DEFM, SET_REAL, "Default MOSfet Multiplier" }, TASK_FIELD(defm), CIRCUIT_FIELD(defm), 1),
    OPTIONSheld({ "defl", OPT_DEFL, SET_REAL, "Default MOSfet length" }, TASK_FIELD(defl), CIRCUIT_FIELD(defl), 1e-4),
    OPTIONSheld({ "defw", OPT_DEFW, SET_REAL, "Default MOSfet width" }, TASK_FIELD(defw), CIRCUIT_FIELD(defw), 1e-4),
    OPTIONSheld({ "defad", OPT_DEFAD, SET_REAL, "Default MOSfet area of drain" }, TASK_FIELD(defad), CIRCUIT_FIELD(defad), 0),
    OPTIONSheld({ "defas", OPT_DEFAS, SET_REAL, "Default MOSfet area of source" }, TASK_FIELD(defas), CIRCUIT_FIELD(defas), 0),
    OPTIONSheld({ "minbreak", OPT_MINBREAK, SET_REAL, "Minimum time between breakpoints" }, TASK_FIELD(minbreak), CIRCUIT_FIELD(minbreak), 0),
    OPTIONSheld({ "bypass", OPT_BYPASS, SET_INT, "Allow bypass of unchanging elements" }, TASK_FIELD(bypass), CIRCUIT_FIELD(bypass), 0),
    OPTIONSheld({ "gshunt", OPT_GSHUNT, SET_REAL, "Shunt conductance" }, TASK_FIELD(gshunt), CIRCUIT_FIELD(gshunt), 0),
    OPTIONSbit({ "oldlimit", OPT_OLDLIMIT, SET_FLAG, "use SPICE2 MOSfet limiting" }, TASK_OLDLIMIT, CIRCUIT_FIELD(circuitFlags), CIRCUIT_OLDLIMIT),
    OPTIONSbit({ "noopiter", OPT_NOOPITER, SET_FLAG, "Go directly to gmin stepping" }, TASK_NOOPITER, CIRCUIT_FIELD(circuitFlags), CIRCUIT_NOOPITER),
    OPTIONSbit({ "trytocompact", OPT_TRYTOCOMPACT, SET_FLAG, "Try compaction for LTRA lines" }, TASK_TRYTOCOMPACT, CIRCUIT_FIELD(optionFlags), OPTION_TRYTOCOMPACT),
    OPTIONSbit({ "badmos3", OPT_BADMOS3, SET_FLAG, "use old mos3 model (discontinuous with respect to kappa)" }, TASK_BADMOS3, CIRCUIT_FIELD(optionFlags), OPTION_BADMOS3),
    OPTIONSbit({ "keepopinfo", OPT_KEEPOPINFO, SET_FLAG, "Record operating point for each small-signal analysis" }, TASK_KEEPOPINFO, CIRCUIT_FIELD(optionFlags), OPTION_KEEPOPINFO),
    OPTIONSbit({ "copynodesets", OPT_COPYNODESETS, SET_FLAG, "Copy nodesets from device terminals to internal nodes" }, TASK_COPYNODESETS, CIRCUIT_FIELD(optionFlags), OPTION_COPYNODESETS),
    OPTIONSbit({ "nodedamping", OPT_NODEDAMPING, SET_FLAG, "Limit iteration to iteration node voltage change" }, TASK_NODEDAMPING, CIRCUIT_FIELD(optionFlags), OPTION_NODEDAMPING),
    OPTIONSheld({ "absdv", OPT_ABSDV, SET_REAL, "Maximum absolute iter-iter node voltage change" }, TASK_FIELD(absdv), CIRCUIT_FIELD(absdv), 0.5),
    OPTIONSheld({ "reldv", OPT_RELDV, SET_REAL, "Maximum relative iter-iter node voltage change" }, TASK_FIELD(reldv), CIRCUIT_FIELD(reldv), 2),
    OPTIONSonly({ "noopalter", OPT_NOOPALTER, SET_FLAG, "Do not do analog/event alternation in DCOP" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "ramptime", OPT_RAMPTIME, SET_REAL, "Transient analysis supply ramping time" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "maxevtiter", OPT_MAXEVTITER, SET_INT, "Maximum event iterations at analysis point" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "maxopalter", OPT_MAXOPALTER, SET_INT, "Maximum analog/event alternations in DCOP" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "convlimit", OPT_CONVLIMIT, SET_FLAG, "Enable convergence assistance on code models" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "convabsstep", OPT_CONVABSSTEP, SET_REAL, "Absolute step allowed by code model inputs between iterations" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "convstep", OPT_CONVSTEP, SET_REAL, "Fractional step allowed by code model inputs between iterations" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "autopartial", OPT_AUTOPARTIAL, SET_FLAG, "Use auto-partial computation for all models" }, OPTION_CIRCUIT_SIDE),
    OPTIONSonly({ "rshunt", OPT_RSHUNT, SET_REAL, "Shunt resistance from analog nodes to ground" }, OPTION_CIRCUIT_SIDE),

    // Kept for listings only.
    OPTIONSonly({ "acct", 0, PARM_FLAG, "Print accounting" }, OPTION_LISTED),
    OPTIONSonly({ "list", 0, PARM_FLAG, "Print a listing" }, OPTION_LISTED),
    OPTIONSonly({ "nomod", 0, PARM_FLAG, "Don't print a model summary" }, OPTION_LISTED),
    OPTIONSonly({ "nopage", 0, PARM_FLAG, "Don't insert page breaks" }, OPTION_LISTED),
    OPTIONSonly({ "node", 0, PARM_FLAG, "Print a node connection summary" }, OPTION_LISTED),
    OPTIONSonly({ "opts", 0, PARM_FLAG, "Print a list of the options" }, OPTION_LISTED),
    OPTIONSonly({ "numdgt", 0, PARM_INT, "Set number of digits printed" }, OPTION_LISTED),
    OPTIONSonly({ "limtim", 0, PARM_INT, "Time to reserve for output" }, OPTION_LISTED),
    OPTIONSonly({ "limpts", 0, PARM_INT, "Maximum points per analysis" }, OPTION_LISTED),
    OPTIONSonly({ "lvlcod", 0, PARM_INT, "Generate machine code" }, OPTION_LISTED),
    OPTIONSonly({ "lvltim", 0, PARM_INT, "Type of timestep control" }, OPTION_LISTED),
    OPTIONSonly({ "cptime", 0, PARM_REAL, "Total cpu time in seconds" }, OPTION_LISTED),

    // Output only: the circuit and its statistics.
    OPTIONSonly({ "totiter", OPT_TOTITER, ASK_INT, "Total iterations" }, OPTION_STATISTIC_INT, STATISTIC_FIELD(totalIterations)),
    OPTIONSonly({ "traniter", OPT_TRANITER, ASK_INT, "Transient iterations" }, OPTION_STATISTIC_INT, STATISTIC_FIELD(transientIterations)),
    OPTIONSonly({ "tranpoints", OPT_TRANPOINTS, ASK_INT, "Transient timepoints" }, OPTION_STATISTIC_INT, STATISTIC_FIELD(timePointCount)),
    OPTIONSonly({ "accept", OPT_ACCEPT, ASK_INT, "Accepted timepoints" }, OPTION_STATISTIC_INT, STATISTIC_FIELD(acceptedPoints)),
    OPTIONSonly({ "rejected", OPT_REJECTED, ASK_INT, "Rejected timepoints" }, OPTION_STATISTIC_INT, STATISTIC_FIELD(rejectedPoints)),
    OPTIONSonly({ "trancuriters", OPT_TRANCURITERS, ASK_INT, "Iterations of the current time point" }, OPTION_COMPUTED),
    OPTIONSonly({ "equations", OPT_EQUATIONS, ASK_INT, "Circuit equations" }, OPTION_CIRCUIT_INT, CIRCUIT_FIELD(nextEquation)),
    OPTIONSonly({ "originalnz", OPT_ORIGINALNZ, ASK_INT, "Circuit original non-zeroes" }, OPTION_COMPUTED),
    OPTIONSonly({ "fillinnz", OPT_FILLINNZ, ASK_INT, "Circuit fill-in non-zeroes" }, OPTION_COMPUTED),
    OPTIONSonly({ "totalnz", OPT_TOTALNZ, ASK_INT, "Circuit total non-zeroes" }, OPTION_COMPUTED),
    OPTIONSonly({ "time", OPT_TIME, ASK_REAL, "Total analysis time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(analysisTime)),
    OPTIONSonly({ "trantime", OPT_TRANTIME, ASK_REAL, "Transient time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(tranTime)),
    OPTIONSonly({ "loadtime", OPT_LOADTIME, ASK_REAL, "Load time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(loadTime)),
    OPTIONSonly({ "factortime", OPT_FACTORTIME, ASK_REAL, "Factor time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(factorTime)),
    OPTIONSonly({ "solvetime", OPT_SOLVETIME, ASK_REAL, "Solve time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(solveTime)),
    OPTIONSonly({ "tranfactortime", OPT_TRANFACTORTIME, ASK_REAL, "Transient factor time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(tranFactorTime)),
    OPTIONSonly({ "transolvetime", OPT_TRANSOLVETIME, ASK_REAL, "Transient solve time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(tranSolveTime)),
    OPTIONSonly({ "reordertime", OPT_REORDERTIME, ASK_REAL, "Reorder time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(reorderTime)),
    OPTIONSonly({ "tranloadtime", OPT_TRANLOADTIME, ASK_REAL, "Transient load time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(tranLoadTime)),
    OPTIONSonly({ "trantrunctime", OPT_TRANTRUNCTIME, ASK_REAL, "Transient truncation time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(tranTruncTime)),
    OPTIONSonly({ "actime", OPT_ACTIME, ASK_REAL, "AC time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(acTime)),
    OPTIONSonly({ "acloadtime", OPT_ACLOADTIME, ASK_REAL, "AC load time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(acLoadTime)),
    OPTIONSonly({ "acfactortime", OPT_ACFACTORTIME, ASK_REAL, "AC factor time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(acFactorTime)),
    OPTIONSonly({ "acsolvetime", OPT_ACSOLVETIME, ASK_REAL, "AC solve time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(acSolveTime)),
    OPTIONSonly({ "combinetime", OPT_COMBINETIME, ASK_REAL, "Matrix combine time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(combineTime)),
    OPTIONSonly({ "trancombinetime", OPT_TRANCOMBINETIME, ASK_REAL, "Transient matrix combine time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(tranCombineTime)),
    OPTIONSonly({ "accombinetime", OPT_ACCOMBINETIME, ASK_REAL, "AC matrix combine time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(acCombineTime)),
    OPTIONSonly({ "synctime", OPT_SYNCTIME, ASK_REAL, "Matrix sync time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(syncTime)),
    OPTIONSonly({ "transynctime", OPT_TRANSYNCTIME, ASK_REAL, "Transient matrix sync time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(tranSyncTime)),
    OPTIONSonly({ "acsynctime", OPT_ACSYNCTIME, ASK_REAL, "AC matrix sync time" }, OPTION_STATISTIC_REAL, STATISTIC_FIELD(acSyncTime)),
};
// clang-format on
static_assert(sizeof(OPTIONSrows) / sizeof(OPTIONSrows[0]) == 89);

#undef TASK_FIELD
#undef CIRCUIT_FIELD
#undef STATISTIC_FIELD

namespace {

// Copies the descriptor column out of the rows, in the same order, because users of the parameter
// table expect descriptors lying next to each other without the storage columns between them.
constexpr std::array<ParamDescriptor, OPTIONS_PARAM_COUNT> OPTIONSdescriptors()
{
    // The empty braces are needed: before C++20 a constexpr function may not declare a variable
    // without initialising it.
    std::array<ParamDescriptor, OPTIONS_PARAM_COUNT> table {};
    for (size_t i = 0; i < table.size(); i++)
        table[i] = OPTIONSrows[i].param;
    return table;
}

// The cast to char makes the offset count bytes. The caller picks T from the holding kind of the
// row, and it must be the declared type of the field at that offset.
template <typename T>
T& OPTIONSfield(void* record, size_t offset)
{
    return *reinterpret_cast<T*>(static_cast<char*>(record) + offset);
}

// Overload resolution picks this form for a const record, such as the task in OPTIONScopyToCircuit
// and the statistics in OPTIONSqueryParam, so those paths cannot write through the reference.
template <typename T>
const T& OPTIONSfield(const void* record, size_t offset)
{
    return *reinterpret_cast<const T*>(static_cast<const char*>(record) + offset);
}

// The first row with the id; null for id 0 (the listing rows) and for an
// id no row has.
const OptionRow* OPTIONSrow(int id)
{
    // The listing rows all share id 0, so without this test the search would stop at the first of
    // them, acct, whatever row was meant.
    if (id == 0)
        return nullptr;
    // The first match wins. The rows itl6 and srcsteps share one id, so both keywords resolve to
    // the itl6 row; this works because the two have the same fields, holding and defaults, and
    // rows that share an id must stay alike in this way.
    for (const OptionRow& row : OPTIONSrows) {
        if (row.param.paramId == id)
            return &row;
    }
    return nullptr;
}

// Other bits of the word are left alone. The clearing branch matters for the copy: a flag that is
// off in the new task must also remove the bit an earlier task left in the circuit.
void OPTIONSsetBit(int* word, int bit, bool on)
{
    if (on)
        *word |= bit;
    else
        *word &= ~bit;
}

// The circuit's own options (ids from 100 on).
ErrorCode OPTIONSstoreCircuit(CircuitRecord* circuit, int id, ParamValue* value)
{
    // Only this group of options needs a circuit. Options held in the task are stored without
    // looking at the circuit pointer, so they can be set before a circuit exists.
    if (!circuit)
        return ERR_IMPOSSIBLE;
    ConvergenceAids* aids = circuit->convergenceAids;
    switch (id) {
    // The value is not read here, nor for convlimit and autopartial: naming the option is what
    // takes effect.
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
    // Giving either step size also turns the limiting on, so a deck that sets convabsstep or
    // convstep does not need convlimit as well.
    case OPT_CONVABSSTEP:
        aids->convAbsStep = value->rValue;
        aids->convLimit = 1;
        return ERR_OK;
    case OPT_CONVSTEP:
        aids->convStep = value->rValue;
        aids->convLimit = 1;
        return ERR_OK;
    // This goes to the shared call context and not to the circuit passed in, so it is not tied to
    // one circuit.
    case OPT_AUTOPARTIAL:
        mif_call_context.automaticPartials = 1;
        return ERR_OK;
    case OPT_RSHUNT:
        // The option is a resistance but is held as a conductance: 1e12 is kept as 1e-12. The
        // bound keeps the division away from zero and negative values. A refused value prints the
        // warning, still returns ERR_OK and leaves any shunt accepted earlier in force.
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

// The stores with a side effect: method, maxord and the circuit's own
// options (ids from 100 on).
ErrorCode OPTIONSstoreEffect(CircuitRecord* circuit, TaskRecord* task, int id, ParamValue* value)
{
    switch (id) {
    case OPT_METHOD:
        // Four characters are compared, so both "trap" and "trapezoidal" are taken, while gear
        // below must match in full and "gear2" is refused. Both comparisons are case-sensitive. A
        // null string fails both tests and gives ERR_BAD_METHOD, with the method in the task
        // unchanged.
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
        // The order is held within 1 to 6: 9 is stored as 6 and 0 as 1, each with a warning on
        // standard error. A clamped value is no failure, so the caller gets ERR_OK either way.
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
    // A row flagged with a side effect needs a case here or in OPTIONSstoreCircuit; an id that
    // neither switch knows comes back as OPTION_UNKNOWN.
    default:
        return OPTIONSstoreCircuit(circuit, id, value);
    }
}

int OPTIONSnonZeros(CircuitRecord* circuit, int id)
{
    // Without a matrix there is nothing to count, so all three non-zero queries answer 0 and do
    // not fail.
    if (!circuit->matrix)
        return 0;
    // The total includes the fill-ins created during factoring, so the original count is found by
    // subtraction: 50 elements with 8 fill-ins give 42 original ones.
    int total = sparse_element_count(circuit->matrix);
    int fillins = sparse_fillin_count(circuit->matrix);
    if (id == OPT_ORIGINALNZ)
        return total - fillins;
    return id == OPT_FILLINNZ ? fillins : total;
}

} // namespace

// Evaluated at compile time, so the table is complete before any start-up code could read it.
constexpr std::array<ParamDescriptor, OPTIONS_PARAM_COUNT> OPTIONStable = OPTIONSdescriptors();

// Writes only the fields that have a row in the table; other members of the task, delmin among
// them, must be set elsewhere.
void OPTIONSsetTaskDefaults(TaskRecord* task)
{
    for (const OptionRow& row : OPTIONSrows) {
        switch (row.holding) {
        case OPTION_REAL:
        case OPTION_CELSIUS: OPTIONSfield<double>(task, row.taskField) = row.taskDefault; break;
        case OPTION_INTEGER: OPTIONSfield<int>(task, row.taskField) = static_cast<int>(row.taskDefault); break;
        // This changes single bits of a word that must already hold a value. Bits of optionBits
        // that no row names keep what they had.
        case OPTION_BIT: OPTIONSsetBit(&OPTIONSfield<int>(task, row.taskField), row.taskBit, row.taskDefault != 0); break;
        default: break;
        }
    }
}

// Gives a circuit usable values before any task is copied into it. The circuit defaults of
// gminsteps and srcsteps are 0, so an operating point solved in that state would try plain Newton
// and no stepping.
void OPTIONSsetCircuitDefaults(CircuitRecord* circuit)
{
    for (const OptionRow& row : OPTIONSrows) {
        switch (row.holding) {
        case OPTION_REAL:
        case OPTION_CELSIUS: OPTIONSfield<double>(circuit, row.circuitField) = row.circuitDefault; break;
        case OPTION_INTEGER:
            OPTIONSfield<int>(circuit, row.circuitField) = static_cast<int>(row.circuitDefault);
            break;
        case OPTION_BIT:
            OPTIONSsetBit(&OPTIONSfield<int>(circuit, row.circuitField), row.circuitBit, row.circuitDefault != 0);
            break;
        default: break;
        }
    }
}

// Every held option is overwritten, including those the deck never named, so nothing from an
// earlier task's option block survives in these fields. Circuit-side options such as rshunt have
// no place in the task and are skipped by the default branch, so they persist across copies.
void OPTIONScopyToCircuit(CircuitRecord* circuit, const TaskRecord* task)
{
    for (const OptionRow& row : OPTIONSrows) {
        switch (row.holding) {
        case OPTION_REAL:
        case OPTION_CELSIUS:
            OPTIONSfield<double>(circuit, row.circuitField) = OPTIONSfield<double>(task, row.taskField);
            break;
        case OPTION_INTEGER:
            OPTIONSfield<int>(circuit, row.circuitField) = OPTIONSfield<int>(task, row.taskField);
            break;
        case OPTION_BIT:
            // The masked task word becomes a bool on the way in, so only zero or nonzero counts
            // and not the position of the bit. If the task bit were 4 and the circuit bit 32, a
            // masked value of 4 would set 32.
            OPTIONSsetBit(&OPTIONSfield<int>(circuit, row.circuitField), row.circuitBit,
                          OPTIONSfield<int>(task, row.taskField) & row.taskBit);
            break;
        default: break;
        }
    }
    // The minimum step has no option: every task holds 0, and the prepare
    // of a transient or periodic-steady-state job sets it from the run's
    // maximum step.
    circuit->delmin = task->delmin;
}

ErrorCode OPTIONSstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value)
{
    // The cast holds only if the job header passed in is the start of a TaskRecord, as it is for
    // the options job; the header of another analysis must not be passed here.
    auto* task = reinterpret_cast<TaskRecord*>(job);
    const OptionRow* row = OPTIONSrow(id);
    if (!row)
        return OPTION_UNKNOWN;
    // This test must come before the switch on the holding. The method and maxord rows are also
    // OPTION_INTEGER, so the switch would store iValue directly, skipping the parsing of the
    // method name and the clamping of the order.
    if (row->sideEffect)
        return OPTIONSstoreEffect(circuit, task, id, value);
    switch (row->holding) {
    case OPTION_REAL: OPTIONSfield<double>(task, row->taskField) = value->rValue; return ERR_OK;
    // The query subtracts the same offset, so a temperature set as 27 and copied to the circuit is
    // reported as 27 again, within rounding.
    case OPTION_CELSIUS: OPTIONSfield<double>(task, row->taskField) = value->rValue + PHYS_KELVIN_OFFSET; return ERR_OK;
    case OPTION_INTEGER: OPTIONSfield<int>(task, row->taskField) = value->iValue; return ERR_OK;
    // Unlike the circuit-side flags, these follow the value: nonzero sets the bit and 0 clears it,
    // so a flag can be switched off again.
    case OPTION_BIT: OPTIONSsetBit(&OPTIONSfield<int>(task, row->taskField), row->taskBit, value->iValue); return ERR_OK;
    // For itl3 and itl5 the value is dropped but success is reported, so a deck that gives them
    // raises no error.
    case OPTION_IGNORED: return ERR_OK;
    default: return OPTION_UNKNOWN;  // output only
    }
}

ErrorCode OPTIONSqueryParam(CircuitRecord* circuit, JobHeader*, int id, ParamValue* value)
{
    if (!circuit)
        return ERR_IMPOSSIBLE;
    const OptionRow* row = OPTIONSrow(id);
    // A row can exist and still not be readable; both cases give the same code, so the caller
    // cannot tell an unknown id from a store-only one.
    if (!row || !(row->param.dataType & PARM_OUT))
        return OPTION_UNKNOWN;
    const CircuitStatistics* stats = circuit->statistics;
    switch (row->holding) {
    case OPTION_REAL: value->rValue = OPTIONSfield<double>(circuit, row->circuitField); return ERR_OK;
    case OPTION_CELSIUS:
        value->rValue = OPTIONSfield<double>(circuit, row->circuitField) - PHYS_KELVIN_OFFSET;
        return ERR_OK;
    case OPTION_INTEGER:
    case OPTION_CIRCUIT_INT: value->iValue = OPTIONSfield<int>(circuit, row->circuitField); return ERR_OK;
    case OPTION_STATISTIC_INT: value->iValue = OPTIONSfield<int>(stats, row->circuitField); return ERR_OK;
    case OPTION_STATISTIC_REAL: value->rValue = OPTIONSfield<double>(stats, row->circuitField); return ERR_OK;
    case OPTION_COMPUTED:
        // The iterations of the current point are a difference of two counters: a total of 120
        // with 115 recorded at the start of the point gives 5. The other computed ids are the
        // matrix counts, and a new computed row would need its own branch here to avoid being
        // answered with the total non-zeroes.
        if (id == OPT_TRANCURITERS)
            value->iValue = stats->totalIterations - stats->iterationsAtPointStart;
        else
            value->iValue = OPTIONSnonZeros(circuit, id);
        return ERR_OK;
    default: return OPTION_UNKNOWN;
    }
}
