#include "pruvex_mpi.h"

#include "auxfunc.h"
#include "de36.h"
#include "initialize.h"
#include "pruvex.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mpi.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A worker's directory, beside the start directory.
struct WorkerDirectory {
    fs::path start;    // the start directory
    fs::path path;     // the worker directory
    std::string name;  // as printed: ../tmp/pruvex<pid>
    int pid;
};

// Ends the whole job while MPI runs, this process alone afterwards.
void pruvex_mpi_exit(int status)
{
    int finalized = 0;
    MPI_Finalized(&finalized);
    if (!finalized)
        MPI_Abort(MPI_COMM_WORLD, status);
    std::exit(status);
}

// Step 1: MPI, and at least two processes; this process's rank.
int pruvex_mpi_start(int* argc, char*** argv)
{
    if (MPI_Init(argc, argv) != MPI_SUCCESS) {
        std::printf("pruvex - MPI initialization failed!\n");
        OptExit(1);
    }
    optExitFunction = pruvex_mpi_exit;
    int size = 0;
    int rank = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (size <= 1) {
        std::printf("\nAt least 2 processors are required to run this program\n");
        std::printf("\nExamples:\n");
        std::printf("          mpirun -p4pg machines.txt pruvex-mpi -<simulator> <inputfile>\n");
        std::printf("          mpirun -np 2 pruvex-mpi -<simulator> <inputfile>\n\n\n");
        MPI_Finalize();
        OptExit(1);
    }
    return rank;
}

// Step 4. A start directory that would hold its own worker directories
// (one named tmp) is refused: the copy would copy itself.
void pruvex_enter_worker_directory(WorkerDirectory& worker)
{
    worker.pid = static_cast<int>(getpid());
    worker.start = fs::current_path();
    worker.name = "../tmp/pruvex" + std::to_string(worker.pid);
    worker.path = worker.start / worker.name;
    std::printf("new directory %s\n", worker.name.c_str());
    std::error_code ignored;
    fs::path inside = fs::weakly_canonical(worker.path, ignored).lexically_relative(fs::weakly_canonical(worker.start, ignored));
    if (!inside.empty() && *inside.begin() != "..")
        OptFail("pruvex -- Worker directory %s lies inside the input directory\n", worker.name.c_str());
    // Failures show up as missing files; the directory must be entered.
    fs::create_directories(worker.path, ignored);
    fs::copy(worker.start, worker.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
    if (chdir(worker.path.c_str()) != 0)
        OptFail("pruvex -- Cannot change into directory %s\n", worker.name.c_str());
}

// Step 7 of a worker: the result log back as <host>_<pid>.log (LTspice
// .log.log), then the directory removed. A log that cannot be copied
// keeps its directory and fails the run (false). Without a log (no
// candidate simulated) there is nothing to copy.
bool pruvex_leave_worker_directory(const WorkerDirectory& worker, const char* host)
{
    const char* extension = SimulatorCurrent()->logExtension;
    std::string log = std::string(host) + extension;
    fs::path back = worker.start / (std::string(host) + "_" + std::to_string(worker.pid) + extension);
    std::error_code failure;
    if (fs::exists(log, failure)) {
        fs::copy_file(log, back, fs::copy_options::overwrite_existing, failure);
        if (!failure)
            fs::last_write_time(back, fs::last_write_time(log, failure), failure);
        if (failure) {
            std::printf("pruvex -- Cannot copy %s to %s, keeping %s\n", log.c_str(), back.c_str(),
                        worker.name.c_str());
            return false;
        }
    }
    if (chdir(worker.start.c_str()) != 0)
        OptFail("pruvex -- Cannot change into directory %s\n", worker.start.c_str());
    std::error_code ignored;
    fs::remove_all(worker.path, ignored);
    return true;
}

} // namespace

int PruvexMpiMain(int argc, char** argv, ShareRounding rounding)
{
    // Line by line, so that the interrupt handler's own writes land in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    LoadBalancerRounding = rounding;
    PruvexBanner();
    int rank = pruvex_mpi_start(&argc, &argv);
    DEProcessRank = rank;
    // Step 2.
    if (argc < 3) {
        PruvexUsage();
        OptExit(1);
    }
    // Step 3.
    char host[65];
    if (int code = HostNameStem(host, sizeof host))
        OptFail("pruvex -- gethostname failed, ccode = %d\n", code);
    char input[LONGSTRINGSIZE];
    PruvexEnterInputDirectory(argv[2], input);
    PruvexChooseSimulator(argv[1], host);
    // Step 4.
    WorkerDirectory worker {};
    if (rank != 0)
        pruvex_enter_worker_directory(worker);
    // Step 5.
    if (InitializeFromCfg(input) != 0)
        OptExit(1);
    PruvexReportInitialized(host);
    if (rank != 0)
        std::printf("\n\nINFO:  Starting global optimizer on '%s'...\n", host);
    else
        std::printf("\n                         PRESS CTRL-C TO ABORT\n\n");
    PruvexLocalGlobal(rank == 0);
    InitializeCheckLogRanges();
    // Step 6.
    argv[2] = input;
    int status = DEOptimizer(argc, argv);
    // Step 7. The job ends once every worker has its log back, so that a
    // status other than 0 (after which mpirun ends the job) cuts nothing
    // short.
    bool copied = rank == 0 || pruvex_leave_worker_directory(worker, host);
    if (!copied)
        status = 1;
    if (rank == 0)
        PruvexCopyQucsResults(argc, argv, host);
    if (!ctrlcPressed && copied)
        std::printf("INFO:  PRUVEX has ended on '%s'.\n", host);
    std::fflush(stdout);
    DEEndJob();
    return status;
}
