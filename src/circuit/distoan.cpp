// The distortion analysis: the sweep plan, the per-frequency solves of the
// first- and higher-order responses, the dispatch of the distortion modes
// and the output plots (distortion.h).
#include "circuit/distortion.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "circuit/matrix.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"
#include "circuit/run.h"
#include "circuit/source_inputs.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cmath>

namespace {

// Frequencies are in hertz and source phases in degrees; the analysis itself works in radians.
constexpr double TWO_PI = 6.283185307179586;
constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;

// The working vectors of the job, in the order of its saved tables.
enum : int {
    // Each real part has an even number and its imaginary part the next one. DISTOsavePoint tests
    // the parity and DISTOplot reads the table at re + 1, so a new vector must come in as such a
    // pair.
    W_F1_RE, W_F1_IM, W_2F1_RE, W_2F1_IM, W_3F1_RE, W_3F1_IM, W_F2_RE,
    W_F2_IM, W_SUM_RE, W_SUM_IM, W_DIFF_RE, W_DIFF_IM, W_IM_RE, W_IM_IM,
};

// Maps each W_ number to its field in the job, so that loops can treat the vectors alike. The
// order must match the enum entry for entry.
double* DistoJob::* const DISTOworking[DISTO_VECTORS] = {
    &DistoJob::f1Re,  &DistoJob::f1Im,  &DistoJob::twoF1Re, &DistoJob::twoF1Im, &DistoJob::threeF1Re,
    &DistoJob::threeF1Im, &DistoJob::f2Re, &DistoJob::f2Im, &DistoJob::sumRe, &DistoJob::sumIm,
    &DistoJob::diffRe, &DistoJob::diffIm, &DistoJob::imRe, &DistoJob::imIm,
};

// The run state of the module during one run.
struct DistoRunState {
    int planned;       // frequency points planned
    double tolerance;  // of the last frequency
    // One less than the solution size, since entry 0 is the ground.
    int size;          // the largest equation number
    int pointsDone;
    int capacity;      // vectors in each saved table
    SourceKinds kinds;
    // Lets CKTdistoDispatch look up the source kinds itself when DISTOrun has not done so.
    bool kindsKnown;
};

// There is a single copy, reset by DISTOrun, so one run must end before another starts.
DistoRunState DISTOstate;

// The vectors a mode needs: harmonics f1, 2f1, 3f1; intermodulation every
// one but 3f1.
bool DISTOneeds(const DistoJob* job, int vector)
{
    if (job->f2Wanted)
        return vector != W_3F1_RE && vector != W_3F1_IM;
    // Relies on the enum placing the f1, 2f1 and 3f1 pairs first, as numbers 0 to 5. Allocation
    // and saving both ask this function, so a vector that is saved has a table to go to.
    return vector <= W_3F1_IM;
}

int DISTOvectorLength()
{
    // With a solution size of 11, size is 10 and the length 13. DISTOsolveInto writes 11 entries,
    // so they fit with room to spare.
    return DISTOstate.size + 3;
}

void DISTOrelease(DistoJob* job)
{
    for (int v = 0; v < DISTO_VECTORS; v++) {
        mem_release(job->*DISTOworking[v]);
        job->*DISTOworking[v] = nullptr;
        if (double** table = job->saved[v]) {
            // The rows are counted by capacity, so it is set to zero after the loop over the
            // tables, not before. Clearing each pointer lets the function run again without
            // releasing anything twice.
            for (int i = 0; i < DISTOstate.capacity; i++)
                mem_release(table[i]);
            mem_release(table);
            job->saved[v] = nullptr;
        }
    }
    DISTOstate.capacity = 0;
}

void DISTOallocTables(DistoJob* job)
{
    // The two spare rows take the points beyond the plan. A linear sweep from 10 to 50 with 3
    // steps plans 4 points for a small reltol but visits 10, 20, 30, 40 and 50; the capacity is 6.
    DISTOstate.capacity = DISTOstate.planned + 2;
    for (int v = 0; v < DISTO_VECTORS; v++) {
        if (!DISTOneeds(job, v))
            continue;
        DISTOallocPointers(DISTOstate.capacity, &job->saved[v]);
        for (int i = 0; i < DISTOstate.capacity; i++)
            DISTOallocReals(DISTOvectorLength(), &job->saved[v][i]);
        if (!(job->*DISTOworking[v]))
            DISTOallocReals(DISTOvectorLength(), &(job->*DISTOworking[v]));
    }
}

// Room for one more saved point in every table (the plan is a bound that
// rounding can exceed by one).
void DISTOgrowTables(DistoJob* job)
{
    const int grown = DISTOstate.capacity * 2;
    for (int v = 0; v < DISTO_VECTORS; v++) {
        // Tables the mode does not use were never allocated and stay null.
        if (!job->saved[v])
            continue;
        job->saved[v] = static_cast<double**>(mem_realloc(job->saved[v], static_cast<size_t>(grown) * sizeof(double*)));
        // The old capacity is the index of the first new row, so it must not be updated until all
        // tables have grown.
        for (int i = DISTOstate.capacity; i < grown; i++)
            DISTOallocReals(DISTOvectorLength(), &job->saved[v][i]);
    }
    DISTOstate.capacity = grown;
}

// The number of points and the tolerance of the last one. A start above
// the stop is refused; so is an unknown step type.
ErrorCode DISTOplan(CircuitRecord* circuit, DistoJob* job)
{
    // Keeps the division by numSteps below from meeting zero; the corrected value stays in the
    // job.
    if (job->numSteps < 1)
        job->numSteps = 1;
    if (job->stepType < STEP_DECADE || job->stepType > STEP_LINEAR)
        return ERR_NO_PARAM;
    if (job->fstart > job->fstop) {
        set_pending_error("Distortion start frequency is above the stop frequency", "DISTOrun");
        return ERR_BAD_VALUE;
    }
    if (job->stepType == STEP_LINEAR) {
        // In a linear sweep numSteps counts the points between the ends, hence numSteps + 1
        // intervals. From 10 to 50 with 3 steps the spacing is 10.
        job->freqDelta = (job->fstop - job->fstart) / (job->numSteps + 1);
        // The sweep accumulates rounding as it adds freqDelta; this margin keeps the stop
        // frequency from being lost to it.
        DISTOstate.tolerance = circuit->reltol * job->freqDelta;
        // A sweep whose start is its stop has the single point.
        DISTOstate.planned = job->freqDelta > 0.0
                                 ? job->numSteps + 1 + static_cast<int>(std::floor(DISTOstate.tolerance / job->freqDelta))
                                 : 1;
        return ERR_OK;
    }
    const double l = job->stepType == STEP_DECADE ? std::log(10.0) : std::log(2.0);
    // The ratio between neighbouring points: 10 steps per decade give 10^(1/10), about 1.259, so
    // ten multiplications make one decade.
    job->freqDelta = std::exp(l / job->numSteps);
    DISTOstate.tolerance = job->freqDelta * job->fstop * circuit->reltol;
    // Counts the ratios that fit between start and stop, plus the start itself. From 1 to 1000
    // with 10 per decade and a reltol of 0.001, 10 * log10(1001.26) is about 30.005, giving 30 + 1
    // = 31 points.
    DISTOstate.planned =
        static_cast<int>(std::floor(job->numSteps / l * std::log((job->fstop + DISTOstate.tolerance) / job->fstart))) + 1;
    return ERR_OK;
}

ErrorCode DISTOoperatingPointPlot(CircuitRecord* circuit, DistoJob* job)
{
    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    ErrorCode error = ERR_OK;
    // The plot is optional: without the option or a front end that can open plots, the function
    // succeeds without output.
    if ((circuit->optionFlags & OPTION_KEEPOPINFO) && activeFrontEnd && activeFrontEnd->plotBegin) {
        void* plot = nullptr;
        error = activeFrontEnd->plotBegin(circuit, &job->header, "Distortion Operating Point", nullptr, IF_REAL,
                                          count, names, IF_REAL, &plot);
        if (!error)
            error = CKTwritePoint(circuit, plot, 0.0);
        // Closes a plot that was opened even when writing its point failed; the error is still
        // returned.
        if (plot && activeFrontEnd->plotEnd)
            activeFrontEnd->plotEnd(plot);
    }
    mem_release(names);
    return error;
}

// Solves the right-hand side in rhs and irhs and keeps the response in two
// working vectors.
ErrorCode DISTOsolveInto(CircuitRecord* circuit, DistoJob* job, int re, int im)
{
    if (ErrorCode error = CKTdistoSolve(circuit))
        return error;
    // The copy includes the ground entry, which DISTOsavePoint later overwrites in the saved row.
    const size_t n = static_cast<size_t>(circuit->solutionSize);
    std::copy(circuit->rhsOld, circuit->rhsOld + n, job->*DISTOworking[re]);
    std::copy(circuit->irhsOld, circuit->irhsOld + n, job->*DISTOworking[im]);
    return ERR_OK;
}

// One response: the matrix at omega, the mode's right-hand side, the solve.
ErrorCode DISTOresponse(CircuitRecord* circuit, DistoJob* job, double omega, int mode, int re, int im)
{
    // Omega must be set before the assembly, which builds the matrix for it. The dispatch comes
    // after the assembly because it clears rhs and irhs: what the assembly put there must not add
    // to the distortion drive.
    circuit->omega = omega;
    if (ErrorCode error = CKTacAssemble(circuit))
        return error;
    if (ErrorCode error = CKTdistoDispatch(circuit, mode))
        return error;
    return DISTOsolveInto(circuit, job, re, im);
}

// The order of the solves is the order of dependence: 2f1 is driven by the f1 response, 3f1 by f1
// and 2f1, and 2f1 - f2 by f1, f2, 2f1 and f1 - f2. Each result must be in its working vectors
// before a later mode reads it.
ErrorCode DISTOpoint(CircuitRecord* circuit, DistoJob* job, double frequency, int uic)
{
    job->omega1 = TWO_PI * frequency;
    circuit->mode = modeSmallSignal | uic;
    if (ErrorCode error = DISTOresponse(circuit, job, job->omega1, distoInputsF1, W_F1_RE, W_F1_IM))
        return error;
    if (ErrorCode error = DISTOresponse(circuit, job, 2.0 * job->omega1, distoTwoF1, W_2F1_RE, W_2F1_IM))
        return error;
    if (!job->f2Wanted)
        return DISTOresponse(circuit, job, 3.0 * job->omega1, distoThreeF1, W_3F1_RE, W_3F1_IM);

    // The flag is set by the distoInputsF1 dispatch above, so the test cannot move ahead of the
    // first solve.
    if (!job->f2SourcePresent) {
        set_pending_error("No source with f2 distortion input", nullptr);
        return ERR_NO_F2;
    }
    // f2 stays fixed over the sweep, but its response is solved at each point because
    // DISTOsavePoint clears the working vectors.
    if (ErrorCode error = DISTOresponse(circuit, job, job->omega2, distoInputsF2, W_F2_RE, W_F2_IM))
        return error;
    if (ErrorCode error = DISTOresponse(circuit, job, job->omega1 + job->omega2, distoSumF1F2, W_SUM_RE, W_SUM_IM))
        return error;
    // The frequency keeps its sign: with f1 at 1000 and f2 at 1500 the response is solved at -500.
    if (ErrorCode error =
            DISTOresponse(circuit, job, job->omega1 - job->omega2, distoDiffF1F2, W_DIFF_RE, W_DIFF_IM))
        return error;
    return DISTOresponse(circuit, job, 2.0 * job->omega1 - job->omega2, distoTwoF1MinusF2, W_IM_RE, W_IM_IM);
}

void DISTOsavePoint(DistoJob* job, double frequency)
{
    if (DISTOstate.pointsDone >= DISTOstate.capacity)
        DISTOgrowTables(job);
    const int length = DISTOvectorLength();
    for (int v = 0; v < DISTO_VECTORS; v++) {
        if (!DISTOneeds(job, v))
            continue;
        double* saved = job->saved[v][DISTOstate.pointsDone];
        // The whole vector is moved to the saved row and the working copy zeroed, so the next
        // point starts without values of this one.
        double* working = job->*DISTOworking[v];
        std::copy(working, working + length, saved);
        std::fill(working, working + length, 0.0);
        // Even entries are real parts: their ground entry carries f1.
        saved[0] = (v % 2 == 0) ? frequency : 0.0;
    }
    // Raised once all tables have their row, so that row i holds the same frequency in each.
    DISTOstate.pointsDone++;
}

// Plots one saved pair, `re` and the table after it. `product` is the dispatch mode that made the
// response and picks the output factor.
ErrorCode DISTOplot(CircuitRecord* circuit, DistoJob* job, const char* plotName, int re, int product, bool logScale)
{
    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    char* frequency = nullptr;
    void* plot = nullptr;
    ErrorCode error = activeFrontEnd->newUid(circuit, &frequency, nullptr, "frequency", UID_OTHER, nullptr);
    if (!error)
        error = activeFrontEnd->plotBegin(circuit, &job->header, plotName, frequency, IF_REAL, count, names,
                                          IF_COMPLEX, &plot);
    // Released before the error test, so both ways out free the array.
    mem_release(names);
    if (error)
        return error;
    if (logScale && activeFrontEnd->plotAttributes)
        activeFrontEnd->plotAttributes(plot, nullptr, OUT_GRID_LOGARITHMIC, nullptr);
    const size_t n = static_cast<size_t>(circuit->solutionSize);
    for (int i = 0; i < DISTOstate.pointsDone; i++) {
        double* real = job->saved[re][i];
        double* imag = job->saved[re + 1][i];
        // Scales the saved rows in place, so a pair can be plotted once per run; a second plot
        // would apply the factor twice.
        DISTOkernelProcess(real, imag, product);
        std::copy(real, real + n, circuit->rhsOld);
        std::copy(imag, imag + n, circuit->irhsOld);
        // The saved ground entry carries the frequency, not a voltage. It is cleared in the copy,
        // while real[0] still supplies the scale value below.
        circuit->rhsOld[0] = 0.0;
        if (ErrorCode failed = CKTacOutputPoint(circuit, plot, real[0]))
            return failed;
    }
    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(plot);
    return ERR_OK;
}

ErrorCode DISTOoutput(CircuitRecord* circuit, DistoJob* job)
{
    // Opening a plot and naming its scale are required of the front end; plotEnd and
    // plotAttributes are optional and tested where they are used.
    if (!activeFrontEnd || !activeFrontEnd->newUid || !activeFrontEnd->plotBegin)
        return ERR_UNSUPPORTED;
    if (!job->f2Wanted) {
        if (ErrorCode error = DISTOplot(circuit, job, "DISTORTION - 2nd harmonic", W_2F1_RE, distoTwoF1,
                                        job->stepType != STEP_LINEAR))
            return error;
        return DISTOplot(circuit, job, "DISTORTION - 3rd harmonic", W_3F1_RE, distoThreeF1, false);
    }
    // The f1, f2 and 2f1 responses of an intermodulation run serve to drive the products and are
    // not plotted.
    if (ErrorCode error = DISTOplot(circuit, job, "DISTORTION - IM: f1+f2", W_SUM_RE, distoSumF1F2, false))
        return error;
    if (ErrorCode error = DISTOplot(circuit, job, "DISTORTION - IM: f1-f2", W_DIFF_RE, distoDiffF1F2, false))
        return error;
    return DISTOplot(circuit, job, "DISTORTION - IM: 2f1-f2", W_IM_RE, distoTwoF1MinusF2, false);
}

ErrorCode DISTOsweep(CircuitRecord* circuit, DistoJob* job)
{
    // Read first, because the mode word is overwritten several times below and the flag must
    // survive into each new value.
    const int uic = circuit->mode & useInitialConditions;
    // Planned before the operating point is solved, so a bad sweep fails without that work. The
    // tables below also need the planned count.
    if (ErrorCode error = DISTOplan(circuit, job))
        return error;
    if (ErrorCode error = CKTsolveOperatingPoint(circuit->itl1, circuit, modeDcOp | initJunction | uic,
                                                 modeDcOp | initFloating | uic))
        return error;
    // Loads the devices in small-signal mode at the solved operating point; the setup dispatch and
    // the AC assemblies follow from there.
    circuit->mode = modeDcOp | initSmallSignal | uic;
    if (ErrorCode error = CKTassemble(circuit))
        return error;
    if (ErrorCode error = DISTOoperatingPointPlot(circuit, job))
        return error;
    if (ErrorCode error = CKTdistoDispatch(circuit, distoSetup))
        return error;

    double frequency = job->fstart;
    DISTOstate.pointsDone = 0;
    // f2 is taken from the start frequency and does not follow the sweep: fstart = 1000 and a
    // ratio of 0.9 give 900 throughout. At f1 = 2000 the products are then at 2900, 1100 and 3100.
    if (job->f2Wanted)
        job->omega2 = TWO_PI * job->fstart * job->f2OverF1;
    DISTOallocTables(job);

    while (frequency <= job->fstop + DISTOstate.tolerance) {
        if (ErrorCode error = DISTOpoint(circuit, job, frequency, uic))
            return error;
        DISTOsavePoint(job, frequency);
        switch (job->stepType) {
        case STEP_DECADE:
        case STEP_OCTAVE:
            // A ratio of one would repeat the same frequency without end, so the sweep finishes
            // after this point.
            if (job->freqDelta == 1.0)
                return DISTOoutput(circuit, job);
            frequency *= job->freqDelta;
            break;
        case STEP_LINEAR:
            // Start equals stop: the single point is saved and output here, since adding zero
            // would never leave the loop.
            if (job->freqDelta == 0.0)
                return DISTOoutput(circuit, job);
            frequency += job->freqDelta;
            break;
        default: return ERR_IMPOSSIBLE;
        }
    }
    return DISTOoutput(circuit, job);
}

void DISTOclearRhs(CircuitRecord* circuit)
{
    std::fill(circuit->rhs, circuit->rhs + circuit->solutionSize, 0.0);
    std::fill(circuit->irhs, circuit->irhs + circuit->solutionSize, 0.0);
}

// Calls the distortion slot of each device type that has models, with the head of its model list,
// and stops at the first error. A type without the slot adds no distortion currents, so it acts as
// linear.
ErrorCode DISTOdeviceSlots(CircuitRecord* circuit, int mode)
{
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        // DeviceList and modelHeads are indexed by the same type number.
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!head || !kind || !kind->distortion)
            continue;
        if (ErrorCode error = kind->distortion(mode, head, circuit))
            return error;
    }
    return ERR_OK;
}

// The sources' f1 or f2 inputs, at half their magnitude: a voltage source
// in its branch equation; a current source in its branch equation too,
// where this build's current source takes its AC value, so that a
// distortion input acts as an AC input of the same magnitude would.
void DISTOsourceInputs(CircuitRecord* circuit, int mode)
{
    JobHeader* header = circuit->currentJob;
    // The job is used just when it is a distortion job; otherwise the inputs are still loaded, but
    // no f2 flag is kept.
    auto* job = header && header->type == ANALYSIS_DISTO ? reinterpret_cast<DistoJob*>(header) : nullptr;
    const bool f1 = mode == distoInputsF1;
    // Cleared at the start of each f1 pass and set again below, so it reflects the sources as they
    // are at this point.
    if (f1 && job)
        job->f2SourcePresent = 0;
    const SourceKinds kinds = DISTOstate.kinds;
    for (int type : { kinds.voltage, kinds.current }) {
        // A negative type number means the kind is not available.
        if (type < 0)
            continue;
        for (ModelHeader* model = CKTmodelHead(circuit, type); model; model = model->nextModel) {
            for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
                SourceInputs in {};
                if (!CKTsourceInputs(kinds, instance, &in) || !in.distoGiven)
                    continue;
                // Tested before the skip below, so that a source with an f2 input and no f1 input
                // still counts during the f1 pass.
                if (in.distoF2Given && job)
                    job->f2SourcePresent = 1;
                const bool given = f1 ? in.distoF1Given : in.distoF2Given;
                if (!given)
                    continue;
                const double magnitude = f1 ? in.distoF1Mag : in.distoF2Mag;
                const double angle = (f1 ? in.distoF1Phase : in.distoF2Phase) * DEGREES_TO_RADIANS;
                // A cosine of amplitude A is two conjugate phasors of A / 2, and one of them is
                // the drive. Magnitude 2 at 90 degrees adds about 0 to rhs and 1 to irhs.
                circuit->rhs[in.branch] += 0.5 * magnitude * std::cos(angle);
                circuit->irhs[in.branch] += 0.5 * magnitude * std::sin(angle);
            }
        }
    }
}

} // namespace

ErrorCode DISTOrun(CircuitRecord* circuit, int)
{
    auto* job = reinterpret_cast<DistoJob*>(circuit->currentJob);
    DISTOstate = DistoRunState {};
    DISTOstate.kinds = CKTsourceKinds();
    DISTOstate.kindsKnown = true;
    // The lower bound keeps the size from going negative when the solution size is 0.
    DISTOstate.size = std::max(circuit->solutionSize - 1, 0);
    // The working vectors of an earlier run are made again for this
    // circuit's size.
    DISTOrelease(job);
    // The error is held until the tables are released, so each early return inside the sweep frees
    // them too.
    ErrorCode error = DISTOsweep(circuit, job);
    DISTOrelease(job);
    return error;
}

ErrorCode CKTdistoDispatch(CircuitRecord* circuit, int mode)
{
    switch (mode) {
    case distoSetup: return DISTOdeviceSlots(circuit, mode);
    case distoTwoF1:
    case distoThreeF1:
    case distoSumF1F2:
    case distoDiffF1F2:
    case distoTwoF1MinusF2:
        // Cleared first so that the right-hand side holds this product's currents alone; the setup
        // mode above leaves it untouched.
        DISTOclearRhs(circuit);
        return DISTOdeviceSlots(circuit, mode);
    case distoInputsF1:
    case distoInputsF2:
        DISTOclearRhs(circuit);
        // The lookup is done once and kept until DISTOrun resets the state.
        if (!DISTOstate.kindsKnown) {
            DISTOstate.kinds = CKTsourceKinds();
            DISTOstate.kindsKnown = true;
        }
        DISTOsourceInputs(circuit, mode);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

void DISTOkernelProcess(double* real, double* imag, int product)
{
    // A phasor is half the amplitude, which gives the 2. The kernels leave out the mixing count: 2
    // for f1 + f2 and f1 - f2, as in (a + b)^2 = ... + 2ab, making 4; and 3 for 2f1 - f2, as in
    // 3a^2 b, making 6.
    double factor = 2.0;
    if (product == distoSumF1F2 || product == distoDiffF1F2)
        factor = 4.0;
    else if (product == distoTwoF1MinusF2)
        factor = 6.0;
    // Starts at 1 because entry 0 of a saved real row is the frequency, which must not be scaled.
    for (int i = 1; i <= DISTOstate.size; i++) {
        real[i] *= factor;
        imag[i] *= factor;
    }
}

// The extra element lets equation numbers 1 to n be used as indices, with 0 for the ground.
void DISTOallocReals(int n, double** array)
{
    *array = mem_alloc_array<double>(static_cast<size_t>(n) + 1);
}

void DISTOallocPointers(int n, double*** array)
{
    *array = mem_alloc_array<double*>(static_cast<size_t>(n));
}
