// A two-dimensional device built from domain and electrode boxes on given
// mesh lines, as the device setup builds it: element grid, electrode
// check, mesh setup. Material 1 is an oxide, material 2 silicon (defaults
// of their kinds, not brought to a temperature).
#pragma once

#include "grelt/input/doping_profile.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_mesh.h"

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

}  // namespace twod_test
