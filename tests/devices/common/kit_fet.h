// Bias regions of a three-terminal FET on a KitBench (terminals "Drain",
// "Gate", "Source"): a region is given by its gate-source voltage, or its
// gate-drain voltage, and its drain-source voltage, with the source's
// offset from ground as the third axis (-1 .. 1 V). The internal nodes
// <instance>#source and #drain, when the bench has them, sit 13 mV and
// 21 mV from their terminals (the drops of the series resistances); a sign
// of -1 mirrors every voltage, for a p-channel device.
#pragma once

#include "kit_checks.h"

#include <map>
#include <string>
#include <utility>

class KitFetRegions {
public:
    KitFetRegions(const KitBench& bench, double sign);

    KitBiasRegion byGateSource(const char* name, std::pair<double, double> vgs, std::pair<double, double> vds) const;
    KitBiasRegion byGateDrain(const char* name, std::pair<double, double> vgd, std::pair<double, double> vds) const;

    // The solution at vgs and vds (the internal nodes at their drops).
    std::map<std::string, double> at(double vgs, double vds, double vs) const;

private:
    std::string source_;
    std::string drain_;
    bool internalSource_;
    bool internalDrain_;
    double sign_;
};
