// The interrupt, quit and termination handlers of every build.
#include "de36.h"

#include "errfunc.h"

#include <csignal>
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
    // One write, so that the line stays whole where mpirun tags it.
    static const char text[] = "INFO:  de36 - SIGINTproc -- Ctrl-C has been pressed. Be patient while all "
                               "running simulations end. Exiting...  PID=";
    char line[sizeof text + 16];
    size_t length = sizeof text - 1;
    for (size_t k = 0; k < length; k++)
        line[k] = text[k];
    char digits[12];
    int count = 0;
    int rank = DEProcessRank;
    do {
        digits[count++] = static_cast<char>('0' + rank % 10);
        rank /= 10;
    } while (rank > 0);
    while (count > 0)
        line[length++] = digits[--count];
    line[length++] = '\n';
    signals_write(line, length);
    DESleepOneSecond();
    ctrlcPressed = 1;
}

void SIGQUITproc(int)
{
    static const char text[] = "INFO:  de36 - SIGQUITproc -- ctrl-\\ pressed to quit\n";
    signals_write(text, sizeof text - 1);
}

// The optimizer is being ended (a scheduler's kill, a closed terminal):
// the running simulator's group first, then this process by the signal
// itself, so that its parent sees what ended it.
void SIGTERMproc(int signal)
{
    ErrfuncEndSimulator();
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, signal);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
    raise(signal);
}
