// Setting code-model instances up and tearing them down.
#include "mavric/mif_device.h"

#include "mavric/mif_card.h"
#include "mavric/mif_plan.h"

#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cstdio>

namespace {

// Each string element gets its own copy of the default text, so elements of an array can be
// released one by one without touching the descriptor's row.
mif_value MIFdefaultElement(const mif_param_desc& row)
{
    mif_value element {};
    switch (row.dataKind) {
    case MIF_BOOLEAN: element.bvalue = row.defaultValue.bvalue; break;
    case MIF_INTEGER: element.ivalue = row.defaultValue.ivalue; break;
    case MIF_REAL: element.rvalue = row.defaultValue.rvalue; break;
    case MIF_COMPLEX: element.cvalue = row.defaultValue.cvalue; break;
    default: element.svalue = MIFdupString(row.defaultValue.svalue); break;
    }
    return element;
}

// The largest port count of a connection over the model's instances.
int MIFlargestPortCount(const mif_model* model, int connection)
{
    // Remains 0 for a model without instances or a connection number out of range; the default
    // array then has no elements.
    int largest = 0;
    for (const mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
        if (connection >= 0 && connection < instance->connectionCount && instance->connections[connection]->size > largest)
            largest = instance->connections[connection]->size;
    }
    return largest;
}

// Step 1: every parameter the card left unset takes its row's default,
// made again at every setup (the last setup's defaults are released).
ErrorCode MIFfillDefaults(mif_model* model, const DeviceDescriptor* kind)
{
    const auto* rows = static_cast<const mif_param_desc*>(kind->codeParams);
    for (int i = 0; i < model->paramCount; i++) {
        mif_param_value* param = model->params[i];
        // The mark is left set after filling, which is how the next setup knows to replace the
        // default. MIFsetModelParam clears it, so values given there survive every setup.
        if (!param->isNull)
            continue;
        const mif_param_desc& row = rows[i];
        // Checked before anything is released. Parameters earlier in the table keep the defaults
        // they have just received.
        if (row.dataKind < MIF_BOOLEAN || row.dataKind > MIF_STRING)
            return ERR_NO_PARAM;
        MIFreleaseValues(row.dataKind, &param->size, &param->elements);
        // An array tied to a connection gets one default per port of the widest instance: if two
        // instances have 2 and 5 ports there, it gets 5 elements. Everything else gets one.
        int count = row.isArray && row.hasConnectionReference ? MIFlargestPortCount(model, row.connectionReference) : 1;
        param->size = count;
        param->elements = mem_alloc_array<mif_value>(static_cast<size_t>(count));
        for (int e = 0; e < count; e++)
            param->elements[e] = MIFdefaultElement(row);
    }
    return ERR_OK;
}

// The arrays of one output port: per connection a row of partials, AC
// gains and element groups, one entry per port of each input connection;
// all in one block, so that a load finds them together.
void MIFmakeArraysOfPort(mif_instance* instance, mif_port* port)
{
    // Row pointers are kept for all connections, so that a row is found by connection number,
    // while data entries exist just for input ports. With 3 connections and 4 input ports the
    // block holds 9 row pointers, 4 groups, 4 gains and 4 partials.
    size_t count = static_cast<size_t>(instance->connectionCount);
    size_t inputs = 0;
    MIFforEachPort(instance, MIF_INPUT_PORTS, [&](int, int, mif_port*) { inputs++; });
    size_t rows = count * (sizeof(double*) + sizeof(ComplexValue*) + sizeof(mif_element_group*));
    size_t data = inputs * (sizeof(mif_element_group) + sizeof(ComplexValue) + sizeof(double));
    auto* block = static_cast<char*>(mem_alloc(rows + data));
    port->partials = reinterpret_cast<double**>(block);
    port->acGains = reinterpret_cast<ComplexValue**>(port->partials + count);
    port->partialElements = reinterpret_cast<mif_element_group**>(port->acGains + count);
    // Groups first, then gains, then partials: each keeps its alignment.
    auto* groups = reinterpret_cast<mif_element_group*>(block + rows);
    auto* gains = reinterpret_cast<ComplexValue*>(groups + inputs);
    auto* partials = reinterpret_cast<double*>(gains + inputs);
    for (size_t k = 0; k < count; k++) {
        const mif_connection* input = instance->connections[k];
        // An output-only or null connection is given no row, so k must be an input connection
        // before partials[k][q] is used.
        if (!input->isInput || input->isNull)
            continue;
        port->partialElements[k] = groups;
        port->acGains[k] = gains;
        port->partials[k] = partials;
        // Advancing by the connection's size packs the rows without gaps, which MIFplanClears
        // relies on. For input sizes 2 and 3 the rows start at entries 0 and 2.
        groups += input->size;
        gains += input->size;
        partials += input->size;
    }
}

// Step 3.1: the arrays of every port of an output connection.
void MIFmakePortArrays(mif_instance* instance)
{
    MIFforEachPort(instance, MIF_OUTPUT_PORTS, [&](int, int, mif_port* port) {
        // Setup can run again on the same instance, so the former arrays go first.
        MIFreleasePortArrays(port);
        MIFmakeArraysOfPort(instance, port);
    });
}

// Step 3.2: a state slot for the previous input of every input port.
void MIFassignInputSlots(mif_instance* instance, int* stateCount)
{
    // The counter is shared by all instances and models, so no two ports get the same slot. Ports
    // that are not live take one as well.
    MIFforEachPort(instance, MIF_INPUT_PORTS, [&](int, int, mif_port* port) { port->oldInputSlot = (*stateCount)++; });
}

// The four elements between the port's nodes and a branch.
ErrorCode MIFbranchElements(SparseMatrix* matrix, const mif_port* port, int branch, SparseElement** elements)
{
    // Pairs up as (pos, branch), (neg, branch), (branch, pos), (branch, neg). The plan passes this
    // array on unchanged, so whoever stamps it depends on the order.
    int rows[4] = { port->posEquation, port->negEquation, branch, branch };
    int columns[4] = { branch, branch, port->posEquation, port->negEquation };
    for (int e = 0; e < 4; e++) {
        if (!(elements[e] = sparse_element_at(matrix, rows[e], columns[e])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

// Connection and port number make the name unique within the instance: connection 0, port 2 gives
// branch_0_2. On failure *branch is left as it was.
ErrorCode MIFaddBranch(CircuitRecord* circuit, mif_instance* instance, const char* format, int c, int p,
                       int* branch)
{
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, format, c, p);
    NodeRecord* node = nullptr;
    if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, instance->instanceName, suffix))
        return error;
    *branch = node->equation;
    return ERR_OK;
}

// Step 4.3: the branch of the named voltage source.
ErrorCode MIFsourceBranch(CircuitRecord* circuit, mif_instance* instance, mif_port* port)
{
    // 0 stands for no branch, whether the port names no source or the lookup finds none. Both end
    // in the report and an error that stops the setup.
    port->inputBranch = port->sourceName ? CKTlookupBranch(circuit, port->sourceName) : 0;
    if (port->inputBranch)
        return ERR_OK;
    // Order follows the two %s of the message: instance, then source. The empty text stands in for
    // a null name.
    const char* names[] = { instance->instanceName, port->sourceName ? port->sourceName : "" };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, "%s: unknown controlling source %s", names);
    return ERR_NO_PARAM;
}

// Step 4: branch unknowns of voltage outputs, resistance ports and current
// inputs, with their elements.
ErrorCode MIFmakeBranches(SparseMatrix* matrix, CircuitRecord* circuit, mif_instance* instance)
{
    ErrorCode error = ERR_OK;
    MIFforEachPort(instance, MIF_ALL_PORTS, [&](int c, int p, mif_port* port) {
        // The lambda's return leaves one port, not the walk, so the remaining ports are still
        // visited. Testing error here keeps the first failure from being overwritten.
        if (error || port->isNull)
            return;
        const mif_connection* connection = instance->connections[c];
        int kind = port->kind;
        bool voltageOut = connection->isOutput && (kind == pk_voltage || kind == pk_diff_voltage);
        // A resistance port needs its current as an unknown even when it is not an output, so
        // direction is tested for the voltage kinds alone.
        if (voltageOut || kind == pk_resistance || kind == pk_diff_resistance) {
            error = MIFaddBranch(circuit, instance, "branch_%d_%d", c, p, &port->outputBranch);
            // The same unknown serves as the port's input current. MIFunprepare compares the two
            // numbers so that it does not remove this branch twice.
            port->inputBranch = port->outputBranch;
            if (!error)
                error = MIFbranchElements(matrix, port, port->outputBranch, port->outputBranchElements);
        }
        // A port has one kind, so this block and the one above never both run for it, and
        // inputBranch is not overwritten.
        if (!error && connection->isInput && (kind == pk_current || kind == pk_diff_current)) {
            error = MIFaddBranch(circuit, instance, "ibranch_%d_%d", c, p, &port->inputBranch);
            if (!error)
                error = MIFbranchElements(matrix, port, port->inputBranch, port->inputBranchElements);
        }
        // No elements are made here, since the branch is the source's own. The source must already
        // have its branch when this runs.
        if (!error && connection->isInput && kind == pk_vsource_current)
            error = MIFsourceBranch(circuit, instance, port);
    });
    return error;
}

// The elements of output port O's dependence on input port I.
ErrorCode MIFdependenceElements(SparseMatrix* matrix, const mif_port* out, const mif_port* in,
                                mif_element_group* group)
{
    // Rows come from the output and columns from the input: a voltage output uses its branch row
    // and a current output its two node rows; a voltage input uses its two node columns and a
    // current input its branch column. Hence 2, 4, 1 or 2 elements. In case 1, output nodes 3 and
    // 4 with input nodes 5 and 6 give (3,5), (3,6), (4,5), (4,6).
    int rows[4] = {};
    int columns[4] = {};
    int count = 0;
    switch (MIFcontrolSourceKind(in->kind, out->kind)) {
    case 0:
        rows[0] = rows[1] = out->outputBranch;
        columns[0] = in->posEquation;
        columns[1] = in->negEquation;
        count = 2;
        break;
    case 1:
        rows[0] = rows[1] = out->posEquation;
        rows[2] = rows[3] = out->negEquation;
        columns[0] = columns[2] = in->posEquation;
        columns[1] = columns[3] = in->negEquation;
        count = 4;
        break;
    case 2:
        rows[0] = out->outputBranch;
        columns[0] = in->inputBranch;
        count = 1;
        break;
    case 3:
        rows[0] = out->posEquation;
        rows[1] = out->negEquation;
        columns[0] = columns[1] = in->inputBranch;
        count = 2;
        break;
    // Any other kind leaves count at 0, so the pair gets no elements and the call still succeeds.
    default: break;
    }
    for (int e = 0; e < count; e++) {
        if (!(group->element[e] = sparse_element_at(matrix, rows[e], columns[e])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

// Step 5: the partial elements of every live output port by every live
// input port.
ErrorCode MIFmakePartialElements(SparseMatrix* matrix, mif_instance* instance)
{
    ErrorCode error = ERR_OK;
    MIFforEachPort(instance, MIF_OUTPUT_PORTS, [&](int, int, mif_port* out) {
        if (!MIFisLivePort(out))
            return;
        MIFforEachPort(instance, MIF_INPUT_PORTS, [&](int k, int q, mif_port* in) {
            // Once an error is set no further elements are requested, and the first error is what
            // the caller gets.
            if (!error && MIFisLivePort(in))
                error = MIFdependenceElements(matrix, out, in, &out->partialElements[k][q]);
        });
    });
    return error;
}

// The order of the passes matters. Port arrays come first because the element groups live in them,
// then branches because their equation numbers are the rows and columns of the dependences, then
// the elements. An error returns at once, leaving the instances not yet reached without a plan.
ErrorCode MIFprepareModel(SparseMatrix* matrix, mif_model* model, CircuitRecord* circuit, int* stateCount)
{
    if (ErrorCode error = MIFfillDefaults(model, MIFkindOf(model)))
        return error;
    for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance)
        MIFreleaseAnalogTables(instance);
    for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
        if (!instance->analog)
            continue;
        MIFmakePortArrays(instance);
        MIFassignInputSlots(instance, stateCount);
    }
    for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
        if (!instance->analog)
            continue;
        if (ErrorCode error = MIFmakeBranches(matrix, circuit, instance))
            return error;
    }
    for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
        if (!instance->analog)
            continue;
        if (ErrorCode error = MIFmakePartialElements(matrix, instance))
            return error;
        // Comes last for the instance, because the plan copies branch numbers and element pointers
        // that the earlier steps set.
        MIFbuildPlan(instance);
    }
    return ERR_OK;
}

} // namespace

// The state counter runs on from model to model, so slots stay distinct over the whole list. The
// first error ends the walk, with earlier models already prepared.
ErrorCode MIFprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    for (auto* model = reinterpret_cast<mif_model*>(head); model; model = model->nextModel) {
        if (ErrorCode error = MIFprepareModel(matrix, model, circuit, stateCount))
            return error;
    }
    return ERR_OK;
}

// Gives back the branch unknowns that MIFmakeBranches added. A resistance port with both numbers
// equal to 12 fails the first test and has 12 removed once, by the second.
ErrorCode MIFunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    for (auto* model = reinterpret_cast<mif_model*>(head); model; model = model->nextModel) {
        for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
            MIFforEachPort(instance, MIF_ALL_PORTS, [&](int, int, mif_port* port) {
                // A named source's branch belongs to the source.
                if (port->kind != pk_vsource_current && port->inputBranch && port->inputBranch != port->outputBranch)
                    CKTremoveNodeNum(circuit, port->inputBranch);
                if (port->outputBranch)
                    CKTremoveNodeNum(circuit, port->outputBranch);
                // Zeroed so that a second call finds nothing to remove.
                port->inputBranch = 0;
                port->outputBranch = 0;
            });
            instance->initialized = 0;
            // The plan holds copies of the branch numbers just removed, so it must not outlive
            // them.
            MIFreleasePlan(instance);
        }
    }
    return ERR_OK;
}
