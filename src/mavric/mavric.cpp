/*
 * Connects the code-model layer to the rest of the program through global hooks and disconnects it
 * again. Start-up makes the node-type table and then sets the hooks; the reset clears them and
 * releases the event data of every listed circuit. A hook added to one function needs its
 * counterpart in the other.
 */
#include "mavric/mavric.h"

#include "mavric/cm_loader.h"
#include "mavric/evt_data.h"
#include "mavric/evt_types.h"
#include "mavric/mif_card.h"

#include "circuit/codemodel.h"
#include "frontend/cmdlang/extension.h"
#include "frontend/simif/circuits.h"
#include "frontend/vectors/vectors.h"
#include "input/passes.h"

void mavric_init()
{
    cm_node_types_init();
    inp_code_model_parser = MIFparseInstanceCard;
    cp_codemodel_handler = com_codemodel;
    cp_eprint_handler = com_eprint;
    EVTinit = [](CircuitRecord* circuit) { return static_cast<int>(EVTinitCircuit(circuit)); };
    EVTsetLimits = EVTsetCircuitLimits;
    vec_event_node_vector = EVTnodeVector;
    // The entries are matched by position, so their order must follow the members of
    // EventDrivenServices.
    eventDrivenServices = EventDrivenServices {
        EVTresetQueues, EVTallocData, EVTaddJob, EVTbindPortPointers, EVTdcConverge, EVTstoreOpPoint,
        EVTearliestEvent, EVTpopOutputEvents, EVTpopInstEvents, EVTsettle, EVTcallInstance, EVTcommitTime,
        EVTrewindNodes, EVTrewindStates, EVTrewindMessages, EVTrewindInstQueue, EVTrewindOutputQueue, EVTrelease,
    };
}

void mavric_load_own_libraries()
{
    cm_load_own_libraries();
}

void mavric_reset()
{
    inp_code_model_parser = nullptr;
    // The circuits that outlive the layer keep none of its data.
    for (circ_record* c = circ_list; c; c = c->ci_next_circ) {
        if (c->ci_circuit)
            EVTrelease(c->ci_circuit);
    }
    cp_codemodel_handler = nullptr;
    cp_eprint_handler = nullptr;
    EVTinit = nullptr;
    EVTsetLimits = nullptr;
    vec_event_node_vector = nullptr;
    eventDrivenServices = EventDrivenServices {};
    // Comes after the circuits' release, which looks up types in this table to dismantle their
    // values.
    cm_node_types_release();
    MIFgetValueRelease();
}
