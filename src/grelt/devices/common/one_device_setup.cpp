/*
 * Builds a one-dimensional device and later fills in its temperature-dependent values. Creation
 * gives each device its own material list, which the temperature step rewrites while the model's
 * list stays as read. That step needs a created device, and it refills the materials from the
 * model's records, not from its last results.
 */
#include "grelt/devices/common/one_device_setup.h"

#include "grelt/devices/numerical_model.h"
#include "grelt/input/global_cards.h"
#include "grelt/oned/one_dim.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"

#include "circuit/util/memory.h"

MaterialInfo* oneCopyMaterials(const MaterialInfo* materials)
{
    MaterialInfo* head = nullptr;
    // Points at the link to fill next, so the first record needs no special case and an empty list
    // returns null.
    MaterialInfo** tail = &head;
    for (const MaterialInfo* m = materials; m; m = m->link) {
        auto* copy = mem_alloc_array<MaterialInfo>(1);
        *copy = *m;
        copy->link = nullptr;
        *tail = copy;
        tail = &copy->link;
    }
    return head;
}

void oneMaterialsAtTemperature(MaterialInfo* copies, const MaterialInfo* source, double tnom)
{
    for (MaterialInfo* m = copies; m && source; m = m->link, source = source->link) {
        // The assignment below also overwrites the link; without this saved one the copy would
        // chain into the source list.
        MaterialInfo* link = m->link;
        *m = *source;
        m->link = link;
        m->tnom = tnom;
        updateMaterialTemp(m, tnom);
    }
}

ErrorCode oneDeviceCreate(OneDimDevice** made, const char* name, const NumericalModel* model,
                          const MeshLineRec* lines, int lineCount, const DomainBoxRec* domains)
{
    auto* device = mem_alloc_array<OneDimDevice>(1);
    device->statistics = mem_alloc_array<SolverStatistics>(1);
    device->name = txt_clone(name);
    device->abstol = model->methodCard->dabstol;
    device->reltol = model->methodCard->dreltol;
    device->solverState = ONE_SOLVER_NONE;
    device->nodeCount = lineCount;
    device->elements = mem_alloc_array<OneDimElement*>(static_cast<size_t>(lineCount));
    device->materials = oneCopyMaterials(model->materials);
    ErrorCode result = ONEmeshSetup(lines, device, domains, device->materials);
    if (result != ERR_OK) {
        ONEdestroy(device);
        device = nullptr;
    }
    *made = device;
    return result;
}

void oneDeviceTemperature(OneDimDevice* device, GLOBvalues* globals, double temperature, double tnom,
                          const NumericalModel* model)
{
    // Comes first because the material update below reads the current globals.
    computeGlobals(globals, temperature);
    // Its kept equilibrium belongs to the values this step replaces.
    if (device->equilKept)
        device->equilKept->valid = false;
    oneMaterialsAtTemperature(device->materials, model->materials, tnom);
    ONEnodeDoping(model->profiles, device, model->dopingTables);
    ONEmaterialParams(device);
    ONEboundarySetup(model->boundaryCards, device, model->contactCards);
    ONEscaleQuantities(device);
}

OneDimNode* oneDeviceNode(const OneDimDevice* device, int number)
{
    // Elements are read from index 1, one fewer than the nodes: with 5 nodes, numbers 1 to 4 are
    // left nodes of elements 1 to 4, and 5 is the right node of element 4.
    if (number == device->nodeCount)
        return device->elements[number - 1]->rightNode;
    return device->elements[number]->leftNode;
}
