/*
 * Turns numeric error codes into text, reports them on the chosen streams and ends the program on
 * a fatal one. A failing operation can leave a message and routine through set_pending_error; the
 * next inp_error_text call, direct or through report_error_code, takes them in place of the table
 * text and empties the store. The stream getters fall back to stdout and stderr while no redirect
 * is set. Card and run errors share one counter.
 */
#include "circuit/util/errors.h"

#include "circuit/util/memory.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool fatalPipeMode = false;
// Owned copies made by txt_clone, or null when nothing is pending; change them through
// set_pending_error so that the old text is released.
char* pendingErrorMessage = nullptr;
char* pendingErrorRoutine = nullptr;
FILE* cp_output_stream = nullptr;
FILE* cp_error_stream = nullptr;

namespace {
int cardErrors = 0;
} // namespace

void card_error_count()
{
    cardErrors++;
}

void run_error_count()
{
    cardErrors++;
}

int card_errors_counted()
{
    return cardErrors;
}

void card_errors_reset()
{
    cardErrors = 0;
}

FILE* zn_output_stream()
{
    // Chosen anew at each call, so a redirect takes effect at once and a pointer set back to null
    // restores stdout.
    return cp_output_stream ? cp_output_stream : stdout;
}

FILE* zn_error_stream()
{
    return cp_error_stream ? cp_error_stream : stderr;
}

const char* errorCodeText(ErrorCode code)
{
    // Codes without a case, such as ERR_MODEL_IN_USE and ERR_BAD_CARD, get the default text. The
    // texts are literals, so a caller must not release them.
    switch (code) {
    case ERR_OK: return nullptr;
    case ERR_IMPOSSIBLE: return "impossible error - can't occur";
    case ERR_EXISTS: return "device already exists, existing one being used";
    case ERR_NO_DEVICE: return "no such device";
    case ERR_NO_MODEL: return "no such model";
    case ERR_NO_ANALYSIS: return "no such analysis type";
    case ERR_NO_TERMINAL: return "no such terminal on this device";
    case ERR_NO_PARAM: return "no such parameter on this device";
    case ERR_NO_MEMORY: return "out of memory";
    case ERR_NODE_CONNECTED: return "node already connected; connection replaced";
    case ERR_UNSUPPORTED: return "operation not supported";
    case ERR_BAD_VALUE: return "parameter value out of range or the wrong type";
    case ERR_NO_CHANGE: return "unsupported action; no change made";
    case ERR_NOT_FOUND: return "not found";
    case ERR_BAD_MATRIX: return "matrix can't be decomposed as is";
    case ERR_SINGULAR: return "matrix is singular";
    case ERR_ITERATION_LIMIT: return "iteration limit reached";
    case ERR_BAD_ORDER: return "unsupported integration order";
    case ERR_BAD_METHOD: return "unsupported integration method";
    case ERR_TIMESTEP_TOO_SMALL: return "timestep too small";
    case ERR_PZ_LINES: return "transmission lines not supported by pole-zero";
    case ERR_MAGNITUDE_OVERFLOW: return "magnitude overflow";
    case ERR_SHORTED: return "input or output shorted";
    case ERR_TRANSFER_IS_ONE: return "transfer function is 1";
    case ERR_NO_AC_INPUT: return "ac input not found";
    case ERR_NO_F2: return "no F2 source for IM disto analysis";
    case ERR_NO_DISTO: return "distortion analysis not present";
    case ERR_NO_NOISE: return "noise analysis not present";
    case ERR_PAUSE: return "pause requested";
    default: return "Unknown error code";
    }
}

void fatal_exit(int code)
{
    if (code != 0) {
        // A run without a terminal (pipe mode, a batch job, an optimizer
        // child) must never sit waiting for a key.
        if (fatalPipeMode || !isatty(STDIN_FILENO)) {
            std::fputs(" Fatal error in ZARNELL - Exit\n", stderr);
        } else {
            std::fputs(" Fatal error in ZARNELL - Press Return to exit\n", stderr);
            std::fflush(stderr);
            (void)std::getchar();
        }
        std::fflush(stderr);
    }
    std::fflush(stdout);
    std::exit(code);
}

void set_pending_error(const char* message, const char* routine)
{
    // The old copies go before the new ones are made, so the arguments must not be the stored
    // pointers themselves.
    mem_release(pendingErrorMessage);
    pendingErrorMessage = message ? txt_clone(message) : nullptr;
    // A message stored without a routine must not take an older one's name.
    mem_release(pendingErrorRoutine);
    pendingErrorRoutine = routine ? txt_clone(routine) : nullptr;
}

// The caller releases the result. With "bad node" and "setup" pending, any code, even 0, gives:
// bad node detected in routine "setup", then a newline. A routine pending without a message is
// added to the code's own text.
char* inp_error_text(ErrorCode code)
{
    // The routine belongs to the message it was stored with: both are taken
    // together, so a later, unrelated error never names an old routine.
    char* pending = pendingErrorMessage;
    char* routine = pendingErrorRoutine;
    pendingErrorMessage = nullptr;
    pendingErrorRoutine = nullptr;
    const char* text = pending ? pending : errorCodeText(code);
    char* result = nullptr;
    if (text) {
        std::string out = text;
        if (routine) {
            out += " detected in routine \"";
            out += routine;
            out += "\"";
        }
        out += "\n";
        result = txt_clone(out.c_str());
    }
    // The text may point into the pending copy, so both are released only after the result is
    // built.
    mem_release(pending);
    mem_release(routine);
    return result;
}

void report_error_code(ErrorCode code, const char* label)
{
    char* text = inp_error_text(code);
    // The text brings its own newline, so an empty line follows the report.
    std::fprintf(zn_error_stream(), "%s: %s\n", label ? label : "(null)", text ? text : "(null)");
    mem_release(text);
}

void report_internal_error(const char* text)
{
    std::fprintf(stderr, "ERROR: (internal)  %s\n", text ? text : "(null)");
}
