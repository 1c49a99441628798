// Building the event-driven part of a circuit: the registration of event
// ports while A cards are parsed, EVTinit after the deck is read, and the
// preparations of every job (queues emptied, new job data, port pointers).
#include "mavric/evt_data.h"
#include "mavric/evt_types.h"

#include "circuit/codemodel.h"
#include "circuit/task.h"
#include "circuit/util/memory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The code of a node that is both analog and event-driven.
constexpr ErrorCode EVT_MIXED_NODE = 100;

// Step 1 of registration: the instance's number.
int EVTregisterInstance(evt_info* info, mif_instance* instance)
{
    // The list is searched by pointer because ports register one at a time: the second port of an
    // instance finds the entry its first port made, so the instance keeps one number however many
    // event ports it has.
    for (size_t i = 0; i < info->instances.size(); i++) {
        if (info->instances[i] == instance)
            return instance->eventInstanceIndex = static_cast<int>(i);
    }
    // Numbers are positions in this list, and the queues, the job's state tables and the nodes'
    // reader lists use them as indexes, so entries may be appended but not removed or reordered.
    info->instances.push_back(instance);
    return instance->eventInstanceIndex = static_cast<int>(info->instances.size() - 1);
}

// Step 3: the node's number, or -1 when it exists with another type.
int EVTregisterNode(evt_info* info, const char* name, int type)
{
    // A node is found by its exact name, and its type is compared only after that. With "q"
    // registered as type 0, asking for "q" with type 0 gives its number, and with type 1 gives -1
    // and leaves the table unchanged.
    for (size_t n = 0; n < info->nodes.size(); n++) {
        if (info->nodes[n].name == name)
            return info->nodes[n].type == type ? static_cast<int>(n) : -1;
    }
    info->nodes.push_back(evt_node_record { name, type, 0, 0, 0, {} });
    return static_cast<int>(info->nodes.size() - 1);
}

// The type's dismantle runs first, while the value can still be read, and then the block itself
// goes. With no type, or no dismantle, just the block is released.
void EVTfreeValue(const node_type_desc* type, void* value)
{
    if (!value)
        return;
    if (type && type->dismantle)
        type->dismantle(value);
    mem_release(value);
}

// Gives null when the type is null or has no create function, so callers must be ready to store a
// null value.
void* EVTnewValue(const node_type_desc* type)
{
    void* value = nullptr;
    if (type && type->create)
        type->create(&value);
    // A value that is not null proves that type is not null either, since create alone could have
    // set it.
    if (value && type->initialize)
        type->initialize(value);
    return value;
}

void EVTfreeNodeValue(const node_type_desc* type, const evt_node_record& node, evt_node_value* v)
{
    // A nodeValue equal to inlineValue was not allocated by itself, so it must not be released as
    // a separate block.
    if (v->nodeValue != v->inlineValue)
        EVTfreeValue(type, v->nodeValue);
    EVTfreeValue(type, v->invertedValue);
    if (v->outputValues) {
        // The array carries no length, so node.outputCount must still be the count it was
        // allocated with; no output may be registered for the node in between.
        for (int o = 0; o < node.outputCount; o++)
            EVTfreeValue(type, v->outputValues[o]);
        mem_release(v->outputValues);
    }
}

template <class Record, class Free>
void EVTfreeChain(Record* r, Free free)
{
    while (r) {
        // The link is read before the callback runs, because the callback may delete the record
        // that holds it.
        Record* next = r->next;
        free(r);
        r = next;
    }
}

// Releases the records in use as well as those kept on the free list, then clears the chain so
// that it holds no pointer to a deleted record.
template <class Record, class Free>
void EVTfreeWholeChain(EvtChain<Record>& chain, Free free)
{
    EVTfreeChain(chain.head, free);
    EVTfreeChain(chain.freeList, free);
    chain = {};
}

// Needs info->nodes and the node-type table intact, since both tell how each value is taken apart.
// The job ends up empty, and freeing it again would do nothing.
void EVTfreeJob(evt_info* info, evt_job& job)
{
    if (evt_node_data* data = job.nodes) {
        for (size_t n = 0; n < data->values.size(); n++) {
            const node_type_desc* type = EVTnodeType(info, static_cast<int>(n));
            const evt_node_record& node = info->nodes[n];
            // The callback releases what a value record points to and not the record, unlike the
            // state and message callbacks below, which delete theirs.
            EVTfreeWholeChain(data->values[n], [&](evt_node_value* v) { EVTfreeNodeValue(type, node, v); });
            EVTfreeNodeValue(type, node, &data->working[n]);
            EVTfreeNodeValue(type, node, &data->settled[n]);
        }
        // The slabs go after the chains have been walked, because the records in the chains, with
        // their next links, lie in them.
        for (evt_node_value* slab : data->slabs)
            mem_release(slab);
        delete data;
    }
    if (evt_state_data* data = job.states) {
        for (auto& chain : data->blocks) {
            EVTfreeWholeChain(chain, [](evt_state_block* b) {
                mem_release(b->data);
                delete b;
            });
        }
        delete data;
    }
    if (evt_message_data* data = job.messages) {
        for (auto& chain : data->messages) {
            EVTfreeWholeChain(chain, [](evt_message* m) {
                mem_release(m->text);
                delete m;
            });
        }
        delete data;
    }
    delete job.statistics;
    job = {};
}

// Drops every event but keeps the number of entries, so a queue sized by EVTinitCircuit can be
// used again without a new sizing.
template <class Event, class Free>
void EVTemptyQueue(EvtQueue<Event>& queue, Free free)
{
    for (auto& entry : queue.entries) {
        EVTfreeChain(entry.head, free);
        EVTfreeChain(entry.freeList, free);
        entry = {};
    }
    queue.lastAcceptedTime = 0;
    queue.nextTime = 1e30;
    queue.modified.clear();
    queue.pending.clear();
    queue.toCall.clear();
}

// An event does not know its value's type; the type is reached from the output's number through
// the node it drives.
void EVTfreeOutputEvent(evt_info* info, int output, evt_output_event* e)
{
    EVTfreeValue(EVTnodeType(info, info->outputs[static_cast<size_t>(output)].node), e->value);
    delete e;
}

void EVTemptyQueues(evt_info* info)
{
    EVTemptyQueue(info->instQueue, [](evt_inst_event* e) { delete e; });
    // Output events are freed by index here, since EVTfreeOutputEvent needs the output's number,
    // which the callback of EVTemptyQueue does not receive.
    for (size_t o = 0; o < info->outputQueue.entries.size(); o++) {
        auto& entry = info->outputQueue.entries[o];
        auto free = [&](evt_output_event* e) { EVTfreeOutputEvent(info, static_cast<int>(o), e); };
        EVTfreeChain(entry.head, free);
        EVTfreeChain(entry.freeList, free);
        entry = {};
    }
    // The entries are already empty at this point, so the callback has nothing to free and the
    // call resets just the times and the sets.
    EVTemptyQueue(info->outputQueue, [](evt_output_event*) {});
    info->changedNodes.clear();
}

// A working or settled value of a new job: every part made and set.
void EVTmakeNodeValue(const node_type_desc* type, const evt_node_record& node, evt_node_value* v)
{
    *v = {};
    v->nodeValue = EVTnewValue(type);
    // Separate output values exist only where two or more outputs drive the node. A single output
    // writes nodeValue directly, and EVTbindPortPointers makes its choice by the same test, so the
    // two must change together.
    if (node.outputCount >= 2) {
        v->outputValues = mem_alloc_array<void*>(static_cast<size_t>(node.outputCount));
        for (int o = 0; o < node.outputCount; o++)
            v->outputValues[o] = EVTnewValue(type);
    }
    if (node.invertedInput)
        v->invertedValue = EVTnewValue(type);
}

} // namespace

evt_info* EVTinfo(CircuitRecord* circuit)
{
    // The first caller creates the tables. Functions that must not create them for a circuit
    // without event nodes use EVTinfoIfAny instead.
    if (!circuit->eventState->layerData)
        circuit->eventState->layerData = new evt_info;
    return static_cast<evt_info*>(circuit->eventState->layerData);
}

// The node number must be valid, but the type is checked against the table: an index outside it,
// as after the table's release, gives null.
const node_type_desc* EVTnodeType(const evt_info* info, int node)
{
    int type = info->nodes[static_cast<size_t>(node)].type;
    return type >= 0 && type < cm_node_type_count ? cm_node_types[type] : nullptr;
}

bool EVTregisterPort(mif_instance* instance, CircuitRecord* circuit, char** error, const char* nodeName,
                     const char* kindText, int connection, int port)
{
    evt_info* info = EVTinfo(circuit);
    // The instance is registered before the checks below, so it stays in the list even when its
    // port is refused. EVTbindPortPointers therefore skips instances without the event flag.
    int number = EVTregisterInstance(info, instance);
    circuit->eventState->instanceCount = static_cast<int>(info->instances.size());
    int type = cm_node_type_index(kindText);
    if (type < 0) {
        *error = txt_clone("Unrecognized connection type");
        return false;
    }
    mif_connection* conn = instance->connections[connection];
    mif_port* p = conn->ports[port];
    // Checked before the node is registered, so a port refused here adds no node.
    if (p->invert && !cm_node_types[type]->invert) {
        *error = txt_clone("Connection type cannot be inverted");
        return false;
    }
    int node = EVTregisterNode(info, nodeName, type);
    if (node < 0) {
        *error = txt_clone("Node cannot have two different types");
        return false;
    }
    p->eventNodeIndex = node;
    // This reference points into a vector, so nothing may be appended to info->nodes while it is
    // in use.
    evt_node_record& record = info->nodes[static_cast<size_t>(node)];
    // One inverted reader is enough to give the node an inverted value, and a later plain reader
    // does not clear the mark. Inverted outputs do not count here.
    if (conn->isInput && !record.invertedInput)
        record.invertedInput = p->invert;
    record.portCount++;
    if (conn->isOutput)
        record.outputCount++;
    // An instance that reads the node through several ports is entered once in the reader list.
    if (conn->isInput) {
        bool known = false;
        for (int reader : record.readers)
            known = known || reader == number;
        if (!known)
            record.readers.push_back(number);
    }
    info->ports.push_back(evt_port_record { number, node, nodeName, instance->instanceName ? instance->instanceName : "",
                                            conn->name ? conn->name : "", port, p });
    p->eventPortIndex = static_cast<int>(info->ports.size() - 1);
    if (conn->isOutput) {
        // The count was already raised above, hence the -1. If two ports drive the first node and
        // a third drives another, the third gets eventOutputIndex 2 in the whole circuit but
        // nodeOutputIndex 0 on its own node.
        info->outputs.push_back(evt_output_record { node, record.outputCount - 1, number, p->eventPortIndex });
        p->eventOutputIndex = static_cast<int>(info->outputs.size() - 1);
        p->nodeOutputIndex = record.outputCount - 1;
    }
    return true;
}

// Runs once all cards are parsed, because the sizes of the queues and sets are taken from the
// finished tables. A circuit without event instances returns at once and keeps its state as it
// was.
ErrorCode EVTinitCircuit(CircuitRecord* circuit)
{
    evt_info* info = EVTinfoIfAny(circuit);
    EventState* state = circuit->eventState;
    if (!info || info->instances.empty())
        return ERR_OK;
    // Step 1: hybrid instances and their output ports.
    std::vector<int> hybrids;
    // Counted from zero on every call, so a repeated call does not add to the earlier total.
    info->hybridOutputPorts = 0;
    for (size_t i = 0; i < info->instances.size(); i++) {
        mif_instance* instance = info->instances[i];
        if (!(instance->analog && instance->event))
            continue;
        hybrids.push_back(static_cast<int>(i));
        for (int c = 0; c < instance->connectionCount; c++) {
            mif_connection* conn = instance->connections[c];
            if (!conn || conn->isNull || !conn->isOutput)
                continue;
            // Adds one for each port that exists and is not null: a list of three ports with one
            // null adds 2.
            for (int p = 0; p < conn->size; p++)
                info->hybridOutputPorts += conn->ports[p] && !conn->ports[p]->isNull;
        }
    }
    // Step 2: no name may be both an analog and an event node.
    for (const evt_node_record& node : info->nodes) {
        // This return comes before the hybrid list and the queues are touched, so after a name
        // clash both still hold what they had before the call.
        for (NodeRecord* analog = circuit->nodeList; analog; analog = analog->next) {
            if (analog->name && node.name == analog->name) {
                std::string text = "ERROR - node " + node.name + " cannot be both analog and digital";
                std::printf("%s\n", text.c_str());
                set_pending_error(text.c_str(), nullptr);
                return EVT_MIXED_NODE;
            }
        }
    }
    // Step 3: the hybrid list the core reads.
    mem_release(state->hybridIndices);
    state->hybridCount = static_cast<int>(hybrids.size());
    // One element more than needed keeps the requested size above zero when there are no hybrid
    // instances.
    state->hybridIndices = mem_alloc_array<int>(hybrids.size() + 1);
    for (size_t h = 0; h < hybrids.size(); h++)
        state->hybridIndices[h] = hybrids[h];
    // Step 4: the queues and sets.
    int instances = static_cast<int>(info->instances.size());
    int outputs = static_cast<int>(info->outputs.size());
    // The old events must be freed before the assignments below, which overwrite the chain
    // pointers that lead to them.
    EVTemptyQueues(info);
    info->instQueue.entries.assign(static_cast<size_t>(instances), {});
    info->outputQueue.entries.assign(static_cast<size_t>(outputs), {});
    for (auto* set : { &info->instQueue.modified, &info->instQueue.pending, &info->instQueue.toCall })
        set->size(instances);
    for (auto* set : { &info->outputQueue.modified, &info->outputQueue.pending, &info->outputQueue.toCall })
        set->size(outputs);
    info->changedNodes.size(static_cast<int>(info->nodes.size()));
    EVTsetCircuitLimits(circuit);
    return ERR_OK;
}

void EVTsetCircuitLimits(CircuitRecord* circuit)
{
    // Step 5 of EVTinit: the pass limit from the outputs, the alternation
    // limit from the hybrid instances' output ports.
    const evt_info* info = EVTinfoIfAny(circuit);
    if (!info || info->instances.empty())
        return;
    // With 4 outputs and 3 hybrid output ports the limits become 5 passes and 4 alternations; with
    // neither, both are 1.
    circuit->eventState->maxEventIterations = static_cast<int>(info->outputs.size()) + 1;
    circuit->eventState->maxOpAlternations = info->hybridOutputPorts + 1;
}

ErrorCode EVTresetQueues(CircuitRecord* circuit)
{
    if (evt_info* info = EVTinfoIfAny(circuit))
        EVTemptyQueues(info);
    return ERR_OK;
}

// Makes a fresh set of node, state and message data, sized by the registered tables, so
// registration must be complete. EVTaddJob then records the set, and EVTbindPortPointers connects
// the ports to it.
ErrorCode EVTallocData(CircuitRecord* circuit)
{
    evt_info* info = EVTinfo(circuit);
    size_t nodes = info->nodes.size();
    size_t instances = info->instances.size();
    size_t ports = info->ports.size();
    auto* nodeData = new evt_node_data;
    nodeData->values.assign(nodes, {});
    nodeData->modified.size(static_cast<int>(nodes));
    nodeData->working.resize(nodes);
    nodeData->settled.resize(nodes);
    nodeData->totalLoad.assign(nodes, 0.0);
    for (size_t n = 0; n < nodes; n++) {
        const node_type_desc* type = EVTnodeType(info, static_cast<int>(n));
        EVTmakeNodeValue(type, info->nodes[n], &nodeData->working[n]);
        EVTmakeNodeValue(type, info->nodes[n], &nodeData->settled[n]);
    }
    auto* stateData = new evt_state_data;
    stateData->blocks.assign(instances, {});
    stateData->modified.size(static_cast<int>(instances));
    stateData->totalSize.assign(instances, 0);
    stateData->descriptors.assign(instances, {});
    auto* messageData = new evt_message_data;
    messageData->messages.assign(ports, {});
    messageData->modified.size(static_cast<int>(ports));
    // The previous pointers are replaced without being freed, because that data belongs to the job
    // that recorded it. EVTrelease finds data through info->jobs, so each set has to be recorded
    // before the next one is made.
    info->nodeData = nodeData;
    info->stateData = stateData;
    info->messageData = messageData;
    info->statistics = new evt_statistics {};
    return ERR_OK;
}

ErrorCode EVTaddJob(CircuitRecord* circuit)
{
    evt_info* info = EVTinfo(circuit);
    JobHeader* job = circuit->currentJob;
    // The job takes the same pointers that info holds, not copies: while it is the newest job,
    // changes made through info show in it.
    info->jobs.push_back(evt_job { job && job->name ? job->name : "", info->nodeData, info->stateData,
                                   info->messageData, info->statistics });
    return ERR_OK;
}

// Must run again after every EVTallocData, or the ports would go on using the values of the job
// before.
ErrorCode EVTbindPortPointers(CircuitRecord* circuit)
{
    evt_info* info = EVTinfo(circuit);
    evt_node_data* data = info->nodeData;
    for (mif_instance* instance : info->instances) {
        if (!instance->event)
            continue;  // a card that failed
        // Every call of a new job starts as the first one.
        instance->initialized = 0;
        for (int c = 0; c < instance->connectionCount; c++) {
            mif_connection* conn = instance->connections[c];
            if (!conn || conn->isNull)
                continue;
            for (int p = 0; p < conn->size; p++) {
                mif_port* port = conn->ports[p];
                if (!port || port->isNull || (port->kind != pk_digital && port->kind != pk_user_defined))
                    continue;
                size_t n = static_cast<size_t>(port->eventNodeIndex);
                // Inputs read the settled value and outputs write the working one, so a model's
                // writes do not disturb what it or others are reading. The inverted value exists
                // because EVTregisterPort marked the node when this port was registered.
                if (conn->isInput)
                    port->input.pvalue = port->invert ? data->settled[n].invertedValue : data->settled[n].nodeValue;
                if (conn->isOutput) {
                    // On a node with one output the port writes nodeValue itself; with two, the
                    // ports write slots 0 and 1 of outputValues.
                    const evt_node_record& node = info->nodes[n];
                    port->output.pvalue = node.outputCount >= 2 ? data->working[n].outputValues[port->nodeOutputIndex]
                                                                : data->working[n].nodeValue;
                }
            }
        }
    }
    return ERR_OK;
}

void EVTrelease(CircuitRecord* circuit)
{
    evt_info* info = EVTinfoIfAny(circuit);
    if (!info)
        return;
    // Queues and jobs are freed while info still exists, since finding a value's type takes its
    // output and node tables.
    EVTemptyQueues(info);
    for (evt_job& job : info->jobs)
        EVTfreeJob(info, job);
    delete info;
    // With the pointer cleared, a second release returns early and a later EVTinfo starts with
    // empty tables.
    circuit->eventState->layerData = nullptr;
}
