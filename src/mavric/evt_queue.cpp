// The instance and output queues: posting, popping at the earliest time,
// and committing or rewinding the tentative part of every history when the
// analog solver accepts or rejects a time point.
#include "mavric/evt_data.h"

#include <algorithm>

namespace {

constexpr double EVT_NO_EVENT = 1e30;

// Rebuilds the pending set (entries with an event after their current
// position) and the queue's next time.
template <class Event>
void EVTrebuildPending(EvtQueue<Event>& queue)
{
    std::vector<int>& members = queue.pending.members;
    double next = EVT_NO_EVENT;
    size_t kept = 0;
    for (int i : members) {
        Event* e = queue.entries[static_cast<size_t>(i)].nextToCome();
        if (!e) {
            queue.pending.flags[static_cast<size_t>(i)] = 0;
            continue;
        }
        next = std::min(next, e->eventTime);
        members[kept++] = i;
    }
    members.resize(kept);
    queue.nextTime = next;
}

// The common part of both pops: each pending entry whose next event is due
// at t moves past it (and past the cancelled events that follow it).
template <class Event, class Due>
void EVTpop(EvtQueue<Event>& queue, double t, Due due)
{
    if (queue.pending.members.empty() || t != queue.nextTime)
        return;
    for (int i : queue.pending.members) {
        auto& entry = queue.entries[static_cast<size_t>(i)];
        Event* e = entry.nextToCome();
        if (!e || e->eventTime != t)
            continue;
        due(i, e);
        entry.current = e;
        if constexpr (requires { e->removed; }) {
            while (entry.current->next && entry.current->next->removed)
                entry.current = entry.current->next;
        }
        queue.modified.add(i);
    }
    EVTrebuildPending(queue);
}

// Events after the last-accepted position that were posted after t go
// back to the free list; the current position returns to the last event
// due at or before t.
template <class Event, class Release>
void EVTrewindQueue(EvtQueue<Event>& queue, double t, Release release)
{
    for (int i : queue.modified.members) {
        auto& entry = queue.entries[static_cast<size_t>(i)];
        Event** link = entry.accepted ? &entry.accepted->next : &entry.head;
        while (*link) {
            Event* e = *link;
            if constexpr (requires { e->removed; }) {
                if (e->removed && e->removedTime > t)
                    e->removed = 0;
            }
            if (e->postedTime > t) {
                *link = e->next;
                release(i, entry, e);
            } else {
                link = &e->next;
            }
        }
        entry.current = entry.accepted;
        while (entry.nextToCome() && entry.nextToCome()->eventTime <= t)
            entry.current = entry.nextToCome();
        queue.pending.add(i);
    }
    EVTrebuildPending(queue);
    // Entries whose tentative events were all posted by the last accepted
    // time have nothing left to rewind.
    std::vector<int>& members = queue.modified.members;
    size_t kept = 0;
    for (int i : members) {
        auto& entry = queue.entries[static_cast<size_t>(i)];
        bool tentative = false;
        for (Event* e = entry.accepted ? entry.accepted->next : entry.head; e && !tentative; e = e->next)
            tentative = e->postedTime > queue.lastAcceptedTime;
        tentative = tentative || entry.current != entry.accepted;
        if (tentative)
            members[kept++] = i;
        else
            queue.modified.flags[static_cast<size_t>(i)] = 0;
    }
    members.resize(kept);
}

// The taken events are permanent now: they go back to the free list, and
// the list starts with the events still to come.
template <class Event>
void EVTcommitQueue(EvtQueue<Event>& queue, double t)
{
    for (int i : queue.modified.members) {
        auto& entry = queue.entries[static_cast<size_t>(i)];
        if (Event* last = entry.current) {
            Event* rest = last->next;
            last->next = entry.freeList;
            entry.freeList = entry.head;
            entry.head = rest;
        }
        entry.current = nullptr;
        entry.accepted = nullptr;
    }
    queue.modified.clear();
    queue.lastAcceptedTime = t;
}

template <class Record>
void EVTcommitChains(std::vector<EvtChain<Record>>& chains, EvtIndexSet& modified)
{
    for (int i : modified.members)
        chains[static_cast<size_t>(i)].accepted = chains[static_cast<size_t>(i)].tail;
    modified.clear();
}

// The records after the last-accepted position stamped later than t go to
// the free list; false when no tentative record remains.
template <class Record>
bool EVTrewindChain(EvtChain<Record>& chain, double t)
{
    Record* keep = chain.accepted;
    Record* r = chain.firstTentative();
    while (r && r->time <= t) {
        keep = r;
        r = r->next;
    }
    if (r) {
        chain.tail->next = chain.freeList;
        chain.freeList = r;
        if (keep)
            keep->next = nullptr;
        else
            chain.head = nullptr;
        chain.tail = keep;
    }
    return chain.tail != chain.accepted;
}

template <class Record, class Kept>
void EVTrewindChains(std::vector<EvtChain<Record>>& chains, EvtIndexSet& modified, double t, Kept kept)
{
    std::vector<int>& members = modified.members;
    size_t left = 0;
    for (int i : members) {
        EvtChain<Record>& chain = chains[static_cast<size_t>(i)];
        bool tentative = EVTrewindChain(chain, t);
        kept(i, chain);
        if (tentative)
            members[left++] = i;
        else
            modified.flags[static_cast<size_t>(i)] = 0;
    }
    members.resize(left);
}

} // namespace

void EVTqueueInstEvent(CircuitRecord* circuit, int instance, double posted, double time)
{
    evt_info* info = EVTinfo(circuit);
    auto& queue = info->instQueue;
    if (queue.pending.members.empty() || time < queue.nextTime)
        queue.nextTime = time;
    auto& entry = queue.entries[static_cast<size_t>(instance)];
    evt_inst_event** link = entry.current ? &entry.current->next : &entry.head;
    while (*link && (*link)->eventTime < time)
        link = &(*link)->next;
    if (*link && (*link)->eventTime == time)
        return;  // already requested
    evt_inst_event* e = entry.freeList;
    if (e)
        entry.freeList = e->next;
    else
        e = new evt_inst_event;
    *e = { *link, time, posted };
    *link = e;
    queue.modified.add(instance);
    queue.pending.add(instance);
}

void EVTqueueOutputEvent(CircuitRecord* circuit, int output, evt_output_event* event, double posted, double time)
{
    evt_info* info = EVTinfo(circuit);
    auto& queue = info->outputQueue;
    event->eventTime = time;
    event->postedTime = posted;
    event->removed = 0;
    event->removedTime = 0;
    if (queue.pending.members.empty() || time < queue.nextTime)
        queue.nextTime = time;
    auto& entry = queue.entries[static_cast<size_t>(output)];
    evt_output_event** link = entry.current ? &entry.current->next : &entry.head;
    while (*link && (*link)->eventTime < time)
        link = &(*link)->next;
    // A new posting cancels every pending change at the same or a later time.
    for (evt_output_event* later = *link; later; later = later->next) {
        if (!later->removed) {
            later->removed = 1;
            later->removedTime = posted;
        }
    }
    event->next = *link;
    *link = event;
    queue.modified.add(output);
    queue.pending.add(output);
}

double EVTearliestEvent(CircuitRecord* circuit)
{
    evt_info* info = EVTinfoIfAny(circuit);
    if (!info)
        return EVT_NO_EVENT;
    double t = EVT_NO_EVENT;
    if (!info->instQueue.pending.members.empty())
        t = std::min(info->instQueue.nextTime, EVT_NO_EVENT);
    if (!info->outputQueue.pending.members.empty())
        t = std::min(t, info->outputQueue.nextTime);
    return t;
}

void EVTpopOutputEvents(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfo(circuit);
    EVTpop(info->outputQueue, time, [&](int o, evt_output_event* e) { EVTapplyOutputEvent(circuit, e->value, o); });
}

void EVTpopInstEvents(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfo(circuit);
    EVTpop(info->instQueue, time, [&](int i, evt_inst_event*) { info->instQueue.toCall.add(i); });
}

void EVTcommitTime(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfoIfAny(circuit);
    if (!info || info->instances.empty() || !info->nodeData)
        return;
    EVTcommitQueue(info->instQueue, time);
    EVTcommitQueue(info->outputQueue, time);
    EVTcommitChains(info->nodeData->values, info->nodeData->modified);
    EVTcommitChains(info->stateData->blocks, info->stateData->modified);
    EVTcommitChains(info->messageData->messages, info->messageData->modified);
}

void EVTrewindNodes(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfo(circuit);
    evt_node_data* data = info->nodeData;
    // One rewind of the five is one time-step backup.
    info->statistics->tranBackups++;
    EVTrewindChains(data->values, data->modified, time, [&](int n, EvtChain<evt_node_value>& chain) {
        const evt_node_value* last = chain.tail;
        if (!last)
            return;
        const node_type_desc* type = EVTnodeType(info, n);
        int outputs = info->nodes[static_cast<size_t>(n)].outputCount;
        for (evt_node_value* to : { &data->working[static_cast<size_t>(n)], &data->settled[static_cast<size_t>(n)] }) {
            type->copy(last->nodeValue, to->nodeValue);
            if (last->invertedValue && to->invertedValue)
                type->copy(last->invertedValue, to->invertedValue);
            for (int o = 0; outputs >= 2 && o < outputs; o++)
                type->copy(last->outputValues[o], to->outputValues[o]);
        }
    });
}

void EVTrewindStates(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfo(circuit);
    EVTrewindChains(info->stateData->blocks, info->stateData->modified, time, [](int, auto&) {});
}

void EVTrewindMessages(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfo(circuit);
    EVTrewindChains(info->messageData->messages, info->messageData->modified, time, [](int, auto&) {});
}

void EVTrewindInstQueue(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfo(circuit);
    EVTrewindQueue(info->instQueue, time, [](int, auto& entry, evt_inst_event* e) {
        e->next = entry.freeList;
        entry.freeList = e;
    });
}

void EVTrewindOutputQueue(CircuitRecord* circuit, double time)
{
    evt_info* info = EVTinfo(circuit);
    EVTrewindQueue(info->outputQueue, time, [](int, auto& entry, evt_output_event* e) {
        e->next = entry.freeList;
        entry.freeList = e;
    });
}
