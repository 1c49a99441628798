// Error codes, their texts, and the fatal and labelled reports.
//
// Every simulator operation returns an ErrorCode: 0 success, small positive
// codes for circuit objects and parameters, codes above 100 for analysis and
// matrix failures, -1 for a pause the user asked for. Hot paths return the
// bare code; text is made only where the error is reported.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

using ErrorCode = int;

enum : ErrorCode {
    ERR_OK = 0,
    ERR_IMPOSSIBLE = 1,
    ERR_EXISTS = 2,
    ERR_NO_DEVICE = 3,
    ERR_NO_MODEL = 4,
    ERR_NO_ANALYSIS = 5,
    ERR_NO_TERMINAL = 6,
    ERR_NO_PARAM = 7,
    ERR_NO_MEMORY = 8,
    ERR_NODE_CONNECTED = 9,
    ERR_UNSUPPORTED = 10,
    ERR_BAD_VALUE = 11,
    ERR_MODEL_IN_USE = 12,
    ERR_NO_CHANGE = 13,
    ERR_NOT_FOUND = 14,
    // A numerical-device sub-card that its check or setup refuses (the
    // message has been reported).
    ERR_BAD_CARD = 100,
    ERR_BAD_MATRIX = 101,
    ERR_SINGULAR = 102,
    ERR_ITERATION_LIMIT = 103,
    ERR_BAD_ORDER = 104,
    ERR_BAD_METHOD = 105,
    ERR_TIMESTEP_TOO_SMALL = 106,
    ERR_PZ_LINES = 107,
    ERR_MAGNITUDE_OVERFLOW = 108,
    ERR_SHORTED = 109,
    ERR_TRANSFER_IS_ONE = 110,
    ERR_ASK_CURRENT = 111,
    ERR_ASK_POWER = 112,
    ERR_NO_AC_INPUT = 114,
    ERR_NO_F2 = 115,
    ERR_NO_DISTO = 116,
    ERR_NO_NOISE = 117,
    ERR_SKIP_REST = 1111,
    ERR_PAUSE = -1,
};

// The table text of a code; null for 0, "Unknown error code" for codes
// without a text of their own.
const char* errorCodeText(ErrorCode code);

// Ends the program with the code as exit status. A non-zero code first
// prints the fatal line; the program waits for a key only when it runs at a
// terminal and not in pipe mode.
[[noreturn]] void fatal_exit(int code);

// Set by the -p (--pipe) command-line option.
extern bool fatalPipeMode;

// "%s: %s\n" with the label and inp_error_text(code) on cp_error_stream.
void report_error_code(ErrorCode code, const char* label);

// "ERROR: (internal)  %s\n" on the standard error stream.
void report_internal_error(const char* text);

// A more specific text than the code's, left by the operation that failed,
// with its routine name. inp_error_text takes (and clears) both.
extern char* pendingErrorMessage;
extern char* pendingErrorRoutine;
void set_pending_error(const char* message, const char* routine);

// A new text for a code (null for 0): the pending message or the code's
// text, followed by " detected in routine ..." when a routine is pending,
// and a newline. The pending message and routine are cleared.
char* inp_error_text(ErrorCode code);

// The run-wide count of errors reported about the deck's cards. Each place
// that reports such an error (a card's error lines after the build, a card
// parser that writes its error at once, an output line of the batch report
// that fails) counts it here; a batch run that counted one ends with
// status 1. Warnings and notes are not counted.
void card_error_count();
int card_errors_counted();
void card_errors_reset();
// The same count for a failure that is not about a card: a command of a
// control block or of an initialisation file that failed (an analysis, a
// print of a vector that is not there, a file that could not be read or
// written, an unknown command), a library that did not load, an event
// that could not be scheduled.
void run_error_count();

// The command language's output and error streams (stdout and stderr until
// the front end redirects them).
extern FILE* cp_output_stream;
extern FILE* cp_error_stream;
FILE* zn_output_stream();
FILE* zn_error_stream();

// The fatal-error unwinding of a command: thrown where a command must be
// abandoned and caught by the command loop (or by main and test drivers
// before the loop exists), which prints the message.
struct FatalError : std::runtime_error {
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};
