// The event services of code models (tagged event state that the
// event-driven layer backs up and rewinds, requests to be called again)
// and the zeroed allocator.
#include "mavric/cm_services.h"
#include "mavric/evt_data.h"

#include "circuit/codemodel.h"
#include "circuit/util/memory.h"

#include <cstdint>
#include <cstring>

namespace {

// The instance of the call in progress and its event number, or null.
mif_instance* cm_event_instance(evt_info** info)
{
    auto* instance = static_cast<mif_instance*>(mif_call_context.currentInstance);
    *info = EVTinfoIfAny(mif_call_context.circuit);
    // Callers index stateData straight after this one check, so a circuit without event state and
    // an instance not flagged for events both end here.
    if (!instance || !*info || !(*info)->stateData || !instance->event)
        return nullptr;
    return instance;
}

const char cm_no_event_instance[] = "ERROR - event services need an event-driven instance\n";

} // namespace

// Reserves a zeroed piece of event state under a tag. Failure returns null and sets errorText;
// success leaves errorText as it was.
void* cm_event_alloc(int tag, int bytes)
{
    evt_info* info = nullptr;
    mif_instance* instance = cm_event_instance(&info);
    if (!instance || bytes < 0) {
        mif_call_context.errorText = cm_no_event_instance;
        return nullptr;
    }
    if (instance->initialized) {
        mif_call_context.errorText = "ERROR - cm_event_alloc() - Cannot alloc when not initialization pass\n";
        return nullptr;
    }
    size_t i = static_cast<size_t>(instance->eventInstanceIndex);
    evt_state_data* data = info->stateData;
    // Tags need only be unique within one instance, since cm_event_get_ptr searches this same
    // list.
    for (const evt_state_desc& d : data->descriptors[i]) {
        if (d.tag == tag) {
            mif_call_context.errorText = "ERROR - cm_event_alloc() - Duplicate tag\n";
            return nullptr;
        }
    }
    // Pieces lie back to back: 8 bytes and then 4 get offsets 0 and 8, and the total becomes 12.
    int offset = data->totalSize[i];
    data->descriptors[i].push_back(evt_state_desc { tag, bytes, offset });
    data->totalSize[i] = offset + bytes;
    EvtChain<evt_state_block>& chain = data->blocks[i];
    if (!chain.head) {
        auto* block = new evt_state_block {};
        block->time = mif_call_context.currentTime;
        chain.append(block);
    }
    evt_state_block* block = chain.head;
    // The grown part starts zeroed, like the first allocation.
    block->data = mem_realloc(block->data, static_cast<size_t>(data->totalSize[i]) + 1);
    // The block holds totalSize + 1 bytes, so clearing bytes + 1 from offset ends exactly at its
    // end, even for a piece of 0 bytes.
    std::memset(static_cast<char*>(block->data) + offset, 0, static_cast<size_t>(bytes) + 1);
    // A later allocation may move the block, so fetch pointers again with cm_event_get_ptr instead
    // of keeping them.
    return static_cast<char*>(block->data) + offset;
}

void* cm_event_get_ptr(int tag, int timePoint)
{
    evt_info* info = nullptr;
    mif_instance* instance = cm_event_instance(&info);
    if (!instance) {
        mif_call_context.errorText = cm_no_event_instance;
        return nullptr;
    }
    if (!instance->initialized && timePoint != 0) {
        mif_call_context.errorText = "ERROR - cm_event_get_ptr() - Cannot get_ptr(tag,1) during initialization pass\n";
        return nullptr;
    }
    size_t i = static_cast<size_t>(instance->eventInstanceIndex);
    const evt_state_desc* found = nullptr;
    for (const evt_state_desc& d : info->stateData->descriptors[i])
        found = d.tag == tag ? &d : found;
    // The walk starts at the tail, which is time point 0, and goes back one block per step.
    evt_state_block* block = info->stateData->blocks[i].tail;
    if (!found || !block) {
        mif_call_context.errorText = "ERROR - cm_event_get_ptr() - Specified tag not found\n";
        return nullptr;
    }
    // Asking further back than the chain reaches gives its oldest block: with two blocks,
    // timePoint 5 yields the first.
    for (int k = 0; k < timePoint && block->previous; k++)
        block = block->previous;
    return static_cast<char*>(block->data) + found->offset;
}

int cm_event_queue(double time)
{
    evt_info* info = nullptr;
    mif_instance* instance = cm_event_instance(&info);
    if (!instance) {
        mif_call_context.errorText = cm_no_event_instance;
        return 1;
    }
    double now = mif_call_context.currentTime;
    // Written as a negation so that a NaN time is refused too, which time <= now would let
    // through.
    if (!(time > now)) {
        mif_call_context.errorText = "ERROR - cm_event_queue() - Event time cannot be <= current time\n";
        return 1;
    }
    EVTqueueInstEvent(mif_call_context.circuit, instance->eventInstanceIndex, now, time);
    return 0;
}

void* cm_alloc_count_size(size_t count, size_t size)
{
    // Leaving early on zero also keeps the division in the overflow test below from dividing by
    // zero.
    if (count == 0 || size == 0)
        return nullptr;
    // A product that does not fit asks for more than any memory holds.
    if (count > SIZE_MAX / size)
        return mem_alloc(SIZE_MAX);
    return mem_alloc(count * size);
}
