// Peak resident memory of one batch run of zarnell_c.
//
// The deck is an RC ladder of N sections (1 ohm and 1 nF each) driven by a
// 0 to 1 V pulse, with ".tran 1n 10u" (about 10^4 time points) and
// ".print tran v(<last node>)". The print line becomes the only save
// request, so the run keeps the time and one node instead of N + 2
// vectors: the peak should stay far below what N full vectors would take
// (N * points * 8 bytes, 800 MB for 10^4 sections).
//
// Usage: batch_bench [sections] [program]
// The program runs as a child; its peak resident size comes from wait4's
// resource usage (the getrusage of the child), the point count from its
// "No. of Data Rows" line. Until the printed report exists the .print line
// makes the run's exit status 1; the figures are still the run's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string bench_write_deck(int sections)
{
    char name[] = "/tmp/batch_bench_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        std::perror("mkstemp");
        std::exit(1);
    }
    close(fd);
    std::ofstream deck(name);
    deck << "rc ladder of " << sections << " sections\n";
    deck << "v1 n0 0 pulse(0 1 0 1n 1n 1 2)\n";
    for (int i = 1; i <= sections; i++) {
        deck << "r" << i << " n" << i - 1 << " n" << i << " 1\n";
        deck << "c" << i << " n" << i << " 0 1n\n";
    }
    deck << ".tran 1n 10u\n";
    deck << ".print tran v(n" << sections << ")\n";
    deck << ".end\n";
    return name;
}

int bench_count_points(const std::string& outputFile)
{
    std::ifstream in(outputFile);
    std::string line;
    int points = -1;
    const std::string key = "No. of Data Rows : ";
    while (std::getline(in, line)) {
        size_t at = line.find(key);
        if (at != std::string::npos)
            points = std::atoi(line.c_str() + at + key.size());
    }
    return points;
}

} // namespace

int main(int argc, char** argv)
{
    int sections = argc > 1 ? std::atoi(argv[1]) : 10000;
    const char* program = argc > 2 ? argv[2] : ZARNELL_C_PATH;
    if (sections < 1) {
        std::fprintf(stderr, "usage: %s [sections] [program]\n", argv[0]);
        return 2;
    }
    std::string deck = bench_write_deck(sections);
    std::string output = deck + ".out";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char* childArgv[] = { const_cast<char*>(program), const_cast<char*>("-b"), const_cast<char*>("-n"),
                          const_cast<char*>(deck.c_str()), nullptr };
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, &actions, nullptr, childArgv, environ) != 0) {
        std::perror(program);
        return 1;
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);

    int points = bench_count_points(output);
    std::printf("sections          %d\n", sections);
    std::printf("time points       %d\n", points);
    std::printf("peak resident     %.1f MB\n", usage.ru_maxrss / 1024.0);
    std::printf("wall time         %.2f s\n", seconds);
    std::printf("exit status       %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    std::remove(deck.c_str());
    std::remove(output.c_str());
    return 0;
}
