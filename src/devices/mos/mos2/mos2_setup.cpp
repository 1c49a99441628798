// Preparing the level-2 MOSFET: model and instance defaults, 17 state
// slots for every instance this process owns, the internal drain and
// source nodes behind non-zero series resistances, and the 22 matrix
// elements. A second preparation (the pole-zero analysis) keeps the
// internal nodes and their resistances and obtains the elements of its new
// matrix, so that its matrix equals the small-signal one.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_matrix.h"
#include "devices/mos/common/mos_prepare.h"
#include "devices/common/dev_visit.h"

#include <utility>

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
            *stateCount += MOSstateSlots(circuit);
        }
        DEVapplyDefaults(MOS2instanceTable, here);
        here->von = 0.0;
        here->vdsat = 0.0;
        if (ErrorCode error = MOSinternalNodes(circuit, &here->head,
                MOShasResistance(model->rd, model->rsh, here->nrd), MOShasResistance(model->rs, model->rsh, here->nrs),
                "internal#drain", "internal#source"))
            return error;
        return MOSgetElements(matrix, here->head, &here->elements, &here->stamps);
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
