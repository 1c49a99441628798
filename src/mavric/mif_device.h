// The device operations of every code-model kind (the descriptor slots a
// library fills through the core interface table):
//   prepare (MIFprepare): defaults of unset parameters, the per-port
//     arrays, a state slot for the previous input of every input port, the
//     branch unknowns of voltage outputs and current inputs, the matrix
//     elements of every output's dependence on every input, and the load
//     plan (mif_plan.h) that lists all of it flat;
//   load and loadAc (MIFstamp): per instance, read the inputs (limited
//     between iterations), call the model function, and stamp the outputs
//     with their partials (or, in AC, the complex gains);
//   trunc (MIFtruncError) over the integrals the models registered;
//   convCheck (MIFcheckConvergence) over the values they watch;
//   unprepare, and the removal of instances and models.
// The model call in progress is described by mif_call_context
// (circuit/codemodel.h), which the support functions read.
#pragma once

#include "mavric/cm_library.h"

ErrorCode MIFprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode MIFunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MIFstamp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MIFtruncError(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode MIFcheckConvergence(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MIFremoveInstance(ModelHeader* head, char* name, InstanceHeader** instance);
ErrorCode MIFremoveModel(ModelHeader** head, char* name, ModelHeader* model);
ErrorCode MIFfreeAll(ModelHeader** head);

// Numerical partials of every analog output by every analog input: each
// input moved by 1e-6 (voltages) or 1e-12 (currents) in turn.
void MIFauto_partial(mif_model_function function, mif_call_args* args);

inline bool MIFisEventPort(const mif_port* port)
{
    return port->kind == pk_digital || port->kind == pk_user_defined;
}

// An analog port that takes part in the stamps.
inline bool MIFisLivePort(const mif_port* port)
{
    return port && !port->isNull && !MIFisEventPort(port);
}

// Which connections a port walk visits.
enum MifPortSet { MIF_INPUT_PORTS, MIF_OUTPUT_PORTS, MIF_ALL_PORTS };

// Visits every port of the connections of the set that are not null, as
// visit(connection index, port index, port), in connection and port order.
template <typename Visit>
inline void MIFforEachPort(mif_connection* const* connections, int count, MifPortSet set, Visit&& visit)
{
    for (int c = 0; c < count; c++) {
        const mif_connection* connection = connections[c];
        if (connection->isNull || (set == MIF_INPUT_PORTS && !connection->isInput) ||
            (set == MIF_OUTPUT_PORTS && !connection->isOutput))
            continue;
        for (int p = 0; p < connection->size; p++)
            visit(c, p, connection->ports[p]);
    }
}

template <typename Visit>
inline void MIFforEachPort(const mif_instance* instance, MifPortSet set, Visit&& visit)
{
    MIFforEachPort(instance->connections, instance->connectionCount, set, visit);
}
