// The numerical bipolar transistor's small-signal operations: the
// admittances at the method card's frequency kept for the asks, the AC
// load at the circuit's frequency and the pole-zero load at a complex
// frequency.
//
// With A and B the collector current's admittances to vce and vbe, C and
// D those of the current out of the emitter:
//     CC += A, CB += B, CE -= A + B, BC -= A - C, BB -= B - D,
//     BE += A + B - C - D, EC -= C, EB -= D, EE += C + D.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/admittance_entry.h"
#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_small_signal.h"

#include <cstdio>

namespace {

void NBJTadd(SparseElement* element, OneComplex y)
{
    element->Re += y.real();
    sparse_im(element) += y.imag();
}

void NBJTstampAc(NBJTinstance* here, const NBJTadmittances& y)
{
    NBJTadd(here->colCol, y.a);
    NBJTadd(here->colBase, y.b);
    NBJTadd(here->colEmit, -(y.a + y.b));
    NBJTadd(here->baseCol, -(y.a - y.c));
    NBJTadd(here->baseBase, -(y.b - y.d));
    NBJTadd(here->baseEmit, y.a + y.b - y.c - y.d);
    NBJTadd(here->emitCol, -y.c);
    NBJTadd(here->emitBase, -y.d);
    NBJTadd(here->emitEmit, y.c + y.d);
}

// The block the asks read (collector and base rows and columns);
// capacitances 0 at omega 0.
void NBJTstoreSmallSignal(NBJTinstance* here, const NBJTadmittances& y, double omega)
{
    const OneComplex block[NBJT_SS_COUNT] = { y.a, y.b, y.c - y.a, y.d - y.b };
    for (int k = 0; k < NBJT_SS_COUNT; k++)
        NUMstoreAdmittance(here->smallSignal[k], block[k], omega);
    here->given[0] |= 1u << NBJT_SMALL_SIGNAL_VALID;
}

int NBJTacAdmittances(OneDimDevice* device, double omega, NBJTadmittances* y)
{
    return BJTadmittance(device, omega, &y->c, &y->a, &y->d, &y->b);
}

void NBJTpoleZero(const NumericalModel* model, NBJTinstance* here, OneComplex s, NBJTadmittances* y)
{
    BJTcomplexAdmittance(here->device, s, &y->c, &y->a, &y->d, &y->b);
    if (numericalSettings.acDebug1D) {
        std::printf("BJT admittances: %s:%s at s = % .5g, % .5g\n", model->header.modelName,
                    here->header.instanceName, s.real(), s.imag());
        const OneComplex ybc = y->c - y->a, ybb = y->d - y->b;
        std::printf("Ycc: % .5g,% .5g\n", y->a.real(), y->a.imag());
        std::printf("Ycb: % .5g,% .5g\n", y->b.real(), y->b.imag());
        std::printf("Ybc: % .5g,% .5g\n", ybc.real(), ybc.imag());
        std::printf("Ybb: % .5g,% .5g\n", ybb.real(), ybb.imag());
    }
}

} // namespace

constexpr NumericalAcKind<NBJTinstance, OneDimDevice, NBJTadmittances> NBJTacKind = {
    &oneDeviceOps, NBJTacAdmittances, NBJTpoleZero, NBJTstampAc, NBJTstoreSmallSignal,
};

bool NBJTsmallSignalReady(const NBJTinstance* here)
{
    return here->device && here->device->solverState == ONE_SOLVER_FULL;
}
