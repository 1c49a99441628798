// doAnalyses, the interface operation that runs a task, and the text that
// describes where the last analysis failed.
#include "circuit/run.h"

#include "circuit/analysis_jobs.h"
#include "circuit/codemodel.h"
#include "circuit/options.h"
#include "circuit/util/constants.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// The event-driven layer's preparations of one job.
ErrorCode CKTprepareEventDriven(CircuitRecord* circuit)
{
    // The order of this table is the order of the calls. The first step that returns an error ends
    // the sequence, so later steps never run on a layer that an earlier one failed to prepare.
    ErrorCode (*steps[])(CircuitRecord*) = { eventDrivenServices.resetQueues, eventDrivenServices.allocData,
                                             eventDrivenServices.addJob, eventDrivenServices.bindPortPointers };
    for (auto step : steps) {
        if (!step)
            return ERR_UNSUPPORTED;  // the event-driven layer is not present
        if (ErrorCode error = step(circuit))
            return error;
    }
    mif_call_context.currentTime = 0;
    return ERR_OK;
}

// Formats one number with a printf pattern. A %g conversion takes at most 13 characters, as in
// -1.79769e+308, so the short patterns used below fit the buffer; snprintf would cut a longer text
// instead of overrunning it.
std::string CKTformat(const char* format, double a)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

std::string CKTformat(const char* format, double a, double b)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

} // namespace

// A failing job does not stop the others: its error is remembered, the loop goes on, and a later
// error replaces an earlier one in the return value. Errors from the device setup or the
// event-driven preparations end the call at once.
ErrorCode doAnalyses(CircuitRecord* circuit, int reset, TaskRecord* task)
{
    double start = CKTclock();
    OPTIONScopyToCircuit(circuit, task);
    // This must follow the option copy, which takes the circuit's options from the task. Only a
    // trtol above 1 is lowered; a smaller value stays.
    if ((circuit->circuitFlags & CIRCUIT_CODE_MODELS) && circuit->trtol > 1) {
        std::printf("Reducing trtol to 1 for mavric 'A' devices\n");
        circuit->trtol = 1;
    }
    // Both trouble marks are cleared so that CKTnonconvergenceText cannot blame a node or instance
    // left over from an earlier run.
    circuit->troubleNode = 0;
    circuit->troubleInstance = nullptr;

    std::printf("Doing analysis at TEMP = %f and TNOM = %f\n\n", circuit->temp - PHYS_KELVIN_OFFSET,
                circuit->tnom - PHYS_KELVIN_OFFSET);
    std::fflush(stdout);

    if (reset) {
        circuit->currentTime = 0;
        circuit->stepSize = 0;
        circuit->currentAnalysis = 0;
        // Teardown comes first so that setup starts without the previous matrix and vectors. Each
        // step runs only if the one before it succeeded, since the temperature pass needs devices
        // that are set up.
        ErrorCode error = CKTteardownDevices(circuit);
        if (!error)
            error = CKTsetupDevices(circuit);
        if (!error)
            error = CKTtemperatureAll(circuit);
        if (error) {
            CKTsetupErrorFlag = 1;
            return error;
        }
    }

    ErrorCode remembered = ERR_OK;
    int typeCount = CKTanalysisCount();
    // The whole job list is scanned once per analysis type, so the type number decides the order
    // between types and the list decides it only within one type.
    for (int type = 0; type < typeCount; type++) {
        const AnalysisDescriptor* analysis = CKTanalysisDescriptor(type);
        if (!analysis)
            continue;
        for (JobHeader* job = task->jobs; job; job = job->next) {
            if (job->type != type)
                continue;
            // The prepare and run operations get at their job through this pointer, as SENSrun
            // does, and the failure text reads it too, so it is set before either operation is
            // called.
            circuit->currentJob = job;
            if (analysis->prepareJob) {
                if (ErrorCode error = analysis->prepareJob(circuit, job)) {
                    remembered = error;
                    continue;
                }
            }
            if (analysis->needsInitialConditions) {
                if (ErrorCode error = CKTapplyInitialConditions(circuit)) {
                    remembered = error;
                    continue;
                }
            }
            if (circuit->eventState->instanceCount) {
                if (ErrorCode error = CKTprepareEventDriven(circuit)) {
                    circuit->statistics->analysisTime += CKTclock() - start;
                    return error;
                }
            }
            if (!analysis->runJob) {
                // The analysis is not available in this build.
                remembered = ERR_UNSUPPORTED;
                continue;
            }
            // A job that starts anew finds the integration coefficients as
            // a fresh circuit has them: those an earlier transient left would
            // give every charge a kind forms in a DC-mode load a current. A
            // paused transient that resumes keeps its own.
            if (reset || analysis->domain != DOMAIN_TIME)
                std::fill(std::begin(circuit->integCoeffs), std::end(circuit->integCoeffs), 0.0);
            ErrorCode error = analysis->runJob(circuit, reset);
            // This leaves only the loop over jobs: the remaining jobs of this type are skipped,
            // nothing is remembered as an error, and the next analysis type still runs.
            if (error == ERR_SKIP_REST)
                break;
            if (error)
                remembered = error;
        }
    }
    circuit->statistics->analysisTime += CKTclock() - start;
    return remembered;
}

char* CKTnonconvergenceText(CircuitRecord* circuit, const char* message)
{
    if (!circuit || !circuit->currentJob)
        return nullptr;
    const AnalysisDescriptor* analysis = CKTanalysisDescriptor(circuit->currentJob->type);
    std::string text = analysis ? analysis->analysisName : "";
    text += ":  ";
    if (message && *message) {
        text += message;
        text += "; ";
    }
    switch (analysis ? analysis->domain : DOMAIN_NONE) {
    case DOMAIN_TIME:
        // At time zero no step has been taken, so the numbers are left out. Later a failure reads,
        // for example, "time = 1e-06, timestep = 1e-09: ".
        if (circuit->currentTime == 0)
            text += "initial timepoint: ";
        else
            text += CKTformat("time = %g, timestep = %g: ", circuit->currentTime, circuit->stepSize);
        break;
    case DOMAIN_FREQUENCY:
        // omega is in radians per second; dividing by two pi gives hertz, so 6283.19 prints as
        // 1000.
        text += CKTformat("frequency = %g: ", circuit->omega / 6.283185307179586);
        break;
    case DOMAIN_SWEEP: {
        auto* job = reinterpret_cast<DcJob*>(circuit->currentJob);
        // job->level is the index of the last level in use, not a count, hence the <=. A level of
        // 1 prints two sources, each with its present value.
        for (int level = 0; level <= job->level && level < DC_LEVELS; level++) {
            text += " ";
            text += job->name[level] ? job->name[level] : "";
            text += CKTformat(" = %g: ", job->present[level]);
        }
        break;
    }
    default:
        break;
    }
    // Node number 0 means that no node was recorded. A recorded node takes precedence over a
    // recorded instance.
    if (circuit->troubleNode) {
        text += "trouble with node \"";
        text += CKTnameOfNode(circuit, circuit->troubleNode);
        text += "\"\n";
    } else if (circuit->troubleInstance) {
        InstanceHeader* instance = circuit->troubleInstance;
        const char* modelName = instance->model && instance->model->modelName ? instance->model->modelName : "";
        text += "trouble with ";
        text += modelName;
        text += "-instance ";
        text += instance->instanceName ? instance->instanceName : "";
        text += "\n";
    } else {
        text += "cause unrecorded.\n";
    }
    return txt_clone(text.c_str());
}
