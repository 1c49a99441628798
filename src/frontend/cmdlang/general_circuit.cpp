// The general commands that look at the loaded circuits and plots: option,
// state and quit.
//
// quit, in this order:
//   1. noaskquit (any scope) or a first word "noask" skip the question;
//   2. the circuits with a stopped run and the plots never saved are
//      listed as a warning;
//   3. at a terminal the question follows and the answer decides; without
//      one the warning stands alone and the program quits, so that a piped
//      command is never read as the answer;
//   4. ft_quit: the display device brought up to date (once, and only
//      where the display layer was started), "<name>-<version> done" and
//      status 0.
#include "frontend/cmdlang/general.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

void option_listing(const CircuitRecord* c)
{
    FILE* out = stdout;
    std::fputs("******************************\n", out);
    std::fputs("* Current simulation options *\n", out);
    std::fputs("******************************\n\n", out);
    std::fputs("Temperatures:\n", out);
    std::fprintf(out, "temp = %f\n", c->temp);
    std::fprintf(out, "tnom = %f\n", c->tnom);
    std::fputs("\nIntegration method summary:\n", out);
    if (c->integMethod == 1)
        std::fputs("Integration Method = TRAPEZOIDAL\n", out);
    else if (c->integMethod == 2)
        std::fputs("Integration Method = GEAR\n", out);
    else
        std::fputs("Unknown integration method\n", out);
    std::fprintf(out, "MaxOrder = %d\n", c->maxord);
    std::fputs("\nTolerances (absolute):\n", out);
    std::fprintf(out, "abstol      (current) = %g\n", c->abstol);
    std::fprintf(out, "chgtol      (charge)  = %g\n", c->chgtol);
    std::fprintf(out, "vntol       (voltage) = %g\n", c->vntol);
    std::fprintf(out, "pivtol      (pivot)   = %g\n", c->pivtol);
    std::fputs("\nTolerances (relative):\n", out);
    std::fprintf(out, "reltol      (current) = %g\n", c->reltol);
    std::fprintf(out, "pivrel      (pivot)   = %g\n", c->pivrel);
    std::fputs("\nIteration limits:\n", out);
    std::fprintf(out, "ITL1 = %d\n", c->itl1);
    std::fprintf(out, "ITL2 = %d\n", c->itl2);
    std::fprintf(out, "ITL4 = %d\n", c->itl4);
    std::fputs("\nTruncation error correction:\n", out);
    std::fprintf(out, "trtol = %f\n", c->trtol);
    std::fputs("\nConductances:\n", out);
    std::fprintf(out, "gmin     (devices)  = %g\n", c->gmin);
    std::fprintf(out, "diaggmin (stepping) = %g\n", c->diagGmin);
    std::fprintf(out, "gshunt = %g\n", c->gshunt);
    std::fprintf(out, "delmin = %g\n", c->delmin);
    std::fputs("\nDefault parameters for MOS devices\n", out);
    std::fprintf(out, "Default M: %f\n", c->defm);
    std::fprintf(out, "Default L: %f\n", c->defl);
    std::fprintf(out, "Default W: %f\n", c->defw);
    std::fprintf(out, "Default AD: %f\n", c->defad);
    std::fprintf(out, "Default AS: %f\n", c->defas);
}

// Step 2 of quit: the warning; false when nothing would be lost.
bool quit_warning()
{
    std::vector<const circ_record*> running;
    for (const circ_record* c = circ_list; c; c = c->ci_next_circ) {
        if (c->ci_running)
            running.push_back(c);
    }
    std::vector<const plot_record*> unsaved;
    for (const plot_record* p = plot_first; p; p = p->pl_link) {
        if (p->pl_dvecs && !p->pl_written)
            unsaved.push_back(p);
    }
    if (running.empty() && unsaved.empty())
        return false;
    FILE* out = cp_cur_out;
    std::fputs("Warning: ", out);
    if (!running.empty()) {
        std::fprintf(out, "the following simulation%s still in progress:\n", running.size() > 1 ? "s are" : " is");
        for (const circ_record* c : running)
            std::fprintf(out, "\t%s\n", c->ci_title ? c->ci_title : "");
    }
    if (!unsaved.empty()) {
        if (!running.empty())
            std::fputs("and ", out);
        std::fprintf(out, "the following plot%s been saved:\n", unsaved.size() > 1 ? "s haven't" : " hasn't");
        for (const plot_record* p : unsaved)
            std::fprintf(out, "%s\t%s, %s\n", p->pl_id ? p->pl_id : "", p->pl_caption ? p->pl_caption : "",
                         p->pl_label ? p->pl_label : "");
    }
    return true;
}

// Step 3 of quit at a terminal: true when the answer is to quit.
bool quit_confirmed()
{
    std::fputs("\nAre you sure you want to quit (yes)? ", cp_cur_out);
    std::fflush(cp_cur_out);
    char* answer = cp_read_line(stdin, 64);
    if (!answer)
        return true;  // end of input: consent
    char first = answer[0];
    mem_release(answer);
    return first == '\0' || first == 'y' || first == 'Y';
}

} // namespace

void com_option(WordListNode* words)
{
    if (!current_circ || (!words && !current_circ->ci_circuit)) {
        std::fputs("Error: no circuit loaded\n", cp_cur_err);
        return;
    }
    if (words) {
        // The variables reach the circuit's options as with set.
        com_set(words);
        return;
    }
    option_listing(current_circ->ci_circuit);
}

void com_state(WordListNode*)
{
    if (!current_circ) {
        std::fputs("Error: no circuit loaded.\n", cp_cur_err);
        return;
    }
    FILE* out = cp_cur_out;
    std::fprintf(out, "Current circuit: %s\n", current_circ->ci_title ? current_circ->ci_title : "");
    if (!current_circ->ci_running) {
        std::fputs("No run in progress.\n", out);
        return;
    }
    const plot_record* plot = plot_cur;
    std::fprintf(out, "Type of run: %s\n", plot && plot->pl_label ? plot->pl_label : "");
    std::fprintf(out, "Number of points so far: %d\n", plot && plot->pl_scalevec ? plot->pl_scalevec->vr_length : 0);
    std::fputs("(That's all this command does so far)\n", out);
}

void com_quit(WordListNode* words)
{
    bool noAsk = cp_getvar("noaskquit", CP_BOOL, nullptr);
    if (words && words->word && strcasecmp(words->word, "noask") == 0)
        noAsk = true;
    if (!noAsk && quit_warning()) {
        if (isatty(STDIN_FILENO) && !quit_confirmed())
            return;
    }
    ft_quit(0);
}
