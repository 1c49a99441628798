// The load of code-model instances for DC, transient and AC analysis.
//
// Per instance: read the inputs, clear the outputs, call the model
// function, stamp the outputs and the partials. A voltage output holds a
// branch row: V(pos) - V(neg) - sum(d * x_in) = out - sum(d * x), so the
// Newton step lands on the model's linearisation; a current output is
// drawn from pos into neg the same way. In AC only the ±1 branch entries
// and the complex gains are stamped.
#include "mavric/mif_device.h"

#include "mavric/mif_card.h"
#include "mavric/mif_plan.h"

#include "circuit/codemodel.h"
#include "circuit/circuit.h"
#include "circuit/util/constants.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

const char MIFnoError[] = "";

// Step 1: the part of the argument record that every instance shares.
void MIFcommonArgs(const CircuitRecord* circuit, mif_call_args* args)
{
    args->analysisKind = mif_call_context.analysisKind;
    args->analysisInit = mif_call_context.analysisInit;
    args->callKind = MIF_ANALOG_CALL;
    args->temperature = circuit->temp - PHYS_KELVIN_OFFSET;
    args->time = 0;
    args->frequency = 0;
    for (double& t : args->timePoints)
        t = 0;
    if (args->analysisKind == MIF_TRAN) {
        args->time = circuit->currentTime;
        args->timePoints[0] = circuit->currentTime;
        for (int k = 1; k < 8; k++)
            args->timePoints[k] = std::max(0.0, args->timePoints[k - 1] - circuit->pastSteps[k - 1]);
    } else if (args->analysisKind == MIF_AC) {
        args->frequency = circuit->omega;
    }
}

// The new input of an analog port from the last solution, moved by no more
// than the step the options allow from the previous input.
double MIFlimitedInput(CircuitRecord* circuit, const MifPlanInput& entry)
{
    const double* old = circuit->rhsOld;
    double input = entry.readsVoltage ? old[entry.pos] - old[entry.neg] : old[entry.branch];
    const ConvergenceAids* aids = circuit->convergenceAids;
    if (!aids->convLimit)
        return input;
    double previous = entry.port->input.rvalue;
    double limit = std::max(std::fabs(previous) * aids->convStep, aids->convAbsStep);
    if (std::fabs(input - previous) > limit) {
        input = input > previous ? previous + limit : previous - limit;
        circuit->nonConverged++;
    }
    return input;
}

// Step 2.3: the inputs of every live input port. (Event ports take their
// node's load from the event-driven layer.)
void MIFreadInputs(CircuitRecord* circuit, const MifLoadPlan* plan)
{
    double* state0 = circuit->stateVectors[0];
    const double* state1 = circuit->stateVectors[1];
    int mode = circuit->mode;
    for (int i = 0; i < plan->inputCount; i++) {
        const MifPlanInput& entry = plan->inputs[i];
        double input;
        if (mode & initJunction)
            input = 0;
        else if (mode & (initTransient | initPredictor))
            input = state1[entry.slot];
        else
            input = MIFlimitedInput(circuit, entry);
        entry.port->input.rvalue = input;
        state0[entry.slot] = input;
    }
}

// Step 2.4: outputs, partials and gains start at 0 (null ports' entries
// too: they are never read).
void MIFclearOutputs(const MifLoadPlan* plan)
{
    for (int i = 0; i < plan->clearCount; i++) {
        const MifPlanClear& entry = plan->clears[i];
        entry.port->output.rvalue = 0;
        for (int q = 0; q < entry.count; q++) {
            entry.partials[q] = 0;
            entry.gains[q] = ComplexValue { 0, 0 };
        }
    }
}

inline void MIFstampUnitBranch(SparseElement* const* elements)
{
    elements[0]->Re += 1;
    elements[1]->Re -= 1;
    elements[2]->Re += 1;
    elements[3]->Re -= 1;
}

// One output's dependence on one input: DC and transient stamp the partial
// d with its right-hand side term d * x, AC the complex gain g.
void MIFstampDependence(double* rhs, const MifPlanStamp& out, const MifPlanDependence& dependence, bool ac)
{
    double x = dependence.in->input.rvalue;
    double d = *dependence.partial;
    ComplexValue g = *dependence.gain;
    SparseElement* const* e = dependence.elements;
    switch (dependence.kind) {
    case 0:
        if (ac) {
            e[0]->Re -= g.real, sparse_im(e[0]) -= g.imag;
            e[1]->Re += g.real, sparse_im(e[1]) += g.imag;
        } else {
            e[0]->Re -= d;
            e[1]->Re += d;
            rhs[out.outputBranch] -= d * x;
        }
        break;
    case 1:
        if (ac) {
            e[0]->Re += g.real, sparse_im(e[0]) += g.imag;
            e[1]->Re -= g.real, sparse_im(e[1]) -= g.imag;
            e[2]->Re -= g.real, sparse_im(e[2]) -= g.imag;
            e[3]->Re += g.real, sparse_im(e[3]) += g.imag;
        } else {
            e[0]->Re += d;
            e[1]->Re -= d;
            e[2]->Re -= d;
            e[3]->Re += d;
            rhs[out.pos] += d * x;
            rhs[out.neg] -= d * x;
        }
        break;
    case 2:
        if (ac) {
            e[0]->Re -= g.real, sparse_im(e[0]) -= g.imag;
        } else {
            e[0]->Re -= d;
            rhs[out.outputBranch] -= d * x;
        }
        break;
    case 3:
        if (ac) {
            e[0]->Re += g.real, sparse_im(e[0]) += g.imag;
            e[1]->Re -= g.real, sparse_im(e[1]) -= g.imag;
        } else {
            e[0]->Re += d;
            e[1]->Re -= d;
            rhs[out.pos] += d * x;
            rhs[out.neg] -= d * x;
        }
        break;
    default: break;
    }
}

// Steps 2.7 and 2.8, port by port: the branch entries, the outputs on the
// right-hand side, and each output's dependence on every live input.
void MIFstampPorts(CircuitRecord* circuit, const MifLoadPlan* plan, bool ac)
{
    double* rhs = circuit->rhs;
    for (int i = 0; i < plan->stampCount; i++) {
        const MifPlanStamp& stamp = plan->stamps[i];
        double output = stamp.port->output.rvalue;
        if (stamp.inputUnit)
            MIFstampUnitBranch(stamp.inputUnit);
        if (stamp.outputUnit) {
            MIFstampUnitBranch(stamp.outputUnit);
            if (!ac)
                rhs[stamp.outputBranch] += output;
        }
        if (stamp.drivesCurrent && !ac) {
            rhs[stamp.pos] -= output;
            rhs[stamp.neg] += output;
        }
        const MifPlanDependence* dependence = plan->dependences + stamp.firstDependence;
        for (int d = 0; d < stamp.dependenceCount; d++, dependence++)
            MIFstampDependence(rhs, stamp, *dependence, ac);
    }
}

// Step 2.2: a new time point starts from the last accepted states.
void MIFrestoreStates(CircuitRecord* circuit, const mif_instance* instance)
{
    double* state0 = circuit->stateVectors[0];
    const double* state1 = circuit->stateVectors[1];
    for (int i = 0; i < instance->analogStateCount; i++) {
        const mif_analog_state& piece = instance->analogStates[i];
        for (int s = 0; s < piece.slotCount; s++)
            state0[piece.firstSlot + s] = state1[piece.firstSlot + s];
    }
}

void MIFloadInstance(CircuitRecord* circuit, mif_instance* instance, mif_model_function function,
                     mif_call_args* args)
{
    bool ac = args->analysisKind == MIF_AC;
    mif_call_context.errorText = MIFnoError;
    int first = instance->initialized ? 0 : 1;
    args->init = first;
    mif_call_context.firstCall = first;
    mif_call_context.currentInstance = instance;
    if (args->analysisKind == MIF_TRAN && mif_call_context.analysisInit)
        MIFrestoreStates(circuit, instance);
    const MifLoadPlan* plan = MIFplanOf(instance);
    if (!ac)
        MIFreadInputs(circuit, plan);
    MIFclearOutputs(plan);
    args->connectionCount = instance->connectionCount;
    args->connections = instance->connections;
    args->paramCount = instance->paramCount;
    args->params = instance->params;
    args->instVarCount = instance->instVarCount;
    args->instVars = instance->instVars;
    mif_call_context.partialsRequested = 0;
    function(args);
    if (!ac && (mif_call_context.automaticPartials || mif_call_context.partialsRequested)) {
        // The perturbed calls are ordinary evaluations of this instance;
        // the instances after it still load in the pass that started the
        // analysis (else their states are not restored at a new time
        // point and their integrals are refused).
        int passInit = mif_call_context.analysisInit;
        MIFauto_partial(function, args);
        mif_call_context.analysisInit = passInit;
        args->analysisInit = passInit;
    }
    MIFstampPorts(circuit, plan, ac);
    instance->initialized = 1;
}

} // namespace

ErrorCode MIFstamp(ModelHeader* head, CircuitRecord* circuit)
{
    if (!(circuit->mode & initFloating))
        mif_call_context.analysisInit = 1;
    mif_call_args args {};
    MIFcommonArgs(circuit, &args);
    mif_call_context.callKind = MIF_ANALOG_CALL;
    mif_call_context.circuit = circuit;
    for (auto* model = reinterpret_cast<mif_model*>(head); model; model = model->nextModel) {
        if (!model->analog)
            continue;
        const DeviceDescriptor* kind = DEVdescriptor(model->modelType);
        auto function = reinterpret_cast<mif_model_function>(kind->codeModelFunction);
        for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->analog && instance->loadPlan)
                MIFloadInstance(circuit, instance, function, &args);
        }
    }
    return ERR_OK;
}
