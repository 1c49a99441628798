// Bias plans for kinds whose internal nodes sit behind their terminals
// through series resistances that may be 0 (a transistor's rc, rb, re): a
// region names the internal node's voltage and the terminal's as if both
// existed, and when the bench has no such internal node (the resistance is
// 0 and the node collapsed onto its terminal) the terminal takes the
// internal node's voltage, so that the device sees the same junction
// voltages either way.
#pragma once

#include "kit_checks.h"

#include <string>
#include <vector>

struct KitInternalNode {
    std::string terminal; // "collector"
    std::string internal; // "x1#collector"
};

// The region with its solution collapsed for the bench's unknowns.
KitBiasRegion kitCollapsing(const KitBench& bench, KitBiasRegion region, const std::vector<KitInternalNode>& internals);

// Every region of the plan so.
KitBiasPlan kitCollapsing(const KitBench& bench, KitBiasPlan plan, const std::vector<KitInternalNode>& internals);
