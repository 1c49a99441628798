// Parameter tables of the analyses and the operations that store and query
// them in the job records. Each table's columns: keyword, id, type word,
// description.
#include "circuit/analysis_jobs.h"

#include "circuit/util/errors.h"

namespace {

// The type word of a row tells which member of ParamValue the store operation reads: rValue for a
// real, iValue for an integer or flag, nValue for a node, sValue for a string and uValue for an
// instance. The noise job's output and input rows depart from this. These words carry PARM_IN
// only; rows that are also marked for query use PARM_INOUT.
constexpr int SET_REAL = PARM_IN | PARM_REAL;
constexpr int SET_INT = PARM_IN | PARM_INT;
constexpr int SET_FLAG = PARM_IN | PARM_FLAG;
constexpr int SET_NODE = PARM_IN | PARM_NODE;
constexpr int SET_STRING = PARM_IN | PARM_STRING;
constexpr int SET_INSTANCE = PARM_IN | PARM_INSTANCE;

// Frequency sweeps refuse a start or stop at or below zero: the value
// becomes 1 and the text is left for the report.
ErrorCode ANALYSISstoreFrequency(double value, double* field, const char* message)
{
    // Zero and -5 are treated alike: the field gets 1, so it never keeps the refused number, and
    // the caller still sees ERR_BAD_VALUE.
    if (value <= 0) {
        set_pending_error(message, nullptr);
        *field = 1;
        return ERR_BAD_VALUE;
    }
    *field = value;
    return ERR_OK;
}

// The rows of a frequency sweep that the AC and distortion jobs answer
// alike: true when the id is one of them.
bool ANALYSISquerySweep(int stepType, double fstart, double fstop, int numSteps, int id, ParamValue* value)
{
    // The ids 1 to 3 are the step type values themselves, so a flag is answered by comparing. With
    // octaves stored (2), id 1 gives 0 and id 2 gives 1. An id outside 1 to 6 leaves the value
    // untouched, so the caller can go on to test its own rows.
    switch (id) {
    case STEP_DECADE:
    case STEP_OCTAVE:
    case STEP_LINEAR: value->iValue = stepType == id; return true;
    case 4: value->rValue = fstart; return true;
    case 5: value->rValue = fstop; return true;
    case 6: value->iValue = numSteps; return true;
    default: return false;
    }
}

} // namespace

// Fills the store or query slot of descriptors whose analysis takes or answers no parameters. It
// touches neither the job nor the value.
ErrorCode ANALYSISnoParam(CircuitRecord*, JobHeader*, int, ParamValue*)
{
    return ERR_NO_PARAM;
}

// --- AC ---

const ParamDescriptor ACparams[] = {
    { "start", 4, PARM_INOUT | PARM_REAL, "starting frequency" },
    { "stop", 5, PARM_INOUT | PARM_REAL, "ending frequency" },
    { "numsteps", 6, PARM_INOUT | PARM_INT, "number of frequencies" },
    { "dec", 1, SET_FLAG, "step by decades" },
    { "oct", 2, SET_FLAG, "step by octaves" },
    { "lin", 3, SET_FLAG, "step linearly" },
};
// The literal repeats the count in the analysis's descriptor. Adding a row stops the build here,
// as a reminder to raise both numbers.
static_assert(sizeof(ACparams) / sizeof(ACparams[0]) == 6);

ErrorCode ACstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    // The cast works because JobHeader is the first member of the trivial job record, so both have
    // the same address. The header must belong to a job of this kind; nothing here checks it. The
    // other operations rely on the same layout.
    auto* job = reinterpret_cast<AcJob*>(header);
    switch (id) {
    case STEP_DECADE:
    case STEP_OCTAVE:
    case STEP_LINEAR:
        // A true flag selects its step type. A false one clears the choice only when it is the one
        // in force: with octaves stored, "dec" 0 changes nothing, while "oct" 0 sets STEP_NONE.
        if (value->iValue)
            job->stepType = id;
        else if (job->stepType == id)
            job->stepType = STEP_NONE;
        return ERR_OK;
    case 4:
        return ANALYSISstoreFrequency(value->rValue, &job->fstart, "Frequency of 0 is invalid for AC start");
    case 5:
        return ANALYSISstoreFrequency(value->rValue, &job->fstop, "Frequency of 0 is invalid for AC stop");
    case 6:
        job->numSteps = value->iValue;
        return ERR_OK;
    default:
        return ERR_NO_PARAM;
    }
}

ErrorCode ACqueryParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    const auto* job = reinterpret_cast<const AcJob*>(header);
    // All AC rows are sweep rows, so an id the shared helper does not know is no AC parameter at
    // all.
    return ANALYSISquerySweep(job->stepType, job->fstart, job->fstop, job->numSteps, id, value) ? ERR_OK
                                                                                                 : ERR_NO_PARAM;
}

// --- DC ---

const ParamDescriptor DCparams[] = {
    { "start1", 1, SET_REAL, "starting voltage/current" },
    { "stop1", 2, SET_REAL, "ending voltage/current" },
    { "step1", 3, SET_REAL, "voltage/current step" },
    { "name1", 4, SET_INSTANCE, "name of source to step" },
    { "type1", 5, SET_INT, "type of source to step" },
    { "start2", 6, SET_REAL, "starting voltage/current" },
    { "stop2", 7, SET_REAL, "ending voltage/current" },
    { "step2", 8, SET_REAL, "voltage/current step" },
    { "name2", 9, SET_INSTANCE, "name of source to step" },
    { "type2", 10, SET_INT, "type of source to step" },
};
static_assert(sizeof(DCparams) / sizeof(DCparams[0]) == 10);

// The ids form two runs of five, one per sweep level and in the same order, so level and field are
// computed from the id rather than listed case by case.
ErrorCode DCstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<DcJob*>(header);
    // This check must come first: the arithmetic below would map an id such as 11 to a field of
    // level 1 instead of refusing it.
    if (id < 1 || id > 10)
        return ERR_NO_PARAM;
    int level = id <= 5 ? 0 : 1;
    // The remainder picks the field. Id 8 gives level 1 and (8 - 1) % 5 = 2, which is step[1]; id
    // 4 gives level 0 and 3, which is name[0].
    switch ((id - 1) % 5) {
    case 0: job->start[level] = value->rValue; break;
    case 1: job->stop[level] = value->rValue; break;
    case 2: job->step[level] = value->rValue; break;
    // Only the pointer is kept, so the name must stay valid for as long as the job uses it.
    case 3: job->name[level] = value->uValue; break;
    case 4: job->typeValue[level] = value->iValue; break;
    }
    // One value is enough to mark the level as given; whether its other fields were set is not
    // recorded.
    job->given[level] = 1;
    // The level is a zero-based index that only rises. One parameter of the second source makes it
    // 1, and a later one of the first source does not lower it, so the order of the two does not
    // matter.
    if (job->level < level)
        job->level = level;
    return ERR_OK;
}

// --- TRAN ---

const ParamDescriptor TRANparams[] = {
    { "tstart", 1, SET_REAL, "starting time" },
    { "tstop", 2, SET_REAL, "ending time" },
    { "tstep", 3, SET_REAL, "time step" },
    { "tmax", 4, SET_REAL, "maximum time step" },
    { "uic", 5, SET_FLAG, "use initial conditions" },
};
static_assert(sizeof(TRANparams) / sizeof(TRANparams[0]) == 5);

ErrorCode TRANstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<TranJob*>(header);
    // Clears an earlier refusal before the new value is judged, so a good value given later makes
    // the job runnable again. Id 2 uses bit value 4 and id 3 uses 8, so each is tracked apart from
    // the other.
    if (id == 2 || id == 3)
        job->refused &= ~(1 << id);
    switch (id) {
    case 1:
        // The comparison uses the tstop stored so far, so tstop has to be stored before tstart. In
        // a zero-filled job even a start of 0 is refused, since 0 >= 0. A refusal here leaves no
        // bit in refused, so it does not stop TRANprepare.
        if (value->rValue >= job->tstop) {
            job->tstart = 0;
            set_pending_error("TSTART is invalid, must be less than TSTOP.", nullptr);
            return ERR_BAD_VALUE;
        }
        job->tstart = value->rValue;
        return ERR_OK;
    case 2:
        if (value->rValue <= 0) {
            job->tstop = 1;
            set_pending_error("TST0P is invalid, must be greater than zero.", nullptr);
            job->refused |= 1 << id;
            return ERR_BAD_VALUE;
        }
        job->tstop = value->rValue;
        return ERR_OK;
    case 3:
        if (value->rValue <= 0) {
            job->tstep = 1;
            set_pending_error("TSTEP is invalid, must be greater than zero.", nullptr);
            job->refused |= 1 << id;
            return ERR_BAD_VALUE;
        }
        job->tstep = value->rValue;
        return ERR_OK;
    case 4:
        // A negative limit would let the time run backwards; 0 means the
        // limit is chosen from tstep and the span.
        if (value->rValue < 0) {
            job->tmax = 0;
            set_pending_error("TMAX is invalid, must not be negative.", nullptr);
            return ERR_BAD_VALUE;
        }
        job->tmax = value->rValue;
        return ERR_OK;
    case 5:
        // The flag can only be switched on: a zero leaves the bit as it was and is not an error.
        if (value->iValue)
            job->mode |= useInitialConditions;
        return ERR_OK;
    default:
        return ERR_NO_PARAM;
    }
}

ErrorCode TRANqueryParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<TranJob*>(header);
    switch (id) {
    case 1: value->rValue = job->tstart; return ERR_OK;
    case 2: value->rValue = job->tstop; return ERR_OK;
    case 3: value->rValue = job->tstep; return ERR_OK;
    case 4: value->rValue = job->tmax; return ERR_OK;
    // The mode bit is reduced to 1 or 0, so the caller does not see the mask's own value.
    case 5: value->iValue = (job->mode & useInitialConditions) ? 1 : 0; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// Copies the times from the job to the circuit. The refusal comes before the first assignment, so
// a refused job leaves the circuit's settings as they were.
ErrorCode TRANprepare(CircuitRecord* circuit, JobHeader* header)
{
    auto* job = reinterpret_cast<TranJob*>(header);
    // A refused tstop or tstep stands at 1 s, which at a fast source can be
    // hours of steps: the job runs only with the values of its card.
    if (job->refused)
        return ERR_BAD_VALUE;
    circuit->finalTime = job->tstop;
    circuit->outputStep = job->tstep;
    circuit->initTime = job->tstart;
    circuit->maxStep = job->tmax;
    // Zero covers both a limit never given, since the job starts zero-filled, and one given as 0
    // or refused.
    if (circuit->maxStep == 0) {
        // The default limit is the smaller of tstep and a fiftieth of the span. For 0 to 1 ms the
        // fiftieth is 20 us: a tstep of 1 us gives a limit of 1 us, and one of 100 us gives 20 us.
        double span = (job->tstop - job->tstart) / 50.0;
        circuit->maxStep = job->tstep < span ? job->tstep : span;
    }
    // Must follow the choice of maxStep, because it scales with the final value: a limit of 1 us
    // gives 1e-17 s.
    circuit->delmin = 1e-11 * circuit->maxStep;
    // A plain assignment, so mode bits left in the circuit are dropped and only the job's
    // initial-conditions bit, if set, remains.
    circuit->mode = job->mode;
    return ERR_OK;
}

// --- PZ ---

const ParamDescriptor PZparams[] = {
    { "nodei", 1, PARM_INOUT | PARM_NODE, "" },
    { "nodeg", 2, PARM_INOUT | PARM_NODE, "" },
    { "nodej", 3, PARM_INOUT | PARM_NODE, "" },
    { "nodek", 4, PARM_INOUT | PARM_NODE, "" },
    { "vol", 5, PARM_INOUT | PARM_FLAG, "" },
    { "cur", 6, PARM_INOUT | PARM_FLAG, "" },
    { "pol", 7, PARM_INOUT | PARM_FLAG, "" },
    { "zer", 8, PARM_INOUT | PARM_FLAG, "" },
    { "pz", 9, PARM_INOUT | PARM_FLAG, "" },
};
static_assert(sizeof(PZparams) / sizeof(PZparams[0]) == 9);

ErrorCode PZstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<PzJob*>(header);
    // Listed in id order, so ids 1 to 4 index the array as id - 1. The job keeps equation numbers,
    // not node pointers, and a null node is stored as 0.
    int* nodes[] = { &job->inputPos, &job->inputNeg, &job->outputPos, &job->outputNeg };
    if (id >= 1 && id <= 4) {
        *nodes[id - 1] = value->nValue ? value->nValue->equation : 0;
        return ERR_OK;
    }
    if (id == 5 || id == 6) {
        // A false flag changes nothing, so the last true one of "vol" and "cur" decides.
        if (value->iValue)
            job->inputType = id == 5 ? PZ_INPUT_VOLTAGE : PZ_INPUT_CURRENT;
        return ERR_OK;
    }
    if (id >= 7 && id <= 9) {
        // Ids 7, 8 and 9 become 1, 2 and 3, which are PZ_POLES, PZ_ZEROS and PZ_BOTH. Renumbering
        // either the rows or the enum breaks this mapping.
        if (value->iValue)
            job->rootKind = id - 6;
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

ErrorCode PZqueryParam(CircuitRecord* circuit, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<PzJob*>(header);
    int nodes[] = { job->inputPos, job->inputNeg, job->outputPos, job->outputNeg };
    if (id >= 1 && id <= 4) {
        // The job holds only the equation number, so the node is looked up again in the circuit;
        // this is why the circuit parameter is used here but not in the store operation.
        value->nValue = CKTnodeOfNumber(circuit, nodes[id - 1]);
        return ERR_OK;
    }
    if (id == 5 || id == 6) {
        // Id 5 is compared with 1 and id 6 with 2, the voltage and current input types. Before
        // either flag is stored the type is 0, and both answer 0.
        value->iValue = job->inputType == id - 4;
        return ERR_OK;
    }
    if (id >= 7 && id <= 9) {
        // The comparison is exact: with PZ_BOTH stored, only "pz" answers 1, while "pol" and "zer"
        // answer 0.
        value->iValue = job->rootKind == id - 6;
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

// --- TF ---

const ParamDescriptor TFparams[] = {
    { "outpos", 1, SET_NODE, "Positive output node" },
    { "outneg", 2, SET_NODE, "Negative output node" },
    { "outname", 5, SET_STRING, "Name of output variable" },
    { "outsrc", 3, SET_INSTANCE, "Output source" },
    { "insrc", 4, SET_INSTANCE, "Input source" },
};
// The rows need not follow the order of their ids: "outname" comes third with id 5. The store
// operation goes by the id alone.
static_assert(sizeof(TFparams) / sizeof(TFparams[0]) == 5);

ErrorCode TFstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<TfJob*>(header);
    switch (id) {
    case 1:
    case 2:
        (id == 1 ? job->outPos : job->outNeg) = value->nValue;
        // Voltage and current output exclude each other, so setting one bit clears the other and
        // the last output given wins. The input bits in the same word are left alone.
        job->tfFlags = (job->tfFlags | TF_OUTPUT_VOLTAGE) & ~TF_OUTPUT_CURRENT;
        return ERR_OK;
    case 3:
        job->outSource = value->uValue;
        // The node pointers stored earlier are kept; the flags alone tell which kind of output is
        // wanted.
        job->tfFlags = (job->tfFlags | TF_OUTPUT_CURRENT) & ~TF_OUTPUT_VOLTAGE;
        return ERR_OK;
    case 4:
        // Only the name pointer is recorded. Neither of the input type bits in tfFlags is set at
        // this point.
        job->inSource = value->uValue;
        return ERR_OK;
    case 5:
        job->outName = value->sValue;
        return ERR_OK;
    default:
        return ERR_NO_PARAM;
    }
}

// --- DISTO ---

const ParamDescriptor DISTOparams[] = {
    { "start", 4, SET_REAL, "starting frequency" },
    { "stop", 5, SET_REAL, "ending frequency" },
    { "numsteps", 6, SET_INT, "number of frequencies" },
    { "dec", 1, SET_FLAG, "step by decades" },
    { "oct", 2, SET_FLAG, "step by octaves" },
    { "lin", 3, SET_FLAG, "step linearly" },
    { "f2overf1", 7, SET_REAL, "ratio of F2 to F1" },
};
static_assert(sizeof(DISTOparams) / sizeof(DISTOparams[0]) == 7);

ErrorCode DISTOstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<DistoJob*>(header);
    switch (id) {
    case STEP_DECADE:
    case STEP_OCTAVE:
    case STEP_LINEAR:
        // The flag's value is not read: naming a step type selects it, even with a value of 0.
        // This differs from the AC job.
        job->stepType = id;
        return ERR_OK;
    case 4: return ANALYSISstoreFrequency(value->rValue, &job->fstart, "Frequency of 0 is invalid");
    case 5: return ANALYSISstoreFrequency(value->rValue, &job->fstop, "Frequency of 0 is invalid");
    case 6:
        job->numSteps = value->iValue;
        return ERR_OK;
    case 7:
        job->f2OverF1 = value->rValue;
        // Giving the ratio is itself what asks for the second frequency, whatever its value. A
        // separate mark is needed because a zero-filled ratio could not be told from a given 0.
        job->f2Wanted = 1;
        return ERR_OK;
    default:
        return ERR_NO_PARAM;
    }
}

ErrorCode DISTOqueryParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    const auto* job = reinterpret_cast<const DistoJob*>(header);
    // The shared sweep rows use ids 1 to 6, so only the ratio, id 7, is left to answer here.
    if (ANALYSISquerySweep(job->stepType, job->fstart, job->fstop, job->numSteps, id, value))
        return ERR_OK;
    if (id != 7)
        return ERR_NO_PARAM;
    value->rValue = job->f2OverF1;
    return ERR_OK;
}

// --- NOISE ---

const ParamDescriptor NOISEparams[] = {
    { "output", 1, SET_STRING, "output noise summation node" },
    { "outputref", 2, SET_STRING, "output noise reference node" },
    { "input", 3, SET_STRING, "input noise source" },
    { "dec", 8, SET_FLAG, "step by decades" },
    { "oct", 9, SET_FLAG, "step by octaves" },
    { "lin", 10, SET_FLAG, "step linearly" },
    { "numsteps", 6, SET_INT, "number of frequencies" },
    { "start", 4, SET_REAL, "starting frequency" },
    { "stop", 5, SET_REAL, "ending frequency" },
    { "ptspersum", 7, SET_INT, "frequency points per summary report" },
};
static_assert(sizeof(NOISEparams) / sizeof(NOISEparams[0]) == 10);

// The output nodes and the input source keep the value word as it comes:
// the card reader passes node references for the nodes and the source's
// name for the input.
ErrorCode NOISEstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<NoiseJob*>(header);
    switch (id) {
    case 1: job->outputNode = value->nValue; return ERR_OK;
    case 2: job->outputRefNode = value->nValue; return ERR_OK;
    case 3: job->inputSource = value->uValue; return ERR_OK;
    case 8:
    case 9:
    case 10:
        // The flags have ids 8 to 10 here, since 1 to 3 name the nodes and the source. Subtracting
        // 7 gives the common step types: 8 becomes STEP_DECADE, 10 becomes STEP_LINEAR. The flag's
        // value is not read.
        job->stepType = id - 7;
        return ERR_OK;
    case 6: job->numSteps = value->iValue; return ERR_OK;
    case 7: job->pointsPerSummary = value->iValue; return ERR_OK;
    case 4: return ANALYSISstoreFrequency(value->rValue, &job->fstart, "Frequency of 0 is invalid");
    case 5: return ANALYSISstoreFrequency(value->rValue, &job->fstop, "Frequency of 0 is invalid");
    default: return ERR_NO_PARAM;
    }
}

// Answers every id the store operation accepts. Nodes and the source name come back through the
// same value members they were stored from, as pointers and not copies.
ErrorCode NOISEqueryParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<NoiseJob*>(header);
    switch (id) {
    case 1: value->nValue = job->outputNode; return ERR_OK;
    case 2: value->nValue = job->outputRefNode; return ERR_OK;
    case 3: value->uValue = job->inputSource; return ERR_OK;
    case 4: value->rValue = job->fstart; return ERR_OK;
    case 5: value->rValue = job->fstop; return ERR_OK;
    case 6: value->iValue = job->numSteps; return ERR_OK;
    case 7: value->iValue = job->pointsPerSummary; return ERR_OK;
    case 8:
    case 9:
    case 10:
        // Reverses the shift made when storing: with STEP_OCTAVE (2) held, id 9 gives 1, and ids 8
        // and 10 give 0.
        value->iValue = job->stepType == id - 7;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// --- SENS ---

const ParamDescriptor SENSparams[] = {
    { "outpos", 2, PARM_INOUT | PARM_NODE, "output positive node" },
    { "outneg", 3, PARM_INOUT | PARM_NODE, "output negative node" },
    { "outsrc", 4, PARM_INOUT | PARM_INSTANCE, "output current" },
    { "outname", 5, PARM_INOUT | PARM_STRING, "Name of output variable" },
    { "start", 10, PARM_INOUT | PARM_REAL, "starting frequency" },
    { "stop", 11, PARM_INOUT | PARM_REAL, "ending frequency" },
    { "numsteps", 12, PARM_INOUT | PARM_INT, "number of frequencies" },
    { "dec", 13, SET_FLAG, "step by decades" },
    { "oct", 14, SET_FLAG, "step by octaves" },
    { "lin", 15, SET_FLAG, "step linearly" },
    { "dc", 16, SET_FLAG, "analysis at DC" },
};
static_assert(sizeof(SENSparams) / sizeof(SENSparams[0]) == 11);

// Setting the output selects DC; a sweep flag given after it selects the
// sweep.
ErrorCode SENSstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<SensJob*>(header);
    switch (id) {
    case 2:
        job->outPos = value->nValue;
        // The negative node is cleared so that none is left over from an earlier output. It must
        // therefore be stored after the positive one; given first, it would be lost.
        job->outNeg = nullptr;
        job->outputIsVoltage = 1;
        job->sweepType = SENS_DC;
        return ERR_OK;
    case 3: job->outNeg = value->nValue; return ERR_OK;
    case 4:
        // Switches to a current output. The node pointers are not cleared, so outputIsVoltage must
        // be consulted to know which fields count.
        job->outSource = value->uValue;
        job->outputIsVoltage = 0;
        job->sweepType = SENS_DC;
        return ERR_OK;
    case 5: job->outName = value->sValue; return ERR_OK;
    case 10: job->fstart = value->rValue; return ERR_OK;
    case 11: job->fstop = value->rValue; return ERR_OK;
    case 12: job->numSteps = value->iValue; return ERR_OK;
    case SENS_DECADE:
    case SENS_OCTAVE:
    case SENS_LINEAR:
    case SENS_DC:
        // The SENS_ values equal the row ids 13 to 16, so the id is stored unchanged. They differ
        // from the STEP_ values, and the two sets must not be mixed. The flag's value is not read.
        job->sweepType = id;
        return ERR_OK;
    default:
        return ERR_NO_PARAM;
    }
}

ErrorCode SENSqueryParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<SensJob*>(header);
    switch (id) {
    case 10: value->rValue = job->fstart; return ERR_OK;
    case 11: value->rValue = job->fstop; return ERR_OK;
    case 12: value->iValue = job->numSteps; return ERR_OK;
    case SENS_DECADE:
    case SENS_OCTAVE:
    case SENS_LINEAR:
    case SENS_DC:
        // Exactly one of the four answers 1 once an output or sweep flag has been stored. After
        // "outpos" alone it is "dc"; a later "dec" moves it to id 13.
        value->iValue = job->sweepType == id;
        return ERR_OK;
    default:
        return ERR_NO_PARAM;
    }
}

// --- PSS ---

const ParamDescriptor PSSparams[] = {
    { "fguess", 1, SET_REAL, "guessed frequency" },
    { "oscnode", 3, SET_STRING, "oscillation node" },
    { "stabtime", 2, SET_REAL, "stabilization time" },
    { "points", 4, SET_INT, "pick equispaced number of time points in PSS" },
    { "harmonics", 5, SET_INT, "consider only given number of harmonics in PSS from DC" },
    { "uic", 6, SET_INT, "use initial conditions (1 true - 0 false)" },
    { "sc_iter", 7, SET_INT, "maxmimum number of shooting cycle iterations" },
    { "steady_coeff", 8, SET_REAL, "set steady coefficient for convergence test" },
};
static_assert(sizeof(PSSparams) / sizeof(PSSparams[0]) == 8);

ErrorCode PSSstoreParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<PssJob*>(header);
    switch (id) {
    case 1: job->fguess = value->rValue; return ERR_OK;
    case 2: job->stabtime = value->rValue; return ERR_OK;
    // Keeps the pointer to the node's name, so the text must outlive the job's use of it. Ids 2
    // and 3 stand in the opposite order in the table.
    case 3: job->oscnode = value->sValue; return ERR_OK;
    case 4: job->points = value->iValue; return ERR_OK;
    case 5: job->harmonics = value->iValue; return ERR_OK;
    case 6:
        // The row is an integer, but only zero or nonzero matters. As with the transient job, zero
        // does not clear a bit set before.
        if (value->iValue)
            job->mode |= useInitialConditions;
        return ERR_OK;
    case 7: job->sc_iter = value->iValue; return ERR_OK;
    case 8: job->steady_coeff = value->rValue; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// Mirrors the store operation id by id; "uic" comes back as 1 or 0 whatever nonzero number was
// given.
ErrorCode PSSqueryParam(CircuitRecord*, JobHeader* header, int id, ParamValue* value)
{
    auto* job = reinterpret_cast<PssJob*>(header);
    switch (id) {
    case 1: value->rValue = job->fguess; return ERR_OK;
    case 2: value->rValue = job->stabtime; return ERR_OK;
    case 3: value->sValue = job->oscnode; return ERR_OK;
    case 4: value->iValue = job->points; return ERR_OK;
    case 5: value->iValue = job->harmonics; return ERR_OK;
    case 6: value->iValue = (job->mode & useInitialConditions) ? 1 : 0; return ERR_OK;
    case 7: value->iValue = job->sc_iter; return ERR_OK;
    case 8: value->rValue = job->steady_coeff; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// Derives the time settings from the guessed frequency and hands the shooting settings over in the
// circuit record. The oscillation node's name is not copied and remains in the job.
ErrorCode PSSprepare(CircuitRecord* circuit, JobHeader* header)
{
    auto* job = reinterpret_cast<PssJob*>(header);
    // The span is the stabilization time plus two guessed periods. With 1 MHz and 10 us it ends at
    // 12 us.
    circuit->finalTime = 2.0 / job->fguess + job->stabtime;
    // A hundredth of the guessed period, 10 ns at 1 MHz.
    circuit->outputStep = 0.01 / job->fguess;
    circuit->initTime = 0;
    // At most half a guessed period per step, 500 ns at 1 MHz. There is no parameter to override
    // it, unlike tmax in the transient job.
    circuit->maxStep = 0.5 / job->fguess;
    // Follows maxStep, which it scales: 500 ns gives 5e-16 s. The factor is 1e-9 here, against
    // 1e-11 for the transient job.
    circuit->delmin = 1e-9 * circuit->maxStep;
    circuit->mode = job->mode;
    circuit->stabTime = job->stabtime;
    circuit->pssFrequency = job->fguess;
    circuit->pssHarmonics = job->harmonics;
    circuit->pssPoints = job->points;
    circuit->pssIterations = job->sc_iter;
    circuit->pssSteadyCoeff = job->steady_coeff;
    return ERR_OK;
}
