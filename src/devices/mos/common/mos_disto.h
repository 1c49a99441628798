// The distortion operation the MOSFET level kinds share: the Taylor
// coefficients of an instance's eight nonlinear branches (the drain
// current in x = vgs, y = vbs, z = vds against S', the two junction
// currents, the three gate charges and the two junction charges), the
// steps of their setup that do not depend on the drain-current law, and
// the product modes that turn the coefficients and the lower-order
// responses into the currents of each product.
//
// Every second-order coefficient carries the channel type (the stamps are
// in the circuit's frame), the third-order ones do not (the voltages are
// multiplied by the type before the expansion, so the type cancels).
#pragma once

#include "circuit/analysis_jobs.h"
#include "circuit/circuit.h"
#include "circuit/distortion.h"
#include "circuit/partials.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_visit.h"

#include <type_traits>

struct MosDistortion {
    double qbsCoef2, qbsCoef3, qbdCoef2, qbdCoef3;
    double ibsCoef2, ibsCoef3, ibdCoef2, ibdCoef3;
    double qgbCoef2, qgbCoef3;
    // The drain current's idXX, idYY, idZZ, idXY, idYZ, idXZ, then idXXX,
    // idYYY, idZZZ, idXXY, idXXZ, idXYY, idYYZ, idXZZ, idYZZ, idXYZ: in the
    // order the three-variable kernels take them.
    DistoCoefficients drain;
    double qgsCoef2, qgsCoef3, qgdCoef2, qgdCoef3;
};
static_assert(std::is_trivial_v<MosDistortion> && sizeof(MosDistortion) == 30 * sizeof(double));

// Indices of DistoCoefficients::second and ::third.
enum : int { MOS_XX, MOS_YY, MOS_ZZ, MOS_XY, MOS_YZ, MOS_XZ };
enum : int { MOS_XXX, MOS_YYY, MOS_ZZZ, MOS_XXY, MOS_XXZ, MOS_XYY, MOS_YYZ, MOS_XZZ, MOS_YZZ, MOS_XYZ };

// The drain current's plain derivatives in the conduction mode's variables
// (p = gate, q = bulk, r = drain against the source of that mode), in the
// order of DistoCoefficients.
struct MosDrainDerivatives {
    double d2[6];
    double d3[10];
};

MosDrainDerivatives MOSdrainDerivatives(const PartialsRecord& current);

// The coefficients in x, y, z from the derivatives of the conduction mode
// (reversed, the current is -I(x - z, y - z, -z)), scaled to Taylor
// coefficients, the second-order ones times the type.
DistoCoefficients MOSdrainCoefficients(const MosDrainDerivatives& d, bool normal, int type);

// A junction current's coefficients at v (0 at and below zero bias).
void MOSjunctionCurrentCoefficients(double v, double satCur, double vt, int type, double* c2, double* c3);

// A junction charge's coefficients at v: the depletion law below the
// corner, the quadratic continuation above it (c2 = type F3 / 2).
struct MosJunctionCharge {
    double bottom; // zero-bias bottom capacitance
    double sidewall; // zero-bias sidewall capacitance
    double mj;
    double mjsw;
    double pb; // junction potential at temperature
    double corner; // fc pb
    double f3; // the slope of the capacitance above the corner
};
void MOSjunctionChargeCoefficients(const MosJunctionCharge& j, double v, int type, double* c2, double* c3);

// The gate charges' coefficients from the Meyer capacitances the load
// integrates (twice the stored half-values), at vgst, vdsat and the mode's
// vds; reversed, gate-source and gate-drain exchange.
void MOSgateChargeCoefficients(
    MosDistortion* c, double vgst, double vdsat, double vds, double phi, double cox, bool normal, int type);

// The nodes of an instance's branches.
struct MosDistoNodes {
    int gate;
    int bulk;
    int drainPrime;
    int sourcePrime;
};

// The product mode's currents of one instance, added into rhs and irhs.
void MOSdistortionProducts(
    int mode, const MosDistortion& c, const MosDistoNodes& n, const DistoJob* job, CircuitRecord* circuit);

// The distortion job of a product mode: 0, 7 for a mode that is neither
// the setup nor a product, or 1 without a running distortion analysis.
ErrorCode MOSdistortionJob(int mode, const CircuitRecord* circuit, const DistoJob** job);

// The whole operation for a kind whose instances start with
// MosInstanceHead and keep a MosDistortion at member `disto`: the setup
// mode runs `setup`, the product modes add every owned instance's currents.
template <typename Model, typename Instance>
ErrorCode MOSdistortion(
    int mode, ModelHeader* head, CircuitRecord* circuit, ErrorCode (*setup)(ModelHeader*, CircuitRecord*))
{
    if (mode == distoSetup)
        return setup(head, circuit);
    const DistoJob* job = nullptr;
    if (ErrorCode error = MOSdistortionJob(mode, circuit, &job))
        return error;
    return DEVvisitOwned<const Model, const Instance>(head, [&](const Model*, const Instance* here) {
        const int* t = here->head.header.terminalNodes;
        const MosDistoNodes nodes { t[MOS_GATE_TERMINAL], t[MOS_BULK_TERMINAL], here->head.drainPrimeNode,
            here->head.sourcePrimeNode };
        MOSdistortionProducts(mode, here->disto, nodes, job, circuit);
    });
}

// The distortion operation of a level kind from the setup of one
// instance, coefficients(model, here, circuit): the setup mode runs it for
// every owned instance, the product modes are MOSdistortion's.
template <typename Model, typename Instance, void (*Coefficients)(const Model*, Instance*, const CircuitRecord*)>
ErrorCode MOSdistortionSetupOf(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Model, Instance>(
        head, [circuit](const Model* model, Instance* here) { Coefficients(model, here, circuit); });
}

template <typename Model, typename Instance, void (*Coefficients)(const Model*, Instance*, const CircuitRecord*)>
ErrorCode MOSlevelDistortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    return MOSdistortion<Model, Instance>(mode, head, circuit, MOSdistortionSetupOf<Model, Instance, Coefficients>);
}
