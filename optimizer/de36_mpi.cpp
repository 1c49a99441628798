// The parallel builds' batches: the master (rank 0) scatters every batch
// over the workers and collects one reply of costs from each; every
// worker evaluates its share in its own directory.
//
// Start-up, after every process has read its settings: each worker sends
// its processor-count weight and enters the worker loop; the master takes
// the weights and sizes its first batch as if every worker had evaluated
// one vector in one second. A batch, on the master: the layout
// (LoadBalancer), two broadcasts, the scatter, then size - 1 replies in
// arrival order. The stop code in sendcount[0] ends the workers; then the
// master learns which measurements some worker's candidate produced.
//
// A process waiting on a message sleeps between tests of it, so that it
// leaves its core to the simulators that the other processes run.
#include "de36.h"

#include "auxfunc.h"
#include "de36_balance.h"
#include "errfunc.h"
#include "initialize.h"

#include <cstdio>
#include <ctime>
#include <mpi.h>

namespace {

constexpr int messageTag = 42;

// The master's records of the batches.
struct MasterRecords {
    WorkDistribution work;
    BatchTiming timing;
    const double* previousCosts;  // null before the first batch
    int size;
};
MasterRecords master;

// Waits for the request; the pause between tests grows to 2 ms.
void mpi_wait(MPI_Request* request, MPI_Status* status)
{
    long pause = 50000;
    for (;;) {
        int done = 0;
        MPI_Test(request, &done, status);
        if (done)
            return;
        std::timespec wait = { 0, pause };
        nanosleep(&wait, nullptr);
        if (pause < 2000000)
            pause *= 2;
    }
}

// Every process calls it with the same array of MAXPOP + 1 ints.
void mpi_broadcast(int* values)
{
    MPI_Request request;
    MPI_Ibcast(values, MAXPOP + 1, MPI_INT, 0, MPI_COMM_WORLD, &request);
    mpi_wait(&request, MPI_STATUS_IGNORE);
}

// A message from any worker into buffer; the sender's rank.
int mpi_receive_any(double* buffer, int count)
{
    MPI_Request request;
    MPI_Status status;
    MPI_Irecv(buffer, count, MPI_DOUBLE, MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &request);
    mpi_wait(&request, &status);
    return status.MPI_SOURCE;
}

// After the stop code, every process: the master's measurement rows
// marked produced where any process's were.
void mpi_gather_produced(int rank)
{
    int mine[MAXMEASUREMENTS];
    int any[MAXMEASUREMENTS];
    for (int i = 0; i < MAXMEASUREMENTS; i++)
        mine[i] = measurements[i].produced;
    MPI_Request request;
    MPI_Ireduce(mine, any, MAXMEASUREMENTS, MPI_INT, MPI_MAX, 0, MPI_COMM_WORLD, &request);
    mpi_wait(&request, MPI_STATUS_IGNORE);
    if (rank == 0) {
        for (int i = 0; i < MAXMEASUREMENTS; i++)
            measurements[i].produced = any[i];
    }
}

// Every worker's loop until the stop code.
void mpi_worker_loop(const DESearch& s, int rank)
{
    static double vectors[MAXPOP * MAXDIM];
    double costs[MAXPOP];
    WorkDistribution work;
    for (;;) {
        mpi_broadcast(work.sendcount);
        if (work.sendcount[0] == DESTOPCODE)
            return;
        mpi_broadcast(work.displacement);
        MPI_Scatterv(nullptr, work.sendcount, work.displacement, MPI_DOUBLE, vectors, work.sendcount[rank],
                     MPI_DOUBLE, 0, MPI_COMM_WORLD);
        int count = work.sendcount[rank] / MAXDIM;
        for (int k = 0; k < count; k++)
            costs[k] = CostWithPenalty(s.D, vectors + k * MAXDIM, s.input);
        MPI_Send(costs, count, MPI_DOUBLE, 0, messageTag, MPI_COMM_WORLD);
    }
}

// Settings steps 6 and 7; false on a worker, whose loop has ended.
bool mpi_start(DESearch& s)
{
    int size = 0;
    int rank = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (s.settings.NP + 1 < size) {
        std::printf("de36 - You cannot use more than %d slave processes\n", s.settings.NP);
        MPI_Finalize();
        OptExit(1);
    }
    if (rank != 0) {
        double weight = ProcessorCountWeight();
        MPI_Send(&weight, 1, MPI_DOUBLE, 0, messageTag, MPI_COMM_WORLD);
        mpi_worker_loop(s, rank);
        mpi_gather_produced(rank);
        return false;
    }
    // The weights are taken and not used further.
    for (int k = 1; k < size; k++) {
        double weight = 0;
        mpi_receive_any(&weight, 1);
    }
    // More processes than MAXPOP + 1 only get here with an NP beyond
    // MAXPOP, which the checks refuse before the first batch.
    master.size = size;
    master.previousCosts = nullptr;
    master.timing.batchStart = 0;
    for (int i = 1; i < size && i <= MAXPOP; i++) {
        master.work.sendcount[i] = MAXDIM;
        master.timing.replyTime[i] = 1;
    }
    return true;
}

// One batch on the master. After a stop request no selection follows.
int mpi_evaluate(DESearch* s, double (*vectors)[MAXDIM], double* costs, int count)
{
    // Step 1: after an interrupt the previous layout goes out again.
    if (!master.previousCosts || !ctrlcPressed)
        LoadBalancer(master.work, master.timing, master.size, count, master.previousCosts);
    // Steps 2 to 4.
    mpi_broadcast(master.work.sendcount);
    mpi_broadcast(master.work.displacement);
    master.timing.batchStart = std::time(nullptr);
    MPI_Scatterv(&vectors[0][0], master.work.sendcount, master.work.displacement, MPI_DOUBLE, nullptr, 0,
                 MPI_DOUBLE, 0, MPI_COMM_WORLD);
    // Step 5.
    for (int k = 1; k < master.size; k++) {
        double reply[MAXPOP];
        int source = mpi_receive_any(reply, MAXPOP);
        master.timing.replyTime[source] = std::time(nullptr);
        int first = master.work.displacement[source] / MAXDIM;
        for (int p = 0; p < master.work.sendcount[source] / MAXDIM; p++)
            costs[first + p] = reply[p];
        if (ctrlcPressed) {
            s->settings.NP = 0;
            s->settings.genmax = 0;
            s->stop = DE_STOP_INTERRUPT;
        }
    }
    s->nfeval += count;
    master.previousCosts = costs;
    return s->settings.NP == 0 ? 0 : count;
}

// The stop code, then what the workers produced.
void mpi_finish(DESearch&)
{
    master.work.sendcount[0] = DESTOPCODE;
    mpi_broadcast(master.work.sendcount);
    mpi_gather_produced(0);
}

const DEBatchOps mpiBatches = { mpi_start, mpi_evaluate, mpi_finish };

} // namespace

int DEOptimizer(int, char** argv)
{
    DEInstallHandlers();
    int size = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    if (size < 2) {
        std::printf("de36 - At least 2 processors are required to run this program\n");
        MPI_Finalize();
        OptExit(1);
    }
    return DERun(argv, mpiBatches);
}

void DEEndJob()
{
    MPI_Request request;
    MPI_Ibarrier(MPI_COMM_WORLD, &request);
    mpi_wait(&request, MPI_STATUS_IGNORE);
    MPI_Finalize();
}
