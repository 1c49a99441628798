// The job records of the analyses and their parameter operations.
//
// Each record begins with the JobHeader; the analysis's own fields follow
// and are zero-filled when the job is made. The store and query operations
// fill and read these fields; the run operations live with each analysis.
#pragma once

#include "circuit/circuit.h"
#include "circuit/task.h"

#include <type_traits>

struct PzTrialPoint;

// Sweep step types of the frequency analyses.
enum : int {
    STEP_NONE = 0,
    STEP_DECADE = 1,
    STEP_OCTAVE = 2,
    STEP_LINEAR = 3,
};

struct AcJob {
    JobHeader header;
    double fstart;
    double fstop;
    double freqDelta;
    double savedFreq;
    int stepType;
    int numSteps;
};

enum : int { DC_LEVELS = 2, DC_SWEEP_TEMPERATURE = 1023 };

struct DcJob {
    JobHeader header;
    double start[DC_LEVELS];
    double stop[DC_LEVELS];
    double step[DC_LEVELS];
    double saved[DC_LEVELS];
    int savedGiven[DC_LEVELS];
    InstanceHeader* element[DC_LEVELS];
    char* name[DC_LEVELS];
    int sweepKind[DC_LEVELS];
    int typeValue[DC_LEVELS];  // the stored type values (not used by the run)
    int given[DC_LEVELS];
    int level;
    int resumeLevel;
    // The present value of each level, kept by the run for the
    // non-convergence text.
    double present[DC_LEVELS];
};

struct TranJob {
    JobHeader header;
    double tstop;
    double tstep;
    double tmax;
    double tstart;
    int mode;  // only the useInitialConditions bit
    void* plot;
    // Bit 1 << id for tstop and tstep when the value given was refused: the
    // 1 s stored in its place is no value the user wrote, so a job with such
    // a bit is not run.
    int refused;
};

enum : int {
    PZ_INPUT_VOLTAGE = 1,
    PZ_INPUT_CURRENT = 2,
    PZ_POLES = 1,
    PZ_ZEROS = 2,
    PZ_BOTH = 3,
};

struct PzJob {
    JobHeader header;
    int inputPos;
    int inputNeg;
    int outputPos;
    int outputNeg;
    int inputType;
    int rootKind;
    int swapSign;
    int balanceColumn;
    int solutionColumn;
    PzTrialPoint* poleList;
    PzTrialPoint* zeroList;
    int poleCount;
    int zeroCount;
    SparseElement* drivePos;
    SparseElement* driveNeg;
};

enum : int {
    TF_OUTPUT_VOLTAGE = 0x1,
    TF_OUTPUT_CURRENT = 0x2,
    TF_INPUT_VOLTAGE = 0x4,
    TF_INPUT_CURRENT = 0x8,
};

struct TfJob {
    JobHeader header;
    NodeRecord* outPos;
    NodeRecord* outNeg;
    char* outSource;
    char* inSource;
    char* outName;
    int tfFlags;
};

enum : int { DISTO_VECTORS = 14 };

struct DistoJob {
    JobHeader header;
    double fstart;
    double fstop;
    double freqDelta;
    int stepType;
    int numSteps;
    int f2Wanted;
    int f2SourcePresent;
    double f2OverF1;
    double omega1;
    double omega2;
    // Working vectors indexed by equation number, in this order: f1, 2f1,
    // 3f1, f2, f1 + f2, f1 - f2, 2f1 - f2, real then imaginary part.
    double* f1Re;
    double* f1Im;
    double* twoF1Re;
    double* twoF1Im;
    double* threeF1Re;
    double* threeF1Im;
    double* f2Re;
    double* f2Im;
    double* sumRe;
    double* sumIm;
    double* diffRe;
    double* diffIm;
    double* imRe;
    double* imIm;
    // One table of saved vectors (one per frequency point) per working
    // vector, in the same order.
    double** saved[DISTO_VECTORS];
};

struct NoiseJob {
    JobHeader header;
    NodeRecord* outputNode;
    NodeRecord* outputRefNode;
    char* inputSource;
    double fstart;
    double fstop;
    double freqDelta;
    double savedStep;
    double savedOutputNoise;
    double savedInputNoise;
    int stepType;
    int numSteps;
    int pointsPerSummary;
};

enum : int {
    SENS_DECADE = 13,
    SENS_OCTAVE = 14,
    SENS_LINEAR = 15,
    SENS_DC = 16,
};

struct SensJob {
    JobHeader header;
    double fstart;
    double fstop;
    int sweepType;
    int numSteps;
    NodeRecord* outPos;
    NodeRecord* outNeg;
    char* outSource;
    char* outName;
    int outputIsVoltage;
};

struct PssJob {
    JobHeader header;
    double fguess;
    char* oscnode;
    double stabtime;
    int mode;  // only the useInitialConditions bit
    int points;
    int harmonics;
    void* timePlot;
    void* frequencyPlot;
    int sc_iter;
    double steady_coeff;
};

static_assert(std::is_trivial_v<AcJob> && std::is_trivial_v<DcJob> && std::is_trivial_v<TranJob> &&
              std::is_trivial_v<PzJob> && std::is_trivial_v<TfJob> && std::is_trivial_v<DistoJob> &&
              std::is_trivial_v<NoiseJob> && std::is_trivial_v<SensJob> && std::is_trivial_v<PssJob>);

// Parameter tables.
extern const ParamDescriptor ACparams[];
extern const ParamDescriptor DCparams[];
extern const ParamDescriptor TRANparams[];
extern const ParamDescriptor PZparams[];
extern const ParamDescriptor TFparams[];
extern const ParamDescriptor DISTOparams[];
extern const ParamDescriptor NOISEparams[];
extern const ParamDescriptor SENSparams[];
extern const ParamDescriptor PSSparams[];

ErrorCode ACstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode ACqueryParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode DCstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode TRANstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode TRANqueryParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode TRANprepare(CircuitRecord* circuit, JobHeader* job);
ErrorCode PZstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode PZqueryParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode TFstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode DISTOstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode DISTOqueryParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode NOISEstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode NOISEqueryParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode SENSstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode SENSqueryParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode PSSstoreParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode PSSqueryParam(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value);
ErrorCode PSSprepare(CircuitRecord* circuit, JobHeader* job);
