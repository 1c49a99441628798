// Bias regions of a three-terminal FET.
#include "kit_fet.h"

// The bench is asked only here. Names and flags are copied, so the object does not depend on it
// afterwards.
KitFetRegions::KitFetRegions(const KitBench& bench, double sign)
    : source_(bench.instanceName() + "#source")
    , drain_(bench.instanceName() + "#drain")
    , internalSource_(bench.unknownIndex(source_) >= 0)
    , internalDrain_(bench.unknownIndex(drain_) >= 0)
    , sign_(sign)
{
}

// The voltages apply to the internal nodes where these exist. With both present, vgs 1, vds 2 and
// vs 0 give 0.013 and 2.013 inside, Gate 1.013 and Drain 2.034; the sign is applied last, to all
// of them.
std::map<std::string, double> KitFetRegions::at(double vgs, double vds, double vs) const
{
    const double sp = vs + (internalSource_ ? 0.013 : 0.0);
    const double dp = sp + vds;
    std::map<std::string, double> x { { "Source", vs }, { "Gate", sp + vgs },
        { "Drain", dp + (internalDrain_ ? 0.021 : 0.0) } };
    if (internalSource_)
        x[source_] = sp;
    if (internalDrain_)
        x[drain_] = dp;
    for (auto& entry : x)
        entry.second *= sign_;
    return x;
}

KitBiasRegion KitFetRegions::byGateSource(
    const char* name, std::pair<double, double> vgs, std::pair<double, double> vds) const
{
    // The lambda holds a copy, so the region may outlive this object.
    const KitFetRegions self = *this;
    return { name, { vgs, vds, { -1.0, 1.0 } }, [self](const std::vector<double>& a) { return self.at(a[0], a[1], a[2]); } };
}

KitBiasRegion KitFetRegions::byGateDrain(
    const char* name, std::pair<double, double> vgd, std::pair<double, double> vds) const
{
    const KitFetRegions self = *this;
    // vgs = vgd + vds: -3 and 5 give 2.
    return { name, { vgd, vds, { -1.0, 1.0 } },
        [self](const std::vector<double>& a) { return self.at(a[0] + a[1], a[1], a[2]); } };
}
