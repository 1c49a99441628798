#include "de36_balance.h"

#include "auxfunc.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

ShareRounding LoadBalancerRounding = ShareRounding::HalfToEven;

namespace {

// A cost above this did not come from a simulation that worked.
constexpr double failedCost = 1e50;

// Seconds per good vector, per worker rank, over the batches so far.
double meanSecondsPerVector[MAXPOP + 1];

// Step 1: worker i's vectors of the previous batch that failed.
int balance_failed(const WorkDistribution& work, int i, const double* previousCosts)
{
    if (!previousCosts)
        return 0;
    int first = 0;
    for (int k = 1; k < i; k++)
        first += work.sendcount[k] / MAXDIM;
    int failed = 0;
    for (int p = first; p < first + work.sendcount[i] / MAXDIM; p++)
        failed += previousCosts[p] > failedCost;
    return failed;
}

// Step 2: worker i's seconds per vector in this batch, or its running
// mean when none of its vectors was good.
double balance_speed(const WorkDistribution& work, const BatchTiming& timing, int i, const double* previousCosts)
{
    double elapsed = static_cast<double>(timing.replyTime[i] - timing.batchStart);
    if (elapsed < 1)
        elapsed = 1;
    int good = work.sendcount[i] / MAXDIM - balance_failed(work, i, previousCosts);
    if (good <= 0)
        return meanSecondsPerVector[i];
    double s = elapsed / good;
    double& mean = meanSecondsPerVector[i];
    mean = mean < 1 ? s : (s + mean) / 2;
    return s;
}

// Step 5: a worker's whole count.
int balance_share(double share)
{
    if (LoadBalancerRounding == ShareRounding::Truncate)
        return static_cast<int>(std::trunc(share));
    return static_cast<int>(std::nearbyint(share));
}

// Step 6: the workers 1..size-1 ordered fastest first by a Shell sort in
// which an entry moves ahead only of a strictly slower one.
void balance_order(const double* v, int size, int* order)
{
    int n = size - 1;
    for (int k = 0; k < n; k++)
        order[k] = k + 1;
    int gap = 1;
    if (size / 4 > 0) {
        while (gap <= size / 4)
            gap *= 2;
    }
    for (; gap >= 1; gap /= 2) {
        for (int k = gap; k < n; k++) {
            int entry = order[k];
            int j = k;
            while (j >= gap && v[order[j - gap]] > v[entry]) {
                order[j] = order[j - gap];
                j -= gap;
            }
            order[j] = entry;
        }
    }
}

} // namespace

void LoadBalancer(WorkDistribution& work, const BatchTiming& timing, int size, int NP, const double* previousCosts)
{
    // Steps 1 to 4.
    double v[MAXPOP + 1] = {};
    double vmin = 0;
    for (int i = 1; i < size; i++) {
        v[i] = balance_speed(work, timing, i, previousCosts);
        if (i == 1 || v[i] < vmin)
            vmin = v[i];
    }
    double total = 0;
    for (int i = 1; i < size; i++)
        total += vmin / v[i];
    // Step 5.
    work.sendcount[0] = 0;
    int sum = 0;
    for (int i = 1; i < size; i++) {
        work.sendcount[i] = balance_share(NP / total * (vmin / v[i]));
        sum += work.sendcount[i];
    }
    // Step 6.
    if (sum != NP) {
        int order[MAXPOP];
        balance_order(v, size, order);
        int diff = NP - sum;
        for (int k = 0; k < size - 1 && k < std::abs(diff); k++) {
            int i = order[k];
            if (diff > 0)
                work.sendcount[i]++;
            else if (work.sendcount[i] > 0)
                work.sendcount[i]--;
        }
    }
    // Step 7.
    sum = 0;
    for (int i = 1; i < size; i++)
        sum += work.sendcount[i];
    if (sum != NP) {
        std::printf("de36 - LoadBalancer -- 'sendcount' is not yet correct!\n");
        std::printf("de36 - LoadBalancer -- This should never have happened.\n");
        std::printf("de36 - LoadBalancer -- Contact the Pruvex developer.\n");
        OptExit(1);
    }
    // Step 8.
    for (int i = 0; i < size; i++)
        work.sendcount[i] *= MAXDIM;
    work.displacement[0] = 0;
    work.displacement[1] = 0;
    for (int i = 2; i < size; i++)
        work.displacement[i] = work.displacement[i - 1] + work.sendcount[i - 1];
}

void LoadBalancerReset()
{
    for (double& mean : meanSecondsPerVector)
        mean = 0;
}

double ProcessorCountWeight()
{
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    return 0.5 / static_cast<double>(processors > 0 ? processors : 1);
}
