// Opening a parameter check's report without following a link.
#include "devices/common/dev_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* DEVreportOpen(const char* path, bool truncate)
{
    // O_NONBLOCK: a pipe of that name must not hold the open up until a
    // reader comes; nothing else of it is kept.
    const int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, 0) != 0 ||
        (truncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "w");
    if (!file)
        close(fd);
    return file;
}
