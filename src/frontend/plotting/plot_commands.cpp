// The commands plot, asciiplot, gnuplot, wrdata, xgraph and hardcopy.
//
// hardcopy draws one plot on a file device:
//   1. the file (the first word, or a made-up name) and the device type
//      (hcopydevtype, "postscript" when unset);
//   2. the current graph is saved; without plot arguments they are asked
//      for on the command input;
//   3. DevSwitch to the device, plotit on it, DevSwitch back (the device's
//      close ends the file);
//   4. the printing hint for PostScript and plot(5) files.
#include "frontend/plotting/plot_commands.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/plot_driver.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool plot_file_exists(const std::string& name)
{
    return access(name.c_str(), F_OK) == 0;
}

// A made-up name: temp_file_name reserves one by an empty file of that
// name, and the outputs are the files named after it (.data, .plt), so a
// name whose outputs an earlier command left is passed over too. The
// reserving files (every one tried, in *reserved) are removed once the
// command is done.
char* plot_made_up_name(const char* prefix, std::vector<std::string>* reserved)
{
    for (;;) {
        char* made = temp_file_name(prefix);
        if (!made)
            return nullptr;
        reserved->emplace_back(made);
        std::string base = made;
        if (!plot_file_exists(base + ".data") && !plot_file_exists(base + ".plt"))
            return made;
        mem_release(made);
    }
}

// gnuplot, wrdata and xgraph: a file name, then the plot arguments; "temp"
// or "tmp" stands for a made-up name, the base of the outputs' names.
void plot_file_command(WordListNode* words, const char* prefix, const char* destination)
{
    if (!words || !words->next)
        return;
    const char* given = words->word ? words->word : "";
    char* made = nullptr;
    std::vector<std::string> reserved;
    if (txt_equal_nocase(given, "temp") || txt_equal_nocase(given, "tmp")) {
        made = plot_made_up_name(prefix, &reserved);
        if (!made) {
            for (const std::string& name : reserved)
                std::remove(name.c_str());
            std::fputs("Error: can't make a temporary file name\n", cp_cur_err);
            return;
        }
    }
    plotit(words->next, made ? made : given, destination);
    for (const std::string& name : reserved)
        std::remove(name.c_str());
    mem_release(made);
}

// The plot arguments typed at the prompt, as one word with the command
// line's substitutions; null at the end of the input.
WordListNode* hardcopy_ask_arguments()
{
    std::fprintf(cp_cur_out, "%s: ", "which variable ? ");
    std::fflush(cp_cur_out);
    char* line = cp_input_line();
    if (!line)
        return nullptr;
    const char* words[] = { line, nullptr };
    WordListNode* list = wordlist_from_argv(words);
    mem_release(line);
    list = cp_dollar_subst(list);
    if (!list)
        return nullptr;
    list = cp_backquote(list);
    list = cp_glob_words(list);
    if (list && !list->word) {
        wordlist_free(list);
        return nullptr;
    }
    return list;
}

void hardcopy_hint(const char* device, const char* file)
{
    if (std::strcmp(device, "plot5") == 0) {
        std::fprintf(cp_cur_out, "The file \"%s\" may be printed with the Unix \"plot\" command,\n", file);
        std::fputs("\tor by using the '-g' flag to the Unix lpr command.\n", cp_cur_out);
    } else if (std::strcmp(device, "postscript") == 0) {
        std::fprintf(cp_cur_out, "\nThe file \"%s\" may be printed on a postscript printer.\n", file);
    }
}

// Steps 5 to 8, with the current graph saved around them.
void hardcopy_draw(const char* file, WordListNode* arguments, const char* device)
{
    WordListNode* asked = nullptr;
    if (!arguments) {
        asked = hardcopy_ask_arguments();
        if (!asked)
            return;
        arguments = asked;
    }
    if (DevSwitch(device) == 0) {
        if (!plotit(arguments, file, nullptr)) {
            std::fputs("com_hardcopy: graph not defined\n", stdout);
            DevSwitch(nullptr);
        } else {
            DevSwitch(nullptr);
            hardcopy_hint(device, file);
        }
    }
    wordlist_free(asked);
}

} // namespace

void com_plot_driver(WordListNode* words)
{
    plotit(words, nullptr, nullptr);
}

void com_asciiplot_driver(WordListNode* words)
{
    plotit(words, nullptr, "lpr");
}

void com_gnuplot_driver(WordListNode* words)
{
    plot_file_command(words, "gp", "gnuplot");
}

void com_wrdata_driver(WordListNode* words)
{
    plot_file_command(words, "gp", "writesimple");
}

void com_xgraph_driver(WordListNode* words)
{
    plot_file_command(words, "xg", "xgraph");
}

void com_hardcopy_driver(WordListNode* words)
{
    // A file whose name was made up stays, whether hcopydev is set or not:
    // with no printer to send it to it is the only output, and the hint
    // names it.
    char* made = nullptr;
    const char* file = nullptr;
    WordListNode* arguments = nullptr;
    if (words) {
        file = words->word ? words->word : "";
        arguments = words->next;
    } else {
        made = temp_file_name("hc");
        if (!made) {
            std::fputs("Error: can't make a temporary file name\n", cp_cur_err);
            return;
        }
        file = made;
    }
    char device[512];
    if (!cp_getvar("hcopydevtype", CP_TEXT, device, sizeof device))
        std::snprintf(device, sizeof device, "%s", "postscript");
    graph_push_context(gr_current);
    hardcopy_draw(file, arguments, device);
    graph_pop_context();
    mem_release(made);
}
