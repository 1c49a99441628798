/*
 * Connects a code-model library with the simulator in both directions. The exported accessor gives
 * out the address of the table slot, and the forwarding functions call through whatever table was
 * stored there, without a null check, so the store must come before any device slot is used.
 * cm_kit_devices turns the library's rows into descriptors that point back into each cm_kit_kind.
 * Building them does not read the table, so it may happen before the store.
 */
#include "mavric/cmkit/cm_kit.h"

const cm_core_interface* cm_core = nullptr;

CM_EXPORT const cm_core_interface** CMgetCoreItfPtr()
{
    // The address of the pointer is returned, not its value, so that the caller can store the
    // table through it.
    return &cm_core;
}

namespace {

// The device slots of every code-model kind, each calling the simulator's
// operation through the table.
ErrorCode cm_kit_set_model_param(int id, ParamValue* value, ModelHeader* model)
{
    return cm_core->MIFsetModelParam(id, value, model);
}
ErrorCode cm_kit_load(ModelHeader* head, CircuitRecord* circuit)
{
    return cm_core->MIFstamp(head, circuit);
}
ErrorCode cm_kit_prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* states)
{
    return cm_core->MIFprepare(matrix, head, circuit, states);
}
ErrorCode cm_kit_unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return cm_core->MIFunprepare(head, circuit);
}
ErrorCode cm_kit_trunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return cm_core->MIFtruncError(head, circuit, step);
}
ErrorCode cm_kit_free_all(ModelHeader** head)
{
    return cm_core->MIFfreeAll(head);
}
ErrorCode cm_kit_ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    return cm_core->MIFqueryInstance(circuit, instance, id, value, select);
}
ErrorCode cm_kit_model_ask(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return cm_core->MIFqueryModel(circuit, model, id, value);
}
ErrorCode cm_kit_conv_check(ModelHeader* head, CircuitRecord* circuit)
{
    return cm_core->MIFcheckConvergence(head, circuit);
}

// The data kind indexes the array, so the order of bases must follow the numbering of the kinds.
// Kind 2 with isArray set gives PARM_REAL with PARM_VECTOR; a kind outside 0 to 4 contributes no
// base type.
int cm_kit_type_of(int dataKind, int isArray)
{
    static const int bases[] = { PARM_FLAG, PARM_INT, PARM_REAL, PARM_COMPLEX, PARM_STRING };
    int base = dataKind >= 0 && dataKind < 5 ? bases[dataKind] : 0;
    return base | (isArray ? PARM_VECTOR : 0);
}

const int cm_kit_no_terminals = 0;

void cm_kit_build(cm_kit_kind* kind)
{
    const cm_kit_model& model = kind->model;
    kind->connectionCount = model.connectionCount;
    // Rows past CM_KIT_MAX_ROWS are left out without a message, which keeps the loops below inside
    // the fixed tables: 20 parameters become 16.
    kind->paramCount = model.paramCount < CM_KIT_MAX_ROWS ? model.paramCount : CM_KIT_MAX_ROWS;
    kind->instVarCount = model.instVarCount < CM_KIT_MAX_ROWS ? model.instVarCount : CM_KIT_MAX_ROWS;
    kind->modelSize = model.modelSize;
    for (int i = 0; i < kind->paramCount; i++) {
        const mif_param_desc& row = model.params[i];
        kind->modelParams[i] = { row.name, i, cm_kit_type_of(row.dataKind, row.isArray) | PARM_IN | PARM_OUT,
                                 row.description };
    }
    for (int k = 0; k < kind->instVarCount; k++) {
        const mif_inst_var_desc& row = model.instVars[k];
        // Instance variable ids continue after the parameter ids, so with 3 parameters the first
        // variable has id 3. They are marked for output only, unlike the parameters.
        kind->instanceParams[k] = { row.name, kind->paramCount + k,
                                    cm_kit_type_of(row.dataKind, row.isArray) | PARM_OUT, row.description };
    }
    DeviceDescriptor& d = kind->descriptor;
    d.deviceName = model.name;
    d.deviceDescription = model.description;
    d.terminalCount = &cm_kit_no_terminals;
    d.terminalNameCount = &cm_kit_no_terminals;
    // The descriptor holds addresses of fields inside kind, so a kind must neither move nor be
    // destroyed while its descriptor is in use.
    d.instanceParamCount = &kind->instVarCount;
    d.instanceParams = kind->instanceParams;
    d.modelParamCount = &kind->paramCount;
    d.modelParams = kind->modelParams;
    // The function travels as an untyped pointer and has to be cast back to mif_model_function
    // before it is called.
    d.codeModelFunction = reinterpret_cast<void*>(model.function);
    d.connectionCount = &kind->connectionCount;
    // The library's rows are referenced, not copied, and must live as long as the descriptor.
    d.connections = const_cast<mif_conn_desc*>(model.connections);
    d.codeParamCount = &kind->paramCount;
    d.codeParams = const_cast<mif_param_desc*>(model.params);
    d.instVarCount = &kind->instVarCount;
    d.instVars = const_cast<mif_inst_var_desc*>(model.instVars);
    d.setModelParam = cm_kit_set_model_param;
    d.load = cm_kit_load;
    d.prepare = cm_kit_prepare;
    d.unprepare = cm_kit_unprepare;
    d.trunc = cm_kit_trunc;
    // AC loading shares the function of the ordinary load, which is not told which slot it was
    // called through.
    d.loadAc = cm_kit_load;
    d.freeAll = cm_kit_free_all;
    d.ask = cm_kit_ask;
    d.modelAsk = cm_kit_model_ask;
    d.convCheck = cm_kit_conv_check;
    d.modelSize = &kind->modelSize;
}

} // namespace

// The first call fixes the result: later calls return the same array whatever kinds and count they
// pass. Entries past the last kind built stay null.
DeviceDescriptor** cm_kit_devices(cm_kit_kind* kinds, int count)
{
    static DeviceDescriptor* devices[CM_KIT_MAX_ROWS] = {};
    static bool built = false;
    if (!built) {
        for (int i = 0; i < count && i < CM_KIT_MAX_ROWS; i++) {
            cm_kit_build(&kinds[i]);
            devices[i] = &kinds[i].descriptor;
        }
        built = true;
    }
    return devices;
}
