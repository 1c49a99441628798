// The findings of the BSIM4 parameter check.
#include "devices/bsim4/common/b4_check.h"

#include "devices/common/dev_report.h"

#include <unistd.h>

std::FILE* B4reportOpen(const char* path)
{
    return DEVreportOpen(path, false);
}

void B4reportClose(std::FILE* file)
{
    // The cut below works on the descriptor, which knows nothing of text still in the stdio
    // buffer, so that text goes out first.
    std::fflush(file);
    const long length = std::ftell(file);
    // A 600-byte report over an old one of 900 bytes loses the 300 stale bytes here.
    if (length >= 0 && ftruncate(fileno(file), length) != 0) {
    }
    std::fclose(file);
}

void B4finding(B4CheckLog& log, bool fatal, const char* text, double v, double v2)
{
    // printf ignores surplus arguments, so texts with no, one or two %g share this call.
    std::fprintf(log.file, text, v, v2);
    std::printf(text, v, v2);
    if (fatal)
        log.fatal = 1;
}

void B4findingSplit(B4CheckLog& log, bool fatal, const char* fileText, const char* outText, double v)
{
    if (fileText)
        std::fprintf(log.file, fileText, v);
    if (outText)
        std::printf(outText, v);
    // The flag is only ever set, so a later warning cannot clear it.
    if (fatal)
        log.fatal = 1;
}
