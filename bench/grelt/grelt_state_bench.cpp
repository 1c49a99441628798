// The state files of a 40 x 40 MOS (1,600 grid points) as a transient
// writes them: at each of 1,000 points the file is opened, the external
// state (ASCII, ten values) and the internal state (the default quantities,
// 14 doubles per grid point, binary) are written and the file is closed.
// Printed: microseconds and bytes per file, beside the floor, a bare fwrite
// of the same bytes to a file opened and closed the same way, and the
// ratio (aim: under 2 ms per file and within 2x the floor). Every file
// overwrites the last one (a single name in a temporary directory, removed
// at the end) so the bench needs no more disk than one file.
// Usage: grelt_state_bench [--points N].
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

// One state file as the state dump writes it; its size in bytes.
long writeStateFile(const char* name, const TwoDimDevice* device, OutputCardRec* card, const double* slots)
{
    FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::perror(name);
        return -1;
    }
    StateDumpPoint point{};
    point.label = "TR";
    point.reference = "time";
    point.referenceValue = 1e-9;
    NUMOSwriteExternalState(file, device->name, &point, slots);
    TWOwriteState(file, device, card);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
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

    char directory[] = "/tmp/grelt_state_bench.XXXXXX";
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
    std::remove(name.c_str());
    rmdir(directory);
    TWOdestroy(d);
    return bytes == floorBytes && bytes > 0 ? 0 : 1;
}
