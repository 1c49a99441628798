// The help family: help and tutorial, oldhelp and newhelp.
//
// The help commands know the rows of the command table that stand before
// "while" (the control keywords and the few rows after them are neither
// listed nor found), whether or not a row has its handler yet.
#include "frontend/cmdlang/general.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/wordlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The walked rows: from the first up to, not including, "while".
std::vector<const command_entry*> help_rows()
{
    std::vector<const command_entry*> rows;
    for (const command_entry* row = cp_command_table; row->name && std::strcmp(row->name, "while") != 0; row++)
        rows.push_back(row);
    return rows;
}

std::vector<const command_entry*> help_rows_by_name()
{
    std::vector<const command_entry*> rows = help_rows();
    std::stable_sort(rows.begin(), rows.end(), [](const command_entry* a, const command_entry* b) {
        return wordlist_compare(a->name, b->name) < 0;
    });
    return rows;
}

// "name help-text\n", the program name in the place of the text's "%s".
void help_print_row(const command_entry* row)
{
    std::string text = row->helpText ? row->helpText : "";
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, ft_program_name ? ft_program_name : "");
    cp_more_printf("%s %s\n", row->name, text.c_str());
}

void help_print_intro()
{
    cp_more_puts("For a complete description read the User's Manual.\n");
    cp_more_puts("For a list of all commands type \"help all\", for a short\n");
    cp_more_puts("description of \"command\", type \"help command\".\n");
}

void help_one_word(const char* word, const std::vector<const command_entry*>& rows)
{
    for (const command_entry* row : rows) {
        if (std::strcmp(row->name, word) == 0) {
            help_print_row(row);
            return;
        }
    }
    for (const alias_record* alias = cp_aliases; alias; alias = alias->next) {
        if (alias->name && std::strcmp(alias->name, word) == 0) {
            cp_more_printf("%s is aliased to ", word);
            wordlist_print(alias->words, cp_cur_out);
            cp_more_puts("\n");
            return;
        }
    }
    std::fprintf(cp_cur_out, "Sorry, no help for %s.\n", word);
}

// 1 when the plot list holds results besides the constants, else 2.
uint32_t help_environment()
{
    return plot_first && plot_first->pl_link ? 1 : 2;
}

uint32_t help_level()
{
    char level[64];
    if (!cp_getvar("level", CP_TEXT, level, sizeof level))
        return 1;
    if (level[0] == 'a')
        return 4;
    if (level[0] == 'i')
        return 2;
    return 1;
}

} // namespace

void com_help(WordListNode* words)
{
    char helppath[512];
    std::string directory;
    if (cp_getvar("helppath", CP_TEXT, helppath, sizeof helppath))
        directory = helppath;
    else if (ft_help_dir)
        directory = ft_help_dir;
    if (directory.empty()) {
        std::fputs("Note: defaulting to old help.\n\n", cp_cur_err);
        com_oldhelp(words);
        return;
    }
    char* expanded = path_expand_home(directory.c_str());
    if (expanded) {
        // There is no documentation browser: the help texts of the commands
        // stand in for it.
        mem_release(expanded);
        com_oldhelp(words);
        return;
    }
    if (cp_nonomatch_flag)
        return;
    std::fprintf(cp_cur_err, "Note: can't find help dir %s\n", directory.c_str());
    std::fputs("Defaulting to old help.\n\n", cp_cur_err);
    com_oldhelp(words);
}

void com_oldhelp(WordListNode* words)
{
    bool all = words && words->word && std::strcmp(words->word, "all") == 0;
    if (all)
        words = nullptr;
    cp_more_init();
    if (words) {
        std::vector<const command_entry*> rows = help_rows();
        for (const WordListNode* w = words; w; w = w->next)
            help_one_word(w->word ? w->word : "", rows);
    } else {
        cp_more_puts("For a complete description read the User's Manual.\n");
        if (!all)
            cp_more_puts("For a list of all commands type \"help all\", for a short\n"
                         "description of \"command\", type \"help command\".\n");
        for (const command_entry* row : help_rows_by_name()) {
            if (row->helpText && (all || row->major))
                help_print_row(row);
        }
    }
    cp_more_puts("\n");
}

void com_newhelp(WordListNode* words)
{
    if (words) {
        com_oldhelp(words);
        return;
    }
    cp_more_init();
    uint32_t environment = help_environment();
    uint32_t level = help_level();
    help_print_intro();
    for (const command_entry* row : help_rows_by_name()) {
        uint32_t bits = row->helpWord & 0xfff;
        if (row->helpWord < level * 8192 && (bits == 0 || (bits & environment)) && row->helpText)
            help_print_row(row);
    }
    cp_more_puts("\n");
}
