// The event-driven state of a circuit (evt_info), kept behind the core's
// EventState::layerData, and the records of its queues and histories.
//
// Registration (EVTregisterPort, while A cards are parsed) fills the four
// lists of instances, nodes, ports and outputs, numbered in card order;
// EVTinit closes them and sizes the queues. Before every job the queues
// are emptied and a new set of job data (node values, state blocks,
// messages, statistics) is made and kept in the job history, so that the
// results of every finished analysis stay readable.
//
// Every history (a node's values, an instance's state blocks, a port's
// messages, a queue entry's events) is an EvtChain: a singly linked list
// with a tail and a last-accepted position and a free list. Records after
// the last-accepted position are tentative until EVTcommitTime; a rewind
// returns them to the free list.
#pragma once

#include "mavric/cm_library.h"

#include "circuit/circuit.h"

#include <string>
#include <vector>

// One pending call of an instance.
struct evt_inst_event {
    evt_inst_event* next;
    double eventTime;
    double postedTime;
};

// One pending change of an output.
struct evt_output_event {
    evt_output_event* next;
    double eventTime;
    double postedTime;
    int removed;
    double removedTime;
    void* value;
};

// One value of a node: the resolved value, one value per output when two
// or more outputs drive it, the inverted value when an input inverts it.
struct evt_node_value {
    evt_node_value* next;
    int stepFlag;  // 1: stored at an operating point or DC point
    double time;
    void** outputValues;
    void* nodeValue;
    void* invertedValue;
    // The node value itself when the node has the built-in digital type
    // (a stored value then needs no block of its own).
    alignas(8) char inlineValue[8];
};

struct evt_state_block {
    evt_state_block* next;
    evt_state_block* previous;
    double time;
    void* data;
};

struct evt_message {
    evt_message* next;
    int stepFlag;
    double time;
    char* text;
};

// A list of records with a tail, a last-accepted position (null: before
// the first record) and a free list of records for reuse.
template <class Record>
struct EvtChain {
    Record* head = nullptr;
    Record* tail = nullptr;
    Record* accepted = nullptr;
    Record* freeList = nullptr;

    Record* firstTentative() const { return accepted ? accepted->next : head; }
    // A record off the free list (or null), not yet linked.
    Record* takeFree()
    {
        Record* r = freeList;
        if (r)
            freeList = r->next;
        return r;
    }
    void append(Record* r)
    {
        r->next = nullptr;
        if (tail)
            tail->next = r;
        else
            head = r;
        tail = r;
    }
};

// A set of indices with a membership flag per index.
struct EvtIndexSet {
    std::vector<int> members;
    std::vector<char> flags;

    void size(int n)
    {
        members.clear();
        members.reserve(static_cast<size_t>(n));
        flags.assign(static_cast<size_t>(n), 0);
    }
    void add(int i)
    {
        if (!flags[static_cast<size_t>(i)]) {
            flags[static_cast<size_t>(i)] = 1;
            members.push_back(i);
        }
    }
    void clear()
    {
        for (int i : members)
            flags[static_cast<size_t>(i)] = 0;
        members.clear();
    }
    bool has(int i) const { return flags[static_cast<size_t>(i)] != 0; }
};

// A time-ordered queue of events per entry (instance or output). `current`
// is the last event taken (null: none taken), `accepted` the current
// position at the last commit.
template <class Event>
struct EvtQueueEntry {
    Event* head = nullptr;
    Event* current = nullptr;
    Event* accepted = nullptr;
    Event* freeList = nullptr;

    Event* nextToCome() const { return current ? current->next : head; }
};

template <class Event>
struct EvtQueue {
    std::vector<EvtQueueEntry<Event>> entries;
    double lastAcceptedTime = 0;
    double nextTime = 1e30;
    EvtIndexSet modified;
    EvtIndexSet pending;
    EvtIndexSet toCall;  // instance queue: to call; output queue: changed
};

// Registration records.
struct evt_node_record {
    std::string name;
    int type;
    int invertedInput;
    int portCount;
    int outputCount;
    std::vector<int> readers;  // instance numbers, each once
};

struct evt_port_record {
    int instance;
    int node;
    std::string nodeName;
    std::string instanceName;
    std::string connectionName;
    int portIndex;
    mif_port* port;
};

struct evt_output_record {
    int node;
    int outputIndex;  // within its node
    int instance;
    int port;
};

struct evt_state_desc {
    int tag;
    int size;
    int offset;
};

// The node data of one job. The records of the value lists come from
// slabs that live as long as the job's data.
struct evt_node_data {
    std::vector<evt_node_value*> slabs;
    size_t slabUsed = 0;
    std::vector<EvtChain<evt_node_value>> values;
    EvtIndexSet modified;
    std::vector<evt_node_value> working;
    std::vector<evt_node_value> settled;
    std::vector<double> totalLoad;
};

struct evt_state_data {
    std::vector<EvtChain<evt_state_block>> blocks;
    EvtIndexSet modified;
    std::vector<int> totalSize;
    std::vector<std::vector<evt_state_desc>> descriptors;
};

struct evt_message_data {
    std::vector<EvtChain<evt_message>> messages;
    EvtIndexSet modified;
};

// The five counters of one job, in eprint's order.
struct evt_statistics {
    int opAlternations;
    int opLoadCalls;
    int opEventPasses;
    int tranLoadCalls;
    int tranBackups;
};

struct evt_job {
    std::string name;
    evt_node_data* nodes;
    evt_state_data* states;
    evt_message_data* messages;
    evt_statistics* statistics;
};

struct evt_info {
    // Counts.
    int hybridOutputPorts = 0;
    // Registration, numbered in card order.
    std::vector<mif_instance*> instances;
    std::vector<evt_node_record> nodes;
    std::vector<evt_port_record> ports;
    std::vector<evt_output_record> outputs;
    // The queues and the changed-node set.
    EvtQueue<evt_inst_event> instQueue;
    EvtQueue<evt_output_event> outputQueue;
    EvtIndexSet changedNodes;
    // The job in progress (the last of the history).
    evt_node_data* nodeData = nullptr;
    evt_state_data* stateData = nullptr;
    evt_message_data* messageData = nullptr;
    evt_statistics* statistics = nullptr;
    std::vector<evt_job> jobs;
    // Scratch arrays: driver values for resolving, the calls of a pass.
    std::vector<void*> drivers;
    std::vector<int> calls;
};

// The layer's data of the circuit (made on first use).
evt_info* EVTinfo(CircuitRecord* circuit);
inline evt_info* EVTinfoIfAny(const CircuitRecord* circuit)
{
    return circuit && circuit->eventState ? static_cast<evt_info*>(circuit->eventState->layerData) : nullptr;
}
const node_type_desc* EVTnodeType(const evt_info* info, int node);

// evt_setup.cpp
// What the build hook EVTinit runs.
ErrorCode EVTinitCircuit(CircuitRecord* circuit);
// Sets the pass and alternation limits from the registration (EVTinit,
// and again after the deck's option cards).
void EVTsetCircuitLimits(CircuitRecord* circuit);
ErrorCode EVTresetQueues(CircuitRecord* circuit);
ErrorCode EVTallocData(CircuitRecord* circuit);
ErrorCode EVTaddJob(CircuitRecord* circuit);
ErrorCode EVTbindPortPointers(CircuitRecord* circuit);
void EVTrelease(CircuitRecord* circuit);

// evt_queue.cpp
void EVTqueueInstEvent(CircuitRecord* circuit, int instance, double posted, double time);
void EVTqueueOutputEvent(CircuitRecord* circuit, int output, evt_output_event* event, double posted, double time);
double EVTearliestEvent(CircuitRecord* circuit);
void EVTpopOutputEvents(CircuitRecord* circuit, double time);
void EVTpopInstEvents(CircuitRecord* circuit, double time);
void EVTcommitTime(CircuitRecord* circuit, double time);
void EVTrewindNodes(CircuitRecord* circuit, double time);
void EVTrewindStates(CircuitRecord* circuit, double time);
void EVTrewindMessages(CircuitRecord* circuit, double time);
void EVTrewindInstQueue(CircuitRecord* circuit, double time);
void EVTrewindOutputQueue(CircuitRecord* circuit, double time);
// Applies a due output value to its node (evt_settle.cpp).
void EVTapplyOutputEvent(CircuitRecord* circuit, void* value, int output);

// evt_settle.cpp
ErrorCode EVTsettle(CircuitRecord* circuit);
void EVTcallInstance(CircuitRecord* circuit, int instance);
ErrorCode EVTdcConverge(CircuitRecord* circuit, int firstMode, int continueMode, int limit, int callAll);
void EVTstoreOpPoint(CircuitRecord* circuit, int stepFlag, double time);

// evt_results.cpp
struct vec_record;
struct WordListNode;
vec_record* EVTnodeVector(const char* name);
void com_eprint(WordListNode* words);
