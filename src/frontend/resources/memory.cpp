// Memory figures of the platform and of this process, the start-up
// baseline and the data-size check.
//
// The program size is this process's resident size, not the drop in the
// system's free memory since start-up: other processes and the page cache
// move the free memory, and would give false warnings and a wrong size.
// The check after every command reads it at most once per 10 ms.
#include "frontend/resources/resources.h"

#include "frontend/cmdlang/words.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

uint64_t memoryBaseline = 0;
// /proc/self/statm stays open: the check after every command reads it again
// from the start without opening it each time.
int statmDescriptor = -1;

// "Name:   1234 kB" lines of /proc/meminfo, in bytes.
bool memory_meminfo_read(memory_status* status)
{
    FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (!meminfo)
        return false;
    struct Field {
        const char* name;
        uint64_t* place;
    };
    const Field fields[] = {
        { "MemTotal:", &status->totalPhysical },
        { "MemAvailable:", &status->availablePhysical },
        { "SwapTotal:", &status->totalPageFile },
        { "SwapFree:", &status->availablePageFile },
    };
    char line[256];
    while (std::fgets(line, sizeof line, meminfo)) {
        for (const Field& field : fields) {
            size_t n = std::strlen(field.name);
            if (std::strncmp(line, field.name, n) == 0)
                *field.place = std::strtoull(line + n, nullptr, 10) * 1024;
        }
    }
    std::fclose(meminfo);
    return status->totalPhysical != 0;
}

// A reading of the size is a system call, which costs as much as a short
// command: after a burst of commands the size is read again only once
// MEMORY_READING_INTERVAL has passed since the last reading. A command that
// runs longer is always followed by one.
constexpr int64_t MEMORY_READING_INTERVAL_NS = 10'000'000;
bool memoryReadingTaken = false;
int64_t memoryLastReadingNs = 0;

bool memory_reading_due()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    int64_t ns = static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    if (memoryReadingTaken && ns - memoryLastReadingNs < MEMORY_READING_INTERVAL_NS)
        return false;
    memoryReadingTaken = true;
    memoryLastReadingNs = ns;
    return true;
}

} // namespace

void memory_status_read(memory_status* status)
{
    *status = memory_status {};
    if (memory_meminfo_read(status))
        return;
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return;
    uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status->totalPhysical = info.totalram * unit;
    status->availablePhysical = (info.freeram + info.bufferram) * unit;
    status->totalPageFile = info.totalswap * unit;
    status->availablePageFile = info.freeswap * unit;
}

uint64_t program_size_read()
{
    if (statmDescriptor < 0)
        statmDescriptor = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (statmDescriptor < 0)
        return 0;
    // Fields in pages: total program size, resident set, ...
    char text[128];
    ssize_t n = pread(statmDescriptor, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    char* cursor = nullptr;
    std::strtoull(text, &cursor, 10);
    uint64_t residentPages = std::strtoull(cursor, nullptr, 10);
    long pageSize = sysconf(_SC_PAGESIZE);
    return residentPages * static_cast<uint64_t>(pageSize > 0 ? pageSize : 4096) / 1024;
}

void memory_baseline_read()
{
    memory_status status;
    memory_status_read(&status);
    memoryBaseline = status.availablePhysical;
    memoryReadingTaken = false;
}

uint64_t memory_baseline()
{
    return memoryBaseline;
}

void memory_baseline_set(uint64_t bytes)
{
    memoryBaseline = bytes;
    memoryReadingTaken = false;
}

void memory_check()
{
    if (memoryBaseline == 0 || !memory_reading_due())
        return;
    uint64_t size = program_size_read() * 1024;
    if (static_cast<double>(size) <= 0.9 * static_cast<double>(memoryBaseline))
        return;
    char sizeText[64];
    char limitText[64];
    std::fprintf(cp_cur_err, "Warning - approaching max data size: current size = %s, limit = %s\n",
                 memory_size_text(size, sizeText, sizeof sizeText),
                 memory_size_text(memoryBaseline, limitText, sizeof limitText));
}

char* memory_size_text(uint64_t bytes, char* text, int size)
{
    if (bytes >= (uint64_t(1) << 32) || bytes > 1048576)
        std::snprintf(text, static_cast<size_t>(size), "%8.6f MB", static_cast<double>(bytes) / 1048576.0);
    else if (bytes > 1024)
        std::snprintf(text, static_cast<size_t>(size), "%5.3f kB", static_cast<double>(bytes) / 1024.0);
    else
        std::snprintf(text, static_cast<size_t>(size), "%" PRIu64 " bytes", bytes);
    return text;
}
