// What the B3SOIFD and B3SOIDD loads share after their evaluation: the
// convergence test (the convCheck slot of both kinds) and the NaN check of
// the stamped values.
#include "devices/soi/common/b3soifd_defs.h"

#include "circuit/util/errors.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using I = B3SOIFDinstance;
using M = B3SOIFDmodel;

// Whether the currents predicted at the new solution leave the
// tolerances: the drain current at or beyond its bound, the body current
// beyond its own.
bool B3SOIFDnotConverged(const M* model, const I* here, const CircuitRecord* circuit)
{
    const double* v = circuit->rhsOld;
    const double* state = circuit->stateVectors[0] + here->head.header.stateBase;
    const int sp = here->head.sourcePrimeNode;
    const double vbs = model->type * (v[here->bNode] - v[sp]);
    const double vgs = model->type * (v[here->head.header.terminalNodes[MOS_GATE_TERMINAL]] - v[sp]);
    const double vds = model->type * (v[here->head.drainPrimeNode] - v[sp]);
    const double vbd = vbs - vds;
    const double delvbs = vbs - state[B3SOIFD_STATE_VBS];
    const double delvbd = vbd - state[B3SOIFD_STATE_VBD];
    const double delvgs = vgs - state[B3SOIFD_STATE_VGS];
    const double delvds = vds - state[B3SOIFD_STATE_VDS];
    const double delvgd = delvgs - delvds;
    const double cd = here->cd;
    const double cdhat = here->mode >= 0
        ? cd - here->gjdb * delvbd + here->gmbs * delvbs + here->gm * delvgs + here->gds * delvds
        : cd - (here->gjdb - here->gmbs) * delvbd - here->gm * delvgd + here->gds * delvds;
    const double abstol = circuit->abstol;
    const double reltol = circuit->reltol;
    if (std::fabs(cdhat - cd) >= abstol + reltol * std::max(std::fabs(cdhat), std::fabs(cd)))
        return true;
    const double cb = here->ibs + here->ibd;
    const double cbhat = cb + here->gjdb * delvbd + here->gjsb * delvbs;
    return std::fabs(cbhat - cb) > abstol + reltol * std::max(std::fabs(cbhat), std::fabs(cb));
}

// The report of the first NaN of the process: at most one.
bool B3SOIFDnanReported = false;

void B3SOIFDreportNaN(const char* name, const I* here, const CircuitRecord* circuit)
{
    if (B3SOIFDnanReported)
        return;
    B3SOIFDnanReported = true;
    std::fprintf(stderr, "Quimsel says:  YOU TURKEY!  %s is NaN for instance %s at time %g!\n", name,
        here->head.header.instanceName, circuit->currentTime);
    std::fprintf(stderr, " The program exit!\n");
    fatal_exit(1);
}

// The temperature row and column, tested under self-heating.
constexpr B3SOIFDnanElement B3SOIFDnanThermal[] = {
    { "TemptempPtr", B3SOIFD_T_T }, { "TempgPtr", B3SOIFD_T_G }, { "TempbPtr", B3SOIFD_T_B },
    { "TempePtr", B3SOIFD_T_E }, { "TempdpPtr", B3SOIFD_T_DP }, { "TempspPtr", B3SOIFD_T_SP },
    { "GtempPtr", B3SOIFD_G_T }, { "DPtempPtr", B3SOIFD_DP_T }, { "SPtempPtr", B3SOIFD_SP_T },
    { "EtempPtr", B3SOIFD_E_T }, { "BtempPtr", B3SOIFD_B_T },
};

void B3SOIFDnanElements(const I* here, const CircuitRecord* circuit, const B3SOIFDnanElement* list, int count)
{
    for (int k = 0; k < count; k++) {
        const SparseElement* element = here->elements[list[k].element];
        if (element && std::isnan(element->Re))
            B3SOIFDreportNaN(list[k].name, here, circuit);
    }
}

} // namespace

ErrorCode B3SOIFDconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    // A non-zero code of the visitor ends the walk; the test itself
    // reports 0.
    DEVvisitOwned<M, I>(head, [circuit](M* model, I* here) -> ErrorCode {
        if (here->off && (circuit->mode & initFixed))
            return ERR_OK;
        if (!B3SOIFDnotConverged(model, here, circuit))
            return ERR_OK;
        here->convergenceFailed = 1;
        circuit->nonConverged++;
        return ERR_SKIP_REST;
    });
    return ERR_OK;
}

void B3SOIFDcheckNaN(const B3SOIFDinstance* here, const CircuitRecord* circuit, const B3SOIFDvariant& kind,
    bool selfHeating)
{
    B3SOIFDnanElements(here, circuit, kind.nanElements, kind.nanElementCount);
    const double* rhs = circuit->rhs;
    if (selfHeating) {
        B3SOIFDnanElements(here, circuit, B3SOIFDnanThermal, static_cast<int>(std::size(B3SOIFDnanThermal)));
        if (std::isnan(rhs[here->tempNode]))
            B3SOIFDreportNaN("tempNode", here, circuit);
    }
    const struct {
        const char* name;
        int node;
    } nodes[] = {
        { "gNode", here->head.header.terminalNodes[MOS_GATE_TERMINAL] },
        { "bNode", here->bNode },
        { "dpNode", here->head.drainPrimeNode },
        { "spNode", here->head.sourcePrimeNode },
        { "eNode", here->head.header.terminalNodes[B3SOIFD_BACKGATE_TERMINAL] },
    };
    for (const auto& n : nodes) {
        if (std::isnan(rhs[n.node]))
            B3SOIFDreportNaN(n.name, here, circuit);
    }
}
