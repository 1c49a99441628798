// The registry's resistor with a hook after its load, through which a
// test makes the Newton iteration of a time step fail (by keeping
// nonConverged raised) and watches the steps the run tries. Each test runs
// in its own process, so the hook is a plain global.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

inline DeviceDescriptor hookedResistor;
inline ErrorCode (*resistorLoad)(ModelHeader*, CircuitRecord*) = nullptr;
inline std::function<void(CircuitRecord*, ModelHeader*)> resistorHook;

inline ErrorCode hookedLoad(ModelHeader* head, CircuitRecord* circuit)
{
    ErrorCode error = resistorLoad(head, circuit);
    if (resistorHook && (circuit->mode & modeTransient))
        resistorHook(circuit, head);
    return error;
}

// Call after the deck is built (the registry is filled).
inline void hookResistors(std::function<void(CircuitRecord*, ModelHeader*)> hook)
{
    int type = CKTdeviceTypeIndex("Resistor");
    ASSERT_GE(type, 0);
    hookedResistor = *DeviceList[type];
    resistorLoad = hookedResistor.load;
    hookedResistor.load = hookedLoad;
    DeviceList[type] = &hookedResistor;
    resistorHook = std::move(hook);
}

struct Attempt {
    double time;
    double step;
    int order;
};

// Records each solve the run tries (its first load).
inline void recordAttempt(std::vector<Attempt>& attempts, const CircuitRecord* circuit)
{
    if (attempts.empty() || attempts.back().time != circuit->currentTime || attempts.back().step != circuit->stepSize)
        attempts.push_back({ circuit->currentTime, circuit->stepSize, circuit->integOrder });
}
