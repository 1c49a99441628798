// The node list of a circuit: voltage nodes and branch currents with their
// equation numbers, terminal binding, node parameters, and the lists of
// names and values that the output and the failure report use.
//
// Numbering: a new unknown takes nextEquation, which is always one above
// the largest number in use, so the list stays sorted by equation and no
// number is ever handed out twice. Removing the newest unknown gives its
// number back; removing an older one leaves a gap, and everything that
// pairs names with values goes by each node's own equation.
#include "circuit/circuit.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Enters the node in the table that CKTnodeOfNumber reads, growing it by doubling from 16 slots:
// equation 40 in a table of 16 takes the capacity through 32 to 64.
void CKTindexNode(CircuitRecord* circuit, NodeRecord* node)
{
    int equation = node->equation;
    if (equation >= circuit->nodeIndexCapacity) {
        int capacity = circuit->nodeIndexCapacity ? circuit->nodeIndexCapacity : 16;
        while (capacity <= equation)
            capacity *= 2;
        circuit->nodeByEquation = static_cast<NodeRecord**>(
            mem_realloc(circuit->nodeByEquation, static_cast<size_t>(capacity) * sizeof(NodeRecord*)));
        // Growing leaves the new slots without defined content, and a null slot is what tells a
        // lookup that no node has that number.
        for (int i = circuit->nodeIndexCapacity; i < capacity; i++)
            circuit->nodeByEquation[i] = nullptr;
        circuit->nodeIndexCapacity = capacity;
    }
    circuit->nodeByEquation[equation] = node;
    // Runs after the slot is filled, because the kind is worked out from the node found there.
    CKTnoteEquationKind(circuit, equation);
}

// Ground is both head and tail of a new list. It holds equation 0 and is not counted in
// unknownCount, so loops over the unknowns start at nodeList->next.
NodeRecord* CKTmakeGroundNode(CircuitRecord* circuit, char* name)
{
    auto* ground = mem_alloc_array<NodeRecord>(1);
    ground->name = name;
    ground->kind = NODE_VOLTAGE;
    ground->equation = 0;
    circuit->nodeList = ground;
    circuit->nodeListTail = ground;
    CKTindexNode(circuit, ground);
    return ground;
}

// A ground made here has no name yet; CKTmakeGround can still give it one later.
void CKTensureGround(CircuitRecord* circuit)
{
    if (!circuit->nodeList)
        CKTmakeGroundNode(circuit, nullptr);
}

// Appends an unknown with the next equation number.
void CKTlinkNode(CircuitRecord* circuit, NodeRecord* node)
{
    // The append below writes through nodeListTail, so the list must already have its ground.
    CKTensureGround(circuit);
    node->equation = circuit->nextEquation++;
    node->next = nullptr;
    node->previous = circuit->nodeListTail;
    circuit->nodeListTail->next = node;
    circuit->nodeListTail = node;
    circuit->unknownCount++;
    CKTindexNode(circuit, node);
}

// Creates a named unknown of the given kind. The record is allocated before the front end is asked
// for a name, so that its address can be registered with that name; it joins the list only once
// the name is accepted.
ErrorCode CKTmakeUnknown(CircuitRecord* circuit, NodeRecord** out, char* baseName, const char* suffix, int kind)
{
    auto* node = mem_alloc_array<NodeRecord>(1);
    node->kind = kind;
    char* uid = nullptr;
    NodeRecord* registered = node;
    ErrorCode error = ERR_OK;
    // With no front end to ask, the unknown is still created, with a null name.
    if (activeFrontEnd && activeFrontEnd->newUid)
        error = activeFrontEnd->newUid(circuit, &uid, baseName, suffix, UID_SIGNAL, &registered);
    // The caller gets the record the front end put in place of the new one, or null when it left
    // the new one there, since that is released here.
    if (error) {
        mem_release(node);
        *out = registered == node ? nullptr : registered;
        return error;
    }
    // A front end that answers success with another node already holds the
    // name: that node is the unknown, and nothing new is appended.
    if (registered && registered != node) {
        // The record was never linked, so dropping it uses up no equation number.
        mem_release(node);
        *out = registered;
        return ERR_EXISTS;
    }
    node->name = uid;
    CKTlinkNode(circuit, node);
    *out = node;
    return ERR_OK;
}

// Terminals count from 1 and are bounded both by the instance's array and by the kind's own count.
// A kind without a descriptor or a count has 0 terminals, so every number is refused.
bool CKTterminalInRange(InstanceHeader* instance, int terminal)
{
    if (terminal < 1 || terminal > INSTANCE_TERMINALS || !instance || !instance->model)
        return false;
    DeviceDescriptor* kind = DEVdescriptor(instance->model->modelType);
    int count = kind && kind->terminalCount ? *kind->terminalCount : 0;
    return terminal <= count;
}

} // namespace

// Takes the name as it is, without asking the front end or looking for a duplicate.
ErrorCode CKTaddNode(CircuitRecord* circuit, NodeRecord** out, char* name)
{
    CKTensureGround(circuit);
    auto* node = mem_alloc_array<NodeRecord>(1);
    node->name = name;
    node->kind = NODE_VOLTAGE;
    CKTlinkNode(circuit, node);
    if (out)
        *out = node;
    return ERR_OK;
}

// Creates ground, or names one that CKTensureGround made earlier. A ground that already has a name
// keeps it, and the caller receives that node with ERR_EXISTS.
ErrorCode CKTmakeGround(CircuitRecord* circuit, NodeRecord** out, char* name)
{
    if (!circuit->nodeList) {
        NodeRecord* ground = CKTmakeGroundNode(circuit, name);
        if (out)
            *out = ground;
        return ERR_OK;
    }
    NodeRecord* ground = circuit->nodeList;
    if (out)
        *out = ground;
    if (ground->name)
        return ERR_EXISTS;
    ground->name = name;
    return ERR_OK;
}

// Keeps the compact kind array, which the convergence test reads, in step with the node table.
// Before the array exists, or for a number outside the solution vectors, there is nothing to
// update.
void CKTnoteEquationKind(CircuitRecord* circuit, int equation)
{
    if (!circuit->equationKinds || equation <= 0 || equation >= circuit->solutionSize)
        return;
    const NodeRecord* node = equation < circuit->nodeIndexCapacity ? circuit->nodeByEquation[equation] : nullptr;
    circuit->equationKinds[equation] = CKTequationKind(node);
}

// Links a record the caller has filled in. Its equation and links are overwritten, but its kind
// should be set beforehand, as linking records it.
ErrorCode CKTappendNode(CircuitRecord* circuit, NodeRecord* node)
{
    CKTensureGround(circuit);
    if (!node)
        return ERR_NO_PARAM;
    CKTlinkNode(circuit, node);
    return ERR_OK;
}

ErrorCode CKTaddNodeUnknown(CircuitRecord* circuit, NodeRecord** node, char* baseName, const char* suffix)
{
    return CKTmakeUnknown(circuit, node, baseName, suffix, NODE_VOLTAGE);
}

// The kind decides the tolerance in the convergence test: abstol for a branch current, vntol for a
// voltage.
ErrorCode CKTaddBranchUnknown(CircuitRecord* circuit, NodeRecord** node, char* baseName, const char* suffix)
{
    return CKTmakeUnknown(circuit, node, baseName, suffix, NODE_CURRENT);
}

// Equal text matches even when the pointers differ. Ground is searched too, unnamed nodes never
// match, and *out is left alone when nothing is found.
ErrorCode CKTlookupNode(CircuitRecord* circuit, NodeRecord** out, char* name)
{
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (node->name && name && (node->name == name || std::strcmp(node->name, name) == 0)) {
            *out = node;
            return ERR_OK;
        }
    }
    return ERR_NOT_FOUND;
}

NodeRecord* CKTnodeOfNumber(CircuitRecord* circuit, int equation)
{
    if (equation < 0 || equation >= circuit->nodeIndexCapacity)
        return nullptr;
    return circuit->nodeByEquation[equation];
}

// Never returns null, so the result can go straight into a message; an unnamed node gets the same
// text as a missing one.
const char* CKTnameOfNode(CircuitRecord* circuit, int equation)
{
    NodeRecord* node = CKTnodeOfNumber(circuit, equation);
    return node && node->name ? node->name : "UNKNOWN NODE";
}

ErrorCode CKTconnectTerminal(CircuitRecord*, InstanceHeader* instance, int terminal, NodeRecord* node)
{
    if (!CKTterminalInRange(instance, terminal))
        return ERR_NO_TERMINAL;
    if (!node)
        return ERR_NO_PARAM;
    // The instance keeps the equation number, not the node, so the node must be linked first.
    // Terminal 1 is stored at index 0.
    instance->terminalNodes[terminal - 1] = node->equation;
    return ERR_OK;
}

ErrorCode CKTterminalNode(CircuitRecord* circuit, InstanceHeader* instance, int terminal, NodeRecord** node,
                          char** name)
{
    if (!CKTterminalInRange(instance, terminal))
        return ERR_NO_TERMINAL;
    // Finds nothing when the bound node has since been removed and its number is unused.
    NodeRecord* found = CKTnodeOfNumber(circuit, instance->terminalNodes[terminal - 1]);
    if (!found)
        return ERR_NOT_FOUND;
    if (node)
        *node = found;
    if (name)
        *name = found->name;
    return ERR_OK;
}

ErrorCode CKTnodeParamSet(CircuitRecord* circuit, NodeRecord* node, int id, ParamValue* value)
{
    if (!node)
        return ERR_NO_PARAM;
    switch (id) {
    case NODE_PARAM_NODESET:
        node->nodesetValue = value->rValue;
        node->given |= NODE_NODESET_GIVEN;
        return ERR_OK;
    case NODE_PARAM_IC:
        node->icValue = value->rValue;
        node->given |= NODE_IC_GIVEN;
        return ERR_OK;
    case NODE_PARAM_TYPE:
        node->kind = value->iValue;
        // The kind array holds a copy, so without this the convergence test would go on using the
        // old kind's tolerance.
        CKTnoteEquationKind(circuit, node->equation);
        return ERR_OK;
    default:
        return ERR_NO_PARAM;
    }
}

// Returns the stored values without consulting the given flags.
ErrorCode CKTnodeParamGet(CircuitRecord*, NodeRecord* node, int id, ParamValue* value)
{
    if (!node)
        return ERR_NO_PARAM;
    switch (id) {
    case NODE_PARAM_NODESET: value->rValue = node->nodesetValue; return ERR_OK;
    case NODE_PARAM_IC: value->rValue = node->icValue; return ERR_OK;
    case NODE_PARAM_TYPE: value->iValue = node->kind; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CKTremoveNode(CircuitRecord* circuit, NodeRecord* node)
{
    if (!node)
        return ERR_NO_PARAM;
    return CKTremoveNodeNum(circuit, node->equation);
}

// Ground (0) is never removed.
ErrorCode CKTremoveNodeNum(CircuitRecord* circuit, int equation)
{
    if (equation <= 0)
        return ERR_OK;
    // A number in a gap or beyond the table counts as already removed and gives success.
    NodeRecord* node = CKTnodeOfNumber(circuit, equation);
    if (!node)
        return ERR_OK;
    // There is always a previous node, because ground heads the list and is never removed.
    node->previous->next = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        circuit->nodeListTail = node->previous;
    // Cleared before the kind is noted again, which reads this slot, and before the record is
    // released, so no lookup can return a freed node.
    circuit->nodeByEquation[equation] = nullptr;
    CKTnoteEquationKind(circuit, equation);
    circuit->unknownCount--;
    // The next number goes one above the largest still in use, which the
    // sorted list keeps at its tail.
    circuit->nextEquation = circuit->nodeListTail->equation + 1;
    ErrorCode error = ERR_OK;
    // The node is already unlinked, so a front end error is passed on but does not undo the
    // removal.
    if (node->name && activeFrontEnd && activeFrontEnd->deleteUid)
        error = activeFrontEnd->deleteUid(circuit, node->name, UID_SIGNAL);
    mem_release(node);
    return error;
}

// The array is new, but the strings are the nodes' own. Entries follow list order, not equation
// numbers: with equations 1, 2 and 4 in use, entry 2 names equation 4.
ErrorCode CKTnodeNameList(CircuitRecord* circuit, int* count, char*** names)
{
    *count = circuit->unknownCount;
    // A circuit of event-driven nodes alone has no analog unknown: its
    // plots hold the scale and nothing else.
    if (circuit->unknownCount <= 0) {
        *count = 0;
        *names = nullptr;
        return ERR_OK;
    }
    char** list = mem_alloc_array<char*>(static_cast<size_t>(circuit->unknownCount));
    int i = 0;
    for (NodeRecord* node = circuit->nodeList->next; node; node = node->next)
        list[i++] = node->name;
    *names = list;
    return ERR_OK;
}

void CKTprintLastVoltages(CircuitRecord* circuit)
{
    std::printf("\n");
    std::printf("Last Node Voltages\n");
    std::printf("------------------\n\n");
    std::printf("%-30s %20s %20s\n", "Node", "Last Voltage", "Previous Iter");
    std::printf("%-30s %20s %20s\n", "----", "------------", "-------------");
    if (circuit->nodeList && circuit->rhs && circuit->rhsOld) {
        for (NodeRecord* node = circuit->nodeList->next; node; node = node->next) {
            const char* name = node->name ? node->name : "";
            // Skips names with a # unless they contain #branch: q1#base is left out, v1#branch is
            // printed.
            if (!std::strstr(name, "#branch") && std::strchr(name, '#'))
                continue;
            if (node->equation >= circuit->solutionSize)
                continue;
            double last = circuit->rhsOld[node->equation];
            double previous = circuit->rhs[node->equation];
            std::printf("%-30s %20g %20g", name, last, previous);
            // Marks unknowns that moved by more than the convergence tolerance. With reltol 0.001
            // and vntol 1e-6, a node going from 4.99 to 5 moves 0.01 against 0.005001 and gets a
            // star.
            double larger = std::fmax(std::fabs(last), std::fabs(previous));
            double tolerance = node->kind == NODE_VOLTAGE ? circuit->vntol : circuit->abstol;
            if (std::fabs(last - previous) > circuit->reltol * larger + tolerance)
                std::printf(" *");
            std::printf("\n");
        }
    }
    std::printf("\n");
}
