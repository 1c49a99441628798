// The interrupt and quit handlers of every build.
#include "de36.h"

#include <ctime>
#include <unistd.h>

int DEProcessRank = -1;

namespace {

// write(2) alone: the handlers may interrupt a printf.
void signals_write(const char* text, size_t length)
{
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

} // namespace

void DESleepOneSecond()
{
    std::timespec second = { 1, 0 };
    while (nanosleep(&second, &second) != 0) {
    }
}

// Installed with sigaction, so it stays installed. The running candidates
// end first; the search then stops. In the parallel builds only the first
// interrupt of a process reports, and only the master's flag steers the
// search.
void SIGINTproc(int)
{
    if (DEProcessRank < 0) {
        static const char text[] = "INFO:  de36 - SIGINTproc -- Ctrl-C has been pressed.\n";
        signals_write(text, sizeof text - 1);
        DESleepOneSecond();
        ctrlcPressed = 1;
        return;
    }
    if (ctrlcPressed)
        return;
    static const char text[] = "INFO:  de36 - SIGINTproc -- Ctrl-C has been pressed. Be patient while all "
                               "running simulations end. Exiting...  PID=";
    signals_write(text, sizeof text - 1);
    // The rank's digits and the newline, from the end of the buffer.
    char digits[16];
    char* p = digits + sizeof digits;
    *--p = '\n';
    int rank = DEProcessRank;
    do {
        *--p = static_cast<char>('0' + rank % 10);
        rank /= 10;
    } while (rank > 0);
    signals_write(p, static_cast<size_t>(digits + sizeof digits - p));
    DESleepOneSecond();
    ctrlcPressed = 1;
}

void SIGQUITproc(int)
{
    static const char text[] = "INFO:  de36 - SIGQUITproc -- ctrl-\\ pressed to quit\n";
    signals_write(text, sizeof text - 1);
}
