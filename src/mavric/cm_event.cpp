// The event services of code models and the zeroed allocator. The
// event-driven layer is not part of this build: the three event services
// leave their error text and fail.
#include "mavric/cm_services.h"

#include "circuit/codemodel.h"
#include "circuit/util/memory.h"

#include <cstdint>

namespace {

const char cm_no_events[] = "ERROR - event-driven services not available\n";

} // namespace

void* cm_event_alloc(int, int)
{
    mif_call_context.errorText = cm_no_events;
    return nullptr;
}

void* cm_event_get_ptr(int, int)
{
    mif_call_context.errorText = cm_no_events;
    return nullptr;
}

int cm_event_queue(double)
{
    mif_call_context.errorText = cm_no_events;
    return 1;
}

void* cm_alloc_count_size(size_t count, size_t size)
{
    if (count == 0 || size == 0)
        return nullptr;
    // A product that does not fit asks for more than any memory holds.
    if (count > SIZE_MAX / size)
        return mem_alloc(SIZE_MAX);
    return mem_alloc(count * size);
}
