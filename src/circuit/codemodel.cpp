#include "circuit/codemodel.h"

namespace {

MifCallContext MIFcontextAtStart()
{
    MifCallContext context {};
    context.temporaryBreakpoint = 1e30;
    return context;
}

} // namespace

MifCallContext mif_call_context = MIFcontextAtStart();
EventDrivenServices eventDrivenServices = {};

void mif_context_reset()
{
    mif_call_context = MIFcontextAtStart();
    eventDrivenServices = EventDrivenServices {};
}
