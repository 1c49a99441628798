// The commands on the list of loaded circuits: setcirc, removecirc, where
// and inventory, and making a circuit the current one.
#include "frontend/runs/runs.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/vectors/vectors.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "input/symtab.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Chooses, removes and inspects loaded circuits, which are numbered from 1 by their place in
// circ_list; no number is stored, so a removal renumbers the circuits behind it. com_setcirc and
// com_removecirc both end in ft_make_current when the current circuit changes, and that function
// moves the completion words and the symbol table along with it. com_where and com_inventory only
// read the current circuit, with the help of activeSimulator.
int circuits_count()
{
    int n = 0;
    for (circ_record* c = circ_list; c; c = c->ci_next_circ)
        n++;
    return n;
}

// The n-th circuit of the list; 0 and 1 both mean the first.
circ_record* circuits_nth(int n)
{
    // A number beyond the end gives null, so callers check the range first. For 3 the loop takes
    // two steps.
    circ_record* c = circ_list;
    for (int i = 1; c && i < n; i++)
        c = c->ci_next_circ;
    return c;
}

// One integer with blanks around it, nothing else.
bool circuits_read_number(const char* text, int* value)
{
    if (!text)
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (end == text || errno)
        return false;
    // strtol skips leading blanks itself; this skips the trailing ones. " 2 " is read as 2, "2x"
    // is refused and leaves the value untouched.
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        end++;
    if (*end)
        return false;
    *value = static_cast<int>(n);
    return true;
}

} // namespace

void ft_make_current(circ_record* circuit)
{
    // The completion words are moved, not copied: the current circuit's lie in the keyword classes
    // and its own two slots are null. Running the exchange for the circuit that is already current
    // would be wrong, so only a real change gets here.
    if (circuit != current_circ) {
        if (current_circ) {
            current_circ->ci_completion_words[0] = cp_kw_classes[CC_DEVICE];
            current_circ->ci_completion_words[1] = cp_kw_classes[CC_NODE];
        }
        cp_kw_classes[CC_DEVICE] = circuit ? circuit->ci_completion_words[0] : nullptr;
        cp_kw_classes[CC_NODE] = circuit ? circuit->ci_completion_words[1] : nullptr;
        // Clearing the slots leaves the classes as the only holder of the trees.
        if (circuit)
            circuit->ci_completion_words[0] = circuit->ci_completion_words[1] = nullptr;
        current_circ = circuit;
    }
    // Set on each call, even when the circuit stays the same.
    inp_current_symtab = circuit ? circuit->ci_symbols : nullptr;
}

void com_setcirc(WordListNode* words)
{
    int count = circuits_count();
    if (!count) {
        std::fputs("Error: there aren't any circuits loaded.\n", cp_cur_err);
        return;
    }
    int n = 0;
    if (words && words->word) {
        // With three circuits 0 to 3 are accepted, 0 meaning the first; -1 and 4 are refused.
        if (!circuits_read_number(words->word, &n) || n < 0 || n > count) {
            std::fprintf(cp_cur_err, "Warning: no such circuit \"%s\"\n", words->word);
            return;
        }
        circ_record* chosen = circuits_nth(n);
        std::fprintf(cp_cur_out, "\t%s\n", chosen->ci_title ? chosen->ci_title : "");
        ft_make_current(chosen);
        return;
    }
    std::fputs("\tType the number of the desired circuit:\n\n", cp_cur_out);
    int i = 1;
    for (circ_record* c = circ_list; c; c = c->ci_next_circ, i++) {
        if (c == current_circ)
            std::fputs("Current", cp_cur_out);
        std::fprintf(cp_cur_out, "\t%d\t%s\n", i, c->ci_title ? c->ci_title : "");
    }
    std::fputs("? ", cp_cur_out);
    std::fflush(cp_cur_out);
    char* line = cp_read_line(cp_cur_in, 512);
    // Evaluated before the line is released. A missing line or a bad answer leaves the current
    // circuit as it was, without a message.
    bool ok = circuits_read_number(line, &n) && n >= 0 && n <= count;
    mem_release(line);
    if (ok)
        ft_make_current(circuits_nth(n));
}

void com_removecirc(WordListNode*)
{
    circ_record* record = current_circ;
    if (!record) {
        std::fputs("Error: there is no circuit loaded.\n", cp_cur_err);
        return;
    }
    int position = 1;
    bool last = false;
    // The loop holds the address of the link leading to the record, so removing the first circuit
    // needs no special case. The position is kept for choosing the successor below.
    for (circ_record** link = &circ_list; *link; link = &(*link)->ci_next_circ, position++) {
        if (*link == record) {
            *link = record->ci_next_circ;
            last = !record->ci_next_circ;
            break;
        }
    }
    // The plots of the removed circuit go with it.
    for (plot_record* p = plot_first; p;) {
        // Read before killplot, after which the plot may no longer be used.
        plot_record* next = p->pl_link;
        // A plot counts as the circuit's when its caption equals the title, so a circuit without a
        // title removes none. The plot of constants is kept in any case.
        if (record->ci_title && p->pl_caption && std::strcmp(p->pl_caption, record->ci_title) == 0 &&
            p != plot_constants)
            killplot(p);
        p = next;
    }
    // The completion words in the classes are the removed circuit's own.
    cp_kw_free_tree(cp_kw_classes[CC_DEVICE]);
    cp_kw_free_tree(cp_kw_classes[CC_NODE]);
    cp_kw_classes[CC_DEVICE] = cp_kw_classes[CC_NODE] = nullptr;
    // Cleared before the next circuit is chosen: ft_make_current would otherwise store words in
    // the record that is freed next. The record is freed only now because the loop above compares
    // its title.
    current_circ = nullptr;
    circ_record_free(record);

    if (!circ_list) {
        ft_make_current(nullptr);
        return;
    }
    char text[32];
    // The circuit that followed takes over the removed one's number; after the last one the new
    // last is taken. Of three circuits, removing the second selects 2, and removing the third also
    // selects 2.
    std::snprintf(text, sizeof text, "%d", last ? position - 1 : position);
    WordListNode number {};
    number.word = text;
    com_setcirc(&number);
}

void com_where(WordListNode*)
{
    if (!current_circ) {
        std::fputs("There is no current circuit\n", cp_cur_err);
        return;
    }
    // Without a simulator circuit there is nothing to ask, and the null text leads to the same
    // message as an empty one.
    char* text = current_circ->ci_circuit
                     ? activeSimulator->nonConvergenceText(current_circ->ci_circuit, nullptr)
                     : nullptr;
    if (text && *text)
        std::printf("%s", text);
    else
        std::fputs("No unconverged node found.\n", cp_cur_err);
    mem_release(text);
}

void com_inventory(WordListNode*)
{
    if (!current_circ) {
        std::fputs("There is no current circuit\n", cp_cur_err);
        return;
    }
    CircuitRecord* circuit = current_circ->ci_circuit;
    cp_more_init();
    cp_more_puts("Circuit Inventory\n\n");
    for (int type = 0; type < activeSimulator->deviceCount; type++) {
        DeviceDescriptor* kind = activeSimulator->deviceList[type];
        if (!kind)
            continue;
        int count = 0;
        // Each pointer and the index are tested before the table is read; a kind without
        // statistics is listed with 0.
        if (circuit && circuit->statistics && circuit->statistics->perKind && type < circuit->modelHeadCount)
            count = circuit->statistics->perKind[type].instances;
        cp_more_printf("%s: %d\n", kind->deviceName, count);
    }
    cp_more_puts("\n");
}
