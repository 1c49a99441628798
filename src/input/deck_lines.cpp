// Line-level helpers of the deck reader: reading a line, cutting comments,
// backslash continuations, and finding the files that decks name.
#include "input/deck_internal.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "frontend/vars/variables.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

char* deck_read_line(FILE* stream, DeckLineFault* fault)
{
    if (fault)
        *fault = DECK_LINE_WHOLE;
    size_t capacity = 256;
    size_t length = 0;
    char* line = static_cast<char*>(mem_alloc(capacity));
    bool readAny = false;
    int c;
    while ((c = getc_unlocked(stream)) != EOF) {
        readAny = true;
        if (c == '\0' || (c != '\n' && length >= DECK_LINE_LIMIT)) {
            if (fault)
                *fault = c == '\0' ? DECK_LINE_NUL : DECK_LINE_TOO_LONG;
            mem_release(line);
            return nullptr;
        }
        if (length == 0 && (c == ' ' || c == '\t'))
            continue;
        // The buffer doubles, so a long line costs linear time.
        if (length + 2 > capacity) {
            capacity *= 2;
            line = static_cast<char*>(mem_realloc(line, capacity));
        }
        line[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // A last line of nothing but blanks counts as no line at all.
    if (!readAny || length == 0) {
        mem_release(line);
        return nullptr;
    }
    line[length] = '\0';
    return line;
}

std::string deck_line_error_text(int line, DeckLineFault fault)
{
    char text[120];
    if (fault == DECK_LINE_NUL)
        std::snprintf(text, sizeof text, "line %d holds a NUL byte", line);
    else
        std::snprintf(text, sizeof text, "line %d is longer than %zu characters", line, DECK_LINE_LIMIT);
    return text;
}

void deck_strip_comment(char* text)
{
    if (!text || !*text || *text == '*')
        return;
    char* cut = nullptr;
    for (char* p = text + 1; *p; p++) {
        if (*p == ';') {
            cut = p;
            break;
        }
        if (*p == ' ' && p[-1] == '$') {
            cut = p - 1;
            break;
        }
        if ((*p == '/' && p[-1] == '/') || (*p == '-' && p[-1] == '-')) {
            cut = p - 1;
            break;
        }
    }
    if (!cut) {
        cut = text + std::strlen(text);
    } else {
        const char* before = text;
        while (before < cut && (*before == ' ' || *before == '\t'))
            before++;
        if (before == cut) {
            // Nothing but the comment: the whole card is one.
            *text = '*';
            return;
        }
    }
    while (cut > text && (cut[-1] == ' ' || cut[-1] == '\t'))
        cut--;
    *cut = '\0';
}

bool deck_backslash_join(char* text)
{
    if (!text || *text == '*' || *text == '$')
        return false;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        n--;
    if (n < 2 || text[n - 1] != '\\' || text[n - 2] != '\\')
        return false;
    text[n - 1] = ' ';
    text[n - 2] = ' ';
    return true;
}

namespace {

bool deck_is_word_gap(char c)
{
    return c == ' ' || c == '\t' || c == '"' || c == '\'';
}

bool deck_ends_word(char c)
{
    return c == '\0' || deck_is_word_gap(c) || c == '\n' || c == '\r';
}

std::string deck_take_word(const char** cursor)
{
    const char* p = *cursor;
    while (deck_is_word_gap(*p))
        p++;
    const char* start = p;
    while (!deck_ends_word(*p))
        p++;
    *cursor = p;
    return std::string(start, p);
}

// The first variable of that name in the global, plot and circuit scopes.
var_record* deck_find_variable(const char* name, var_record* plotVars, var_record* circuitVars)
{
    for (var_record* scope : { cp_global_vars, plotVars, circuitVars }) {
        for (var_record* v = scope; v; v = v->next) {
            if (v->name && std::strcmp(v->name, name) == 0)
                return v;
        }
    }
    return nullptr;
}

} // namespace

void deck_lib_words(const char* text, std::string* first, std::string* second)
{
    const char* p = text;
    while (*p && !deck_ends_word(*p))
        p++;  // the keyword
    *first = deck_take_word(&p);
    *second = deck_take_word(&p);
}

namespace {

// fopen, refusing directories (which open on this platform but read as
// nothing).
FILE* deck_fopen(const char* name, const char* mode)
{
    FILE* file = std::fopen(name, mode);
    struct stat status;
    if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

} // namespace

FILE* inp_pathopen(const char* name, const char* mode, int* fatal)
{
    if (fatal)
        *fatal = 0;
    if (std::strchr(name, '/'))
        return deck_fopen(name, mode);
    var_record* circuitVars = nullptr;
    var_record* plotVars = nullptr;
    cp_scoped_vars(&circuitVars, &plotVars);
    var_record* path = deck_find_variable("sourcepath", plotVars, circuitVars);
    FILE* opened = nullptr;
    int reason = 0;
    if (!path || path->kind != CP_LIST) {
        opened = deck_fopen(name, mode);
    } else {
        for (var_record* element = path->value.list; element; element = element->next) {
            char number[64];
            std::string joined;
            if (element->kind == CP_INT) {
                std::snprintf(number, sizeof number, "%d", element->value.integer);
                joined = number;
            } else if (element->kind == CP_DOUBLE) {
                std::snprintf(number, sizeof number, "%g", element->value.real);
                joined = number;
            } else if (element->kind == CP_TEXT) {
                for (const char* c = element->value.text; c && *c; c++)
                    joined += static_cast<char>(*c & 0x7f);
            } else {
                std::fputs("ERROR: enumeration value `CP_BOOL' or `CP_LIST' not handled in inp_pathopen\nAborting...\n",
                           stderr);
                if (fatal)
                    *fatal = 1;
                break;
            }
            joined += '/';
            joined += name;
            opened = deck_fopen(joined.c_str(), mode);
            if (opened)
                break;
            // The reason kept is one other than absence (a directory, no
            // permission), where an element gave one.
            if (errno != ENOENT || !reason)
                reason = errno;
        }
        if (!opened && reason)
            errno = reason;
    }
    int saved = errno;
    cp_free_vars(plotVars);
    errno = saved;
    return opened;
}

std::string deck_expand_name(const std::string& name)
{
    if (name.empty() || name[0] != '~')
        return name;
    char* expanded = path_expand_home(name.c_str());
    if (!expanded)
        return name;
    std::string result = expanded;
    mem_release(expanded);
    return result;
}

FILE* deck_open_named_file(const std::string& name, const DeckPlace& place, DeckOpened* opened, int* openError)
{
    std::string path = deck_expand_name(name);
    int fatal = 0;
    FILE* file = inp_pathopen(path.c_str(), "r", &fatal);
    int firstError = errno;
    if (fatal)
        throw DeckAbandoned {};
    if (file) {
        opened->directory = path_dir_part(path.c_str());
        opened->haveDirectory = true;
        opened->fileDirectory = opened->directory;
        return file;
    }
    const char* directory = place.directory;
    std::string joined = directory ? std::string(directory) + "/" + path : "./" + path;
    file = inp_pathopen(joined.c_str(), "r", &fatal);
    if (fatal)
        throw DeckAbandoned {};
    if (file) {
        // A file found next to the including one is read with that file's
        // directory.
        opened->haveDirectory = directory != nullptr;
        opened->directory = directory ? directory : "";
        opened->fileDirectory = path_dir_part(joined.c_str());
        return file;
    }
    // The name as written was found but could not be read (a directory, a
    // file without read permission): that is the reason to give, not the
    // absence of a joined name.
    *openError = errno == ENOENT && firstError != ENOENT ? firstError : errno;
    // Last, the folder that holds the including file, where that is
    // another one: a relative include in a file of a library tree names a
    // file beside it, wherever the deck is run from.
    if (place.fileDirectory && path[0] != '/' && (!directory || std::strcmp(place.fileDirectory, directory) != 0)) {
        std::string beside = std::string(place.fileDirectory) + "/" + path;
        file = inp_pathopen(beside.c_str(), "r", &fatal);
        if (fatal)
            throw DeckAbandoned {};
        if (file) {
            opened->directory = path_dir_part(beside.c_str());
            opened->haveDirectory = true;
            opened->fileDirectory = opened->directory;
            return file;
        }
        if (errno != ENOENT)
            *openError = errno;
    }
    return nullptr;
}
