// inp_read_deck: a stream of deck lines into a list of cards.
#include "input/deck_internal.h"
#include "input/inp_compat.h"
#include "input/inp_rewrite.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

int deckReadNesting = 0;  // inp_read_deck calls in progress

// The list being built by one read. Whatever is still on it when the read
// is abandoned is freed with it.
struct DeckCardList {
    card_record* head = nullptr;
    card_record* tail = nullptr;

    DeckCardList() = default;
    DeckCardList(const DeckCardList&) = delete;
    DeckCardList& operator=(const DeckCardList&) = delete;
    ~DeckCardList() { inp_free_cards(head, 1); }

    void append(card_record* card)
    {
        if (!card)
            return;
        if (tail)
            tail->next = card;
        else
            head = card;
        tail = card;
        while (tail->next)
            tail = tail->next;
    }

    card_record* release()
    {
        card_record* list = head;
        head = tail = nullptr;
        return list;
    }
};

struct DeckFileCloser {
    FILE* file;
    ~DeckFileCloser()
    {
        if (file)
            std::fclose(file);
    }
};

card_record* deck_make_card(const std::string& text, int* lineCounter, int* fileCounter)
{
    card_record* card = card_new(text.c_str(), lineCounter);
    card->fileLineNumber = *fileCounter;
    (*fileCounter)++;
    return card;
}

// The first line of a top-level deck: up to 4,999 characters, leading
// blanks kept; a longer line continues as the next one. A NUL byte sets
// *fault and gives false.
bool deck_read_first_line(FILE* stream, std::string* line, DeckLineFault* fault)
{
    *fault = DECK_LINE_WHOLE;
    line->clear();
    int c;
    while (line->size() < 4999 && (c = std::getc(stream)) != EOF) {
        if (c == '\0') {
            *fault = DECK_LINE_NUL;
            return false;
        }
        line->push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line->empty();
}

// A line too long or holding a NUL byte ends the read: reported here for
// the deck itself, by the .include or .lib line for a nested file.
[[noreturn]] void deck_line_failed(int depth, int line, DeckLineFault fault)
{
    if (depth == 0) {
        std::fprintf(zn_error_stream(), "Error: deck %s\n", deck_line_error_text(line, fault).c_str());
        throw DeckAbandoned {};
    }
    DeckLineError error;
    error.line = line;
    error.fault = fault;
    throw error;
}

// Lower case up to the newline, cut there, and a carriage return before the
// cut removed.
void deck_fold_line(std::string* line)
{
    size_t newline = line->find('\n');
    if (newline != std::string::npos)
        line->resize(newline);
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    for (char& c : *line)
        c = txt_ascii_lower(c);
}

// Commands whose words name files. Columns: the command, how many of the
// words after it are paths (-1: all of them).
struct DeckPathCommand {
    const char* name;
    int pathWords;
};
const DeckPathCommand deckPathCommands[] = {
    { "source", -1 }, { "codemodel", -1 }, { "load", -1 },   { "cd", 1 },    { "edit", 1 },
    { "hardcopy", 1 }, { "gnuplot", 1 },   { "wrdata", 1 }, { "wrs2p", 1 },
};
static_assert(sizeof deckPathCommands / sizeof deckPathCommands[0] == 9);

// The end of the word that begins at p: a blank or tab outside quotes.
size_t deck_command_word_end(const std::string& line, size_t p)
{
    char quote = 0;
    for (; p < line.size(); p++) {
        char c = line[p];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ' ' || c == '\t') {
            break;
        }
    }
    return p;
}

// A command line of a command file or a control block: folded as
// deck_fold_line, except the words of a command that name files (source
// Dir/x.cir, codemodel Lib/My.cm), which keep their case.
void deck_fold_command(std::string* line)
{
    std::string original = *line;
    deck_fold_line(line);
    size_t end = deck_command_word_end(*line, 0);
    int pathWords = 0;
    for (const DeckPathCommand& command : deckPathCommands) {
        if (line->compare(0, end, command.name) == 0 && std::strlen(command.name) == end)
            pathWords = command.pathWords;
    }
    for (size_t p = end; pathWords != 0 && p < line->size(); pathWords--) {
        while (p < line->size() && ((*line)[p] == ' ' || (*line)[p] == '\t'))
            p++;
        size_t wordEnd = deck_command_word_end(*line, p);
        line->replace(p, wordEnd - p, original, p, wordEnd - p);
        p = wordEnd;
    }
}

bool deck_is_end_card(const std::string& line)
{
    return line.compare(0, 4, ".end") == 0 && (line.size() == 4 || line[4] == ' ' || line[4] == '\t');
}

// The name on an .include line: after the keyword, blanks and quotes, up
// to the line end or a closing quote, without an end-of-line comment.
std::string deck_include_name(const std::string& line)
{
    const char* p = line.c_str();
    while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
        p++;
    while (*p == ' ' || *p == '\t' || *p == '"' || *p == '\'')
        p++;
    std::string rest = p;
    size_t end = rest.find_first_of("\n\r");
    if (end != std::string::npos)
        rest.resize(end);
    char* copy = txt_clone(rest.c_str());
    bool wasComment = copy[0] == '*';
    deck_strip_comment(copy);
    // A name that was nothing but a comment is no name.
    rest = copy[0] == '*' && !wasComment ? "" : copy;
    mem_release(copy);
    end = rest.find_first_of("\"'");
    if (end != std::string::npos)
        rest.resize(end);
    return rest;
}

struct DeckReadState {
    int depth;
    DeckPlace place;
    bool library;            // the file is a library file (or one it includes)
    bool inSection = false;  // between a library file's ".lib name" and its ".endl"
    int lineCounter = 1;     // deck line number of the next card
    int fileCounter = 1;     // own-file line number of the next line
};

// The cards of the file an .include line names, read (depth one more than
// the includer's); an error ends the deck.
card_record* deck_included_cards(const std::string& name, int depth, const DeckPlace& place, bool library)
{
    if (depth + 1 >= DECK_MAX_NESTING) {
        std::fprintf(stderr, "%s: files nested more than %d deep\n", name.c_str(), DECK_MAX_NESTING);
        std::fputs("Error: .include statement failed.\n", zn_error_stream());
        throw DeckAbandoned {};
    }
    DeckOpened opened;
    int openError = 0;
    FILE* file = deck_open_named_file(name, place, &opened, &openError);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", deck_expand_name(name).c_str(), std::strerror(openError));
        std::fputs("Error: .include statement failed.\n", zn_error_stream());
        throw DeckAbandoned {};
    }
    card_record* included = nullptr;
    DeckFileCloser closer { file };
    DeckPlace inner { opened.haveDirectory ? opened.directory.c_str() : nullptr, opened.fileDirectory.c_str() };
    try {
        deck_read_nested(file, &included, depth + 1, inner, library);
    } catch (const DeckLineError& error) {
        std::fprintf(
            stderr, "%s: %s\n", deck_expand_name(name).c_str(), deck_line_error_text(error.line, error.fault).c_str());
        std::fputs("Error: .include statement failed.\n", zn_error_stream());
        throw DeckAbandoned {};
    }
    return included;
}

// An .include line: the named file is read and its cards appended between
// the disabled include line and an "end of:" comment. Gives the text that
// goes on as an ordinary line. Inside a section of a library file the file
// is not read yet: the disabled line stands for it until its section is
// spliced into the deck (a section the deck does not ask for never opens
// its files).
std::string deck_include(std::string line, DeckReadState* state, DeckCardList* cards)
{
    std::string name = deck_include_name(line);
    if (name.empty()) {
        std::fputs("Error: .include filename missing\n", zn_error_stream());
        throw DeckAbandoned {};
    }
    bool deferred = state->library && state->inSection;
    card_record* included = deferred ? nullptr : deck_included_cards(name, state->depth, state->place, state->library);

    line[0] = '*';
    std::string disabled = line;
    deck_fold_line(&disabled);
    card_record* mark = card_new(disabled.c_str(), &state->lineCounter);
    mark->fileLineNumber = mark->lineNumber;
    cards->append(mark);
    if (deferred)
        lib_defer_line(mark, true, name, state->depth, state->place);

    int position = 1;
    for (card_record* card = included; card; card = card->next) {
        card->lineNumber = state->lineCounter++;
        card->fileLineNumber = position++;
    }
    cards->append(included);

    std::string rest = line.size() > 8 ? line.substr(8) : std::string();
    return "*end of:" + rest;
}

// Joins "+" cards to the card before them that is no comment.
void deck_join_continuations(card_record* deck)
{
    card_record* target = nullptr;
    card_record* previous = deck;
    card_record* card = deck->next;
    while (card) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(card->text);
        while (*p && (*p <= ' ' || *p > 127))
            p++;
        if (*p == '\0' || *p == '#' || *p == '$' || *p == '*') {
            previous = card;
            card = card->next;
            continue;
        }
        if (*p != '+') {
            target = card;
            previous = card;
            card = card->next;
            continue;
        }
        if (!target) {
            mem_release(card->errorText);
            card->errorText = txt_clone("Illegal continuation line: ignored.");
            previous = card;
            card = card->next;
            continue;
        }
        std::string joined = target->text;
        joined += ' ';
        joined += reinterpret_cast<const char*>(p + 1);
        if (!target->physicalLines) {
            int number = target->lineNumber;
            card_record* own = card_new(target->text, &number);
            own->fileLineNumber = target->fileLineNumber;
            target->physicalLines = own;
        }
        mem_release(target->text);
        target->text = txt_clone(joined.c_str());

        card_record* following = card->next;
        previous->next = following;
        card->next = nullptr;
        card_record* last = target->physicalLines;
        while (last->next)
            last = last->next;
        last->next = card;
        card = following;
    }
}

void deck_write_debug_file(card_record* deck)
{
    int longest = 0, mostBraces = 0, count = 0;
    FILE* out = std::fopen("debug-out.txt", "w");
    for (card_record* card = deck; card; card = card->next) {
        int length = static_cast<int>(std::strlen(card->text));
        int braces = 0;
        for (const char* c = card->text; *c; c++)
            braces += *c == '{';
        if (length > longest)
            longest = length;
        if (braces > mostBraces)
            mostBraces = braces;
        count++;
        if (out)
            std::fprintf(out, "%d  %d  %s\n", card->fileLineNumber, card->lineNumber, card->text);
    }
    if (out)
        std::fclose(out);
    std::printf("max line length %d, max subst. per line %d, number of lines %d\n", longest, mostBraces, count);
}

card_record* deck_read_file(FILE* stream, int depth, const DeckPlace& place, bool library, int commandFile)
{
    DeckReadState state { depth, place, library };
    DeckCardList cards;
    bool endSeen = false;
    bool continueNext = false;
    bool inControl = false;  // between a .control and an .endc line
    bool haveTitle = false;
    std::string title;
    bool first = true;
    std::string deferredName;  // the file of a library reference left unread

    for (;;) {
        std::string line;
        DeckLineFault fault = DECK_LINE_WHOLE;
        if (depth == 0 && first) {
            if (!deck_read_first_line(stream, &line, &fault) && fault == DECK_LINE_WHOLE)
                break;
        } else {
            char* read = deck_read_line(stream, &fault);
            if (read) {
                line = read;
                mem_release(read);
            } else if (fault == DECK_LINE_WHOLE) {
                break;
            }
        }
        if (fault != DECK_LINE_WHOLE)
            deck_line_failed(depth, state.fileCounter, fault);
        first = false;

        // 1. Blank lines vanish, except as the title of a deck.
        if (line.empty() || line == "\n" || line == "\r\n") {
            if (depth == 0 && !cards.head)
                cards.append(deck_make_card("", &state.lineCounter, &state.fileCounter));
            else
                state.fileCounter++;
            continue;
        }
        // 2. "@" ends this file.
        if (line[0] == '@')
            break;

        if (deck_keyword(line.c_str(), ".title")) {
            // 3. The new title, as written.
            const char* p = line.c_str();
            while (*p && *p != ' ' && *p != '\t' && *p != '\n')
                p++;
            while (*p == ' ' || *p == '\t')
                p++;
            title = p;
            size_t newline = title.find('\n');
            if (newline != std::string::npos) {
                if (newline > 0 && title[newline - 1] == '\r')
                    title.erase(--newline, 1);
                title[newline] = ' ';
            }
            haveTitle = true;
            line[0] = '*';
        } else if (deck_keyword(line.c_str(), ".lib")) {
            // 4. Library references. Inside a section of a library file a
            //    reference is read only when its section is spliced in.
            std::string name, section;
            deck_lib_words(line.c_str(), &name, &section);
            bool reference = !name.empty() && !section.empty() && section[0] != '$';
            if (state.library && !name.empty() && !reference)
                state.inSection = true;
            if (reference && state.library && state.inSection) {
                line[0] = '*';
                deferredName = name;
            } else {
                LibraryLine kind = lib_read_reference(line.c_str(), depth, place);
                if (kind == LIB_NAME_MISSING)
                    std::fputs("Error: .lib filename missing\n", zn_error_stream());
                if (kind == LIB_NAME_MISSING || kind == LIB_OPEN_FAILED) {
                    // The deck is read on without the line; a batch run
                    // fails (a file that cannot be opened is counted where
                    // it is opened, also for a section's deferred line).
                    if (kind == LIB_NAME_MISSING)
                        card_error_count();
                    state.fileCounter++;
                    continue;
                }
                if (kind == LIB_REFERENCE)
                    line[0] = '*';
            }
        } else if (state.library && deck_keyword(line.c_str(), ".endl")) {
            state.inSection = false;
        } else if (deck_keyword(line.c_str(), ".inc")) {
            // 5. Included files.
            line = deck_include(line, &state, &cards);
        }

        // 6. Lower case, except "write" lines, which keep their case and line
        //    end, and the paths of the commands of a command file or control
        //    block.
        bool command = commandFile || inControl;
        if (deck_keyword(line.c_str(), ".control"))
            inControl = true;
        else if (deck_keyword(line.c_str(), ".endc"))
            inControl = false;
        if (!deck_keyword(line.c_str(), "write")) {
            if (command)
                deck_fold_command(&line);
            else
                deck_fold_line(&line);
        }
        // 7. .end is noted; reading goes on.
        if (deck_is_end_card(line)) {
            endSeen = true;
            line[0] = '*';
        }
        // 8, 9. Backslash continuations.
        if (continueNext)
            line = std::string(1, '+').append(line);
        // The join blanks characters in place; the line ends at its first
        // zero byte, as a C text would.
        continueNext = deck_backslash_join(line.data());
        line.resize(std::strlen(line.c_str()));
        // 10.
        card_record* card = deck_make_card(line, &state.lineCounter, &state.fileCounter);
        cards.append(card);
        if (!deferredName.empty()) {
            lib_defer_line(card, false, deferredName, depth, place);
            deferredName.clear();
        }
    }

    if (!cards.head)
        return nullptr;

    if (depth == 0 && endSeen) {
        int one = 1;
        card_record* ground = card_new(".global gnd", &one);
        ground->next = cards.head->next;
        cards.head->next = ground;
        if (cards.tail == cards.head)
            cards.tail = ground;
        lib_splice(cards.head, &state.lineCounter);
        while (cards.tail->next)
            cards.tail = cards.tail->next;
        cards.append(deck_make_card(".end", &state.lineCounter, &state.fileCounter));
    } else if (depth == 0 && !lib_table_empty()) {
        std::fputs("Warning: no .end card, .lib sections not loaded\n", zn_error_stream());
    }

    if (haveTitle) {
        mem_release(cards.head->text);
        cards.head->text = txt_clone(title.c_str());
    }
    for (card_record* card = cards.head->next; card; card = card->next)
        deck_strip_comment(card->text);
    deck_join_continuations(cards.head);
    if (commandFile)
        return cards.release();

    // The deck rewrites (normal form, parameters, compatibility forms).
    inp_rewrite_deck(cards.head, depth, &state.lineCounter);
    // The compatibility forms of znbehavior=all come after all the others.
    if (depth == 0 && inp_compat_all_mode())
        inp_compat_rewrite(cards.head->next);

    if (depth == 0) {
        int number = 1;
        for (card_record* card = cards.head; card; card = card->next)
            card->lineNumber = number++;
        if (cp_getvar("zndebug", CP_BOOL, nullptr))
            deck_write_debug_file(cards.head);
    }
    return cards.release();
}

// inp_read_deck with the place of the file and whether it is a library file.
int deck_read(FILE* stream, card_record** deck, int depth, const DeckPlace& place, bool library, int commandFile)
{
    *deck = nullptr;
    bool outermost = deckReadNesting == 0;
    if (depth == 0)
        lib_table_reset();
    deckReadNesting++;
    try {
        *deck = deck_read_file(stream, depth, place, library, commandFile);
    } catch (const DeckAbandoned&) {
        deckReadNesting--;
        if (!outermost)
            throw;
        lib_table_reset();
        return DECK_READ_ABANDONED;
    }
    deckReadNesting--;
    if (depth == 0)
        lib_table_reset();
    return DECK_READ_OK;
}

} // namespace

int inp_read_deck(FILE* stream, card_record** deck, int depth, const char* directory, int commandFile)
{
    return deck_read(stream, deck, depth, DeckPlace { directory, directory }, false, commandFile);
}

void deck_read_nested(FILE* stream, card_record** deck, int depth, const DeckPlace& place, bool library)
{
    deck_read(stream, deck, depth, place, library, 0);
}

card_record* deck_read_deferred_include(const std::string& name, int depth, const DeckPlace& place)
{
    card_record* included = deck_included_cards(name, depth, place, false);
    int position = 1;
    for (card_record* card = included; card; card = card->next)
        card->fileLineNumber = position++;
    return included;
}

void inp_deck_reset()
{
    lib_table_reset();
}
