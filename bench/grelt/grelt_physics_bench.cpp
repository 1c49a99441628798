// The cost per call of the numerical devices' innermost physics, each over
// 10^7 random arguments drawn before the clock starts:
//   computeBernoulli with derivatives, x over +-40 (aim: under 30 ns),
//   recombination with Auger (aim: under 15 ns),
//   fieldDepMobility, model 1, fields to 1e6 V/cm (aim: under 30 ns),
// the least of a few runs, and the allocations made meanwhile (none).
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"
#include "grelt/support/recombination.h"

#include "device_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int CALLS = 10000000;

template <typename Body>
void bench_calls(const char* what, int runs, Body body)
{
    double best = 1e300;
    long allocations = 0;
    double sink = 0.0;
    for (int r = 0; r < runs; r++) {
        long before = benchAllocations;
        double start = bench_now();
        sink += body();
        best = std::min(best, bench_now() - start);
        allocations += benchAllocations - before;
    }
    std::printf("%-40s %7.2f ns/call  %ld allocations  (sum %g)\n", what, best * 1e9 / CALLS, allocations, sink);
}

} // namespace

int main()
{
    computeMachineLimits();
    GLOBvalues globals {};
    computeGlobals(&globals, 300.15);
    MaterialInfo silicon {};
    silicon.materialKind = MATERIAL_SILICON;
    materialDefaults(&silicon);
    updateMaterialTemp(&silicon, 300.15);
    silicon.fieldModel = 1;
    numericalSettings.auger = 1;
    numericalSettings.fldmob = 1;

    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> xs(CALLS), ns(CALLS), ps(CALLS), fields(CALLS);
    for (int i = 0; i < CALLS; i++) {
        xs[i] = -40.0 + 80.0 * unit(random);
        ns[i] = std::pow(10.0, -8.0 + 10.0 * unit(random));
        ps[i] = std::pow(10.0, -8.0 + 10.0 * unit(random));
        fields[i] = (unit(random) < 0.5 ? -1.0 : 1.0) * std::pow(10.0, 2.0 + 4.0 * unit(random)) / globals.ENorm;
    }
    bench_calls("computeBernoulli, with derivatives", 5, [&] {
        double sum = 0.0;
        for (int i = 0; i < CALLS; i++) {
            double b, db, bm, dbm;
            computeBernoulli(xs[i], &b, &db, &bm, &dbm, true);
            sum += b + db + bm + dbm;
        }
        return sum;
    });
    bench_calls("recombination, with Auger", 5, [&] {
        double sum = 0.0;
        for (int i = 0; i < CALLS; i++) {
            double u, dudn, dudp;
            recombination(ns[i], ps[i], 1.0, 1.0, 1e-3, 1e-3, 1e-5, &u, &dudn, &dudp);
            sum += u + dudn + dudp;
        }
        return sum;
    });
    bench_calls("fieldDepMobility, model 1", 5, [&] {
        double sum = 0.0;
        for (int i = 0; i < CALLS; i++) {
            double mu = 1340.0;
            double dmu = 0.0;
            fieldDepMobility(&silicon, &mu, MOBILITY_ELECTRONS, &dmu, fields[i]);
            sum += mu + dmu;
        }
        return sum;
    });
    return 0;
}
