/*
 * Resolves home directories, cuts off directory parts, creates temporary files and measures run
 * time. The results of path_expand_home and temp_file_name are new texts left to the caller, while
 * the directory result stays owned here through path_last_dir_block. elapsed_seconds subtracts the
 * start that elapsed_start stored, so that call has to come first; until then the count runs from
 * the clock's epoch.
 */
#include "circuit/util/paths.h"

#include "circuit/util/memory.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

char* path_last_dir_block = nullptr;
long long path_start_seconds = 0;
int path_start_millis = 0;

// The wall clock in whole seconds and milliseconds, read straight from the
// system's real-time clock: the statistics read it around every load, factor
// and solve.
void path_now(long long* seconds, int* millis)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    *seconds = static_cast<long long>(now.tv_sec);
    *millis = static_cast<int>(now.tv_nsec / 1000000);
}

} // namespace

char* path_expand_home(const char* path)
{
    if (!path)
        return nullptr;
    while (*path && std::isspace(static_cast<unsigned char>(*path)))
        path++;
    if (*path != '~')
        return txt_clone(path);
    // Only the end of the text or a slash may follow the tilde, so path + 1 below is either empty
    // or begins with the slash that joins it to HOME.
    if (path[1] != '\0' && path[1] != '/')
        return nullptr;
    const char* home = std::getenv("HOME");
    if (!home)
        return nullptr;
    std::string expanded = home;
    expanded += path + 1;
    return txt_clone(expanded.c_str());
}

const char* path_dir_part(const char* path)
{
    // The old block is released before path is read, so a caller must not pass in the pointer it
    // got from the previous call.
    mem_release(path_last_dir_block);
    path_last_dir_block = nullptr;
    // A leading drive ("c:") is kept in front of the result.
    size_t drive = 0;
    if (path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        drive = 2;
    const char* rest = path ? path + drive : nullptr;
    const char* separator = nullptr;
    if (rest) {
        for (const char* p = rest; *p; p++) {
            if (*p == '/' || *p == '\\')
                separator = p;
        }
    }
    // Cutting at the last separator, "a/b/c" gives "a/b", "/a" keeps the root "/", and "c:x" gives
    // "c:.".
    std::string result(path ? path : "", drive);
    if (!separator)
        result += '.';
    else if (separator == rest)
        result += *separator;
    else
        result.append(rest, static_cast<size_t>(separator - rest));
    path_last_dir_block = txt_clone(result.c_str());
    return path_last_dir_block;
}

char* temp_file_name(const char* prefix)
{
    if (!prefix)
        prefix = "sp";
    int pid = static_cast<int>(getpid());
    char name[4096];
    for (int attempt = 0; attempt < 1000; attempt++) {
        if (attempt == 0)
            std::snprintf(name, sizeof name, "%s%d.tmp", prefix, pid);
        else
            std::snprintf(name, sizeof name, "%s%d-%d.tmp", prefix, pid, attempt);
        // O_EXCL makes the test for an existing name and the creation one step. Only a taken name
        // leads to another attempt, as from sp812.tmp to sp812-1.tmp; other errors end the search.
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            close(fd);
            return txt_clone(name);
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

const char* current_date_text()
{
    static char buffer[64];
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // asctime layout "Www Mmm dd hh:mm:ss yyyy" with the blank before the
    // year doubled.
    std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S  %Y", &local);
    return buffer;
}

void elapsed_start()
{
    path_now(&path_start_seconds, &path_start_millis);
}

double elapsed_seconds()
{
    long long seconds;
    int millis;
    path_now(&seconds, &millis);
    long long whole = seconds - path_start_seconds;
    int part = millis - path_start_millis;
    // Borrows a second when the milliseconds come out negative: from 10 s 900 ms to 12 s 100 ms
    // gives 2 and -800, which becomes 1 and 200, or 1.2.
    if (part < 0) {
        whole--;
        part += 1000;
    }
    return static_cast<double>(whole) + part / 1000.0;
}
