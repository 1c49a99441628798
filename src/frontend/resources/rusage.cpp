// The rusage command: elapsed time, memory and the statistics of the
// current circuit.
#include "frontend/resources/resources.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/simif/if_params.h"
#include "frontend/vars/variables.h"

#include "circuit/run.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Reports resource figures, one by name or all together. com_rusage turns the command's words into
// calls of rusage_report, which offers the name to the time step, the memory step and, with a
// current circuit, the circuit step. Each step returns whether it took the name, and a note is
// printed only when none did. Statistics travel as var_record lists: deck_stats_vars builds one
// from the table below, and rusage_circuit prints and frees it.
struct DeckStatRow {
    const char* keyword;
    int id;
    cp_var_kind kind;
    const char* description;
};

// Columns: keyword, identifier, value kind, description (the variable's
// name).
const DeckStatRow deckStatRows[] = {
    { "decklineno", 1, CP_INT, "Number of lines in the deck" },
    { "netloadtime", 2, CP_DOUBLE, "Netlist loading time" },
    { "netparsetime", 3, CP_DOUBLE, "Netlist parsing time" },
};
// A new row stops the build here as a reminder: rusage_stat_var needs a case for it, since its
// default branch would give any other identifier the parsing time.
static_assert(sizeof deckStatRows / sizeof deckStatRows[0] == 3);

var_record* rusage_stat_var(const DeckStatRow& row, const circ_stats& stats)
{
    auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    // The name is cloned so that the record does not point into the constant table.
    v->name = txt_clone(row.description);
    v->kind = row.kind;
    // The member set here must match the row's kind: identifier 1 is the integer, the other two
    // are reals.
    switch (row.id) {
    case 1: v->value.integer = stats.decklineno; break;
    case 2: v->value.real = stats.netloadtime; break;
    default: v->value.real = stats.netparsetime; break;
    }
    return v;
}

// A null name matches no word, so callers test separately for null, which asks for everything.
bool rusage_is(const char* name, const char* word)
{
    return name && std::strcmp(name, word) == 0;
}

// "<name><separator><value words>\n" for each variable of the list.
void rusage_print_vars(const var_record* list, const char* separator)
{
    FILE* out = cp_cur_out;
    for (const var_record* v = list; v; v = v->next) {
        std::fprintf(out, "%s%s", v->name ? v->name : "", separator);
        // The word list is made for this one line and freed after printing; the variable list
        // stays with the caller.
        WordListNode* words = cp_varwl(v);
        wordlist_print(words, out);
        wordlist_free(words);
        std::fputs("\n", out);
    }
}

// Step 1: the time since start-up.
bool rusage_time(const char* name)
{
    if (name && !rusage_is(name, "totalcputime") && !rusage_is(name, "cputime"))
        return false;
    if (rusage_is(name, "cputime"))
        return true;
    double elapsed = elapsed_seconds();
    // Converting a negative double to unsigned is undefined, so the value is raised to zero first.
    if (elapsed < 0)
        elapsed = 0;
    auto seconds = static_cast<unsigned>(elapsed);
    // The fraction is cut, not rounded: 12.3456 leaves 345.6 milliseconds and prints as 12.345.
    // The limit of 999 below keeps the field at three digits.
    auto milliseconds = static_cast<unsigned>(std::floor((elapsed - seconds) * 1000.0));
    if (milliseconds > 999)
        milliseconds = 999;
    std::fprintf(cp_cur_out, "Total %s time: %u.%03u seconds.\n", "elapsed", seconds, milliseconds);
    return true;
}

// Step 2: physical memory and the program size.
bool rusage_space(const char* name)
{
    if (name && !rusage_is(name, "space"))
        return false;
    // The size comes in KiB, while memory_size_text takes bytes.
    uint64_t size = program_size_read() * 1024;
    memory_status status;
    memory_status_read(&status);
    // One buffer serves all three lines, so each must be printed before the next call refills it.
    char text[64];
    FILE* out = cp_cur_out;
    std::fprintf(out, "Total DRAM available = %s.\n", memory_size_text(status.totalPhysical, text, sizeof text));
    std::fprintf(out, "DRAM currently available = %s.\n",
                 memory_size_text(status.availablePhysical, text, sizeof text));
    std::fprintf(out, "Total zarnell program size = %s.\n", memory_size_text(size, text, sizeof text));
    return true;
}

// Step 3: the statistics of the current circuit; true when anything was
// reported.
bool rusage_circuit(const char* name)
{
    bool reported = false;
    // "task" selects the same deck and run statistics as no name, but not the per-device part.
    bool whole = !name || rusage_is(name, "task");
    var_record* stats = deck_stats_vars(whole ? nullptr : name);
    if (stats) {
        if (whole)
            std::fputs("\n", cp_cur_out);
        rusage_print_vars(stats, whole ? " = " : "= ");
        cp_free_vars(stats);
        reported = true;
    }
    // The deck statistics above need only the circuit's record; the rest needs the simulator
    // circuit, which may be null. The caller has already checked current_circ.
    CircuitRecord* circuit = current_circ->ci_circuit;
    if (!circuit)
        return reported;
    // "circuit" matches no deck keyword, so it gives all run statistics without the deck ones.
    bool allStats = whole || rusage_is(name, "circuit");
    if (var_record* run = if_getstat(circuit, allStats ? nullptr : name)) {
        if (allStats)
            std::fputs("\n", cp_cur_out);
        rusage_print_vars(run, " = ");
        cp_free_vars(run);
        reported = true;
    }
    if (!name || rusage_is(name, "devices")) {
        CKTdeviceStatistics(circuit);
        reported = true;
    }
    return reported;
}

} // namespace

var_record* deck_stats_vars(const char* name)
{
    if (!current_circ)
        return nullptr;
    var_record* head = nullptr;
    // Appending through the address of the last link keeps the table's order and needs no special
    // case for the first row.
    var_record** tail = &head;
    for (const DeckStatRow& row : deckStatRows) {
        if (name && std::strcmp(name, row.keyword) != 0)
            continue;
        *tail = rusage_stat_var(row, current_circ->ci_stats);
        tail = &(*tail)->next;
    }
    return head;
}

void rusage_report(const char* name)
{
    bool reported = rusage_time(name);
    // The call stands to the left of || so that it runs even when an earlier step has reported;
    // swapped, a report of everything would stop after the time.
    reported = rusage_space(name) || reported;
    if (current_circ)
        reported = rusage_circuit(name) || reported;
    if (!reported) {
        std::fprintf(cp_cur_err, "Note: no resource usage information for '%s',\n", name ? name : "");
        std::fputs("\tor no active circuit available\n", cp_cur_err);
    }
}

void com_rusage(WordListNode* words)
{
    if (!words) {
        // Prints nothing itself, so the output for a bare command starts with the empty line that
        // follows.
        rusage_report("cputime");
        std::fputs("\n", cp_cur_out);
        rusage_report("totalcputime");
        std::fputs("\n", cp_cur_out);
        rusage_report("space");
        return;
    }
    // Only the first word is tested: "all space" reports everything and ignores the second word.
    if (words->word && (std::strcmp(words->word, "everything") == 0 || std::strcmp(words->word, "all") == 0)) {
        rusage_report(nullptr);
        return;
    }
    for (const WordListNode* w = words; w; w = w->next) {
        char* name = cp_strip_quotes(w->word ? w->word : "");
        rusage_report(name);
        mem_release(name);
        // An empty line separates two reports; none follows the last.
        if (w->next)
            std::fputs("\n", cp_cur_out);
    }
}
