// Running a built program from a test: with its standard input fed from a
// text and its two output streams captured (run_program), or at a
// pseudo-terminal that the test talks to (PtySession, made with forkpty).
//
// The child gets a small environment of its own: PATH and the sanitizer
// options of the test, then the variables the test names (a test that
// names PATH replaces the test's own). A TempDir gives
// each run a fresh HOME and working directory.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

using EnvList = std::vector<std::pair<std::string, std::string>>;

// A directory made for one test and removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // A subdirectory (made when missing), as a path.
    std::string sub(const std::string& name) const;
    // Writes a file below the directory; returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

struct ProgramResult {
    std::string out;
    std::string err;
    int status = -1;   // exit status, or 128 + signal number
    bool timedOut = false;
};

// Runs the program with the arguments in workdir, feeding input to its
// standard input and closing it; the run is killed after timeoutSeconds.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input, const EnvList& environment, const std::string& workdir,
                          int timeoutSeconds = 60);

// The rows of the .print tables in a batch run's output: every line that
// begins with an index and a tab, as the numbers after the index.
std::vector<std::vector<double>> print_table_rows(const std::string& out);

// The lines of a batch run's standard error that say something: blank
// lines and the progress lines (" Reference value : ...", each ended by a
// carriage return), which end plots, are left out.
std::vector<std::string> error_message_lines(const std::string& err);

// A program running at a pseudo-terminal.
class PtySession {
public:
    PtySession(const std::string& program, const std::vector<std::string>& arguments, const EnvList& environment,
               const std::string& workdir, int rows = 24, int columns = 80);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    bool started() const { return pid_ > 0; }
    // Reads until the output after the last expected text holds text;
    // false at the timeout or the end of the output.
    bool expect(const std::string& text, int timeoutMs = 10000);
    // Types text.
    void send(const std::string& text);
    // Everything read so far, and the part after the last match.
    const std::string& transcript() const { return transcript_; }
    std::string unmatched() const { return transcript_.substr(matched_); }
    // Waits for the program to end; its status as run_program gives it.
    int wait(int timeoutMs = 10000);

private:
    bool read_some(int timeoutMs);
    pid_t pid_ = -1;
    int master_ = -1;
    std::string transcript_;
    size_t matched_ = 0;
};
