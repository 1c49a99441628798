// Preparing the level-2 MOSFET: model and instance defaults, 17 state
// slots for every instance this process owns, the internal drain and
// source nodes behind non-zero series resistances, and the 22 matrix
// elements. A second preparation (the pole-zero analysis) keeps the
// internal nodes and their resistances and obtains the elements of its new
// matrix, so that its matrix equals the small-signal one.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

#include <utility>

namespace {

// rd = 0 and (rsh = 0 or squares = 0): no internal node, D' = D.
bool MOS2hasResistance(double r, double rsh, double squares)
{
    return r != 0.0 || (rsh != 0.0 && squares != 0.0);
}

ErrorCode MOS2internalNodes(const Mos2Model* model, Mos2Instance* here, CircuitRecord* circuit)
{
    MosInstanceHead& head = here->head;
    const int* t = head.header.terminalNodes;
    if (!MOS2hasResistance(model->rd, model->rsh, here->nrd))
        head.drainPrimeNode = t[MOS_DRAIN_TERMINAL];
    else if (ErrorCode error = DEVinternalNode(
                 circuit, &head.drainPrimeNode, head.header.instanceName, "internal#drain", t[MOS_DRAIN_TERMINAL]))
        return error;
    if (!MOS2hasResistance(model->rs, model->rsh, here->nrs))
        head.sourcePrimeNode = t[MOS_SOURCE_TERMINAL];
    else if (ErrorCode error = DEVinternalNode(
                 circuit, &head.sourcePrimeNode, head.header.instanceName, "internal#source", t[MOS_SOURCE_TERMINAL]))
        return error;
    return ERR_OK;
}

ErrorCode MOS2getElements(SparseMatrix* matrix, Mos2Instance* here)
{
    const int* t = here->head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    // Columns: the instance's pointer, row node, column node.
    const struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &here->dd, d, d }, { &here->gg, g, g }, { &here->ss, s, s }, { &here->bb, b, b },
        { &here->dpdp, dp, dp }, { &here->spsp, sp, sp }, { &here->ddp, d, dp }, { &here->gb, g, b },
        { &here->gdp, g, dp }, { &here->gsp, g, sp }, { &here->ssp, s, sp }, { &here->bdp, b, dp },
        { &here->bsp, b, sp }, { &here->dpsp, dp, sp }, { &here->dpd, dp, d }, { &here->bg, b, g },
        { &here->dpg, dp, g }, { &here->spg, sp, g }, { &here->sps, sp, s }, { &here->dpb, dp, b },
        { &here->spb, sp, b }, { &here->spdp, sp, dp },
    };
    static_assert(sizeof(entries) / sizeof(entries[0]) == MOS2_ELEMENT_COUNT);
    for (const auto& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    // The merged stamps of the real load: each distinct element once, with
    // the stamps that land on it; the trash element (a ground row or
    // column) none.
    SparseElement* trash = sparse_element_at(matrix, 0, 0);
    int count = 0;
    int sources = 0;
    bool taken[MOS2_ELEMENT_COUNT] = {};
    for (int k = 0; k < MOS2_ELEMENT_COUNT; k++) {
        SparseElement* element = *entries[k].element;
        if (taken[k] || element == trash || entries[k].row == 0 || entries[k].column == 0)
            continue;
        for (int j = k; j < MOS2_ELEMENT_COUNT; j++) {
            if (*entries[j].element == element) {
                taken[j] = true;
                here->stampSources[sources++] = static_cast<unsigned char>(j);
            }
        }
        here->stampTargets[count] = element;
        here->stampEnd[count++] = static_cast<unsigned char>(sources);
    }
    here->stampTargetCount = count;
    return ERR_OK;
}

} // namespace

ErrorCode MOS2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Mos2Model>(head, [](Mos2Model* model) {
        if (!DEVgiven(model->given, MOS2_TYPE_GIVEN))
            model->channelType = 1;
        DEVapplyDefaults(MOS2modelTable, model);
    });
    return DEVvisitAll<Mos2Model, Mos2Instance>(head, [&](Mos2Model* model, Mos2Instance* here) -> ErrorCode {
        if (here->head.header.owner == processOwnerId) {
            here->head.header.stateBase = *stateCount;
            *stateCount += MOS2_STATE_COUNT;
            // A transient sensitivity keeps 10 more slots per parameter.
            if (const SensitivityRecord* sens = circuit->sensitivityInfo; sens && sens->sensMode == SENS_MODE_TRANSIENT)
                *stateCount += 10 * sens->sensParamCount;
        }
        DEVapplyDefaults(MOS2instanceTable, here);
        here->von = 0.0;
        here->vdsat = 0.0;
        if (ErrorCode error = MOS2internalNodes(model, here, circuit))
            return error;
        return MOS2getElements(matrix, here);
    });
}

// Removes the internal source node, then the internal drain node, of every
// instance of every model, whatever its owner; their numbers become 0.
ErrorCode MOS2unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<Mos2Model, Mos2Instance>(head, [circuit](Mos2Model*, Mos2Instance* here) {
        MosInstanceHead& h = here->head;
        const int* t = h.header.terminalNodes;
        for (auto [internal, terminal] : { std::pair { &h.sourcePrimeNode, t[MOS_SOURCE_TERMINAL] },
                 std::pair { &h.drainPrimeNode, t[MOS_DRAIN_TERMINAL] } }) {
            if (*internal != 0 && *internal != terminal) {
                CKTremoveNodeNum(circuit, *internal);
                *internal = 0;
            }
        }
    });
    return ERR_OK;
}
