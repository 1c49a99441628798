// Filling a fresh code-model instance, and releasing what instances and
// parameters own.
#include "mavric/mif_card.h"

#include "mavric/mif_plan.h"

#include "circuit/util/memory.h"

#include <cstdio>
#include <cstdlib>

const DeviceDescriptor* MIFkindOf(const mif_model* model)
{
    return model ? DEVdescriptor(model->modelType) : nullptr;
}

namespace {

// Sets just the flags that apply, so the record must arrive zeroed. The connection counts as null
// until it is given ports, and port walks skip it while that holds.
void MIFfillConnection(mif_connection* connection, const mif_conn_desc& row)
{
    connection->name = row.name;
    connection->description = row.description;
    connection->isNull = 1;
    switch (row.direction) {
    case MIF_IN: connection->isInput = 1; break;
    case MIF_OUT: connection->isOutput = 1; break;
    case MIF_INOUT:
        connection->isInput = 1;
        connection->isOutput = 1;
        break;
    // A direction outside the three known ones ends the whole program, not just the card.
    default:
        std::printf("\nERROR - Impossible direction type in MIFinit_inst\n");
        std::fflush(stdout);
        std::exit(1);
    }
}

mif_inst_var* MIFnewInstVar(const mif_inst_var_desc& row)
{
    auto* variable = mem_alloc_array<mif_inst_var>(1);
    // A scalar variable gets its single element at once; an array variable starts without
    // elements, as its length is not known from the row.
    if (!row.isArray) {
        variable->size = 1;
        variable->elements = mem_alloc_array<mif_value>(1);
    }
    return variable;
}

} // namespace

void MIFinit_inst(mif_instance* instance, mif_model* model)
{
    const DeviceDescriptor* kind = MIFkindOf(model);
    // The kind holds pointers to its counts, and a missing kind or count is taken as zero rows.
    int connections = kind && kind->connectionCount ? *kind->connectionCount : 0;
    const auto* connectionRows = kind ? static_cast<const mif_conn_desc*>(kind->connections) : nullptr;
    // The pointer array and the records in one block, which the load then
    // finds in as few cache lines as the records take.
    size_t n = static_cast<size_t>(connections);
    // For 3 connections the block holds 3 pointers followed by 3 records, and each pointer is set
    // to its own record. The records must therefore never be released one by one.
    void* block = mem_alloc(n * (sizeof(mif_connection*) + sizeof(mif_connection)));
    instance->connectionCount = connections;
    instance->connections = static_cast<mif_connection**>(block);
    auto* records = reinterpret_cast<mif_connection*>(instance->connections + n);
    for (int j = 0; j < connections; j++) {
        instance->connections[j] = &records[j];
        MIFfillConnection(&records[j], connectionRows[j]);
    }

    int variables = kind && kind->instVarCount ? *kind->instVarCount : 0;
    const auto* variableRows = kind ? static_cast<const mif_inst_var_desc*>(kind->instVars) : nullptr;
    instance->instVarCount = variables;
    instance->instVars = mem_alloc_array<mif_inst_var*>(static_cast<size_t>(variables));
    for (int k = 0; k < variables; k++)
        instance->instVars[k] = MIFnewInstVar(variableRows[k]);

    // The parameters are shared with the model, not copied, so the model must outlive the
    // instance's use of them and the instance's release leaves them alone.
    instance->paramCount = model->paramCount;
    instance->params = model->params;
    instance->initialized = 0;
    instance->analog = 0;
    instance->event = 0;
    instance->eventInstanceIndex = 0;
}

void MIFreleaseValues(int dataKind, int* size, mif_value** elements)
{
    // The texts go before the array that holds their pointers. Clearing the pointer and the size
    // afterwards makes a second call harmless.
    if (dataKind == MIF_STRING && *elements) {
        for (int i = 0; i < *size; i++)
            mem_release((*elements)[i].svalue);
    }
    mem_release(*elements);
    *elements = nullptr;
    *size = 0;
}

void MIFreleasePortArrays(mif_port* port)
{
    // One block holds all three arrays with their rows (MIFprepare).
    mem_release(port->partials);
    // All three pointers lead into the block just released, so they are cleared together.
    port->partials = nullptr;
    port->acGains = nullptr;
    port->partialElements = nullptr;
}

void MIFreleaseAnalogTables(mif_instance* instance)
{
    mem_release(instance->analogStates);
    mem_release(instance->integrals);
    mem_release(instance->convEntries);
    instance->analogStates = nullptr;
    instance->integrals = nullptr;
    instance->convEntries = nullptr;
    // The counts are reset along with the pointers, so that no loop over them reaches a released
    // table.
    instance->analogStateCount = 0;
    instance->integralCount = 0;
    instance->convCount = 0;
}

// Works from the inside out, since each outer record holds the pointers and counts needed to reach
// the inner ones: port arrays, port, port list, then the connections.
void MIFreleaseInstanceRecords(mif_instance* instance)
{
    for (int j = 0; j < instance->connectionCount; j++) {
        mif_connection* connection = instance->connections[j];
        for (int p = 0; p < connection->size; p++) {
            mif_port* port = connection->ports[p];
            MIFreleasePortArrays(port);
            mem_release(port->message);
            mem_release(port);
        }
        mem_release(connection->ports);
    }
    // The connection records lie in the same block as the pointer array, so this one release ends
    // both, and it has to wait until the loop above has read every record.
    mem_release(instance->connections);  // with the records
    instance->connections = nullptr;
    instance->connectionCount = 0;
    for (int k = 0; k < instance->instVarCount; k++) {
        // An entry may be null, and its elements must be released before the variable that points
        // to them.
        if (instance->instVars[k])
            mem_release(instance->instVars[k]->elements);
        mem_release(instance->instVars[k]);
    }
    mem_release(instance->instVars);
    instance->instVars = nullptr;
    instance->instVarCount = 0;
    MIFreleaseAnalogTables(instance);
    MIFreleasePlan(instance);
}
