// The current-controlled switch's truncation operation: the step control
// of common/switch_state.cpp with its own margin.
#include "devices/elementary/csw/csw_defs.h"

namespace {

constexpr double CSW_MARGIN = 5e-5;

} // namespace

ErrorCode CSWtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return CSWtruncate(head, circuit, timeStep, CSW_MARGIN);
}
