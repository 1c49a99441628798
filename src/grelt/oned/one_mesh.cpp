// The structure of a one-dimensional device: nodes, elements and edges
// from the mesh lines and domains, equation numbers, state slots, and the
// device's destruction.
#include "grelt/oned/one_lu.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_solve.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Links the mesh into a chain in which element i joins nodes i and i + 1, and gives it the
// domains' kinds and materials. A node taken by an element has that one owner, flagged in
// ownsNode, so passes over the elements can handle a shared node once. Equation numbers and state
// slots are both dealt out by this ownership, so ONEmeshSetup must succeed before ONEstateOffsets
// runs. ONEdestroy frees the chain through the elements, then the device itself.
MaterialInfo* findMaterial(MaterialInfo* materials, int id)
{
    for (MaterialInfo* m = materials; m; m = m->link) {
        if (m->id == id)
            return m;
    }
    return nullptr;
}

// Gives every node still without a kind the kind of the first domain that
// covers it; ERR_BAD_CARD after the message for each uncovered interior
// node.
ErrorCode giveNodeKinds(OneDimNode** nodes, int count, const DomainBoxRec* domains, MaterialInfo* materials)
{
    // The first domain in the list wins a node, since a kind once set is kept. A domain whose
    // material is not found gives kind 0, which leaves its nodes open to later domains and,
    // failing those, to the error below.
    for (const DomainBoxRec* domain = domains; domain; domain = domain->link) {
        const MaterialInfo* material = findMaterial(materials, domain->material);
        int kind = material ? material->materialType : 0;
        for (int i = domain->ixLow; i <= domain->ixHigh; i++) {
            if (i >= 1 && i <= count && nodes[i]->kind == 0)
                nodes[i]->kind = kind;
        }
    }
    bool uncovered = false;
    // The end nodes are left out because the caller makes them contacts whatever covers them.
    for (int i = 2; i < count; i++) {
        if (nodes[i]->kind == 0) {
            std::printf("Error: No domain defined for node %d\n", i);
            uncovered = true;
        }
    }
    return uncovered ? ERR_BAD_CARD : ERR_OK;
}

// Contacts take number 0, outside the systems. With both counters at 1, a semiconductor's node
// gets Poisson number 1 and full numbers 1, 2, 3 for psi, n and p; an insulator's node after it
// gets Poisson 2 and psi 4, leaving the counters at 3 and 5.
void numberNode(OneDimNode* node, const OneDimElement* element, int* poissonNext, int* fullNext)
{
    if (node->kind == ONE_CONTACT) {
        node->eqnPoisson = node->eqnPsi = node->eqnN = node->eqnP = 0;
        return;
    }
    node->eqnPoisson = (*poissonNext)++;
    node->eqnPsi = *fullNext;
    if (element->kind == ONE_INSULATOR) {
        *fullNext += 1;
        node->eqnN = node->eqnP = 0;
    } else {
        node->eqnN = *fullNext + 1;
        node->eqnP = *fullNext + 2;
        *fullNext += 3;
    }
}

} // namespace

double oneElapsedSeconds()
{
    return activeFrontEnd && activeFrontEnd->elapsedSeconds ? activeFrontEnd->elapsedSeconds() : 0.0;
}

ErrorCode ONEmeshSetup(const MeshLineRec* lines, OneDimDevice* device, const DomainBoxRec* domains,
                       MaterialInfo* materials)
{
    int count = device->nodeCount;
    // Indexed by node number, slot 0 unused. The lines must supply every number from 1 to count,
    // as the code below reads each slot.
    auto** nodes = mem_alloc_array<OneDimNode*>(static_cast<size_t>(count) + 1);
    for (const MeshLineRec* line = lines; line; line = line->link) {
        if (line->number < 1 || line->number > count)
            continue;
        auto* node = mem_alloc_array<OneDimNode>(1);
        node->position = line->position;
        node->number = line->number;
        nodes[line->number] = node;
    }
    ErrorCode result = ERR_OK;
    if (!domains) {
        std::fprintf(stderr, "Error: domains not defined for device\n");
        result = ERR_BAD_CARD;
    } else {
        result = giveNodeKinds(nodes, count, domains, materials);
    }
    if (result != ERR_OK) {
        for (int i = 1; i <= count; i++)
            mem_release(nodes[i]);
        mem_release(nodes);
        return result;
    }
    nodes[1]->kind = ONE_CONTACT;
    nodes[count]->kind = ONE_CONTACT;

    OneDimElement** elements = device->elements;
    for (int i = 1; i < count; i++) {
        auto* element = mem_alloc_array<OneDimElement>(1);
        element->edge = mem_alloc_array<OneDimEdge>(1);
        element->leftNode = nodes[i];
        element->rightNode = nodes[i + 1];
        elements[i] = element;
    }
    // A second pass, because next needs the following element to exist. The outer sides of the two
    // end nodes get no element.
    for (int i = 1; i < count; i++) {
        OneDimElement* element = elements[i];
        element->leftNode->rightElement = element;
        element->rightNode->leftElement = element;
        element->previous = i > 1 ? elements[i - 1] : nullptr;
        element->next = i < count - 1 ? elements[i + 1] : nullptr;
    }
    // A domain from 3 to 6 covers nodes 3 to 6 but elements 3 to 5. Where domains overlap, the
    // last one wins an element, while the first one won the node.
    for (const DomainBoxRec* domain = domains; domain; domain = domain->link) {
        MaterialInfo* material = findMaterial(materials, domain->material);
        for (int i = domain->ixLow; i < domain->ixHigh; i++) {
            if (i < 1 || i >= count)
                continue;
            elements[i]->domainId = domain->id;
            elements[i]->kind = material ? material->materialType : 0;
            elements[i]->material = material;
        }
    }
    // Needs the final element kinds. Two materials of the same kind make no interface.
    for (int i = 2; i < count; i++) {
        if (nodes[i]->leftElement->kind != nodes[i]->rightElement->kind)
            nodes[i]->kind = ONE_INTERFACE;
    }
    for (int i = 1; i < count; i++) {
        OneDimElement* element = elements[i];
        element->dx = element->rightNode->position - element->leftNode->position;
        OneDimNode* ends[2] = { element->leftNode, element->rightNode };
        for (int side = 0; side < 2; side++) {
            OneDimNode* node = ends[side];
            // A node belongs to the first element that takes it: a
            // semiconductor takes any node, an insulator any node but an
            // interface one, other elements none.
            bool takes = element->kind == ONE_SEMICONDUCTOR ||
                         (element->kind == ONE_INSULATOR && node->kind != ONE_INTERFACE);
            // Bit 0 of marks says the node is taken. Between an insulator on the left and a
            // semiconductor on the right, the insulator passes the interface node over and the
            // semiconductor takes it, so it gets n and p equations too.
            bool owns = takes && !(node->marks & 1);
            if (owns) {
                element->ownsNode[side] = 1;
                node->marks |= 1;
            }
        }
    }
    int poissonNext = 1;
    int fullNext = 1;
    for (int i = 1; i < count; i++) {
        OneDimElement* element = elements[i];
        if (element->ownsNode[0])
            numberNode(element->leftNode, element, &poissonNext, &fullNext);
        if (element->ownsNode[1])
            numberNode(element->rightNode, element, &poissonNext, &fullNext);
    }
    // Both counters end one past the last number, so an array of this size also has the index 0
    // that contacts use.
    device->poissonSize = poissonNext;
    device->fullSize = fullNext;
    mem_release(nodes);
    return ERR_OK;
}

// Slots follow the caller's running counter. From 10, a first element owning both nodes puts them
// at 10 and 15 and its edge at 20; a second owning its right node alone puts that at 22 and its
// edge at 27, leaving 29.
void ONEstateOffsets(int* counter, OneDimDevice* device)
{
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        if (element->ownsNode[0]) {
            element->leftNode->stateBase = *counter;
            *counter += 5;
        }
        if (element->ownsNode[1]) {
            element->rightNode->stateBase = *counter;
            *counter += 5;
        }
        element->edge->stateBase = *counter;
        *counter += 2;
    }
}

void ONEdestroy(OneDimDevice* device)
{
    if (!device)
        return;
    // The state tells whether the solver's arrays and matrix exist to be freed.
    switch (device->solverState) {
    case ONE_SOLVER_NONE: break;
    case ONE_SOLVER_POISSON:
    case ONE_SOLVER_FULL:
    case ONE_SOLVER_SMALL_SIGNAL:
        mem_release(device->solution);
        mem_release(device->update);
        mem_release(device->work);
        mem_release(device->rhs);
        mem_release(device->work2);
        sparse_destroy(device->matrix);
        break;
    default:
        std::fprintf(stderr, "Panic: Unknown solver type in ONEdestroy.\n");
        std::exit(-1);
    }
    ONEluRelease(device);
    ONEluShapesRelease(device);
    ONEsystemsRelease(device);
    ONEequilibriumRelease(device);
    if (device->elements) {
        for (int i = 1; i < device->nodeCount; i++) {
            OneDimElement* element = device->elements[i];
            if (!element)
                continue;
            // Every node is the left node of one element, the last the right
            // node of the last one.
            mem_release(element->edge);
            mem_release(element->leftNode);
            if (i == device->nodeCount - 1)
                mem_release(element->rightNode);
            mem_release(element);
        }
        mem_release(device->elements);
    }
    // Elements only point at these materials, possibly several at one, so they are freed once from
    // the list.
    for (MaterialInfo* m = device->materials; m;) {
        MaterialInfo* next = m->link;
        mem_release(m);
        m = next;
    }
    mem_release(device->statistics);
    mem_release(device->name);
    mem_release(device);
}
