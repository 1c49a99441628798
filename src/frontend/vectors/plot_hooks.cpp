/*
 * Forwards each plotting command to the handler held in the shared plotHooks record, or prints the
 * command's name on stderr when the entry is null. The entry is read at every call, so filling or
 * resetting the record takes effect with the next command.
 */
#include "frontend/vectors/plot_hooks.h"

#include <cstdio>

PlotHooks plotHooks {};

namespace {

void plot_hooks_command(void (*handler)(WordListNode*), const char* name, WordListNode* words)
{
    if (handler)
        handler(words);
    else
        std::fprintf(stderr, "%s: command is not implemented\n", name);
}

} // namespace

void com_plot(WordListNode* words)
{
    plot_hooks_command(plotHooks.plot, "plot", words);
}

void com_asciiplot(WordListNode* words)
{
    plot_hooks_command(plotHooks.asciiplot, "asciiplot", words);
}

void com_hardcopy(WordListNode* words)
{
    plot_hooks_command(plotHooks.hardcopy, "hardcopy", words);
}

void com_gnuplot(WordListNode* words)
{
    plot_hooks_command(plotHooks.gnuplot, "gnuplot", words);
}

void com_wrdata(WordListNode* words)
{
    plot_hooks_command(plotHooks.wrdata, "wrdata", words);
}

void com_xgraph(WordListNode* words)
{
    plot_hooks_command(plotHooks.xgraph, "xgraph", words);
}

void plot_hooks_reset()
{
    // A value-initialised record nulls every entry, the output and device hooks as well as the
    // commands.
    plotHooks = PlotHooks {};
}
