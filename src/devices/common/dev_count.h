// The count of non-converged instances that an evaluation raises, safe
// against the other threads of a parallel load (dev_parallel.h) and usable
// by a serial load alike; no OpenMP needed to include it.
#pragma once

#include "circuit/circuit.h"

#include <atomic>

// One more non-converged instance (an evaluation whose voltages were
// limited).
inline void DEVcountNonConverged(CircuitRecord* circuit)
{
    std::atomic_ref<int>(circuit->nonConverged).fetch_add(1, std::memory_order_relaxed);
}
