// The checks of the device-kit harness, each run on a KitBench at a set of
// bias points over the regions of the kind:
//
//   kitJacobianCheck   the stamped matrix of a load at a bias against the
//                      central differences of the current every row draws
//                      (G x - b of the loads at the bias plus and minus a
//                      step in each unknown), in the DC form or in the
//                      transient form (charges integrated by trapezoidal
//                      rule of order 1 against a history held at the bias);
//   kitChargeCheck     the capacitances the AC load stamps (its imaginary
//                      part at omega = 1) against the derivatives of the
//                      charges the transient load integrates (the transient
//                      rows less the DC rows, over the integration
//                      coefficient);
//   kitSmallSignalCheck the AC load's real part at a low frequency against
//                      the DC stamps at the same operating point, and the
//                      pole-zero load at s = j omega against the AC load at
//                      omega (a kind without a pole-zero load: the first
//                      half only).
//
// Each gives the failures as lines naming the instance, the row and the
// column by their unknowns' names, the bias and both values; an empty list
// when the kind passes. A kind lists the entries its load approximates on
// purpose (KitStampException) and the check leaves them out.
#pragma once

#include "kit_bench.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct KitBiasRegion {
    std::string name;
    // The ranges of the region's free variables.
    std::vector<std::pair<double, double>> axes;
    // The solution at a point of the axes, by unknown name; unknowns not
    // named are 0.
    std::function<std::map<std::string, double>(const std::vector<double>& axes)> solution;
};

struct KitBiasPlan {
    std::vector<KitBiasRegion> regions;
    int gridPoints = 8; // per region, spread evenly over its axes
    int randomPoints = 8; // per region, uniform over its axes
    unsigned seed = 1;
};

struct KitBiasPoint {
    std::string region;
    std::vector<double> x; // in KitBench::unknowns() order
};

// The grid points of every region, then its random points.
std::vector<KitBiasPoint> kitBiasPoints(const KitBench& bench, const KitBiasPlan& plan);

// An entry left out of a check: row and column by unknown name ("*" for
// any), and why.
struct KitStampException {
    std::string row;
    std::string column;
    std::string reason;
};

// Two values agree when they differ by less than relative times the larger
// plus a floor: the absolute floor and the rounding of the row currents the
// differences are taken of (roundoff units of their terms' size over the
// step).
struct KitTolerance {
    double relative = 1e-5;
    double absolute = 1e-10; // the floor of conductances, of the order of gmin
    double capacitanceFloor = 1e-20; // the absolute floor of the charge check, F
    double roundoff = 64.0; // units in the last place of a row current's terms
    double step = 1e-6; // of the central differences, in the unknown's unit
    int maxReported = 12; // failures listed in full; the rest are counted
};

enum class KitForm { Dc, Transient };

std::vector<std::string> kitJacobianCheck(KitBench& bench, const std::vector<KitBiasPoint>& points, KitForm form,
    const KitTolerance& tolerance = {}, const std::vector<KitStampException>& exceptions = {});

std::vector<std::string> kitChargeCheck(KitBench& bench, const std::vector<KitBiasPoint>& points,
    const KitTolerance& tolerance = {}, const std::vector<KitStampException>& exceptions = {});

// pzExceptions: entries left out of the pole-zero comparison alone (a
// kind whose pole-zero load is a simpler linearisation than its AC load).
std::vector<std::string> kitSmallSignalCheck(KitBench& bench, const std::vector<KitBiasPoint>& points, double omega,
    const KitTolerance& tolerance = {}, const std::vector<KitStampException>& exceptions = {},
    const std::vector<KitStampException>& pzExceptions = {});
