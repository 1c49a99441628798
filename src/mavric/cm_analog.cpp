// Analog support services: state, integration, convergence values,
// breakpoints, ramping, messages.
#include "mavric/cm_services.h"

#include "circuit/breakpoints.h"
#include "circuit/codemodel.h"
#include "circuit/task.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The result may be null; cm_find_state accepts that, and the other callers test it before use.
mif_instance* cm_current_instance()
{
    return static_cast<mif_instance*>(mif_call_context.currentInstance);
}

// Only the pointer is stored, so the text must outlive the call, as string literals do. A later
// error replaces an earlier one.
void cm_error(const char* text)
{
    mif_call_context.errorText = text;
}

// The result points into an array that cm_analog_alloc reallocates, so it should not be kept
// across an allocation.
mif_analog_state* cm_find_state(mif_instance* instance, int tag)
{
    for (int i = 0; instance && i < instance->analogStateCount; i++) {
        if (instance->analogStates[i].tag == tag)
            return &instance->analogStates[i];
    }
    return nullptr;
}

// Grows every state vector to the circuit's slot count; the new slots are
// zero, so a state starts from 0 rather than from whatever memory held.
void cm_grow_state_vectors(CircuitRecord* circuit, int oldSlots)
{
    // A maxord of 1 or 2 asks for four vectors and a maxord of 4 for six, limited by the size of
    // the array.
    int vectors = std::min(std::max(circuit->maxord, 2) + 2, int(STATE_VECTOR_COUNT));
    size_t bytes = static_cast<size_t>(circuit->numStates) * sizeof(double);
    for (int i = 0; i < STATE_VECTOR_COUNT; i++) {
        double*& vector = circuit->stateVectors[i];
        if (!vector || oldSlots == 0) {
            // Vectors beyond the needed number stay unallocated, but one that already exists is
            // still resized, so that all present vectors have the same slots.
            if (!vector && i >= vectors)
                continue;
            mem_release(vector);
            vector = static_cast<double*>(mem_alloc(bytes));
            continue;
        }
        vector = static_cast<double*>(mem_realloc(vector, bytes));
        // Only the added tail is cleared. Growing from 5 to 8 slots clears 24 bytes from slot 5 on
        // and keeps the earlier states.
        std::memset(vector + oldSlots, 0, bytes - static_cast<size_t>(oldSlots) * sizeof(double));
    }
}

// The byte offset of a value in state vector 0, or -1 outside it.
long cm_state_offset(const CircuitRecord* circuit, const double* value)
{
    const double* base = circuit->stateVectors[0];
    if (!base || value < base || value >= base + circuit->numStates)
        return -1;
    return static_cast<long>(reinterpret_cast<const char*>(value) - reinterpret_cast<const char*>(base));
}

} // namespace

void cm_analog_alloc(int tag, int bytes)
{
    mif_instance* instance = cm_current_instance();
    CircuitRecord* circuit = mif_call_context.circuit;
    if (!instance || !circuit)
        return;
    if (cm_find_state(instance, tag)) {
        cm_error("ERROR - cm_analog_alloc() - Tag already used in previous call\n");
        return;
    }
    // There is one slot more than the whole doubles in the request, which covers a remainder: 20
    // bytes give 3 slots, 16 bytes also 3, and zero or a negative size 1.
    int slots = (bytes > 0 ? bytes : 0) / int(sizeof(double)) + 1;
    instance->analogStates = static_cast<mif_analog_state*>(mem_realloc(
        instance->analogStates, static_cast<size_t>(instance->analogStateCount + 1) * sizeof(mif_analog_state)));
    // The record takes numStates as its first slot, so it must be written before the count is
    // raised.
    instance->analogStates[instance->analogStateCount++] = { tag, circuit->numStates, slots, bytes };
    int oldSlots = circuit->numStates;
    circuit->numStates += slots;
    cm_grow_state_vectors(circuit, oldSlots);
}

// Time point 0 selects the current state vector and 1 the one before. The pointer holds only until
// the next cm_analog_alloc, which may move the vectors.
void* cm_analog_get_ptr(int tag, int timePoint)
{
    mif_analog_state* state = cm_find_state(cm_current_instance(), tag);
    if (!state) {
        cm_error("ERROR - cm_analog_get_ptr() - Bad tag\n");
        return nullptr;
    }
    if (timePoint != 0 && timePoint != 1) {
        cm_error("ERROR - cm_analog_get_ptr() - Bad timepoint\n");
        return nullptr;
    }
    return mif_call_context.circuit->stateVectors[timePoint] + state->firstSlot;
}

// The value is remembered by its byte offset in state vector 0 rather than by address, so the
// entry survives a move of the vectors. Registering the same value again succeeds without a second
// entry.
int cm_analog_converge(double* value)
{
    mif_instance* instance = cm_current_instance();
    CircuitRecord* circuit = mif_call_context.circuit;
    if (!instance || !circuit || circuit->numStates <= 0) {
        cm_error("ERROR - cm_analog_converge() - Argument must be memory allocated by cm_analog_alloc()\n");
        return 1;
    }
    long offset = cm_state_offset(circuit, value);
    if (offset < 0) {
        cm_error("ERROR - cm_analog_converge() - Argument must be in state vector 0\n");
        return 1;
    }
    for (int i = 0; i < instance->convCount; i++) {
        if (instance->convEntries[i].byteOffset == offset)
            return 0;
    }
    instance->convEntries = static_cast<mif_conv_entry*>(
        mem_realloc(instance->convEntries, static_cast<size_t>(instance->convCount + 1) * sizeof(mif_conv_entry)));
    instance->convEntries[instance->convCount++] = { static_cast<int>(offset), 1e30 };
    return 0;
}

namespace {

// Step 3 of the integration: a new integral is registered in the
// analysis-init pass only.
int cm_register_integral(mif_instance* instance, long offset, double* integral, double* partial)
{
    // A known integral returns before the pass is checked, so calls after the initialization pass
    // succeed.
    for (int i = 0; i < instance->integralCount; i++) {
        if (instance->integrals[i] == offset)
            return 0;
    }
    if (!mif_call_context.analysisInit) {
        cm_error("ERROR - cm_analog_integrate() - New integral and not initialization pass\n");
        *partial = 0;
        return 1;
    }
    instance->integrals = static_cast<int*>(
        mem_realloc(instance->integrals, static_cast<size_t>(instance->integralCount + 1) * sizeof(int)));
    instance->integrals[instance->integralCount++] = static_cast<int>(offset);
    if (cm_analog_converge(integral)) {
        // The inner message is printed now because the next cm_error replaces it.
        std::printf("%s\n", mif_call_context.errorText);
        cm_error("ERROR - cm_analog_integrate() - Failure in cm_analog_converge() call\n");
        return 1;
    }
    return 0;
}

} // namespace

// The integration formula is written as integrand = c * integral + b, with b made of past values,
// and solved for the integral. The partial 1 / c is the derivative of the integral by the
// integrand.
int cm_analog_integrate(double integrand, double* integral, double* partial)
{
    mif_instance* instance = cm_current_instance();
    CircuitRecord* circuit = mif_call_context.circuit;
    if (mif_call_context.analysisKind != MIF_ANALYSIS_TRANSIENT) {
        cm_error("ERROR - cm_analog_integrate() - Called in non-transient analysis\n");
        *partial = 0;
        return 1;
    }
    if (!instance || !circuit || circuit->numStates <= 0) {
        cm_error("ERROR - cm_analog_integrate() - Integral must be memory allocated by cm_analog_alloc()\n");
        *partial = 0;
        return 1;
    }
    long offset = cm_state_offset(circuit, integral);
    if (offset < 0) {
        cm_error("ERROR - cm_analog_integrate() - Argument must be in state vector 0\n");
        *partial = 0;
        return 1;
    }
    if (int failed = cm_register_integral(instance, offset, integral, partial))
        return failed;

    const double* ag = circuit->integCoeffs;
    // The slot number is the same in every state vector, so q finds the past values of this
    // integral: offset 24 is slot 3.
    int q = static_cast<int>(offset / long(sizeof(double)));
    int order = circuit->integOrder;
    double b = 0;
    double c = ag[0];
    if (circuit->integMethod == METHOD_TRAPEZOIDAL) {
        if (order == 1) {
            // With ag[0] = 1000, ag[1] = -1000, a previous integral of 2 and an integrand of 5, b
            // is -2000 and the integral (5 + 2000) / 1000 = 2.005.
            b = ag[1] * circuit->stateVectors[1][q];
        } else if (order == 2) {
            // This works out as the previous integral plus 2 * integrand / ag[0].
            b = -0.5 * ag[0] * circuit->stateVectors[1][q];
            c = 0.5 * ag[0];
        }
    } else if (circuit->integMethod == METHOD_GEAR && order >= 1 && order <= 6) {
        for (int k = 1; k <= order; k++)
            b += ag[k] * circuit->stateVectors[k][q];
    }
    *integral = (integrand - b) / c;
    *partial = 1 / c;
    return 0;
}

int cm_analog_set_temp_bkpt(double time)
{
    const CircuitRecord* circuit = mif_call_context.circuit;
    double now = circuit->currentTime;
    double spacing = circuit->minbreak;
    // The last accepted time is now minus the step. At time 10 with step 1 and spacing 0.1,
    // anything before 9.1 is refused.
    if (time < now - circuit->stepSize + spacing) {
        cm_error("ERROR - cm_analog_set_temp_bkpt() - Time < last accepted timepoint\n");
        return 1;
    }
    // A time within the spacing of one of the first two breakpoints, or of the current time,
    // counts as served already and succeeds without a new entry.
    for (int i = 0; i < 2 && i < circuit->breakpointCount; i++) {
        if (std::fabs(time - circuit->breakpoints[i]) < spacing)
            return 0;
    }
    if (std::fabs(time - now) < spacing)
        return 0;
    // One temporary breakpoint is kept, the earliest requested.
    if (time < mif_call_context.temporaryBreakpoint)
        mif_call_context.temporaryBreakpoint = time;
    return 0;
}

int cm_analog_set_fixed_bkpt(double time)
{
    CircuitRecord* circuit = mif_call_context.circuit;
    // Times too near or already past go the temporary way, which may refuse or ignore them. At
    // time 10 with minbreak 0.1, a request for 10.05 adds no breakpoint.
    if (time < circuit->currentTime + circuit->minbreak)
        return cm_analog_set_temp_bkpt(time);
    return CKTaddBreakpoint(circuit, time);
}

// The factor rises linearly from 0 at time 0 to 1 at the ramp time, so a quarter of the way gives
// 0.25. Without a ramp, or outside the transient modes, sources keep their full value.
double cm_analog_source_ramp()
{
    const CircuitRecord* circuit = mif_call_context.circuit;
    double ramp = circuit->convergenceAids->rampTime;
    if (ramp == 0 || !(circuit->mode & (modeTransient | modeTransientOp)))
        return 1;
    return ramp <= circuit->currentTime ? 1 : circuit->currentTime / ramp;
}

void cm_analog_mark_unconverged()
{
    mif_call_context.circuit->nonConverged++;
}

void cm_analog_request_partials()
{
    mif_call_context.partialsRequested = 1;
}

// The result is never null. Successful calls do not clear the text, so it may stem from an earlier
// failure; the return values tell whether a call failed.
const char* cm_last_error()
{
    return mif_call_context.errorText ? mif_call_context.errorText : "";
}

// A missing instance, name or text prints as empty, and the result is 0 in every case.
int cm_report_message(const char* text)
{
    const mif_instance* instance = cm_current_instance();
    std::printf("\nInstance: %s   Message: %s\n", instance && instance->instanceName ? instance->instanceName : "",
                text ? text : "");
    return 0;
}
