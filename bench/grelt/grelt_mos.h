// The MOS structure of the two-dimensional benches, built as the device
// setup builds it and brought through the temperature steps at 300.15 K:
// gate oxide on the top two lines, p 1e16 silicon below with n+ 1e20 source
// and drain boxes, all contacts at 0 V.
#pragma once

#include "grelt/input/doping_profile.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_mesh.h"
#include "grelt/twod/twod_setup.h"

#include <algorithm>
#include <vector>

namespace grelt_bench {

constexpr double MOS_T0 = 300.15;

struct Mos {
    TwoDimDevice* device = nullptr;
    MaterialInfo oxide{}, silicon{};
    std::vector<double> xLines, yLines;
    std::vector<DomainBoxRec> domains;
    std::vector<ElectrodeBoxRec> electrodes;
    std::vector<DopingProfile> profiles;
    std::vector<double> states[2];
    double* stateVectors[2] = {};
    SolverStatistics statistics{};
};

// nx lines 0.1 um apart; y: the oxide (10 nm) on the top two lines, then
// silicon lines 0.1 um apart. Electrodes: 1 drain (right surface node),
// 2 gate (top line), 3 source (left surface node), 4 substrate (bottom).
inline bool buildMos(Mos& m, int nx, int ny)
{
    m.xLines.assign(1, 0.0);
    for (int i = 0; i < nx; ++i)
        m.xLines.push_back(i * 1e-5);
    m.yLines = {0.0, 0.0, 1e-6};
    for (int j = 2; j < ny; ++j)
        m.yLines.push_back(1e-6 + (j - 1) * 1e-5);
    m.oxide.id = 1;
    m.oxide.materialKind = MATERIAL_OXIDE;
    m.oxide.materialType = MATERIAL_INSULATOR;
    m.silicon.id = 2;
    m.silicon.materialKind = MATERIAL_SILICON;
    m.silicon.materialType = MATERIAL_SEMICONDUCTOR;
    materialDefaults(&m.oxide);
    materialDefaults(&m.silicon);
    m.oxide.link = &m.silicon;
    m.domains = {{nullptr, 1, 1, nx, 2, 1, 1}, {nullptr, 1, 2, nx, ny, 2, 2}};
    m.domains[0].link = &m.domains[1];
    m.electrodes = {{nullptr, nx, 2, nx, 2, 1, 4.1}, {nullptr, 1, 1, nx, 1, 2, 4.1},
                    {nullptr, 1, 2, 1, 2, 3, 4.1}, {nullptr, 1, ny, nx, ny, 4, 4.1}};
    for (std::size_t i = 0; i + 1 < m.electrodes.size(); ++i)
        m.electrodes[i].link = &m.electrodes[i + 1];
    auto* d = new TwoDimDevice{};
    m.device = d;
    d->nx = nx;
    d->ny = ny;
    d->xLines = m.xLines.data();
    d->yLines = m.yLines.data();
    d->elementGrid = TWOnewElementGrid(nx, ny);
    ElectrodeBoxRec* list = m.electrodes.data();
    if (TWOelectrodeCheck(&list, 4) != ERR_OK || TWOmeshSetup(d, m.domains.data(), list, &m.oxide) != ERR_OK)
        return false;
    int counter = 0;
    TWOstateOffsets(&counter, d);
    for (int i = 0; i < 2; ++i) {
        m.states[i].assign(std::size_t(counter), 0.0);
        m.stateVectors[i] = m.states[i].data();
    }
    d->devStates = m.stateVectors;
    d->statistics = &m.statistics;
    d->abstol = 1e-8;
    d->reltol = 1e-6;
    GLOBvalues g{};
    computeGlobals(&g, MOS_T0);
    updateMaterialTemp(&m.oxide, MOS_T0);
    updateMaterialTemp(&m.silicon, MOS_T0);
    const double width = m.xLines[nx];
    const double depth = m.yLines[std::min(ny, 5)];
    auto box = [](double conc, double x0, double x1, double y0, double y1) {
        DopingProfile p{};
        p.kind = PROFILE_UNIFORM;
        p.lateralKind = PROFILE_UNIFORM;
        p.conc = conc;
        p.xLow = x0;
        p.xHigh = x1;
        p.yLow = y0;
        p.yHigh = y1;
        p.charLength = 1.0;
        p.axis = PROFILE_Y_AXIS;
        p.ratioLat = 1.0;
        return p;
    };
    m.profiles = {box(-1e16, -1.0, 1.0, -1.0, 1.0), box(1e20, 0.0, 0.2 * width, 1e-6, depth),
                  box(1e20, 0.8 * width, width, 1e-6, depth)};
    m.profiles[0].link = &m.profiles[1];
    m.profiles[1].link = &m.profiles[2];
    TWOnodeDoping(m.profiles.data(), d, nullptr);
    TWOmaterialParams(d);
    TWOboundarySetup(nullptr, d);
    TWOscaleQuantities(d);
    for (TwoDimContact* c = d->contacts; c; c = c->next)
        TWOsetContactVoltage(c, 0.0);
    return true;
}

}  // namespace grelt_bench
