// The arbitrary source in the small-signal and pole-zero matrices: the
// partials at the operating point, stamped without a right-hand side.
#include "devices/elementary/asrc/asrc.h"

#include "devices/common/dev_visit.h"

namespace {

// The partials at the last solution, stamped.
ErrorCode ASRCstampAtSolution(AsrcInstance* here, CircuitRecord* circuit)
{
    double f = 0.0;
    const double* x = nullptr;
    const double* d = nullptr;
    if (ErrorCode error = ASRCevaluate(here, circuit, &f, &x, &d))
        return error;
    ASRCstampPartials(here, d);
    return ERR_OK;
}

} // namespace

ErrorCode ASRCloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<ModelHeader, AsrcInstance>(head, [&](ModelHeader*, AsrcInstance* here) -> ErrorCode {
        if (here->smallSignalKept) {
            ASRCstampPartials(here, here->smallSignalValues);
            return ERR_OK;
        }
        // No small-signal initialisation has run (an analysis that
        // assembles its AC points without one): the partials at the
        // last solution, as the pole-zero load takes them.
        return ASRCstampAtSolution(here, circuit);
    });
}

ErrorCode ASRCloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return DEVvisitOwned<ModelHeader, AsrcInstance>(
        head, [&](ModelHeader*, AsrcInstance* here) -> ErrorCode { return ASRCstampAtSolution(here, circuit); });
}
