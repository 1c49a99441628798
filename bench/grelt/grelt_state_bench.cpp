// The state files of a 40 x 40 MOS (1,600 grid points) as a transient
// writes them: at each of 1,000 points the file is opened, the external
// state (ASCII, ten values) and the internal state (the default quantities,
// 14 doubles per grid point, binary) are written and the file is closed.
// Printed: microseconds and bytes per file, beside the floor, a bare fwrite
// of the same bytes to a file opened and closed the same way, and the
// ratio (aim: under 2 ms per file and within 2x the floor); then the same
// two writes into a stream on memory, without the file system. Every file
// overwrites the last one (a single name in a temporary directory, removed
// at the end) so the bench needs no more disk than one file. The directory
// is made in $TMPDIR, or /tmp when that is not set.
// Usage: [TMPDIR=DIR] grelt_state_bench [--points N].
#include "grelt/devices/common/state_dump.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/twod/twod_solve.h"
#include "grelt/twod/twod_state.h"

#include "circuit/frontend_interface.h"

#include "device_bench.h"
#include "grelt_mos.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

FrontEndInterface benchFrontEnd{};

// The state file's two plots as the state dump writes them.
void writeStatePlots(FILE* file, const TwoDimDevice* device, OutputCardRec* card, const double* slots)
{
    StateDumpPoint point{};
    point.label = "TR";
    point.reference = "time";
    point.referenceValue = 1e-9;
    NUMOSwriteExternalState(file, device->name, &point, slots);
    TWOwriteState(file, device, card);
}

// One state file; its size in bytes.
long writeStateFile(const char* name, const TwoDimDevice* device, OutputCardRec* card, const double* slots)
{
    FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::perror(name);
        return -1;
    }
    writeStatePlots(file, device, card, slots);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

// The same plots and the same bytes into a stream on memory, rewound each
// time: the cost of the writes without the file system.
struct MemoryFigures {
    double state = 0.0, floor = 0.0;
};
MemoryFigures inMemory(int points, const TwoDimDevice* device, OutputCardRec* card, const double* slots,
                       const std::vector<char>& bytes)
{
    std::vector<char> buffer(bytes.size() * 2 + 4096);
    FILE* stream = fmemopen(buffer.data(), buffer.size(), "wb");
    MemoryFigures f;
    if (!stream)
        return f;
    double t0 = bench_now();
    for (int k = 0; k < points; ++k) {
        std::rewind(stream);
        writeStatePlots(stream, device, card, slots);
        std::fflush(stream);
    }
    f.state = (bench_now() - t0) / points;
    t0 = bench_now();
    for (int k = 0; k < points; ++k) {
        std::rewind(stream);
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        std::fflush(stream);
    }
    f.floor = (bench_now() - t0) / points;
    std::fclose(stream);
    return f;
}

long writeFloor(const char* name, const std::vector<char>& bytes)
{
    FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::perror(name);
        return -1;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

std::vector<char> fileBytes(const char* name)
{
    std::vector<char> bytes;
    if (FILE* file = std::fopen(name, "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    int points = 1000;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--points") == 0 && i + 1 < argc)
            points = std::max(1, std::atoi(argv[++i]));
    computeMachineLimits();
    benchFrontEnd.elapsedSeconds = bench_now;
    activeFrontEnd = &benchFrontEnd;

    grelt_bench::Mos m;
    if (!grelt_bench::buildMos(m, 40, 40)) {
        std::printf("the 40 x 40 mesh could not be built\n");
        return 1;
    }
    TwoDimDevice* d = m.device;
    d->name = "m1";
    numericalSettingsReset();
    numericalSettings.srh = 1;
    numericalSettings.itlim = 50;
    numericalSettings.dcDebug2D = 0;
    TWOequilSolve(d);
    TWObiasSolve(d, 50, false, nullptr);

    // The directory the files go to: $TMPDIR when it is set (a memory file
    // system there shows the writer without the disk), else /tmp.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/grelt_state_bench.XXXXXX";
    char* directory = pattern.data();
    if (!mkdtemp(directory)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string name = std::string(directory) + "/stateTR.m1";
    OutputCardRec card{};
    outputCheck(&card);
    const double slots[] = {1.0, 0.0, 1.5, 1e-4, -1e-4, 0.0, 1e-3, 2e-3, 3e-3};

    const long newsBefore = benchAllocations.load();
    long bytes = 0;
    const double t0 = bench_now();
    for (int k = 0; k < points; ++k)
        bytes = writeStateFile(name.c_str(), d, &card, slots);
    const double written = (bench_now() - t0) / points;
    const long news = benchAllocations.load() - newsBefore;

    const std::vector<char> copy = fileBytes(name.c_str());
    const double f0 = bench_now();
    long floorBytes = 0;
    for (int k = 0; k < points; ++k)
        floorBytes = writeFloor(name.c_str(), copy);
    const double floor = (bench_now() - f0) / points;

    std::printf("40 x 40 MOS, %d grid points, %d files: state file %8.1f us  %ld bytes  %.1f allocations/file\n",
                d->nx * d->ny, points, written * 1e6, bytes, double(news) / points);
    std::printf("%38s floor (fwrite) %8.1f us  %ld bytes  ratio %.2f\n", "", floor * 1e6, floorBytes,
                floor > 0.0 ? written / floor : 0.0);
    const MemoryFigures memory = inMemory(points, d, &card, slots, copy);
    std::printf("%38s in memory: state %8.1f us  fwrite %8.1f us  ratio %.2f\n", "", memory.state * 1e6,
                memory.floor * 1e6, memory.floor > 0.0 ? memory.state / memory.floor : 0.0);
    std::remove(name.c_str());
    rmdir(directory);
    TWOdestroy(d);
    return bytes == floorBytes && bytes > 0 ? 0 : 1;
}
