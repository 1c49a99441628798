// The sysinfo command: operating system, processor and physical memory.
//
// On this platform the operating-system text is the kernel's name and
// release (uname), the processor name the first "model name" line of
// /proc/cpuinfo (the machine type of uname when there is none), and the
// processor count the processors online.
#include "frontend/resources/resources.h"

#include "frontend/cmdlang/words.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

struct SystemFacts {
    std::string os;
    std::string cpu;
    unsigned processors = 0;
};

std::string sysinfo_cpu_name(const utsname& names)
{
    FILE* cpuinfo = std::fopen("/proc/cpuinfo", "r");
    std::string name;
    if (cpuinfo) {
        char line[512];
        while (name.empty() && std::fgets(line, sizeof line, cpuinfo)) {
            if (std::strncmp(line, "model name", 10) != 0)
                continue;
            const char* colon = std::strchr(line, ':');
            if (!colon)
                continue;
            name = colon + 1;
        }
        std::fclose(cpuinfo);
    }
    if (name.empty())
        name = names.machine;
    size_t start = name.find_first_not_of(" \t");
    size_t end = name.find_last_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : name.substr(start, end - start + 1);
}

bool sysinfo_read(SystemFacts* facts)
{
    utsname names {};
    if (uname(&names) != 0)
        return false;
    facts->os = std::string(names.sysname) + " " + names.release;
    facts->cpu = sysinfo_cpu_name(names);
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    facts->processors = online > 0 ? static_cast<unsigned>(online) : 1;
    return true;
}

} // namespace

void com_sysinfo(WordListNode*)
{
    FILE* out = cp_cur_out;
    SystemFacts facts;
    if (sysinfo_read(&facts)) {
        std::fprintf(out, "\nOS: %s\n", facts.os.c_str());
        std::fprintf(out, "CPU: %s\n", facts.cpu.c_str());
        std::fprintf(out, "Logical processors: %u\n", facts.processors);
    } else {
        std::fputs("No system info available! \n", cp_cur_err);
    }
    memory_status status;
    memory_status_read(&status);
    char text[64];
    std::fprintf(out, "Total DRAM available = %s.\n", memory_size_text(status.totalPhysical, text, sizeof text));
    std::fprintf(out, "DRAM currently available = %s.\n\n",
                 memory_size_text(status.availablePhysical, text, sizeof text));
}
