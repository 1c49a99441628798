// Settling the event nodes: outputs change their nodes, the readers of
// changed nodes are called, until nothing changes; the event call of one
// instance; the alternation with the analog solution at an operating
// point and the storing of its values.
#include "mavric/evt_data.h"
#include "mavric/evt_types.h"

#include "circuit/codemodel.h"
#include "circuit/frontend_interface.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cstdio>

namespace {

// The circuit temperature is in kelvin and the model call takes degrees Celsius: 300.15 becomes
// 27.
constexpr double EVT_KELVIN_OFFSET = 273.15;
const char EVTnoError[] = "";

// The analysis kind comes from the shared call context, so it must be set before settling or
// calling an instance. It decides whether an output change is queued with a delay or applied at
// once.
bool EVTinTransient()
{
    return mif_call_context.analysisKind == MIF_ANALYSIS_TRANSIENT;
}

bool EVTisEventPort(const mif_port* port)
{
    return port->kind == pk_digital || port->kind == pk_user_defined;
}

// Copies every part of a node value.
void EVTcopyNodeValue(const node_type_desc* type, int outputs, const evt_node_value* from, evt_node_value* to)
{
    // The inverted value is copied only when both sides have one. The per-output values exist only
    // for nodes with two or more outputs, the same test EVTrecordNodeValue uses when it creates
    // them.
    type->copy(from->nodeValue, to->nodeValue);
    if (from->invertedValue && to->invertedValue)
        type->copy(from->invertedValue, to->invertedValue);
    for (int o = 0; outputs >= 2 && o < outputs; o++)
        type->copy(from->outputValues[o], to->outputValues[o]);
}

bool EVTequal(const node_type_desc* type, void* a, void* b)
{
    int equal = 0;
    type->compare(a, b, &equal);
    return equal != 0;
}

// A zeroed record of a value list, from the job's slabs.
evt_node_value* EVTnewStoredValue(evt_node_data* data)
{
    // Records are handed out by address and linked into chains, so a slab must not move. Only the
    // vector of slab pointers grows: the 4097th request opens a second slab and leaves the first
    // where it is.
    constexpr size_t slab = 4096;
    if (data->slabs.empty() || data->slabUsed == slab) {
        data->slabs.push_back(static_cast<evt_node_value*>(mem_alloc(slab * sizeof(evt_node_value))));
        data->slabUsed = 0;
    }
    return data->slabs.back() + data->slabUsed++;
}

// Appends a copy of the settled value of node n to its value list.
void EVTrecordNodeValue(evt_info* info, int n, int stepFlag, double time)
{
    evt_node_data* data = info->nodeData;
    EvtChain<evt_node_value>& chain = data->values[static_cast<size_t>(n)];
    const evt_node_record& node = info->nodes[static_cast<size_t>(n)];
    const node_type_desc* type = EVTnodeType(info, n);
    // A record from the free list still has its value buffers from its earlier use, so the
    // creation below runs only for a record new from the slab.
    evt_node_value* v = chain.takeFree();
    if (!v) {
        v = EVTnewStoredValue(data);
        // A digital value is held inside the record itself. nodeValue then points into its own
        // record, which works because slab records stay at their address.
        if (type == &EVTdigitalType)
            v->nodeValue = v->inlineValue;
        else
            type->create(&v->nodeValue);
        if (node.invertedInput)
            type->create(&v->invertedValue);
        if (node.outputCount >= 2) {
            v->outputValues = mem_alloc_array<void*>(static_cast<size_t>(node.outputCount));
            for (int o = 0; o < node.outputCount; o++)
                type->create(&v->outputValues[o]);
        }
    }
    EVTcopyNodeValue(type, node.outputCount, &data->settled[static_cast<size_t>(n)], v);
    v->stepFlag = stepFlag;
    v->time = time;
    chain.append(v);
}

// The output's fresh record for a transient call: the head of its free
// list, made when the list is empty.
evt_output_event* EVTfreshOutput(evt_info* info, int o)
{
    // The record stays at the head of the free list while the model writes to its value.
    // EVTpostOutput unlinks it only if the change is posted; otherwise the next call reuses it.
    auto& entry = info->outputQueue.entries[static_cast<size_t>(o)];
    if (!entry.freeList) {
        auto* e = new evt_output_event {};
        EVTnodeType(info, info->outputs[static_cast<size_t>(o)].node)->create(&e->value);
        entry.freeList = e;
    }
    return entry.freeList;
}

void EVTpostOutput(CircuitRecord* circuit, evt_info* info, mif_port* port)
{
    // EVTcallInstance sets this flag before the model runs, so a zero here means the model cleared
    // it to report no change.
    if (!port->changed)
        return;
    int o = port->eventOutputIndex;
    const evt_output_record& output = info->outputs[static_cast<size_t>(o)];
    const node_type_desc* type = EVTnodeType(info, output.node);
    if (EVTinTransient()) {
        // Written as a negation so that a NaN delay is refused too. The record has not been
        // unlinked yet and stays on the free list for the next call.
        if (!(port->delay > 0)) {
            // The run goes on without the change; a batch run fails.
            std::printf("\nERROR - Output delay <= 0 not allowed - output ignored!\n");
            run_error_count();
            return;
        }
        auto& entry = info->outputQueue.entries[static_cast<size_t>(o)];
        // This is the record EVTfreshOutput supplied and the model has just filled. Nothing may
        // take from this output's free list between the two, or a different value would be posted.
        evt_output_event* e = entry.freeList;
        entry.freeList = e->next;
        if (port->invert)
            type->invert(e->value);
        double now = mif_call_context.currentTime;
        // The delay counts from the current time: a call at 10 ns with a delay of 2 ns posts an
        // event due at 12 ns. Posting also cancels this output's pending events due at 12 ns or
        // later.
        EVTqueueOutputEvent(circuit, o, e, now, now + port->delay);
        return;
    }
    evt_node_data* data = info->nodeData;
    size_t n = static_cast<size_t>(output.node);
    // With several outputs on the node, each has its own slot and EVTsettleNode resolves them into
    // the node value. A single output writes the node value directly.
    bool several = info->nodes[n].outputCount >= 2;
    void* working = several ? data->working[n].outputValues[output.outputIndex] : data->working[n].nodeValue;
    void* settled = several ? data->settled[n].outputValues[output.outputIndex] : data->settled[n].nodeValue;
    if (port->invert)
        type->invert(working);
    // Only a real difference schedules the output. This is what lets the passes of EVTsettle come
    // to an end once the values repeat.
    if (!EVTequal(type, working, settled)) {
        type->copy(working, settled);
        info->outputQueue.toCall.add(o);
        circuit->eventState->nodeChanged = 1;
    }
}

void EVTpostMessage(evt_info* info, CircuitRecord* circuit, int p, const char* text)
{
    // The record owns its text. A recycled one still holds its former message, which is freed
    // before the new text is cloned.
    EvtChain<evt_message>& chain = info->messageData->messages[static_cast<size_t>(p)];
    evt_message* m = chain.takeFree();
    if (!m)
        m = new evt_message {};
    mem_release(m->text);
    m->text = txt_clone(text);
    // Operating point messages carry the flag and time 0, others the current time.
    m->stepFlag = (circuit->mode & modeDcOp) ? 1 : 0;
    m->time = m->stepFlag ? 0 : mif_call_context.currentTime;
    chain.append(m);
    if (EVTinTransient())
        info->messageData->modified.add(p);
}

// A transient call of an instance called before starts from a copy of its
// last state block.
void EVTbackupState(evt_info* info, int i)
{
    // An instance without state, or one that has no block yet, has nothing to copy.
    evt_state_data* data = info->stateData;
    size_t size = static_cast<size_t>(data->totalSize[static_cast<size_t>(i)]);
    EvtChain<evt_state_block>& chain = data->blocks[static_cast<size_t>(i)];
    if (size == 0 || !chain.tail)
        return;
    // The call gets a block of its own so that the previous one survives unchanged. If the time
    // point is rejected, EVTrewindStates drops the copy and the older block is the tail again.
    // Free blocks come from the same instance's chain, so their size fits.
    evt_state_block* block = chain.takeFree();
    if (!block) {
        block = new evt_state_block {};
        block->data = mem_alloc(size);
    }
    evt_state_block* last = chain.tail;
    mem_copy_bytes(block->data, last->data, size);
    block->previous = last;
    block->time = mif_call_context.currentTime;
    chain.append(block);
    data->modified.add(i);
}

// Prints the warning of every output still changing.
void EVTwarnChangedOutputs(evt_info* info)
{
    // Outputs left in this set changed in the last calls and have not been settled, so they show
    // where the circuit keeps switching.
    for (int o : info->outputQueue.toCall.members) {
        const evt_port_record& port = info->ports[static_cast<size_t>(info->outputs[static_cast<size_t>(o)].port)];
        char where[512];
        std::snprintf(where, sizeof where, "\n    Instance: %s\n    Connection: %s\n    Port: %d",
                      port.instanceName.c_str(), port.connectionName.c_str(), port.portIndex);
        std::printf("\nWARNING: Convergence problems at %s (%s).  %s\n", "node", port.nodeName.c_str(), where);
    }
    std::fflush(stdout);
}

void EVTreportWarning(const char* text)
{
    // Without a front end, or without its error handler, the warning is dropped.
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_WARNING, text, nullptr);
}

// Step 2 of settling, one node: resolve several drivers, refresh the
// inverted value, schedule the readers, record the value in transient.
void EVTsettleNode(evt_info* info, int n)
{
    // A node with one output counts as changed, because that output was scheduled only after its
    // value differed. With several outputs the resolved value decides: if one driver changes but
    // the resolution stays the same, the readers are not called.
    evt_node_data* data = info->nodeData;
    const evt_node_record& node = info->nodes[static_cast<size_t>(n)];
    const node_type_desc* type = EVTnodeType(info, n);
    evt_node_value& working = data->working[static_cast<size_t>(n)];
    evt_node_value& settled = data->settled[static_cast<size_t>(n)];
    bool changed = true;
    if (node.outputCount >= 2) {
        info->drivers.assign(working.outputValues, working.outputValues + node.outputCount);
        type->resolve(node.outputCount, info->drivers.data(), working.nodeValue);
        changed = !EVTequal(type, working.nodeValue, settled.nodeValue);
        if (changed)
            type->copy(working.nodeValue, settled.nodeValue);
    }
    if (changed) {
        // The inverted value is derived from the settled one, so this must follow the update
        // above. The copy is inverted in place and leaves the settled value as it was.
        if (node.invertedInput) {
            type->copy(settled.nodeValue, settled.invertedValue);
            type->invert(settled.invertedValue);
        }
        for (int reader : node.readers)
            info->instQueue.toCall.add(reader);
    }
    // Recorded even when the resolved value is unchanged, since the value of a single driver may
    // have changed and EVTrewindNodes restores those from the last record. Listing the node as
    // modified is what makes that rewind, or the commit, reach it.
    if (EVTinTransient()) {
        EVTrecordNodeValue(info, n, 0, mif_call_context.currentTime);
        data->modified.add(n);
    }
}

} // namespace

// Runs when a queued output event falls due. It updates the working and settled values together
// and schedules the output; the readers are reached only by a following EVTsettle. An event that
// repeats the settled value has no effect.
void EVTapplyOutputEvent(CircuitRecord* circuit, void* value, int o)
{
    evt_info* info = EVTinfo(circuit);
    const evt_output_record& output = info->outputs[static_cast<size_t>(o)];
    size_t n = static_cast<size_t>(output.node);
    const node_type_desc* type = EVTnodeType(info, output.node);
    evt_node_data* data = info->nodeData;
    bool several = info->nodes[n].outputCount >= 2;
    void* working = several ? data->working[n].outputValues[output.outputIndex] : data->working[n].nodeValue;
    void* settled = several ? data->settled[n].outputValues[output.outputIndex] : data->settled[n].nodeValue;
    if (EVTequal(type, value, settled))
        return;
    type->copy(value, working);
    type->copy(value, settled);
    info->outputQueue.toCall.add(o);
}

// Each pass turns changed outputs into nodes, settles those nodes and calls their readers. Outside
// transient the calls can change outputs at once and so cause another pass. In transient
// EVTpostOutput queues changes for later times, so they do not extend the loop.
ErrorCode EVTsettle(CircuitRecord* circuit)
{
    evt_info* info = EVTinfo(circuit);
    int limit = circuit->eventState->maxEventIterations;
    std::vector<int>& calls = info->calls;
    for (int pass = 0; pass < limit; pass++) {
        // Step 1.
        for (int o : info->outputQueue.toCall.members)
            info->changedNodes.add(info->outputs[static_cast<size_t>(o)].node);
        // Cleared before the calls, so that the test at the end of the pass sees only outputs
        // changed by this pass.
        info->outputQueue.toCall.clear();
        // Step 2.
        for (int n : info->changedNodes.members)
            EVTsettleNode(info, n);
        info->changedNodes.clear();
        // Step 3: the calls may schedule more calls of later passes.
        calls.clear();
        // The scheduled calls are moved to a local list and their flags cleared before any call is
        // made. An instance can then be scheduled again while this list is being worked through,
        // without altering the list under the loop.
        calls.swap(info->instQueue.toCall.members);
        for (int i : calls)
            info->instQueue.toCall.flags[static_cast<size_t>(i)] = 0;
        for (int i : calls)
            EVTcallInstance(circuit, i);
        calls.clear();
        // Step 4.
        if (mif_call_context.analysisKind == MIF_ANALYSIS_DC)
            info->statistics->opEventPasses++;
        // Step 5.
        if (info->outputQueue.toCall.members.empty())
            return ERR_OK;
    }
    // Reached when outputs are still changing after the last permitted pass.
    EVTwarnChangedOutputs(info);
    EVTreportWarning("Too many iteration passes in event-driven circuits");
    return ERR_ITERATION_LIMIT;
}

// Makes one event call of an instance: fills the arguments, prepares the ports, runs the model
// function, then collects messages, loads and outputs. EVTsettle uses it for scheduled instances
// and EVTdcConverge for hybrid ones.
void EVTcallInstance(CircuitRecord* circuit, int i)
{
    evt_info* info = EVTinfo(circuit);
    mif_instance* instance = info->instances[static_cast<size_t>(i)];
    // The instance of a card that failed is inert.
    if (!instance->event)
        return;
    bool transient = EVTinTransient();
    // Step 1.
    mif_call_args args {};
    // Set until the first call has completed, and passed on again below as firstCall in the call
    // context.
    args.init = instance->initialized ? 0 : 1;
    args.analysisKind = mif_call_context.analysisKind;
    args.analysisInit = 0;
    args.callKind = MIF_EVENT_CALL;
    args.time = transient ? mif_call_context.currentTime : 0;
    args.temperature = circuit->temp - EVT_KELVIN_OFFSET;
    args.connectionCount = instance->connectionCount;
    args.connections = instance->connections;
    args.paramCount = instance->paramCount;
    args.params = instance->params;
    args.instVarCount = instance->instVarCount;
    args.instVars = instance->instVars;
    mif_call_context.circuit = circuit;
    mif_call_context.currentInstance = instance;
    mif_call_context.errorText = EVTnoError;
    mif_call_context.callKind = MIF_EVENT_CALL;
    mif_call_context.firstCall = args.init;
    // Step 2.
    if (transient && instance->initialized)
        EVTbackupState(info, i);
    // Step 3.
    for (int c = 0; c < instance->connectionCount; c++) {
        mif_connection* conn = instance->connections[c];
        if (!conn || conn->isNull)
            continue;
        for (int p = 0; p < conn->size; p++) {
            mif_port* port = conn->ports[p];
            if (!port || port->isNull)
                continue;
            if (EVTisEventPort(port)) {
                // Load and message are cleared so that the collection after the call does not take
                // up values left from an earlier one.
                port->load = 0;
                port->message = nullptr;
                port->totalLoad = info->nodeData->totalLoad[static_cast<size_t>(port->eventNodeIndex)];
                if (conn->isOutput) {
                    // Preset to changed, so a model that leaves the flag alone has its output
                    // posted. In transient the model writes into a fresh event record, since the
                    // change takes effect only after its delay.
                    port->changed = 1;
                    if (transient)
                        port->output.pvalue = EVTfreshOutput(info, port->eventOutputIndex)->value;
                }
            } else if (circuit->mode & initJunction) {
                port->input.rvalue = 0;
            }
        }
    }
    // Step 4.
    const DeviceDescriptor* kind = DEVdescriptor(instance->model->modelType);
    // The descriptor holds the function under a general pointer type, so it is cast back before
    // use. With a null pointer the call is skipped, but the ports are still processed below.
    auto function = reinterpret_cast<mif_model_function>(kind->codeModelFunction);
    if (function)
        function(&args);
    // Step 5.
    for (int c = 0; c < instance->connectionCount; c++) {
        mif_connection* conn = instance->connections[c];
        if (!conn || conn->isNull)
            continue;
        for (int p = 0; p < conn->size; p++) {
            mif_port* port = conn->ports[p];
            if (!port || port->isNull || !EVTisEventPort(port))
                continue;
            if (port->message)
                EVTpostMessage(info, circuit, port->eventPortIndex, port->message);
            // Loads are added on the first call only, so repeated calls do not count the same port
            // again.
            if (!instance->initialized)
                info->nodeData->totalLoad[static_cast<size_t>(port->eventNodeIndex)] += port->load;
            // After posting, the record is either queued or still on the free list. The port's
            // pointer is cleared in transient so that it does not outlive this call.
            if (conn->isOutput) {
                EVTpostOutput(circuit, info, port);
                if (transient)
                    port->output.pvalue = nullptr;
            }
        }
    }
    // Step 6.
    if (transient)
        info->statistics->tranLoadCalls++;
    else if (mif_call_context.analysisKind == MIF_ANALYSIS_DC)
        info->statistics->opLoadCalls++;
    // Set last, because the state backup and the summing of loads above both depend on whether
    // this is the first call.
    instance->initialized = 1;
}

// Alternates between settling the event nodes and solving the analog part until neither disturbs
// the other. It returns the first error from either side, or the iteration limit when the
// alternations run out.
ErrorCode EVTdcConverge(CircuitRecord* circuit, int firstMode, int continueMode, int limit, int callAll)
{
    evt_info* info = EVTinfo(circuit);
    EventState* state = circuit->eventState;
    // Step 1.
    if (callAll) {
        for (size_t i = 0; i < info->instances.size(); i++)
            info->instQueue.toCall.add(static_cast<int>(i));
    }
    // Step 2.
    circuit->mode = firstMode;
    // Settled before the first analog solution, so that the solver starts from event values that
    // agree with each other.
    if (ErrorCode error = EVTsettle(circuit))
        return error;
    // Step 3.
    for (bool first = true;; first = false) {
        ErrorCode solved = ERR_OK;
        if (first) {
            solved = CKTsolveOperatingPoint(limit, circuit, firstMode, continueMode);
        } else {
            // Later rounds start from the previous solution, so a plain Newton solve is tried
            // first. The full operating point search is repeated only if that fails.
            circuit->mode = continueMode;
            if (CKTnewtonSolve(circuit, limit))
                solved = CKTsolveOperatingPoint(limit, circuit, firstMode, continueMode);
        }
        if (solved)
            return solved;
        // Hybrid instances are called after each analog solution. Any output they change lands in
        // the scheduled set, and that set decides whether another round is needed.
        for (int h = 0; h < state->hybridCount; h++)
            EVTcallInstance(circuit, state->hybridIndices[h]);
        info->statistics->opAlternations++;
        if (!state->opAlternate || info->outputQueue.toCall.members.empty())
            return ERR_OK;
        // Starting from a count of zero with a maximum of 3, a third solution that still changes
        // outputs ends here. A third one that changes nothing has already returned successfully
        // above.
        if (info->statistics->opAlternations >= state->maxOpAlternations) {
            EVTreportWarning("Too many analog/event-driven solution alternations");
            EVTwarnChangedOutputs(info);
            return ERR_ITERATION_LIMIT;
        }
        // The solver may have left the circuit in another mode. It is set back because the calls
        // made while settling read it, for instance to flag messages as belonging to the operating
        // point.
        circuit->mode = firstMode;
        if (ErrorCode error = EVTsettle(circuit))
            return error;
    }
}

// Stores a node only when its settled value differs from its last record; a node without records
// is stored in any case. Successive points with values 0, 0 and 1 therefore give two records, the
// first and the third.
void EVTstoreOpPoint(CircuitRecord* circuit, int stepFlag, double time)
{
    evt_info* info = EVTinfo(circuit);
    for (size_t n = 0; n < info->nodes.size(); n++) {
        const EvtChain<evt_node_value>& chain = info->nodeData->values[n];
        const node_type_desc* type = EVTnodeType(info, static_cast<int>(n));
        if (chain.tail && EVTequal(type, info->nodeData->settled[n].nodeValue, chain.tail->nodeValue))
            continue;
        EVTrecordNodeValue(info, static_cast<int>(n), stepFlag, time);
    }
}
