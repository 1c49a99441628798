/*
 * Wraps a region's solution so that the terminal of each absent internal node takes that node's
 * voltage: 1.02 at the terminal and 1.0 inside become 1.0. Which nodes are absent is settled once,
 * when wrapping.
 */
#include "kit_internal.h"

KitBiasRegion kitCollapsing(const KitBench& bench, KitBiasRegion region, const std::vector<KitInternalNode>& internals)
{
    std::vector<KitInternalNode> collapsed;
    for (const KitInternalNode& node : internals) {
        if (bench.unknownIndex(node.internal) < 0)
            collapsed.push_back(node);
    }
    // Taken out first, because the new function calls it and replaces it in the region.
    auto solution = region.solution;
    region.solution = [solution, collapsed](const std::vector<double>& axes) {
        std::map<std::string, double> x = solution(axes);
        for (const KitInternalNode& node : collapsed) {
            auto internal = x.find(node.internal);
            if (internal != x.end())
                x[node.terminal] = internal->second;
        }
        return x;
    };
    return region;
}

KitBiasPlan kitCollapsing(const KitBench& bench, KitBiasPlan plan, const std::vector<KitInternalNode>& internals)
{
    for (KitBiasRegion& region : plan.regions)
        region = kitCollapsing(bench, region, internals);
    return plan;
}
