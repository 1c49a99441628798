// The commands that fill, list and empty db_list: stop, trace, save, iplot,
// status and delete, and step, which continues a stopped run for a number
// of points.
#include "frontend/breaks/breakpoints.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/runs/runs.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

int db_next_number = 1;
int ft_step_count = 0;
int ft_step_left = 0;

namespace {

// Only the kind is set here. db_append and the chain walks depend on null links, and the operand
// tests on null names, so the memory must arrive zeroed.
db_record* db_new_record(int kind)
{
    auto* entry = static_cast<db_record*>(mem_alloc(sizeof(db_record)));
    entry->dr_kind = static_cast<char>(kind);
    return entry;
}

void db_append(db_record* entry)
{
    // Walking the links rather than the entries lets an empty list work without a special case.
    // Appending keeps the order in which the requests were made.
    db_record** link = &db_list;
    while (*link)
        link = &(*link)->dr_next;
    *link = entry;
}

// The value of a word of decimal digits; false for any other character.
bool db_read_digits(const char* word, int* value)
{
    // For "12" n goes from 1 to 12. A sign or a decimal point is refused, and an empty word yields
    // 0 with success.
    int n = 0;
    for (const char* p = word; *p; p++) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        n = n * 10 + (*p - '0');
    }
    *value = n;
    return true;
}

int db_relation_of(const std::string& word)
{
    static const struct {
        const char* word;
        int relation;
    } relations[] = {
        { "eq", DBC_EQU }, { "=", DBC_EQU },  { "ne", DBC_NEQ }, { "<>", DBC_NEQ }, { "gt", DBC_GT },  { ">", DBC_GT },
        { "lt", DBC_LT },  { "<", DBC_LT },   { "ge", DBC_GTE }, { ">=", DBC_GTE }, { "le", DBC_LTE }, { "<=", DBC_LTE },
    };
    for (const auto& r : relations) {
        if (word == r.word)
            return r.relation;
    }
    // Zero is free to mean an unknown word because the relations start at 1.
    return 0;
}

// One operand of a "when" condition: a number, or a copy of the name.
void db_set_operand(const std::string& word, double* value, char** node)
{
    // Exactly one of the two outputs is set; a null node is how db_operand and printcond later
    // recognise a number.
    const char* cursor = word.c_str();
    if (const double* number = numparse(&cursor))
        *value = *number;
    else
        *node = txt_clone(word.c_str());
}

void db_free_list(db_record* entry)
{
    while (entry) {
        // The link is read first because db_free_chain releases the entry that holds it.
        db_record* next = entry->dr_next;
        db_free_chain(entry);
        entry = next;
    }
}

// The completion class of breakpoint numbers holds the number as "%d".
std::string db_number_text(int number)
{
    return std::to_string(number);
}

} // namespace

void db_append_entries(const WordListNode* words, const char* analysis, int kind)
{
    for (const WordListNode* w = words; w; w = w->next) {
        // The stripped text either passes to the entry, which db_free_chain releases later, or is
        // released here when "all" needs no name.
        char* plain = cp_strip_quotes(w->word ? w->word : "");
        db_record* entry;
        // "all" is special only for traces; a save request keeps it as an ordinary name.
        if (kind == DB_SAVE) {
            entry = db_new_record(DB_SAVE);
            entry->dr_node = plain;
        } else if (std::strcmp(plain, "all") == 0) {
            entry = db_new_record(DB_TRACEALL);
            mem_release(plain);
        } else {
            entry = db_new_record(DB_TRACE);
            entry->dr_node = plain;
        }
        entry->dr_number = db_next_number++;
        entry->dr_analysis = analysis;
        db_append(entry);
    }
}

void db_free_chain(db_record* entry)
{
    // A null entry is accepted, which com_stop uses when it fails before the first condition.
    // dr_analysis is left alone, since entries only borrow that text.
    while (entry) {
        db_record* next = entry->dr_chain;
        mem_release(entry->dr_node);
        mem_release(entry->dr_node2);
        mem_release(entry);
        entry = next;
    }
}

void db_clear()
{
    db_free_list(db_list);
    db_list = nullptr;
    // The operand cache is keyed by the addresses of the conditions just freed.
    db_check_reset();
}

const char* db_analysis_text(const char* name)
{
    // The texts stay for the life of the program: entries point at them.
    static std::deque<std::string> texts;
    if (!name)
        return nullptr;
    for (const std::string& text : texts) {
        if (text == name)
            return text.c_str();
    }
    // A deque keeps its elements in place when it grows at the end, so pointers handed out earlier
    // stay valid; a vector would move the strings.
    texts.emplace_back(name);
    return texts.back().c_str();
}

void com_stop(WordListNode* words)
{
    if (!words)
        return;
    std::vector<std::string> w;
    for (const WordListNode* p = words; p; p = p->next)
        w.emplace_back(p->word ? p->word : "");
    db_record* head = nullptr;
    // tail points at the link to fill next, so the conditions are chained in the order typed and
    // the first needs no special case.
    db_record** tail = &head;
    bool error = false;
    size_t i = 0;
    while (i < w.size() && !error) {
        if (w[i] == "after" && i + 1 < w.size()) {
            int count = 0;
            if (!db_read_digits(w[i + 1].c_str(), &count)) {
                error = true;
                break;
            }
            db_record* condition = db_new_record(DB_STOPAFTER);
            condition->dr_count = count;
            *tail = condition;
            tail = &condition->dr_chain;
            i += 2;
        } else if (w[i] == "when" && i + 1 < w.size()) {
            const std::string& operand = w[i + 1];
            size_t equal = operand.find('=');
            // The one-word form "v(1)=5" is split only if no separate relation can follow, that is
            // at the end of the command or before another "when" or "after". Then "when v(1)=5
            // after 10" is read as "when v(1) eq 5 after 10".
            bool lastOrNext = i + 2 >= w.size() || w[i + 2].find("when") != std::string::npos ||
                              w[i + 2].find("after") != std::string::npos;
            if (equal != std::string::npos && lastOrNext) {
                // operand refers to an element of w, so both halves are copied out first: the
                // assignment changes that element and the insertion may move it.
                std::string before = operand.substr(0, equal);
                std::string after = operand.substr(equal + 1);
                w[i + 1] = before;
                w.insert(w.begin() + static_cast<long>(i) + 2, { "eq", after });
            }
            // A condition takes four words, from "when" to the second operand, and the last one
            // must exist.
            if (i + 3 >= w.size()) {
                error = true;
                break;
            }
            int relation = db_relation_of(w[i + 2]);
            if (!relation) {
                error = true;
                break;
            }
            db_record* condition = db_new_record(DB_STOPWHEN);
            condition->dr_relation = static_cast<char>(relation);
            db_set_operand(w[i + 1], &condition->dr_value, &condition->dr_node);
            db_set_operand(w[i + 3], &condition->dr_value2, &condition->dr_node2);
            *tail = condition;
            tail = &condition->dr_chain;
            i += 4;
        } else {
            error = true;
        }
    }
    // One bad word rejects the whole command, and the conditions built so far are released.
    // Nothing has reached db_list or used up a number by then.
    if (error || !head) {
        std::fputs("Syntax error parsing breakpoint specification.\n", cp_cur_err);
        db_free_chain(head);
        return;
    }
    // All conditions of one command share a number, while only the first is linked into db_list;
    // the counter therefore moves on once.
    for (db_record* c = head; c; c = c->dr_chain)
        c->dr_number = db_next_number;
    db_append(head);
    cp_kw_add_class_word(CC_BREAKPOINT, db_number_text(db_next_number).c_str());
    db_next_number++;
}

void com_trace(WordListNode* words)
{
    db_append_entries(words, nullptr, DB_TRACE);
}

void com_save(WordListNode* words)
{
    db_append_entries(words, nullptr, DB_SAVE);
}

void com_iplot(WordListNode* words)
{
    db_record* previous = nullptr;
    for (const WordListNode* w = words; w; w = w->next) {
        char* plain = cp_strip_quotes(w->word ? w->word : "");
        db_record* entry;
        if (std::strcmp(plain, "all") == 0) {
            entry = db_new_record(DB_IPLOTALL);
            mem_release(plain);
        } else {
            entry = db_new_record(DB_IPLOT);
            entry->dr_node = plain;
        }
        entry->dr_number = db_next_number++;
        // Each entry points back to the one before it, so the last word heads the chain. From
        // number 1, "iplot a b c" puts only entry 3 into db_list, status lists it as "3 iplot c b
        // a", and deleting 3 frees all three.
        entry->dr_chain = previous;
        previous = entry;
    }
    if (previous)
        db_append(previous);
}

void printcond(const db_record* entry, FILE* stream)
{
    // The position in this table is the DBC_ value, so its order must follow the enum; slot 0 is
    // unused.
    static const char* const relations[] = { "", " =", " <>", " >", " <", " >=", " <=" };
    for (const db_record* c = entry; c; c = c->dr_chain) {
        if (c->dr_kind == DB_STOPAFTER) {
            std::fprintf(stream, " after %d", c->dr_count);
        } else if (c->dr_kind == DB_STOPWHEN) {
            if (c->dr_node)
                std::fprintf(stream, " when %s", c->dr_node);
            else
                std::fprintf(stream, " when %g", c->dr_value);
            int relation = c->dr_relation;
            std::fputs(relation >= 1 && relation <= 6 ? relations[relation] : "", stream);
            if (c->dr_node2)
                std::fprintf(stream, " %s", c->dr_node2);
            else
                std::fprintf(stream, " %g", c->dr_value2);
        }
    }
}

void com_sttus(WordListNode*)
{
    FILE* out = cp_cur_out;
    for (const db_record* d = db_list; d; d = d->dr_next) {
        const char* node = d->dr_node ? d->dr_node : "";
        switch (d->dr_kind) {
        case DB_TRACE: std::fprintf(out, "%-4d trace %s", d->dr_number, node); break;
        case DB_TRACEALL: std::fprintf(out, "%-4d trace all", d->dr_number); break;
        case DB_STOPAFTER:
        case DB_STOPWHEN:
            std::fprintf(out, "%-4d stop", d->dr_number);
            printcond(d, out);
            break;
        case DB_IPLOT:
        case DB_DEADIPLOT:
            std::fprintf(out, d->dr_kind == DB_IPLOT ? "%-4d iplot %s" : "%-4d exiting iplot %s", d->dr_number,
                         node);
            // The further nodes follow in chain order; one without a name came from the word
            // "all".
            for (const db_record* c = d->dr_chain; c; c = c->dr_chain)
                std::fprintf(out, " %s", c->dr_node ? c->dr_node : "all");
            break;
        case DB_IPLOTALL: std::fprintf(out, "%-4d iplot all", d->dr_number); break;
        case DB_SAVE: std::fprintf(out, "%-4d save %s", d->dr_number, node); break;
        default: break;
        }
        std::fputs("\n", out);
    }
}

void com_delete(WordListNode* words)
{
    if (!words) {
        if (!db_list)
            std::fputs("Error: no debugs in effect\n", cp_cur_err);
        return;
    }
    if (words->word && std::strcmp(words->word, "all") == 0) {
        // The completion words go first, because their numbers are read from entries that db_clear
        // frees.
        for (const db_record* d = db_list; d; d = d->dr_next)
            cp_kw_remove(CC_BREAKPOINT, db_number_text(d->dr_number).c_str());
        db_clear();
        return;
    }
    for (const WordListNode* w = words; w; w = w->next) {
        int number = 0;
        if (!w->word || !db_read_digits(w->word, &number)) {
            std::fprintf(cp_cur_err, "Error: %s isn't a number.\n", w->word ? w->word : "");
            continue;
        }
        // link is the address of the pointer that leads to the entry, so the first entry is
        // unlinked like any other. A number that matches nothing passes without a message.
        for (db_record** link = &db_list; *link; link = &(*link)->dr_next) {
            if ((*link)->dr_number == number) {
                db_record* found = *link;
                *link = found->dr_next;
                db_free_chain(found);
                cp_kw_remove(CC_BREAKPOINT, db_number_text(number).c_str());
                // The freed conditions may still be in the operand cache.
                db_check_reset();
                // Leaving at once matters: after the last entry is removed *link is null, and the
                // loop step would read through it.
                break;
            }
        }
    }
}

void com_step(WordListNode* words)
{
    // Without a word one point is run. A word that is not a number becomes 0, which ft_bpcheck
    // treats as no step limit.
    int count = words && words->word ? std::atoi(words->word) : 1;
    // Both counters must be set before the run resumes: ft_step_left is counted down at every
    // point, while ft_step_count keeps the total for the message.
    ft_step_count = ft_step_left = count;
    com_resume(nullptr);
}

void db_reset()
{
    db_clear();
    db_next_number = 1;
    ft_step_count = ft_step_left = 0;
}
