/*
 * Starts programs as child processes and collects what they print. run_program feeds and drains
 * three pipes in one poll loop under a single deadline, while PtySession keeps a growing
 * transcript of a pseudo-terminal that expect searches and send types into. Both build the child's
 * environment before forking and share runner_exec in the child and runner_status for the result.
 * The text functions at the middle turn captured output into rows and messages.
 */
#include "support/program_runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The child's environment: PATH and the sanitizer settings of the test
// (unless the test names them itself), then the test's own variables.
std::vector<std::string> runner_environment(const EnvList& environment)
{
    std::vector<std::string> out;
    for (const char* kept : { "PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS" }) {
        // A variable the test names is skipped here, so it appears once, with the test's value;
        // one that is unset in the test process is left out, not passed as empty.
        bool named = false;
        for (const auto& variable : environment)
            named = named || variable.first == kept;
        if (const char* value = std::getenv(kept); value && !named)
            out.push_back(std::string(kept) + "=" + value);
    }
    for (const auto& [name, value] : environment)
        out.push_back(name + "=" + value);
    return out;
}

[[noreturn]] void runner_exec(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, const std::string& workdir)
{
    // The directory changes first, so a relative program path is resolved against workdir. _exit
    // ends the forked copy without running the test process's exit handlers or flushing its copied
    // stdio buffers.
    if (!workdir.empty() && chdir(workdir.c_str()) != 0)
        _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // execve does no PATH search, so program must be a path; it returns only on failure, which
    // shows up as status 127.
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

int runner_status(int raw)
{
    // An exit code of 3 gives 3; death by SIGKILL (9) gives 137.
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

long runner_now_ms()
{
    using namespace std::chrono;
    // The steady clock keeps deadlines unaffected by changes of the system time.
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zntest-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // Without its directory a test would write below "/" (an empty path
    // plus "/bin/..."): stop the test program instead.
    if (!mkdtemp(buffer.data())) {
        std::perror(pattern.c_str());
        std::abort();
    }
    path_ = buffer.data();
}

TempDir::~TempDir()
{
    if (!path_.empty()) {
        // With an error code, remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

std::string TempDir::sub(const std::string& name) const
{
    std::string p = path_ + "/" + name;
    std::filesystem::create_directories(p);
    return p;
}

std::string TempDir::write(const std::string& name, const std::string& content) const
{
    std::string p = path_ + "/" + name;
    // Makes the folders of a name such as "a/b.txt" before the file is opened.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

std::string TempDir::read(const std::string& name) const
{
    // A missing file reads as an empty string, just like an empty file.
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input, const EnvList& environment, const std::string& workdir,
                          int timeoutSeconds)
{
    ProgramResult result;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        return result;
    std::vector<std::string> env = runner_environment(environment);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its copy of in[1] too, or its own standard input would never reach
        // the end.
        for (int fd : { in[0], in[1], out[0], out[1], err[0], err[1] })
            close(fd);
        runner_exec(program, arguments, env, workdir);
    }
    // While the parent held these write ends, reading out and err would never reach the end of the
    // output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Writing to a child that has closed its input now fails with -1 instead of ending the test
    // process.
    signal(SIGPIPE, SIG_IGN);
    // A blocking write of a long input could wait on a child that is itself waiting for its output
    // to be read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        // -1 marks the input as closed, which keeps it out of the poll set.
        in[1] = -1;
    }
    long deadline = runner_now_ms() + timeoutSeconds * 1000L;
    bool outOpen = true, errOpen = true;
    // The loop ends when both outputs are closed, not when the child exits.
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen)
            fds[n++] = { out[0], POLLIN, 0 };
        if (errOpen)
            fds[n++] = { err[0], POLLIN, 0 };
        if (in[1] >= 0)
            fds[n++] = { in[1], POLLOUT, 0 };
        // One deadline covers the whole run: with 60 s allowed and 45 s gone, poll waits at most
        // 15 s.
        long left = deadline - runner_now_ms();
        if (left <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left)) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < n; i++) {
            // A hang-up counts as an event as well; the read below then returns 0 and closes that
            // stream.
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == in[1]) {
                ssize_t w = write(in[1], input.data() + written, input.size() - written);
                if (w > 0)
                    written += static_cast<size_t>(w);
                // A failed write drops the rest of the input, but the outputs are still read to
                // their end.
                if (w < 0 || written == input.size()) {
                    close(in[1]);
                    in[1] = -1;
                }
                continue;
            }
            char buffer[4096];
            ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
            bool isOut = fds[i].fd == out[0];
            if (r <= 0) {
                (isOut ? outOpen : errOpen) = false;
            } else {
                (isOut ? result.out : result.err).append(buffer, static_cast<size_t>(r));
            }
        }
    }
    if (in[1] >= 0)
        close(in[1]);
    close(out[0]);
    close(err[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    // After a timeout the kill gives status 137, next to timedOut.
    result.status = runner_status(raw);
    return result;
}

std::vector<std::vector<double>> print_table_rows(const std::string& out)
{
    std::vector<std::vector<double>> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // The first character that is not a digit must be the tab, so a heading like "Index" is
        // passed over. "12", "0.5" and "3" separated by tabs give the row {0.5, 3}.
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || line.find_first_not_of("0123456789") != tab)
            continue;
        std::vector<double> row;
        std::istringstream fields(line.substr(tab + 1));
        std::string field;
        while (std::getline(fields, field, '\t'))
            if (!field.empty())
                row.push_back(std::strtod(field.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> error_message_lines(const std::string& err)
{
    std::vector<std::string> lines;
    std::istringstream stream(err);
    std::string line;
    while (std::getline(stream, line)) {
        std::istringstream parts(line);
        std::string part;
        std::string kept;
        // A progress line and a message can share one line, divided by carriage returns; only the
        // progress parts go, and what remains is joined without a separator.
        while (std::getline(parts, part, '\r')) {
            if (part.rfind(" Reference value : ", 0) != 0)
                kept += part;
        }
        if (!kept.empty())
            lines.push_back(kept);
    }
    return lines;
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       const EnvList& environment, const std::string& workdir, int rows, int columns)
{
    std::vector<std::string> env = runner_environment(environment);
    winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The size is set before the program starts, so it can read it at once. A failed fork leaves
    // pid_ at -1 and started() false.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0)
        runner_exec(program, arguments, env, workdir);
}

PtySession::~PtySession()
{
    // wait sets pid_ to -1 once it has the status, so only a child not yet collected is handled
    // here; one still running is killed and then reaped.
    if (pid_ > 0) {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &raw, 0);
        }
    }
    if (master_ >= 0)
        close(master_);
}

bool PtySession::read_some(int timeoutMs)
{
    pollfd fd = { master_, POLLIN, 0 };
    if (poll(&fd, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    ssize_t r = read(master_, buffer, sizeof buffer);
    // Once the child's side is closed, Linux reports an error rather than 0, so both count as the
    // end.
    if (r <= 0)
        return false;
    transcript_.append(buffer, static_cast<size_t>(r));
    return true;
}

bool PtySession::expect(const std::string& text, int timeoutMs)
{
    long deadline = runner_now_ms() + timeoutMs;
    for (;;) {
        // Searching the transcript again after each read finds text that arrives in pieces, and
        // text already read needs no waiting. Moving matched_ past the match makes each one count
        // once: in "a> b> ", expecting "> " twice moves it to 3, then to 6.
        size_t found = transcript_.find(text, matched_);
        if (found != std::string::npos) {
            matched_ = found + text.size();
            return true;
        }
        long left = deadline - runner_now_ms();
        if (left <= 0 || !read_some(static_cast<int>(left)))
            return false;
    }
}

void PtySession::send(const std::string& text)
{
    size_t done = 0;
    // The terminal may accept only part of the text, so the rest is retried; an error ends the
    // sending silently.
    while (done < text.size()) {
        ssize_t w = write(master_, text.data() + done, text.size() - done);
        if (w <= 0)
            return;
        done += static_cast<size_t>(w);
    }
}

int PtySession::wait(int timeoutMs)
{
    long deadline = runner_now_ms() + timeoutMs;
    for (;;) {
        int raw = 0;
        pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // Output can still be buffered after the child ends; it is read until 50 ms pass with
            // nothing new.
            while (read_some(50)) {
            }
            pid_ = -1;
            return runner_status(raw);
        }
        if (runner_now_ms() > deadline)
            return -1;
        // Reading while waiting keeps a child with much output from blocking on a full terminal
        // buffer.
        read_some(50);
    }
}
