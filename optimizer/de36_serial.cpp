// The serial build's batches: every vector is evaluated in this process.
#include "de36.h"

#include "auxfunc.h"
#include "errfunc.h"

namespace {

const DEBatchOps serialBatches = { nullptr, DEEvaluateBatch, nullptr };

} // namespace

int DEEvaluateBatch(DESearch* search, double (*vectors)[MAXDIM], double* costs, int count)
{
    for (int i = 0; i < count; i++) {
        search->nfeval++;
        costs[i] = CostWithPenalty(search->D, vectors[i], search->input);
        // A cost of 0 cannot be beaten, and an interrupt asks to stop: the
        // rest of the batch is skipped.
        bool zero = CompareReals(costs[i], 0) == 0;
        if (zero || ctrlcPressed) {
            search->settings.NP = 0;
            search->settings.genmax = 0;
            search->stop = ctrlcPressed ? DE_STOP_INTERRUPT : DE_STOP_ZERO_COST;
            if (zero)
                DESleepOneSecond();
            return i + 1;
        }
    }
    return count;
}

int DEOptimizer(char** argv)
{
    DEInstallHandlers();
    return DERun(argv, serialBatches);
}
