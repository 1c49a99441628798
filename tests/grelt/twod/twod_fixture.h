// A two-dimensional device built from domain and electrode boxes on given
// mesh lines, as the device setup builds it: element grid, electrode
// check, mesh setup. Material 1 is an oxide, material 2 silicon (defaults
// of their kinds, not brought to a temperature).
#pragma once

#include "grelt/input/doping_profile.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_mesh.h"
#include "grelt/twod/twod_setup.h"

#include <vector>

namespace twod_test {

struct Box {
    int xLow, yLow, xHigh, yHigh, id;
};

struct MeshFixture {
    MaterialInfo oxide{};
    MaterialInfo silicon{};
    std::vector<DomainBoxRec> domains;
    std::vector<ElectrodeBoxRec> electrodes;
    std::vector<double> xLines, yLines;
    TwoDimDevice* device = nullptr;

    MeshFixture()
    {
        computeMachineLimits();  // the program's start-up does it
        oxide.id = 1;
        oxide.materialKind = MATERIAL_OXIDE;
        oxide.materialType = MATERIAL_INSULATOR;
        silicon.id = 2;
        silicon.materialKind = MATERIAL_SILICON;
        silicon.materialType = MATERIAL_SEMICONDUCTOR;
        materialDefaults(&oxide);
        materialDefaults(&silicon);
        oxide.link = &silicon;
    }
    ~MeshFixture() { TWOdestroy(device); }

    // Domain boxes carry their material number in `id` of the Box.
    ErrorCode build(const std::vector<double>& x, const std::vector<double>& y, const std::vector<Box>& domainBoxes,
                    const std::vector<Box>& electrodeBoxes, int terminals)
    {
        xLines = x;
        yLines = y;
        xLines.insert(xLines.begin(), 0.0);  // from 1
        yLines.insert(yLines.begin(), 0.0);
        domains.resize(domainBoxes.size());
        for (std::size_t i = 0; i < domainBoxes.size(); ++i) {
            const Box& b = domainBoxes[i];
            domains[i] = DomainBoxRec{i + 1 < domainBoxes.size() ? &domains[i + 1] : nullptr,
                                      b.xLow, b.yLow, b.xHigh, b.yHigh, int(i) + 1, b.id};
        }
        electrodes.resize(electrodeBoxes.size());
        for (std::size_t i = 0; i < electrodeBoxes.size(); ++i) {
            const Box& b = electrodeBoxes[i];
            electrodes[i] = ElectrodeBoxRec{i + 1 < electrodeBoxes.size() ? &electrodes[i + 1] : nullptr,
                                            b.xLow, b.yLow, b.xHigh, b.yHigh, b.id, 4.1 + 0.1 * double(i)};
        }
        device = new TwoDimDevice{};
        device->nx = int(x.size());
        device->ny = int(y.size());
        device->xLines = xLines.data();
        device->yLines = yLines.data();
        device->elementGrid = TWOnewElementGrid(device->nx, device->ny);
        ElectrodeBoxRec* list = electrodes.empty() ? nullptr : electrodes.data();
        if (ErrorCode error = TWOelectrodeCheck(&list, terminals); error != ERR_OK)
            return error;
        return TWOmeshSetup(device, domains.empty() ? nullptr : domains.data(), list, &oxide);
    }

    TwoDimNode* node(int x, int y) const
    {
        for (int i = 1; i <= device->elementCount; ++i)
            for (TwoDimNode* corner : device->elements[i]->corner)
                if (corner->ix == x && corner->iy == y)
                    return corner;
        return nullptr;
    }
};

// A profile of the concentration inside the box (cm) and none outside.
inline DopingProfile boxProfile(double conc, double xLow, double xHigh, double yLow, double yHigh)
{
    DopingProfile profile{};
    profile.kind = PROFILE_UNIFORM;
    profile.lateralKind = PROFILE_UNIFORM;
    profile.conc = conc;
    profile.xLow = xLow;
    profile.xHigh = xHigh;
    profile.yLow = yLow;
    profile.yHigh = yHigh;
    profile.charLength = 1.0;
    profile.axis = PROFILE_Y_AXIS;
    profile.ratioLat = 1.0;
    return profile;
}

constexpr double twoT0 = 300.15;

// The temperature steps of a built mesh at 300.15 K: globals, materials,
// the node doping of the profiles, material parameters, boundaries and
// normalisation.
inline void temperatureSteps(MeshFixture& mesh, const DopingProfile* profiles, const BoundaryCardRec* cards = nullptr)
{
    GLOBvalues g{};
    computeGlobals(&g, twoT0);
    updateMaterialTemp(&mesh.oxide, twoT0);
    updateMaterialTemp(&mesh.silicon, twoT0);
    TWOnodeDoping(profiles, mesh.device, nullptr);
    TWOmaterialParams(mesh.device);
    TWOboundarySetup(cards, mesh.device);
    TWOscaleQuantities(mesh.device);
}

// A MOS structure at 300.15 K, brought through the temperature steps:
// oxide 0.05 um on p-type 1e16 silicon with n+ 1e20 source and drain boxes
// on a 5 x 7 grid. Electrodes: 1 drain (right surface node), 2 gate (top
// line), 3 source (left surface node), 4 substrate (bottom line).
inline ErrorCode buildMosStructure(MeshFixture& mesh, const BoundaryCardRec* cards = nullptr)
{
    const std::vector<double> x = {0, 0.5e-4, 1e-4, 1.5e-4, 2e-4};
    const std::vector<double> y = {0, 0.05e-4, 0.1e-4, 0.2e-4, 0.4e-4, 0.7e-4, 1e-4};
    ErrorCode error = mesh.build(x, y, {{1, 1, 5, 2, 1}, {1, 2, 5, 7, 2}},
                                 {{5, 2, 5, 2, 1}, {1, 1, 5, 1, 2}, {1, 2, 1, 2, 3}, {1, 7, 5, 7, 4}}, 4);
    if (error != ERR_OK)
        return error;
    DopingProfile bulk = boxProfile(-1e16, -1.0, 1.0, -1.0, 1.0);
    DopingProfile source = boxProfile(1e20, 0.0, 0.5e-4, 0.05e-4, 0.2e-4);
    DopingProfile drain = boxProfile(1e20, 1.5e-4, 2e-4, 0.05e-4, 0.2e-4);
    bulk.link = &source;
    source.link = &drain;
    temperatureSteps(mesh, &bulk, cards);
    return ERR_OK;
}

}  // namespace twod_test
