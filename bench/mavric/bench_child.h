// Child runs of the benchmarks of code models: one batch run of the
// program in a directory, timed, with its peak resident memory.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct RunResult {
    double seconds = -1;
    double peakMb = -1;
    int status = -1;
};

// One child run in the directory; its standard output goes to the file
// (dropped by default), its standard error is dropped.
inline RunResult bench_run(const std::string& directory, std::vector<std::string> arguments,
                           const std::string& output = "/dev/null")
{
    RunResult result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakMb = usage.ru_maxrss / 1024.0;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The least time of three runs, and the peak memory of that run.
inline RunResult bench_best_run(const std::string& directory, const std::vector<std::string>& arguments,
                                const std::string& output = "/dev/null")
{
    RunResult best;
    for (int i = 0; i < 3; i++) {
        RunResult r = bench_run(directory, arguments, output);
        if (r.seconds >= 0 && (best.seconds < 0 || r.seconds < best.seconds))
            best = r;
    }
    return best;
}

inline void bench_write(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

