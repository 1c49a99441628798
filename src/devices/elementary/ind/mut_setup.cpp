// Setting a mutual inductance up: finding the two inductors and the two
// branch-to-branch elements.
//
// A coupling that names an inductor the circuit does not have is reported
// as a warning and skipped: it keeps no inductor, stamps nothing and the
// setup goes on.
#include "devices/elementary/ind/ind_defs.h"

#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

namespace {

void MUTreport(int severity, const char* format, const char* first, const char* second)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { first ? first : "", second ? second : "" };
    activeFrontEnd->reportError(severity, format, names);
}

// The inductor of that name: 0 with the instance, 3 or 4 (reported, the
// instance stays null) when there is none, another lookup failure as it is.
ErrorCode MUTfindInductor(
    CircuitRecord* circuit, int inductorType, MutualInstance* here, char* name, InductorInstance** inductor)
{
    int type = inductorType;
    InstanceHeader* found = nullptr;
    ErrorCode error = CKTlookupInstance(circuit, &type, &found, name, nullptr, nullptr);
    *inductor = nullptr;
    if (error == ERR_NO_DEVICE || error == ERR_NO_MODEL) {
        MUTreport(ERR_WARNING, "%s: coupling to non-existant inductor %s.", here->header.instanceName, name);
        return error;
    }
    if (error)
        return error;
    *inductor = reinterpret_cast<InductorInstance*>(found);
    return ERR_OK;
}

} // namespace

ErrorCode MUTprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, MutualInstance>(head, [&](ModelHeader*, MutualInstance* here) -> ErrorCode {
        int inductorType = CKTdeviceTypeIndex("Inductor");
        if (inductorType < 0) {
            MUTreport(ERR_PANIC, "mutual inductor, but inductors not available!", nullptr, nullptr);
            return ERR_IMPOSSIBLE;
        }
        here->ind1 = nullptr;
        here->ind2 = nullptr;
        here->br1br2 = nullptr;
        here->br2br1 = nullptr;
        InductorInstance* first = nullptr;
        InductorInstance* second = nullptr;
        ErrorCode error1 = MUTfindInductor(circuit, inductorType, here, here->inductor1, &first);
        if (error1 && error1 != ERR_NO_DEVICE && error1 != ERR_NO_MODEL)
            return error1;
        ErrorCode error2 = MUTfindInductor(circuit, inductorType, here, here->inductor2, &second);
        if (error2 && error2 != ERR_NO_DEVICE && error2 != ERR_NO_MODEL)
            return error2;
        if (!first || !second)
            return ERR_OK; // skipped: warned above
        here->ind1 = first;
        here->ind2 = second;
        if (!(here->br1br2 = sparse_element_at(matrix, first->branch, second->branch)))
            return ERR_NO_MEMORY;
        if (!(here->br2br1 = sparse_element_at(matrix, second->branch, first->branch)))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
