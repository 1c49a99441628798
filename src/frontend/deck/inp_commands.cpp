// The listing, edit and source commands, and the deck listing they share.
#include "frontend/deck/inp_source.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/runs/runs.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"
#include "input/deck.h"
#include "input/nupa.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Writes to the command output through the pager, to any other stream
// directly.
class ListingOutput {
public:
    explicit ListingOutput(FILE* stream) : stream_(stream), paged_(stream == cp_cur_out)
    {
        if (paged_)
            cp_more_init();
    }
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[2048];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        if (paged_)
            cp_more_puts(text);
        else
            std::fputs(text, stream_);
    }

private:
    FILE* stream_;
    bool paged_;
};

// A card text as listings show it: at most 511 characters, cleaned.
std::string list_clean(const char* text)
{
    if (!text)
        return "<null>";
    std::string copy(text, std::min<size_t>(std::strlen(text), 511));
    std::vector<char> buffer(copy.begin(), copy.end());
    buffer.push_back('\0');
    inp_fold_case(buffer.data());
    return buffer.data();
}

// ".end" that is not followed by a letter (".ends" and ".endc" are).
bool list_end_card(const char* text)
{
    return text && std::strncmp(text, ".end", 4) == 0 && !std::isalpha(static_cast<unsigned char>(text[4]));
}

bool list_end_word(const char* text)
{
    return text && std::strncmp(text, ".end", 4) == 0 && std::isalpha(static_cast<unsigned char>(text[4]));
}

bool list_stream_error(const char* name)
{
    std::fprintf(cp_cur_err, "%s: %s\n", name, std::strerror(errno));
    return false;
}

// Sources a file as a deck under the name given (null for none).
bool edit_source_file(const char* path, const char* name)
{
    FILE* stream = inp_pathopen(path, "r");
    if (!stream)
        return list_stream_error(path);
    inp_source_deck(stream, false, name);
    return true;
}

// The run question after an edit; a standard input that is no terminal
// answers no.
void edit_offer_run()
{
    FILE* out = zn_output_stream();
    std::fputs("run circuit? ", out);
    std::fflush(out);
    if (!isatty(fileno(stdin))) {
        std::fputs("\n", out);
        return;
    }
    char* answer = cp_read_line(stdin, 100);
    bool run = !answer || answer[0] != 'n';
    mem_release(answer);
    if (run) {
        std::fputs("running circuit\n", out);
        ft_simulate("run", nullptr);
    }
}

} // namespace

char* inp_temp_file()
{
    const char* directory = std::getenv("TMPDIR");
    if (!directory || !*directory)
        directory = "/tmp";
    std::string prefix = std::string(directory) + "/sp";
    return temp_file_name(prefix.c_str());
}

void inp_list(FILE* stream, card_record* deck, card_record* extra, int form)
{
    if (form != LIST_LOGICAL && form != LIST_PHYSICAL && form != LIST_DECK) {
        std::fprintf(zn_error_stream(), "inp_list: Internal Error: bad type %d\n", form);
        return;
    }
    ListingOutput out(stream);
    bool renumber = cp_getvar("renumber", CP_BOOL, nullptr);
    int b = 1;
    // The deck and then the extra cards, as if they followed it.
    std::vector<card_record*> cards;
    for (card_record* card = deck; card; card = card->next)
        cards.push_back(card);
    for (card_record* card = extra; card; card = card->next)
        cards.push_back(card);

    if (form == LIST_LOGICAL) {
        for (card_record* card : cards) {
            if (list_end_card(card->text))
                continue;
            if (renumber)
                card->lineNumber = b;
            if (card->text && card->text[0] != '*') {
                out.printf("%6d : %s\n", card->lineNumber, list_clean(card->text).c_str());
                if (card->errorText)
                    out.printf("%s\n", card->errorText);
            }
            b++;
        }
        out.printf("%6d : .end\n", b);
        return;
    }
    bool numbered = form == LIST_PHYSICAL;
    for (card_record* card : cards) {
        if (card->physicalLines && card != deck) {
            for (card_record* line = card->physicalLines; line; line = line->next) {
                line->lineNumber = b;
                if (!list_end_word(card->text)) {
                    if (numbered)
                        out.printf("%6d : %s\n", line->lineNumber, list_clean(line->text).c_str());
                    else
                        out.printf("%s\n", list_clean(line->text).c_str());
                }
                b++;
            }
            card->lineNumber = b;
            if (numbered && card->errorText)
                out.printf("%s\n", card->errorText);
            continue;
        }
        if (renumber)
            card->lineNumber = b;
        if (!list_end_card(card->text)) {
            if (numbered) {
                out.printf("%6d : %s\n", card->lineNumber, list_clean(card->text).c_str());
                if (card->errorText)
                    out.printf("%s\n", card->errorText);
            } else {
                out.printf("%s\n", list_clean(card->text).c_str());
            }
        }
        b++;
    }
    if (numbered)
        out.printf("%6d : .end\n", b);
    else
        out.printf(".end\n");
}

void com_listing(WordListNode* words)
{
    if (!current_circ) {
        std::fputs("Error: no circuit loaded.\n", zn_error_stream());
        return;
    }
    int form = LIST_LOGICAL;
    bool expanded = false;
    bool parameters = false;
    for (WordListNode* w = words; w; w = w->next) {
        const char* word = w->word ? w->word : "";
        if (std::strcmp(word, "param") == 0) {
            parameters = true;
            continue;
        }
        switch (std::tolower(static_cast<unsigned char>(word[0]))) {
        case 'l': form = LIST_LOGICAL; break;
        case 'p': form = LIST_PHYSICAL; break;
        case 'd': form = LIST_DECK; break;
        case 'e': expanded = true; break;
        default: std::fprintf(zn_error_stream(), "Error: bad listing type %s\n", word); return;
        }
    }
    if (parameters) {
        nupa_list_params(cp_cur_out);
        return;
    }
    if (form != LIST_DECK)
        std::fprintf(cp_cur_out, "\t%s\n\n", current_circ->ci_title ? current_circ->ci_title : "");
    inp_list(cp_cur_out, expanded ? current_circ->ci_expanded : current_circ->ci_source_lines,
             current_circ->ci_option_cards, form);
}

bool edit_with_editor(const char* fileName)
{
    char buffer[512];
    std::string editor;
    if (cp_getvar("editor", CP_TEXT, buffer, sizeof buffer) && buffer[0])
        editor = buffer;
    else if (const char* environment = std::getenv("EDITOR"); environment && *environment)
        editor = environment;
    else if (ft_editor && *ft_editor)
        editor = ft_editor;
    else
        editor = "/usr/bin/vi";
    std::vector<std::string> words;
    size_t i = 0;
    while (i < editor.size()) {
        while (i < editor.size() && (editor[i] == ' ' || editor[i] == '\t'))
            i++;
        size_t start = i;
        while (i < editor.size() && editor[i] != ' ' && editor[i] != '\t')
            i++;
        if (start < i)
            words.push_back(editor.substr(start, i - start));
    }
    if (words.empty())
        words.push_back("/usr/bin/vi");
    // The file name is one argument, whatever it holds: no shell sees it.
    words.push_back(fileName);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        std::fprintf(cp_cur_err, "%s: %s\n", argv[0], std::strerror(failed));
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void com_edit(WordListNode* words)
{
    int wasInteractive = cp_interactive_input;
    cp_interactive_input = 0;
    struct Restore {
        int value;
        ~Restore() { cp_interactive_input = value; }
    } restore { wasInteractive };

    std::string name;
    if (words && words->word)
        name = words->word;
    else if (current_circ && current_circ->ci_file_name)
        name = current_circ->ci_file_name;
    if (!name.empty()) {
        if (!edit_with_editor(name.c_str()))
            return;
        if (!edit_source_file(name.c_str(), name.c_str()))
            return;
        edit_offer_run();
        return;
    }
    char* temporary = inp_temp_file();
    if (!temporary) {
        std::fprintf(cp_cur_err, "edit: can't make a temporary file: %s\n", std::strerror(errno));
        return;
    }
    std::string path = temporary;
    mem_release(temporary);
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        list_stream_error(path.c_str());
        std::remove(path.c_str());
        return;
    }
    if (!current_circ) {
        std::fputs("SPICE 3 test deck\n", file);
    } else {
        inp_list(file, current_circ->ci_expanded, current_circ->ci_option_cards, LIST_DECK);
        std::fputs("Warning: editing a temporary file -- circuit not saved\n", zn_error_stream());
    }
    std::fclose(file);
    bool edited = edit_with_editor(path.c_str()) && edit_source_file(path.c_str(), nullptr);
    if (!current_circ || !current_circ->ci_file_name)
        std::remove(path.c_str());
    if (edited)
        edit_offer_run();
}

// A file that cannot be read fails the command, and a batch run with it.
void com_source(WordListNode* words)
{
    if (!words || !words->word)
        return;
    int wasInteractive = cp_interactive_input;
    cp_interactive_input = 0;
    const char* first = words->word;
    FILE* stream = nullptr;
    std::string temporary;
    if (words->next) {
        // Several files are read as one, through a temporary copy.
        char* made = inp_temp_file();
        if (!made) {
            std::fprintf(cp_cur_err, "source: can't make a temporary file: %s\n", std::strerror(errno));
            cp_interactive_input = 1;
            run_error_count();
            return;
        }
        temporary = made;
        mem_release(made);
        stream = std::fopen(temporary.c_str(), "w+");
        if (!stream) {
            list_stream_error(temporary.c_str());
            std::remove(temporary.c_str());
            cp_interactive_input = 1;
            run_error_count();
            return;
        }
        for (WordListNode* w = words; w; w = w->next) {
            FILE* in = inp_pathopen(w->word, "r");
            if (!in) {
                list_stream_error(w->word);
                std::fclose(stream);
                std::remove(temporary.c_str());
                cp_interactive_input = 1;
                run_error_count();
                return;
            }
            ft_copy_stream(in, stream);
            std::fclose(in);
        }
        std::rewind(stream);
    } else {
        stream = inp_pathopen(first, "r");
        if (!stream) {
            list_stream_error(first);
            cp_interactive_input = 1;
            run_error_count();
            return;
        }
    }
    bool commandFile = txt_contains(first, ".spiceinit") || txt_contains(first, "spice.rc");
    inp_source_deck(stream, commandFile, temporary.empty() ? first : nullptr);
    if (!temporary.empty())
        std::remove(temporary.c_str());
    cp_interactive_input = wasInteractive;
}
