// Resource and system reports: the rusage and sysinfo commands, the memory
// figures they print and the data-size check after every command.
//
// Memory figures, all in bytes unless said otherwise:
//   - the memory status: total and available physical memory (MemTotal and
//     MemAvailable), total and free swap (read, not printed);
//   - the baseline: the available physical memory when the program started
//     (main reads it once, before the initialisation files);
//   - the program size: this process's resident size, in KiB.
// memory_check warns once the program size passes 0.9 times the baseline.
//
// rusage_report (name), for no name everything, in this order:
//   1. time: "Total elapsed time: ..." (none, "totalcputime"; "cputime"
//      prints nothing and counts as reported);
//   2. memory: the two physical-memory lines and the program size (none,
//      "space");
//   3. with a current circuit: the deck statistics (deck_stats_vars), the
//      run statistics of the simulator circuit (if_getstat), and for none
//      and "devices" the per-device statistics, which end the report;
//   4. nothing reported: a note on the command error stream.
#pragma once

#include <cstdint>

struct WordListNode;
struct var_record;

struct memory_status {
    uint64_t totalPhysical;
    uint64_t availablePhysical;
    uint64_t totalPageFile;
    uint64_t availablePageFile;
};

// Fills the record from the platform (/proc/meminfo, else sysinfo(2)); the
// fields it cannot read stay 0.
void memory_status_read(memory_status* status);

// The resident size of this process in KiB (0 when it cannot be read).
uint64_t program_size_read();

// Takes the start-up baseline: the available physical memory now.
void memory_baseline_read();
// The baseline in bytes; 0 until memory_baseline_read ran.
uint64_t memory_baseline();
// Sets the baseline (0: none); for tests.
void memory_baseline_set(uint64_t bytes);

// The data-size check after every command: "Warning - approaching max data
// size: ..." on the command error stream when the program size is above
// 0.9 times the baseline. Nothing without a baseline. After a burst of
// commands the size is read again only once 10 ms have passed since the
// last reading (a reading is a system call); a new baseline makes the next
// check read it.
void memory_check();

// A byte count as the reports print it: "%u bytes" up to 1024, "%5.3f kB"
// up to 1048576, "%8.6f MB" above (and from 2^32 on). Writes at most size
// bytes into text and returns it.
char* memory_size_text(uint64_t bytes, char* text, int size);

// One resource by name, or everything for null (see above).
void rusage_report(const char* name);

// The deck statistics of the current circuit as variables named after
// their descriptions: the row with that keyword (exact), or all three rows
// for null; null for an unknown keyword or without a current circuit. A new
// list for cp_free_vars.
var_record* deck_stats_vars(const char* name);

void com_rusage(WordListNode* words);
void com_sysinfo(WordListNode* words);
