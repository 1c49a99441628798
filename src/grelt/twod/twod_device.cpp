/*
 * Assigns state vector positions to the mesh and frees a device. Both walk the elements and act
 * only on the nodes and edges an element owns, so shared ones are numbered once and deleted once;
 * the ownership flags must therefore be set first.
 */
#include "grelt/twod/twod_device.h"

#include "grelt/twod/twod_mesh.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <cstdlib>

// Advances the caller's counter past the reserved slots. From 10, an element owning corner 0 and
// side 0 gives the node 10 to 14 and the edge 15 and 16, leaving 17.
void TWOstateOffsets(int* stateCounter, TwoDimDevice* device)
{
    for (int i = 1; i <= device->elementCount; ++i) {
        const TwoDimElement* element = device->elements[i];
        for (int c = 0; c < 4; ++c) {
            if (element->ownsNode[c]) {
                element->corner[c]->stateBase = *stateCounter;
                *stateCounter += TWO_NODE_STATES;
            }
            if (element->ownsEdge[c]) {
                element->side[c]->stateBase = *stateCounter;
                *stateCounter += TWO_EDGE_STATES;
            }
        }
    }
}

namespace {

void TWOfreeVectors(TwoDimDevice* device)
{
    // solverState records which vectors exist; work2 belongs to the bias and small-signal states
    // only.
    switch (device->solverState) {
    case TWO_SOLVER_NONE:
        return;
    case TWO_SOLVER_EQUILIBRIUM:
        break;
    case TWO_SOLVER_BIAS:
    case TWO_SOLVER_SMALL_SIGNAL:
        delete[] device->work2;
        break;
    default:
        std::fprintf(stderr, "Panic: Unknown solver type in TWOdestroy.\n");
        std::exit(-1);
    }
    delete[] device->solution;
    delete[] device->update;
    delete[] device->work;
    delete[] device->rhs;
    sparse_destroy(device->matrix);
}

}  // namespace

// Accepts null. The device record goes last because its counts and list heads steer the steps
// before it.
void TWOdestroy(TwoDimDevice* device)
{
    if (!device)
        return;
    TWOfreeVectors(device);
    if (device->elements) {
        for (int i = 1; i <= device->elementCount; ++i) {
            TwoDimElement* element = device->elements[i];
            for (int c = 0; c < 4; ++c) {
                if (element->ownsNode[c])
                    delete element->corner[c];
                if (element->ownsEdge[c])
                    delete element->side[c];
            }
            delete element;
        }
        delete[] device->elements;
    }
    TWOfreeElementGrid(device->elementGrid, device->nx);
    // The contact and channel lists hold only pointers into the mesh.
    while (TwoDimContact* contact = device->contacts) {
        device->contacts = contact->next;
        delete[] contact->nodes;
        delete contact;
    }
    while (TwoDimChannel* channel = device->channels) {
        device->channels = channel->next;
        delete channel;
    }
    delete device;
}
