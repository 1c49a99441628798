// The numeric-parameter dictionary: symbols by level, definitions, scopes
// and the error report.
#include "input/nupa.h"

#include "circuit/util/errors.h"
#include "circuit/util/hash.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

// The order counts: np_is_keyword reports the position from 0, so AND is 0 and VAR is 17.
// np_init_dictionary repeats the length 18, so a new word needs that number changed as well as the
// assertion.
const char* const npKeywords[] = { "AND", "OR", "NOT", "DIV", "MOD", "IF", "ELSE", "END", "WHILE",
                                   "MACRO", "FUNCT", "DEFINED", "INCLUDE", "FOR", "TO", "DOWNTO", "IS",
                                   "VAR" };
static_assert(sizeof npKeywords / sizeof npKeywords[0] == 18, "18 reserved words");

// np_function_number returns the position from 1, so SQR is 1, LIMIT is 25, and 0 means no
// function. A word added in the middle would renumber those after it.
const char* const npFunctions[] = { "SQR", "SQRT", "SIN", "COS", "EXP", "LN", "ARCTAN", "ABS", "POW",
                                    "PWR", "MAX", "MIN", "INT", "LOG", "SINH", "COSH", "TANH",
                                    "TERNARY_FCN", "V", "AGAUSS", "SGN", "GAUSS", "UNIF", "AUNIF",
                                    "LIMIT" };
static_assert(sizeof npFunctions / sizeof npFunctions[0] == 25, "25 functions");

// Builds the list in array order. The next pointer of the last node is not set here, so the end of
// the list rests on mem_alloc returning zeroed memory.
WordListNode* np_word_list(const char* const* words, int count)
{
    WordListNode* head = nullptr;
    WordListNode* tail = nullptr;
    for (int i = 0; i < count; i++) {
        auto* node = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
        node->word = txt_clone(words[i]);
        node->prev = tail;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
    }
    return head;
}

// The table holds pointers to entries made by np_new_entry, so names and entries are released one
// by one before the table itself.
void np_free_table(ZnHashTable* table)
{
    if (!table)
        return;
    ZnHashEntry* cursor = nullptr;
    while (void* data = znhash_enumerateRE(&cursor, table)) {
        auto* entry = static_cast<NupaEntry*>(data);
        mem_release(entry->name);
        mem_release(entry);
    }
    znhash_free(table);
}

// Makes room for levels up to the given one.
void np_grow_levels(NupaDictionary* dict, int level)
{
    if (level < dict->levelCapacity)
        return;
    // The doubling needs a capacity above 0; np_init_dictionary starts it at 10, so level 10 gives
    // 20. New slots are nulled because null stands for a level without a table.
    int capacity = dict->levelCapacity;
    while (capacity <= level)
        capacity *= 2;
    dict->localTables = static_cast<ZnHashTable**>(
        mem_realloc(dict->localTables, static_cast<size_t>(capacity) * sizeof(ZnHashTable*)));
    dict->levelNames = static_cast<char**>(mem_realloc(dict->levelNames, static_cast<size_t>(capacity) * sizeof(char*)));
    for (int i = dict->levelCapacity; i < capacity; i++) {
        dict->localTables[i] = nullptr;
        dict->levelNames[i] = nullptr;
    }
    dict->levelCapacity = capacity;
}

NupaEntry* np_table_entry(ZnHashTable* table, const char* name)
{
    return table ? static_cast<NupaEntry*>(znhash_lookup(table, name)) : nullptr;
}

// The kind '?' marks an entry without a meaning yet, which np_define may fill. The table keeps the
// entry until np_free_table releases it.
NupaEntry* np_new_entry(ZnHashTable* table, const char* name, int level)
{
    auto* entry = static_cast<NupaEntry*>(mem_alloc(sizeof(NupaEntry)));
    entry->entryKind = '?';
    entry->name = txt_clone(name);
    entry->level = level;
    znhash_add(table, name, entry);
    return entry;
}

std::string np_upper(const char* text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

// Sets the fields whose start is not zero; depth, error count and line arrays rely on zeroed
// memory. The two line numbers start at -1 because 0 is a valid line, and a negative srcLine keeps
// np_error from printing a line header. The capacity 10 must agree with the two arrays.
NupaDictionary* np_init_dictionary()
{
    auto* dict = static_cast<NupaDictionary*>(mem_alloc(sizeof(NupaDictionary)));
    dict->srcLine = -1;
    dict->origLine = -1;
    dict->globalTable = znhash_create(2.0);
    dict->levelCapacity = 10;
    dict->localTables = mem_alloc_array<ZnHashTable*>(10);
    dict->levelNames = mem_alloc_array<char*>(10);
    dict->keywords = np_word_list(npKeywords, 18);
    dict->functions = np_word_list(npFunctions, 25);
    return dict;
}

// Accepts null, so nupa_init and nupa_reset can call it before a dictionary exists. The loop
// covers the whole capacity, which includes levels still open.
void np_free_dictionary(NupaDictionary* dict)
{
    if (!dict)
        return;
    np_free_table(dict->globalTable);
    for (int i = 0; i < dict->levelCapacity; i++) {
        np_free_table(dict->localTables[i]);
        mem_release(dict->levelNames[i]);
    }
    mem_release(dict->localTables);
    mem_release(dict->levelNames);
    np_free_table(dict->instanceTable);
    for (int i = 0; i < dict->lineCapacity; i++)
        mem_release(dict->lineText[i]);
    mem_release(dict->lineText);
    mem_release(dict->lineKind);
    wordlist_free(dict->keywords);
    wordlist_free(dict->functions);
    mem_release(dict);
}

bool np_is_keyword(const NupaDictionary* dict, const char* upperName, int* index)
{
    int i = 0;
    for (const WordListNode* w = dict->keywords; w; w = w->next, i++) {
        if (std::strcmp(w->word, upperName) == 0) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

int np_function_number(const NupaDictionary* dict, const char* upperName)
{
    int i = 1;
    for (const WordListNode* w = dict->functions; w; w = w->next, i++)
        if (std::strcmp(w->word, upperName) == 0)
            return i;
    return 0;
}

// Searches from the innermost level outwards, so a parameter of an instance hides one of the same
// name outside. At depth 2 the order is level 2, level 1, global. The name is matched as given, so
// it has to be in upper case already.
NupaEntry* np_lookup(NupaDictionary* dict, const char* name)
{
    for (int level = dict->depth; level >= 1; level--)
        if (NupaEntry* entry = np_table_entry(dict->localTables[level], name))
            return entry;
    return np_table_entry(dict->globalTable, name);
}

// Looks for the name at the current depth only, so a definition inside an instance hides an outer
// one and leaves it unchanged. The result is false on both paths, so it tells nothing about
// whether the entry was written.
bool np_define(NupaDictionary* dict, const char* name, char mode, char kind, double value, int textPosition)
{
    (void)mode;
    ZnHashTable* table = dict->globalTable;
    if (dict->depth > 0) {
        np_grow_levels(dict, dict->depth);
        if (!dict->localTables[dict->depth])
            dict->localTables[dict->depth] = znhash_create(2.0);
        table = dict->localTables[dict->depth];
    }
    NupaEntry* entry = np_table_entry(table, name);
    if (!entry)
        entry = np_new_entry(table, name, dict->depth);
    // A subcircuit or model name keeps its meaning.
    if (entry->entryKind != 'R' && entry->entryKind != 'S' && entry->entryKind != '?')
        return false;
    entry->entryKind = kind;
    entry->value = value;
    entry->textPosition = textPosition;
    entry->level = dict->depth;
    return false;
}

// 'u' opens a level; another direction closes the current one. On closing, numbers go to the
// instance table under the level name, so R=5 in level X1 lives on as X1.R=5, while strings and
// other kinds are dropped.
bool np_scope(NupaDictionary* dict, char direction, const char* instanceName)
{
    if (direction == 'u') {
        dict->depth++;
        np_grow_levels(dict, dict->depth);
        np_free_table(dict->localTables[dict->depth]);
        dict->localTables[dict->depth] = nullptr;
        mem_release(dict->levelNames[dict->depth]);
        dict->levelNames[dict->depth] = txt_clone(instanceName ? instanceName : "");
        return false;
    }
    // Depth 0 is the global table, which has no level to close, so this is reported and returns
    // true.
    if (dict->depth <= 0)
        return np_error(dict, " Subckt Stack underflow.") != 0;
    int level = dict->depth;
    if (ZnHashTable* table = dict->localTables[level]) {
        ZnHashEntry* cursor = nullptr;
        while (void* data = znhash_enumerateRE(&cursor, table)) {
            auto* entry = static_cast<NupaEntry*>(data);
            if (entry->entryKind != 'R')
                continue;
            std::string exported = std::string(dict->levelNames[level]) + "." + entry->name;
            if (!dict->instanceTable)
                dict->instanceTable = znhash_create(2.0);
            NupaEntry* target = np_table_entry(dict->instanceTable, exported.c_str());
            if (!target)
                target = np_new_entry(dict->instanceTable, exported.c_str(), 0);
            target->entryKind = 'R';
            target->value = entry->value;
        }
    }
    // Comes after the export loop, which still reads the entries and the level name.
    np_free_table(dict->localTables[level]);
    dict->localTables[level] = nullptr;
    mem_release(dict->levelNames[level]);
    dict->levelNames[level] = nullptr;
    dict->depth--;
    return false;
}

// Prints the line header while srcLine is 0 or more, which the passes arrange for the time they
// work on a line. The count raised here makes nupa_done ask the user. The result is 1, so a caller
// can return it as a failure.
int np_error(NupaDictionary* dict, const char* format, ...)
{
    FILE* err = zn_error_stream();
    if (dict->srcLine >= 0)
        std::fprintf(err, "Original line no.: %d, new internal line no.: %d:\n", dict->origLine, dict->srcLine);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(err, format, arguments);
    va_end(arguments);
    std::fputs("\n", err);
    dict->errorCount++;
    return 1;
}

// Raises the name to upper case itself and makes the dictionary if there is none. The value goes
// to the current level, or to the global table at depth 0.
void nupa_define_param(const char* name, double value)
{
    if (!nupa_dictionary)
        nupa_dictionary = np_init_dictionary();
    NupaDictionary* dict = nupa_dictionary;
    std::string upper = np_upper(name);
    ZnHashTable* table = dict->globalTable;
    if (dict->depth > 0) {
        np_grow_levels(dict, dict->depth);
        if (!dict->localTables[dict->depth])
            dict->localTables[dict->depth] = znhash_create(2.0);
        table = dict->localTables[dict->depth];
    }
    NupaEntry* entry = np_table_entry(table, upper.c_str());
    if (!entry)
        entry = np_new_entry(table, upper.c_str(), dict->depth);
    entry->entryKind = 'R';
    entry->value = value;
}

// Keeps the name as given, without changing case, so it replaces a value exported by np_scope when
// spelled the same, as in X1.R. np_lookup does not search this table; nupa_copy_inst_params makes
// the value visible.
void nupa_add_inst_param(const char* name, double value)
{
    if (!nupa_dictionary)
        nupa_dictionary = np_init_dictionary();
    NupaDictionary* dict = nupa_dictionary;
    if (!dict->instanceTable)
        dict->instanceTable = znhash_create(2.0);
    NupaEntry* entry = np_table_entry(dict->instanceTable, name);
    if (!entry)
        entry = np_new_entry(dict->instanceTable, name, 0);
    entry->entryKind = 'R';
    entry->value = value;
}

// Expects depth 0, when the closed levels have exported their numbers; another depth is reported
// but does not stop the copy.
void nupa_copy_inst_params()
{
    NupaDictionary* dict = nupa_dictionary;
    if (!dict)
        return;
    if (dict->depth != 0)
        std::fputs("stack depth should be zero.\n", zn_error_stream());
    if (!dict->instanceTable)
        return;
    ZnHashEntry* cursor = nullptr;
    while (void* data = znhash_enumerateRE(&cursor, dict->instanceTable)) {
        auto* source = static_cast<NupaEntry*>(data);
        NupaEntry* entry = np_table_entry(dict->globalTable, source->name);
        if (!entry)
            entry = np_new_entry(dict->globalTable, source->name, 0);
        // A global entry of another kind, such as a subcircuit name, is left as it is.
        if (entry->entryKind == 'R' || entry->entryKind == '?') {
            entry->entryKind = 'R';
            entry->value = source->value;
        }
    }
    // The table is dropped after the copy, so a second call copies nothing until new values
    // arrive.
    np_free_table(dict->instanceTable);
    dict->instanceTable = nullptr;
}

// Lists numbers from the innermost level out to the global table. Names are lowered in a copy,
// since the stored ones serve as they are for export and lookup.
void nupa_list_params(FILE* stream)
{
    NupaDictionary* dict = nupa_dictionary;
    std::fputs("\n\n", stream);
    if (!dict) {
        std::fputs(" global symbol definitions:\n", stream);
        return;
    }
    auto listNumbers = [stream](ZnHashTable* table) {
        ZnHashEntry* cursor = nullptr;
        while (void* data = znhash_enumerateRE(&cursor, table)) {
            auto* entry = static_cast<NupaEntry*>(data);
            if (entry->entryKind != 'R')
                continue;
            std::string lower(entry->name);
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            std::fprintf(stream, "       ---> %s = %g\n", lower.c_str(), entry->value);
        }
    };
    for (int level = dict->depth; level >= 1; level--) {
        if (!dict->localTables[level])
            continue;
        std::fprintf(stream, " local symbol definitions for:%s\n", dict->levelNames[level] ? dict->levelNames[level] : "");
        listNumbers(dict->localTables[level]);
    }
    std::fputs(" global symbol definitions:\n", stream);
    listNumbers(dict->globalTable);
}
