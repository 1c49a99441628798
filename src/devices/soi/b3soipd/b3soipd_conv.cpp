// The B3SOIPD convergence test: the drain and body currents the last load
// predicts at the new iterate against the ones it evaluated; the drain's
// test fails at equality, the body's does not. The first instance that
// fails counts once and ends the test.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "devices/common/dev_count.h"

#include <algorithm>
#include <cmath>

// Extrapolates each current linearly from the last load's voltages, using the conductances that
// load stored, and compares the result with the stored current. A failure still returns ERR_OK;
// the caller learns of it only through the count.
ErrorCode B3SOIPDconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    const double* x = circuit->rhsOld;
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto* m = reinterpret_cast<const B3SOIPDmodel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            const auto* h = reinterpret_cast<const B3SOIPDinstance*>(instance);
            // A device marked off is not tested while the initFixed pass runs.
            if (h->off && (circuit->mode & initFixed))
                continue;
            // These voltages must belong to the same load as h->cd and the conductances, or the
            // differences below mean nothing.
            const double* s0 = circuit->stateVectors[0] + instance->stateBase;
            const int* t = instance->terminalNodes;
            const double vs = x[h->head.sourcePrimeNode];
            const double vbs = m->type * (x[h->bNode] - vs);
            const double vds = m->type * (x[h->head.drainPrimeNode] - vs);
            const double vgs = m->type * (x[t[MOS_GATE_TERMINAL]] - vs);
            const double vbd = vbs - vds;
            const double dvbs = vbs - s0[B3SOIPD_STATE_VBS];
            const double dvbd = vbd - s0[B3SOIPD_STATE_VBD];
            const double dvgs = vgs - s0[B3SOIPD_STATE_VGS];
            const double dvds = vds - s0[B3SOIPD_STATE_VDS];
            // In reverse the gate drive is measured from the drain, so gm multiplies the change in
            // vgd: dvgs = 0.10 and dvds = 0.03 give 0.07.
            const double cdhat = h->mode >= 0
                ? h->cd - h->gjdb * dvbd + h->gmbs * dvbs + h->gm * dvgs + h->gds * dvds
                : h->cd - (h->gjdb - h->gmbs) * dvbd - h->gm * (dvgs - dvds) + h->gds * dvds;
            // With reltol = 1e-3, abstol = 1e-12 and cd = 1 mA, a prediction of 1.002 mA is 2 uA
            // off against a tolerance of about 1.002 uA, and fails.
            const double tolerance = circuit->reltol * std::max(std::fabs(cdhat), std::fabs(h->cd)) + circuit->abstol;
            if (std::fabs(cdhat - h->cd) >= tolerance) {
                DEVcountNonConverged(circuit);
                return ERR_OK;
            }
            // The body test sums both junction currents, so opposite errors in the two can cancel.
            const double cbody = h->cjs + h->cjd;
            const double cbhat = cbody + h->gjdb * dvbd + h->gjsb * dvbs;
            const double bodyTolerance
                = circuit->reltol * std::max(std::fabs(cbhat), std::fabs(cbody)) + circuit->abstol;
            if (std::fabs(cbhat - cbody) > bodyTolerance) {
                DEVcountNonConverged(circuit);
                return ERR_OK;
            }
        }
    }
    return ERR_OK;
}
