/*
 * Takes a two-dimensional device from the model's cards to a mesh ready for solving, and supplies
 * the settings and recovery step its solves need. twoModelCards leaves the mesh, domain and
 * electrode lists to its caller, but materials, doping profiles and tables on the model.
 * twoDeviceCreate reads both, and twoDeviceTemperature then fills the device for one temperature.
 * Model choices reach the solver through the global numericalSettings, so the settings functions
 * must run for a model before work on its devices, or the previous model's values still apply.
 */
#include "grelt/devices/common/two_model_setup.h"

#include "grelt/devices/common/one_device_setup.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_list.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_mesh.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cstdio>

ErrorCode twoModelCards(NumericalModel* model, NumericalKind kind, int terminals, double reltol, TwoModelLists* lists)
{
    *lists = TwoModelLists {};
    // Must come first: it makes the method card if the model has none, and that card is
    // dereferenced just below.
    ErrorCode e = oneModelCommonCards(model, kind, reltol);
    if (e != ERR_OK)
        return e;
    numericalSettings.oneCarrier = model->methodCard->oneCarrier;
    // Materials are built once and stay on the model, so a later prepare reuses them, while the
    // mesh lists are made anew on each call.
    if (!model->materials)
        e = materialSetup(model->materialCards, &model->materials);
    if (e == ERR_OK)
        e = mobilitySetup(model->mobilityCards, model->materials);
    if (e == ERR_OK)
        e = meshSetup(model->xMeshCards, 'x', &lists->xCount, &lists->xLines);
    if (e == ERR_OK)
        e = meshSetup(model->yMeshCards, 'y', &lists->yCount, &lists->yLines);
    // The order follows the data: domains need both line lists, boundaries need the domains, and
    // contacts need electrodes that passed the terminal check. Once a step fails, e stops being
    // ERR_OK and the remaining steps are skipped, so lists may come back partly filled.
    if (e == ERR_OK)
        e = domainSetup(model->domainCards, &lists->domains, lists->xLines, lists->yLines, model->materials);
    if (e == ERR_OK)
        e = boundarySetup(model->boundaryCards, lists->xLines, lists->yLines, lists->domains);
    if (e == ERR_OK)
        e = electrodeSetup(model->electrodeCards, &lists->electrodes, lists->xLines, lists->yLines);
    if (e == ERR_OK)
        e = TWOelectrodeCheck(&lists->electrodes, terminals);
    if (e == ERR_OK)
        e = contactSetup(model->contactCards, lists->electrodes);
    // Kept on the model like the materials; profiles alone decides whether the tables are built
    // too.
    if (e == ERR_OK && !model->profiles)
        e = dopingSetup(lists->xLines, lists->yLines, model->dopingCards, &model->profiles, &model->dopingTables);
    return e;
}

void twoModelListsFree(TwoModelLists* lists)
{
    cardListFree(lists->xLines);
    cardListFree(lists->yLines);
    cardListFree(lists->domains);
    cardListFree(lists->electrodes);
    *lists = TwoModelLists {};
}

ErrorCode twoDeviceCreate(TwoDimDevice** made, const char* name, const NumericalModel* model,
                          const TwoModelLists* lists)
{
    auto* device = new TwoDimDevice {};
    device->statistics = mem_alloc_array<SolverStatistics>(1);
    // The device owns a clone, because twoDeviceRelease frees the name.
    device->name = txt_clone(name);
    device->abstol = model->methodCard->dabstol;
    device->reltol = model->methodCard->dreltol;
    device->solverState = TWO_SOLVER_NONE;
    device->nx = lists->xCount;
    device->ny = lists->yCount;
    device->xLines = meshListToArray(lists->xCount, lists->xLines);
    device->yLines = meshListToArray(lists->yCount, lists->yLines);
    device->elementGrid = TWOnewElementGrid(device->nx, device->ny);
    // Each device gets its own copy, since twoDeviceTemperature writes temperature-dependent
    // values into it while the model's list remains the source.
    device->materials = oneCopyMaterials(model->materials);
    ErrorCode result = TWOmeshSetup(device, lists->domains, lists->electrodes, device->materials);
    // A failed mesh setup releases all that was attached so far, and the caller receives null with
    // the error code.
    if (result != ERR_OK) {
        twoDeviceRelease(device);
        device = nullptr;
    }
    *made = device;
    return result;
}

void twoDeviceRelease(TwoDimDevice* device)
{
    if (!device)
        return;
    mem_release(device->statistics);
    mem_release(const_cast<char*>(device->name));
    mem_release(device->xLines);
    mem_release(device->yLines);
    for (MaterialInfo* m = device->materials; m;) {
        // The link is read before its record is released.
        MaterialInfo* next = m->link;
        mem_release(m);
        m = next;
    }
    // Cleared before TWOdestroy, which takes the device itself and so must run last, with no
    // pointers left to the blocks freed above.
    device->statistics = nullptr;
    device->name = nullptr;
    device->xLines = device->yLines = nullptr;
    device->materials = nullptr;
    TWOdestroy(device);
}

void twoDeviceTemperature(TwoDimDevice* device, GLOBvalues* globals, double temperature, double tnom,
                          const NumericalModel* model)
{
    // Globals come first and scaling last, after doping, material parameters and boundaries have
    // been written to the device.
    computeGlobals(globals, temperature);
    oneMaterialsAtTemperature(device->materials, model->materials, tnom);
    TWOnodeDoping(model->profiles, device, model->dopingTables);
    TWOmaterialParams(device);
    TWOboundarySetup(model->boundaryCards, device);
    TWOscaleQuantities(device);
}

double twoFirstContactDoping(const TwoDimDevice* device)
{
    // Needs a device whose mesh setup made at least one contact with a node, and whose nodes
    // already have their doping.
    return device->contacts->nodes[0]->dopNet;
}

int twoCarrierKind(double dopNet)
{
    // These are the codes twoStepBack switches on; 0, the full system, never comes from here. For
    // example, -1e16 fails the test and gives 302.
    return dopNet >= 0.0 ? 301 : 302;
}

void twoModelTempSettings(const NumericalModel* model)
{
    oneModelTempSettings(model);
    numericalSettings.srfmob = model->modelsCard->srfmob;
    numericalSettings.matchmob = model->modelsCard->matchmob;
    numericalSettings.oneCarrier = model->methodCard->oneCarrier;
}

void twoModelLoadSettings(const NumericalModel* model)
{
    oneModelLoadSettings(model);
    NumericalSettings& s = numericalSettings;
    s.trfmob = model->modelsCard->trfmob;
    s.srfmob = model->modelsCard->srfmob;
    s.matchmob = model->modelsCard->matchmob;
    s.oneCarrier = model->methodCard->oneCarrier;
    // The two-dimensional kinds print through their own switches.
    s.dcDebug2D = s.dcDebug1D;
    s.tranDebug2D = s.tranDebug1D;
    s.acDebug2D = s.acDebug1D;
    // Zeroed only after the copies are taken; the other way round, the 2D switches would end up 0
    // as well. A dcDebug1D of 1 thus becomes dcDebug2D 1 and dcDebug1D 0.
    s.dcDebug1D = s.tranDebug1D = s.acDebug1D = 0;
}

ErrorCode twoStepBack(TwoDimDevice* device, CircuitRecord* circuit, InstanceHeader* instance)
{
    // The solution must hold the node values before a Jacobian is loaded, and the refactorisation
    // below works on the matrix that load fills.
    TWOnodesToSolution(device);
    switch (numericalSettings.oneCarrier) {
    case 0: TWOfullJacobianLoad(device); break;
    case 301: TWOelecJacobianLoad(device); break;
    case 302: TWOholeJacobianLoad(device); break;
    default: std::printf("TWOresetJacobian: unknown carrier type\n"); break;
    }
    if (reportLUFailure(oneStepBackRefactor(device->matrix))) {
        circuit->troubleInstance = instance;
        return ERR_BAD_MATRIX;
    }
    return ERR_OK;
}
