// The time-step control of the kinds that keep three charges at state
// slots 12, 14 and 16 of their instances (the short-channel MOSFETs and
// the SOI kinds that lay out their charges the same way). It reads only
// the instance headers and their state bases.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

// The charge slots, from an instance's stateBase.
inline constexpr int DEV_TRUNC_CHARGE_SLOTS[3] = { 12, 14, 16 };

// For every instance this process owns, lets the charge at each of the
// slots (offsets from its stateBase, at most 96) lower the proposed step
// as CKTchargeTruncation does, in list order; 0.
ErrorCode DEVtruncateCharges(
    ModelHeader* head, CircuitRecord* circuit, double* timeStep, const int* chargeSlots, int slotCount);

// The same for every instance, whatever its owner (the kinds whose load
// evaluates all their instances); 0.
ErrorCode DEVtruncateAllCharges(
    ModelHeader* head, CircuitRecord* circuit, double* timeStep, const int* chargeSlots, int slotCount);

// DEVtruncateCharges over the slots 12, 14 and 16; 0.
ErrorCode B1trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
