// The serial build's batches and interrupt handlers: every vector is
// evaluated in this process.
#include "de36.h"

#include "auxfunc.h"
#include "errfunc.h"

#include <ctime>
#include <unistd.h>

namespace {

void serial_write(const char* text, size_t length)
{
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void serial_sleep_one_second()
{
    std::timespec second = { 1, 0 };
    nanosleep(&second, nullptr);
}

} // namespace

int DEEvaluateBatch(DESearch* search, double (*vectors)[MAXDIM], double* costs, int count)
{
    for (int i = 0; i < count; i++) {
        search->nfeval++;
        costs[i] = CostWithPenalty(search->D, vectors[i], search->input);
        // A cost of 0 cannot be beaten, and an interrupt asks to stop: the
        // rest of the batch is skipped.
        bool zero = CompareReals(costs[i], 0) == 0;
        if (zero || ctrlcPressed) {
            search->settings.NP = 0;
            search->settings.genmax = 0;
            if (zero)
                serial_sleep_one_second();
            return i + 1;
        }
    }
    return count;
}

// Installed with sigaction, so it stays installed. The running candidate
// ends first; the search then stops.
void SIGINTproc(int)
{
    static const char text[] = "INFO:  de36 - SIGINTproc -- Ctrl-C has been pressed.\n";
    serial_write(text, sizeof text - 1);
    serial_sleep_one_second();
    ctrlcPressed = 1;
}

void SIGQUITproc(int)
{
    static const char text[] = "INFO:  de36 - SIGQUITproc -- ctrl-\\ pressed to quit\n";
    serial_write(text, sizeof text - 1);
}
