// The small-signal operations of a numerical kind, the same for every
// kind: the block at the method card's frequency kept for the asks, the AC
// load at the circuit's frequency (stamped and kept) and the pole-zero
// load at a complex frequency. A kind gives its admittances (a record of
// its own, Block), how they are stamped and kept, and its device type's
// operations.
#pragma once

#include "grelt/devices/common/one_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_small_signal.h"

#include <complex>
#include <type_traits>

template <typename Instance, typename Device, typename Block>
struct NumericalAcKind {
    using InstanceType = Instance;
    using BlockType = Block;
    const NumericalDeviceOps<Device>* ops;
    // The admittances at omega; the method the block iteration leaves for
    // the next solves.
    int (*admittances)(Device* device, double omega, Block* y);
    void (*poleZero)(const NumericalModel* model, Instance* here, std::complex<double> s, Block* y);
    void (*stamp)(Instance* here, const Block& y);
    void (*store)(Instance* here, const Block& y, double omega);
};

template <const auto& kind>
using NumericalAcInstance = typename std::remove_cvref_t<decltype(kind)>::InstanceType;
template <const auto& kind>
using NumericalAcBlock = typename std::remove_cvref_t<decltype(kind)>::BlockType;

// The block at the method card's frequency by the block iteration, kept
// for the asks.
template <const auto& kind>
ErrorCode numericalInitSmallSignal(NumericalModel* model, NumericalAcInstance<kind>* here)
{
    const double omega = model->methodCard->omega;
    numericalSettings.acAnalysis = AC_METHOD_SOR_ONLY;
    NumericalAcBlock<kind> y;
    kind.admittances(here->device, omega, &y);
    kind.store(here, y, omega);
    return ERR_OK;
}

template <const auto& kind>
ErrorCode numericalLoadAc(ModelHeader* head, CircuitRecord* circuit)
{
    using Instance = NumericalAcInstance<kind>;
    return oneKindSmallSignalPass<Instance>(head, [&](NumericalModel* model, Instance* here) {
        NumericalAcBlock<kind> y;
        // A failed block iteration switches the model to the direct method
        // for the rest of the sweep and later analyses.
        model->methodCard->acAnalysis = kind.admittances(here->device, circuit->omega, &y);
        kind.stamp(here, y);
        kind.store(here, y, circuit->omega);
    }, kind.ops->loadSettings);
}

template <const auto& kind>
ErrorCode numericalLoadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    using Instance = NumericalAcInstance<kind>;
    return oneKindSmallSignalPass<Instance>(head, [&](NumericalModel* model, Instance* here) {
        NumericalAcBlock<kind> y;
        kind.poleZero(model, here, std::complex<double>(s->real, s->imag), &y);
        kind.stamp(here, y);
    }, kind.ops->loadSettings);
}
