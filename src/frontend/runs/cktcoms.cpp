// The deck's output lines after a batch run.
//
// Each output line is split into words by the command lexer; its first word
// selects what it does. .save, .op, .tf and .meas lines did their work
// before the run (as save requests). The printed report of .print, .plot,
// .four and .width, the operating-point and transfer-function tables, the
// option listing and the resource report come with the report writers;
// until then such a line says so and makes the result 1.
#include "frontend/runs/runs.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"

#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

int ft_cktcoms(int)
{
    if (!current_circ)
        return 1;
    int result = 0;
    for (const WordListNode* line = current_circ->ci_output_lines; line; line = line->next) {
        WordListNode* words = cp_lex_line(line->word ? line->word : "");
        if (!words || !words->word) {
            wordlist_free(words);
            std::fputs("Internal Error: ft_cktcoms: bad commands\n", cp_cur_err);
            return 1;
        }
        const char* first = words->word;
        if (std::strcmp(first, ".width") == 0 || std::strcmp(first, ".print") == 0 ||
            std::strcmp(first, ".plot") == 0 || strncasecmp(first, ".four", 5) == 0) {
            std::fprintf(cp_cur_err, "%s: command is not implemented\n", first);
            result = 1;
        } else if (std::strcmp(first, ".save") != 0 && std::strcmp(first, ".op") != 0 &&
                   std::strcmp(first, ".tf") != 0 && strncasecmp(first, ".meas", 5) != 0) {
            std::fputs("Internal Error: ft_cktcoms: bad commands\n", cp_cur_err);
            result = 1;
        }
        wordlist_free(words);
    }
    std::fputs("\n", cp_cur_out);
    return result;
}
