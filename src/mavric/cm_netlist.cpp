// The analog netlist around a code model's first node: the capacitance or
// inductance on it, looking through zero-volt sources one level deep.
#include "mavric/cm_services.h"

#include "circuit/circuit.h"
#include "circuit/codemodel.h"
#include "input/input_sim.h"
#include "input/symtab.h"

#include <cstdio>

namespace {

// A kind with the ask rows the walk reads.
struct CmNetlistKind {
    int type = -1;
    const DeviceDescriptor* kind = nullptr;
    const ParamDescriptor* value = nullptr;     // capacitance, inductance or the DC value
    const ParamDescriptor* function = nullptr;  // the source's waveform kind
};

bool cm_netlist_kind(const char* name, const char* valueKeyword, const char* functionKeyword, const char* missing,
                     CmNetlistKind* out)
{
    out->type = inp_device_index(name);
    out->kind = DEVdescriptor(out->type);
    if (out->kind) {
        int rows = out->kind->instanceParamCount ? *out->kind->instanceParamCount : 0;
        out->value = inp_find_row(rows, out->kind->instanceParams, valueKeyword);
        if (functionKeyword)
            out->function = inp_find_row(rows, out->kind->instanceParams, functionKeyword);
    }
    if (!out->kind || !out->kind->ask || !out->value || (functionKeyword && !out->function)) {
        std::printf("%s", missing);
        return false;
    }
    return true;
}

double cm_ask_real(CircuitRecord* circuit, const CmNetlistKind& kind, InstanceHeader* instance,
                   const ParamDescriptor* row)
{
    ParamValue value {};
    if (kind.kind->ask(circuit, instance, row->paramId, &value, nullptr))
        return 0;
    return (row->dataType & 0xff) == PARM_INT ? value.iValue : value.rValue;
}

// Visits every instance of the kind with a terminal on the node as
// visit(instance, other terminal).
template <typename Visit>
void cm_on_node(CircuitRecord* circuit, const CmNetlistKind& kind, int node, Visit&& visit)
{
    for (ModelHeader* model = CKTmodelHead(circuit, kind.type); model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            int a = instance->terminalNodes[0];
            int b = instance->terminalNodes[1];
            if (a == node || b == node)
                visit(instance, a == node ? b : a);
        }
    }
}

// The node of port 0 of connection 0, or -1.
int cm_first_node()
{
    const auto* instance = static_cast<const mif_instance*>(mif_call_context.currentInstance);
    if (!instance || instance->connectionCount < 1 || instance->connections[0]->size < 1)
        return -1;
    return instance->connections[0]->ports[0]->posEquation;
}

// Calls add(value) for every element of the kind on the node, and for
// those on the far side of each zero-volt source without waveform.
template <typename Add>
bool cm_walk(const char* elementKind, const char* keyword, const char* missingElement, Add&& add)
{
    CircuitRecord* circuit = mif_call_context.circuit;
    CmNetlistKind element;
    CmNetlistKind source;
    if (!cm_netlist_kind(elementKind, keyword, nullptr, missingElement, &element))
        return false;
    if (!cm_netlist_kind("Vsource", "dc", "function", "\nERROR - Vsource type not supported in this binary\n",
                         &source))
        return false;
    int node = cm_first_node();
    if (!circuit || node < 0)
        return true;
    auto addElement = [&](InstanceHeader* instance, int) { add(cm_ask_real(circuit, element, instance, element.value)); };
    cm_on_node(circuit, element, node, addElement);
    cm_on_node(circuit, source, node, [&](InstanceHeader* instance, int far) {
        if (cm_ask_real(circuit, source, instance, source.function) == 0 &&
            cm_ask_real(circuit, source, instance, source.value) == 0.0)
            cm_on_node(circuit, element, far, addElement);
    });
    return true;
}

} // namespace

double cm_node_capacitance()
{
    double total = 0;
    if (!cm_walk("Capacitor", "capacitance", "\nERROR - Capacitor type not supported in this binary\n",
                 [&](double c) { total += c; }))
        return 0;
    return total;
}

double cm_node_inductance()
{
    double total = 1e12;
    if (!cm_walk("Inductor", "inductance", "\nERROR - Inductor type not supported in this binary\n",
                 [&](double l) { total = 1 / (1 / l + 1 / total); }))
        return 0;
    return total;
}
