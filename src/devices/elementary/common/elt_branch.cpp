// The branch-current unknowns the elementary kinds share.
#include "devices/elementary/common/elt_branch.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_visit.h"

namespace {

// Makes the unknown "<name>#<suffix>" through make into *equation unless it
// is made already (nonzero).
ErrorCode ELTmakeUnknownBy(ErrorCode (*make)(CircuitRecord*, NodeRecord**, char*, const char*), CircuitRecord* circuit,
    char* name, int* equation, const char* suffix)
{
    // A branch may exist before its owner is prepared: if a lookup made equation 7 for a
    // controlling source, that source's own prepare finds 7 here and keeps it.
    if (*equation != 0)
        return ERR_OK;
    NodeRecord* node = nullptr;
    // On failure *equation stays 0, so the unknown still counts as not made.
    if (ErrorCode error = make(circuit, &node, name, suffix))
        return error;
    *equation = node->equation;
    return ERR_OK;
}

} // namespace

ErrorCode ELTmakeBranch(CircuitRecord* circuit, char* name, int* branch)
{
    return ELTmakeUnknownBy(&CKTaddBranchUnknown, circuit, name, branch, "branch");
}

ErrorCode ELTmakeNodeUnknown(CircuitRecord* circuit, char* name, int* equation, const char* suffix)
{
    return ELTmakeUnknownBy(&CKTaddNodeUnknown, circuit, name, equation, suffix);
}

// Searches every model's instances and makes the branch of the match if needed, which lets a
// controlled source be prepared before its control.
int ELTbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->instanceName != name)
                continue;
            // The cast holds only for records that keep their branch right after the header, which
            // CcvsInstance asserts for itself.
            auto* here = reinterpret_cast<BranchInstanceHead*>(instance);
            if (ELTmakeBranch(circuit, name, &here->branch) != ERR_OK)
                return 0;
            return here->branch;
        }
    }
    return 0;
}

ErrorCode ELTunprepareBranches(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<ModelHeader, BranchInstanceHead>(head, [&](ModelHeader*, BranchInstanceHead* here) {
        if (here->branch) {
            CKTremoveNodeNum(circuit, here->branch);
            // Without the reset, the next prepare would take the removed number for a live branch
            // and make no new one.
            here->branch = 0;
        }
    });
}

ErrorCode ELTrefuseShorted(const InstanceHeader* instance, const char* kindName)
{
    if (instance->terminalNodes[0] != instance->terminalNodes[1])
        return ERR_OK;
    const char* names[] = { instance->instanceName, kindName };
    // The message needs a front end that takes errors; the error code is returned either way.
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, "instance %s is a shorted %s", names);
    return ERR_UNSUPPORTED;
}

void ELTreportUnknownControl(const char* instanceName, const char* controlName)
{
    // A control that was never named is null, which must not reach the %s of the message.
    const char* names[] = { instanceName, controlName ? controlName : "(none)" };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, "%s: unknown controlling source %s", names);
}
