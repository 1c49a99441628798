// The simulator's command line as a child process, and its end when the
// optimizer is stopped.
//
// The command runs under a guard: a child of the optimizer that leads a
// process group of its own and starts /bin/sh -c <line> inside it, so an
// interrupt at the terminal reaches the optimizer alone, which lets the
// running candidate end. The guard asks the kernel for SIGTERM when the
// optimizer dies, whatever killed it (SIGKILL too), and on SIGTERM, from
// the kernel or from the optimizer's own handler, it ends its group:
// SIGTERM to every member, up to two seconds for the shell to end, then
// SIGKILL to what is left, the guard included. So no simulator outlives
// the optimizer that started it.
//
// The guard is a forked copy of an optimizer that may be running MPI's
// threads: it calls only async-signal-safe functions, and posix_spawn on
// what the optimizer prepared for it.
#include "errfunc.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The guard of the running command; 0 while none runs.
volatile std::sig_atomic_t runningGuard = 0;

// How long the group's members have to end on SIGTERM.
constexpr long graceSeconds = 2;

void run_disposition(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    sigaction(signal, &action, nullptr);
}

// The signals the optimizer handles and the guard waits for: blocked
// from before the fork until the guard has made them its own.
sigset_t run_guarded_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : { SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGCHLD })
        sigaddset(&signals, signal);
    return signals;
}

// The end of the guard's group; shell 0 when none was started.
[[noreturn]] void run_end_group(pid_t shell)
{
    kill(0, SIGTERM);
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec deadline = { now.tv_sec + graceSeconds, now.tv_nsec };
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    while (shell > 0 && waitpid(shell, nullptr, WNOHANG) == 0) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        long left = (deadline.tv_sec - now.tv_sec) * 1000000000L + (deadline.tv_nsec - now.tv_nsec);
        if (left <= 0)
            break;
        timespec wait = { left / 1000000000L, left % 1000000000L };
        sigtimedwait(&child, nullptr, &wait);
    }
    kill(0, SIGKILL);
    _exit(1);
}

// How the guard starts the shell, made before the fork so that the guard
// allocates nothing: in the guard's group, with default dispositions (a
// hangup stays ignored where the optimizer was started to ignore it), no
// signal blocked and standard input from /dev/null. posix_spawn does not
// copy the guard's memory as a second fork would.
struct RunSpawn {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    char* argv[4];
};

void run_spawn_init(RunSpawn& spawn, const char* line)
{
    static char shell[] = "sh";
    static char option[] = "-c";
    spawn.argv[0] = shell;
    spawn.argv[1] = option;
    spawn.argv[2] = const_cast<char*>(line);
    spawn.argv[3] = nullptr;
    posix_spawn_file_actions_init(&spawn.actions);
    posix_spawn_file_actions_addopen(&spawn.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&spawn.attributes);
    posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&spawn.attributes, &signals);
    for (int signal : { SIGINT, SIGQUIT, SIGTERM, SIGCHLD })
        sigaddset(&signals, signal);
    struct sigaction hangup = {};
    sigaction(SIGHUP, nullptr, &hangup);
    if (hangup.sa_handler != SIG_IGN)
        sigaddset(&signals, SIGHUP);
    posix_spawnattr_setsigdefault(&spawn.attributes, &signals);
}

void run_spawn_destroy(RunSpawn& spawn)
{
    posix_spawnattr_destroy(&spawn.attributes);
    posix_spawn_file_actions_destroy(&spawn.actions);
}

// The guard: runs the shell and passes its status on, or ends the group
// on SIGTERM. optimizer is the process id of its parent.
[[noreturn]] void run_guard(const RunSpawn& spawn, pid_t optimizer)
{
    for (int signal : { SIGINT, SIGQUIT, SIGHUP })
        run_disposition(signal, SIG_IGN);
    // Blocked and not ignored, so that they wait for sigwaitinfo.
    run_disposition(SIGTERM, SIG_DFL);
    run_disposition(SIGCHLD, SIG_DFL);
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // An optimizer that died before the request was made.
    if (getppid() != optimizer)
        run_end_group(0);
    pid_t shell = 0;
    if (posix_spawn(&shell, "/bin/sh", &spawn.actions, &spawn.attributes, spawn.argv, environ) != 0)
        _exit(127);
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGTERM);
    sigaddset(&waited, SIGCHLD);
    for (;;) {
        int signal = sigwaitinfo(&waited, nullptr);
        if (signal == SIGTERM)
            run_end_group(shell);
        int status = 0;
        if (signal == SIGCHLD && waitpid(shell, &status, WNOHANG) == shell)
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
}

} // namespace

void ErrfuncRunShell(const char* line)
{
    // What the child writes to the console comes after what was printed.
    std::fflush(stdout);
    RunSpawn spawn;
    run_spawn_init(spawn, line);
    sigset_t guarded = run_guarded_signals();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &guarded, &previous);
    pid_t optimizer = getpid();
    pid_t guard = fork();
    if (guard == 0)
        run_guard(spawn, optimizer);
    if (guard > 0) {
        // Made here too, so the group exists before anyone signals it.
        setpgid(guard, guard);
        runningGuard = guard;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    run_spawn_destroy(spawn);
    if (guard < 0)
        return;
    while (waitpid(guard, nullptr, 0) < 0 && errno == EINTR) {
    }
    runningGuard = 0;
}

void ErrfuncEndSimulator()
{
    int saved = errno;
    pid_t guard = runningGuard;
    if (guard > 0) {
        kill(-guard, SIGTERM);
        while (waitpid(guard, nullptr, 0) < 0 && errno == EINTR) {
        }
        runningGuard = 0;
    }
    errno = saved;
}
