// Building the load plan of a code-model instance at setup.
#include "mavric/mif_plan.h"

#include "mavric/mif_card.h"
#include "mavric/mif_device.h"

#include "circuit/util/memory.h"

#include <cstring>
#include <vector>

namespace {

// Growable lists for one MIFbuildPlan call. They are copied into the plan's block and then
// destroyed, so the plan must hold no pointer into these vectors.
struct MifPlanLists {
    std::vector<MifPlanInput> inputs;
    std::vector<MifPlanClear> clears;
    std::vector<MifPlanStamp> stamps;
    std::vector<MifPlanDependence> dependences;
};

// Copies equation, branch and slot numbers by value, so MIFassignInputSlots and MIFmakeBranches
// must already have run. A later change to the port does not reach the plan.
void MIFplanInputs(const mif_instance* instance, MifPlanLists* lists)
{
    MIFforEachPort(instance, MIF_INPUT_PORTS, [&](int, int, mif_port* port) {
        if (MIFisLivePort(port))
            lists->inputs.push_back({ port, port->oldInputSlot, port->posEquation, port->negEquation, port->inputBranch,
                                      MIFinputQuantity[port->kind] == MIF_READS_VOLTAGE ? 1 : 0 });
    });
}

// An output port's rows of partials and gains lie one after the other in
// its block (MIFprepare), from the first input connection's row on.
void MIFplanClears(const mif_instance* instance, MifPlanLists* lists)
{
    // Stays -1 when no input port is visited; each clear then gets null rows and a count of 0.
    int first = -1;
    int entries = 0;
    MIFforEachPort(instance, MIF_INPUT_PORTS, [&](int k, int, mif_port*) {
        if (first < 0)
            first = k;
        // Counts ports that are not live too, because MIFmakeArraysOfPort reserves an entry for
        // each input port. With input connections 0 and 2 of 2 and 3 ports, first is 0 and entries
        // is 5, so one run from partials[0] covers both rows.
        entries++;
    });
    MIFforEachPort(instance, MIF_OUTPUT_PORTS, [&](int, int, mif_port* port) {
        if (MIFisLivePort(port))
            lists->clears.push_back({ port, first >= 0 ? port->partials[first] : nullptr,
                                      first >= 0 ? port->acGains[first] : nullptr, entries });
    });
}

// Stores addresses inside the port's arrays, not values, so a load sees whatever was last written
// there. Making the port arrays again leaves these addresses stale until the plan is rebuilt.
void MIFplanDependences(const mif_instance* instance, const mif_port* out, MifPlanLists* lists)
{
    MIFforEachPort(instance, MIF_INPUT_PORTS, [&](int k, int q, mif_port* in) {
        if (MIFisLivePort(in))
            lists->dependences.push_back({ in, &out->partials[k][q], &out->acGains[k][q],
                                           out->partialElements[k][q].element,
                                           MIFcontrolSourceKind(in->kind, out->kind) });
    });
}

void MIFplanStamps(const mif_instance* instance, MifPlanLists* lists)
{
    MIFforEachPort(instance, MIF_ALL_PORTS, [&](int c, int, mif_port* port) {
        if (!MIFisLivePort(port))
            return;
        const mif_connection* connection = instance->connections[c];
        int kind = port->kind;
        // Zeroed, so a port without a branch of its own keeps null units and output branch 0.
        MifPlanStamp stamp {};
        stamp.port = port;
        if (connection->isInput && (kind == pk_current || kind == pk_diff_current))
            stamp.inputUnit = port->inputBranchElements;
        // Must choose the same ports as MIFmakeBranches does for an output branch. Resistance
        // ports qualify whatever the connection's direction.
        if ((connection->isOutput && (kind == pk_voltage || kind == pk_diff_voltage)) || kind == pk_resistance ||
            kind == pk_diff_resistance) {
            stamp.outputUnit = port->outputBranchElements;
            stamp.outputBranch = port->outputBranch;
        }
        stamp.drivesCurrent = (connection->isOutput && (kind == pk_current || kind == pk_diff_current)) ||
                              kind == pk_conductance || kind == pk_diff_conductance;
        stamp.pos = port->posEquation;
        stamp.neg = port->negEquation;
        // The stamp's dependences are one run of the shared list. If 6 are listed already and this
        // port adds 3, it records first 6 and count 3; a port that is not an output records count
        // 0.
        stamp.firstDependence = static_cast<int>(lists->dependences.size());
        if (connection->isOutput)
            MIFplanDependences(instance, port, lists);
        stamp.dependenceCount = static_cast<int>(lists->dependences.size()) - stamp.firstDependence;
        lists->stamps.push_back(stamp);
    });
}

// Copies raw bytes, so T must stay a plain record without owned members. The cursor moves past the
// copy, ready for the next list.
template <typename T>
T* MIFplanCopy(char** cursor, const std::vector<T>& list)
{
    T* copy = reinterpret_cast<T*>(*cursor);
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes. The returned pointer is then simply where the next list starts, so readers must go by
    // the count.
    if (!list.empty())
        std::memcpy(copy, list.data(), list.size() * sizeof(T));
    *cursor += list.size() * sizeof(T);
    return copy;
}

} // namespace

void MIFbuildPlan(mif_instance* instance)
{
    MIFreleasePlan(instance);
    MifPlanLists lists;
    MIFplanInputs(instance, &lists);
    MIFplanClears(instance, &lists);
    MIFplanStamps(instance, &lists);
    // One block: the plan record, then each list (all of pointer
    // alignment).
    size_t bytes = sizeof(MifLoadPlan) + lists.inputs.size() * sizeof(MifPlanInput) +
                   lists.clears.size() * sizeof(MifPlanClear) + lists.stamps.size() * sizeof(MifPlanStamp) +
                   lists.dependences.size() * sizeof(MifPlanDependence);
    // The size has to cover every list copied below; a new list needs its term in the sum as well
    // as its copy.
    auto* block = static_cast<char*>(mem_alloc(bytes));
    auto* plan = reinterpret_cast<MifLoadPlan*>(block);
    char* cursor = block + sizeof(MifLoadPlan);
    plan->inputCount = static_cast<int>(lists.inputs.size());
    plan->clearCount = static_cast<int>(lists.clears.size());
    plan->stampCount = static_cast<int>(lists.stamps.size());
    plan->dependenceCount = static_cast<int>(lists.dependences.size());
    plan->inputs = MIFplanCopy(&cursor, lists.inputs);
    plan->clears = MIFplanCopy(&cursor, lists.clears);
    plan->stamps = MIFplanCopy(&cursor, lists.stamps);
    plan->dependences = MIFplanCopy(&cursor, lists.dependences);
    instance->loadPlan = plan;
}

// The lists lie inside the plan's block, so one release frees them all. Clearing the pointer makes
// MIFplanOf return null afterwards.
void MIFreleasePlan(mif_instance* instance)
{
    mem_release(instance->loadPlan);
    instance->loadPlan = nullptr;
}
