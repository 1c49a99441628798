// The command table: one row per command, in the order the help commands
// and completion know them. A row without a handler is a control keyword
// or a command still to come: the command loop answers it with "%s:
// command is not implemented" after trying a script of that name.
#include "frontend/cmdlang/control.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/cmdlang/extension.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/inp_source.h"
#include "frontend/devcmds/devcmds.h"
#include "frontend/deck/source.h"
#include "frontend/rawfile/rawfile.h"
#include "frontend/resources/resources.h"
#include "frontend/expr/expr_commands.h"
#include "frontend/expr/udf.h"
#include "frontend/measure/measure.h"
#include "frontend/spectrum/spectrum.h"
#include "frontend/runs/runs.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/plot_hooks.h"
#include "frontend/vectors/vec_commands.h"
#include "frontend/vectors/vec_types.h"

#include <cstring>

// Columns: name, handler, simulator-only, major, completion masks of
// arguments 1 to 4, help word, minimum and maximum argument count (1000:
// unlimited), argument function, help text.
const command_entry cp_command_table[CP_COMMAND_COUNT + 1] = {
    { "let", com_let, 0, 1, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 0, 1000, cp_ask_vector, "varname = expr : Assign vector variables." },
    { "reshape", com_reshape, 0, 1, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 1, 1000, cp_ask_vector, "vector ... [ shape ] : change the dimensions of a vector." },
    { "define", com_define, 0, 1, { 0x1000, 0x4000, 0x4000, 0x4000 }, 0x2000, 0, 1000, nullptr, "[[func (args)] stuff] : Define a user-definable function." },
    { "set", com_set, 0, 1, { 0x2000, 0x2000, 0x2000, 0x2000 }, 0x2000, 0, 1000, cp_ask_variable, "[option] [option = value] ... : Set a variable." },
    { "option", com_option, 1, 1, { 0x2000, 0x2000, 0x2000, 0x2000 }, 0x2000, 0, 1000, cp_ask_variable, "[option] [option = value] ... : Set a simulator option." },
    { "alias", com_alias, 0, 0, { 0x2, 0x4, 0x4, 0x4 }, 0x4000, 0, 1000, nullptr, "[[word] alias] : Define an alias." },
    { "deftype", com_deftype, 0, 0, { 0, 0, 0, 0 }, 0x2000, 3, 1000, nullptr, "spec name pat ... : Redefine vector and plot types.\n" },
    { "plot", com_plot, 0, 1, { 0x4200, 0x4200, 0x4200, 0x4200 }, 0x1001, 1, 1000, cp_ask_variable, "expr ... [vs expr] [xl xlo xhi] [yl ylo yhi] : Plot things." },
    { "display", com_display, 0, 1, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x1000, 0, 1000, cp_noop, ": Display vector status." },
    { "destroy", com_destroy, 0, 0, { 0x100, 0x100, 0x100, 0x100 }, 0x2000, 0, 1000, nullptr, "[plotname] ... : Throw away all the data in the plot." },
    { "setplot", com_setplot, 0, 1, { 0x100, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[plotname] : Change the current working plot." },
    { "setcirc", com_setcirc, 1, 0, { 0x4, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[circuit name] : Change the current circuit." },
    { "setscale", com_setscale, 0, 0, { 0x4000, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[vecname] : Change default scale of current working plot." },
    { "transpose", com_transpose, 0, 0, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 1, 1000, nullptr, "varname ... : Perform matrix transposition on multi-D vectors." },
    { "xgraph", com_xgraph, 0, 1, { 0x1, 0x4200, 0x4200, 0x4200 }, 0x2000, 1, 1000, nullptr, "file plotargs : Send plot to Xgraph-11." },
    { "gnuplot", com_gnuplot, 0, 1, { 0x1, 0x4200, 0x4200, 0x4200 }, 0x2000, 2, 1000, nullptr, "file plotargs : Send plot to gnuplot." },
    { "wrdata", com_wrdata, 0, 1, { 0x1, 0x4200, 0x4200, 0x4200 }, 0x2000, 2, 1000, nullptr, "file plotargs : Send plot data to file." },
    { "wrs2p", com_wrs2p, 0, 1, { 0x1, 0x4200, 0x4200, 0x4200 }, 0x2000, 0, 1000, nullptr, "file : Send s-param data to file." },
    { "hardcopy", com_hardcopy, 0, 1, { 0x1, 0x4200, 0x4200, 0x4200 }, 0x2000, 0, 1000, nullptr, "file plotargs : Produce hardcopy plots." },
    { "asciiplot", com_asciiplot, 0, 1, { 0x4200, 0x4200, 0x4200, 0x4200 }, 0x2000, 1, 1000, nullptr, "plotargs : Produce ascii plots." },
    { "write", com_write, 0, 1, { 0x1, 0x4000, 0x4000, 0x4000 }, 0x2000, 0, 1000, nullptr, "file expr ... : Write data to a file." },
    { "compose", com_compose, 0, 0, { 0, 0, 0, 0 }, 0x2000, 2, 1000, nullptr, "var parm=val ... : Compose a vector." },
    { "unlet", com_unlet, 0, 0, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 1, 1000, nullptr, "varname ... : Undefine vectors." },
    { "print", com_print, 0, 1, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x1000, 1, 1000, cp_ask_variable, "[col] expr ... : Print vector values." },
    { "eprint", cp_eprint_command, 0, 1, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x1000, 1, 1000, nullptr, "node node ... : Print event values." },
    { "codemodel", cp_codemodel_command, 0, 1, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x1000, 1, 1000, nullptr, "library library ... : Loads the orvane librarys." },
    { "load", com_load, 0, 1, { 0x1, 0x1, 0x1, 0x1 }, 0x1002, 1, 1000, cp_run_no_args, "file ... : Load in data." },
    { "cross", com_cross, 0, 1, { 0x4000, 0, 0x4000, 0x4000 }, 0x2000, 2, 1000, nullptr, "vecname number [ vector ... ] : Make a vector in a strange way." },
    { "undefine", com_undefine, 0, 0, { 0x1000, 0x1000, 0x1000, 0x1000 }, 0x2000, 0, 1000, nullptr, "[func ...] : Undefine a user-definable function." },
    { "op", com_op, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.op line args] : Determine the operating point of the circuit." },
    { "tf", com_tf, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.tran line args] : Do a transient analysis." },
    { "tran", com_tran, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.tran line args] : Do a transient analysis." },
    { "pss", com_pss, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.pss line args] : Do a periodic state analysis." },
    { "ac", com_ac, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.ac line args] : Do an ac analysis." },
    { "dc", com_dc, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.dc line args] : Do a dc analysis." },
    { "pz", com_pz, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.pz line args] : Do a pole / zero analysis." },
    { "sens", com_sens, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.sens line args] : Do a sensitivity analysis." },
    { "disto", com_disto, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.disto line args] : Do an distortion analysis." },
    { "noise", com_noise, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[.noise line args] : Do a noise analysis." },
    { "listing", com_listing, 1, 1, { 0x40, 0x40, 0x40, 0x40 }, 0x2000, 0, 1000, nullptr, "[logical] [physical] [deck] : Print the current circuit." },
    { "edit", com_edit, 1, 1, { 0x1, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[filename] : Edit a spice deck and then load it in." },
    { "dump", com_dump, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Print a dump of the current circuit." },
    { "fft", com_fft, 0, 1, { 0, 0, 0, 0 }, 0x2000, 1, 1000, nullptr, "vector ... : Create a frequency domain plot with FFT." },
    { "psd", com_psd, 0, 1, { 0, 0, 0, 0 }, 0x2000, 2, 1000, nullptr, "vector ... : Create a power spetral density plot with FFT." },
    { "fourier", com_fourier, 0, 1, { 0, 0x4000, 0x4000, 0x4000 }, 0x2000, 1, 1000, nullptr, "fund_freq vector ... : Do a fourier analysis of some data." },
    { "spec", com_spec, 0, 1, { 0, 0, 0, 0 }, 0x2000, 4, 1000, nullptr, "start_freq stop_freq step_freq vector ... : Create a frequency domain plot." },
    { "meas", com_meas, 0, 1, { 0, 0, 0, 0 }, 0x2000, 1, 1000, nullptr, "various ... : User defined signal evaluation." },
    { "show", com_show, 1, 0, { 0x20, 0x20, 0x20, 0x20 }, 0x2000, 0, 1000, nullptr, "devices ... : parameters ... : Print out device summary." },
    { "showmod", com_showmod, 1, 0, { 0x20, 0x20, 0x20, 0x20 }, 0x2000, 0, 1000, nullptr, "models ... : parameters ... : Print out model summary." },
    { "sysinfo", com_sysinfo, 1, 0, { 0x20, 0x20, 0x20, 0x20 }, 0x2000, 0, 1000, nullptr, "Print out system info summary." },
    { "alter", com_alter, 1, 0, { 0x20, 0x20, 0x20, 0x20 }, 0x2000, 0, 1000, nullptr, "devspecs : parmname value : Alter device parameters." },
    { "altermod", com_altermod, 1, 0, { 0x20, 0x20, 0x20, 0x20 }, 0x2000, 0, 1000, nullptr, "devspecs : parmname value : Alter model parameters." },
    { "resume", com_resume, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Continue after a stop." },
    { "state", com_state, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "(unimplemented) : Print the state of the circuit." },
    { "stop", com_stop, 1, 0, { 0x880, 0x880, 0x880, 0x880 }, 0x2000, 0, 1000, nullptr, "[stop args] : Set a breakpoint." },
    { "trace", com_trace, 1, 0, { 0x80, 0x80, 0x80, 0x80 }, 0x2000, 0, 1000, nullptr, "[all] [node ...] : Trace a node." },
    { "save", com_save, 1, 0, { 0x80, 0x80, 0x80, 0x80 }, 0x2000, 0, 1000, nullptr, "[all] [node ...] : Save a spice output." },
    { "iplot", com_iplot, 1, 1, { 0x80, 0x80, 0x80, 0x80 }, 0x2000, 0, 1000, nullptr, "[all] [node ...] : Incrementally plot a node." },
    { "status", com_sttus, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Print the current breakpoints and traces." },
    { "delete", com_delete, 1, 0, { 0x10, 0x10, 0x10, 0x10 }, 0x2000, 0, 1000, nullptr, "[all] [break number ...] : Delete breakpoints and traces." },
    { "step", com_step, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[number] : Iterate number times, or one." },
    { "remcirc", com_remcirc, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Remove current citcuit." },
    { "reset", com_reset, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Terminate a simulation after a breakpoint (formerly 'end')." },
    { "run", com_run, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[rawfile] : Run the simulation as specified in the input file." },
    { "aspice", com_aspice, 0, 0, { 0x1, 0x1, 0x1, 0x1 }, 0x2000, 1, 2, nullptr, "file [outfile] : Run a spice job asynchronously." },
    { "jobs", com_aspice, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Report on asynchronous spice jobs." },
    { "rspice", com_rspice, 0, 0, { 0x1, 0x1, 0x1, 0x1 }, 0x2000, 0, 1000, nullptr, "[input file] : Run a spice job remotely." },
    { "bug", com_bug, 0, 1, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Report a %s bug." },
    { "where", com_where, 1, 1, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Print last non-converging node or device" },
    { "newhelp", com_newhelp, 0, 1, { 0x8, 0x8, 0x8, 0x8 }, 0x2000, 0, 1000, nullptr, "[command name] ... : help." },
    { "tutorial", com_help, 0, 1, { 0x2608, 0x2608, 0x2608, 0x2608 }, 0x1000, 0, 1000, nullptr, "[subject] ... : Hierarchical documentation browser." },
    { "help", com_help, 0, 1, { 0x2608, 0x2608, 0x2608, 0x2608 }, 0x2000, 0, 1000, nullptr, "[subject] ... : Hierarchical documentation browser." },
    { "oldhelp", com_oldhelp, 0, 1, { 0x8, 0x8, 0x8, 0x8 }, 0x2000, 0, 1000, nullptr, "[command name] ... : Print help." },
    { "removecirc", com_removecirc, 1, 0, { 0x4, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[circuit name] : Remove the current circuit from memory." },
    { "quit", com_quit, 0, 1, { 0, 0, 0, 0 }, 0x1000, 0, 1, nullptr, ": Quit %s." },
    { "source", com_source, 0, 1, { 0x1, 0x1, 0x1, 0x1 }, 0x2000, 1, 1000, nullptr, "file : Source a %s file." },
    { "shift", com_shift, 0, 0, { 0x2000, 0, 0, 0 }, 0x2000, 0, 2, nullptr, "[var] [number] : Shift argv or the named list var to the left." },
    { "unset", com_unset, 0, 0, { 0x2000, 0x2000, 0x2000, 0x2000 }, 0x2000, 1, 1000, nullptr, "varname ... : Unset a variable." },
    { "unalias", com_unalias, 0, 0, { 0x2, 0x2, 0x2, 0x2 }, 0x2000, 1, 1000, nullptr, "word ... : Undefine an alias." },
    { "history", com_history, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 2, nullptr, "[-r] [number] : Print command history." },
    { "echo", com_echo, 0, 0, { 0x1, 0x1, 0x1, 0x1 }, 0x2000, 0, 1000, nullptr, "[stuff ...] : Print stuff." },
    { "shell", com_shell, 0, 1, { 0x1, 0x1, 0x1, 0x1 }, 0x2000, 0, 1000, nullptr, "[args] : Fork a shell, or execute the command." },
    { "rusage", com_rusage, 0, 0, { 0x400, 0x400, 0x400, 0x400 }, 0x2000, 0, 1000, nullptr, "[resource ...] : Print current resource usage." },
    { "cd", com_cd, 0, 0, { 0x1, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[directory] : Change working directory." },
    { "version", com_version, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 1000, nullptr, "[number] : Print the version number." },
    { "diff", com_diff, 0, 0, { 0x100, 0x100, 0x4000, 0x4000 }, 0x2000, 0, 1000, nullptr, "plotname plotname [vec ...] : 'diff' two plots." },
    { "rehash", com_rehash, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Rebuild the unix command database." },
    { "while", nullptr, 0, 0, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 1, 1000, nullptr, "condition : Execute while the condition is TRUE." },
    { "repeat", nullptr, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 1, nullptr, "[number] : Repeat number times, or forever." },
    { "dowhile", nullptr, 0, 0, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 1, 1000, nullptr, "condition : Execute while the condition is TRUE." },
    { "foreach", nullptr, 0, 0, { 0, 0x4000, 0x4000, 0x4000 }, 0x2000, 2, 1000, nullptr, "variable value ... : Do once for each value." },
    { "if", nullptr, 0, 0, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 1, 1000, nullptr, "condition : Execute if the condition is TRUE." },
    { "else", nullptr, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Goes with if." },
    { "end", nullptr, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": End a block." },
    { "break", nullptr, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Break out of a block." },
    { "continue", nullptr, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Continue a loop." },
    { "label", nullptr, 0, 0, { 0, 0, 0, 0 }, 0x2000, 1, 1, nullptr, "word : Create someplace to go to." },
    { "goto", nullptr, 0, 0, { 0x8000, 0, 0, 0 }, 0x2000, 1, 1, nullptr, "word : Go to a label." },
    { "cdump", com_cdump, 0, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Dump the current control structures." },
    { "settype", com_settype, 0, 0, { 0x10000, 0x4000, 0x4000, 0x4000 }, 0x2000, 2, 1000, nullptr, "type vec ... : Change the type of a vector." },
    { "strcmp", com_strcmp, 0, 0, { 0, 0, 0, 0 }, 0x2000, 3, 3, nullptr, "varname s1 s2 : Set $varname to strcmp(s1, s2)." },
    { "linearize", com_linearize, 0, 0, { 0x4000, 0x4000, 0x4000, 0x4000 }, 0x2000, 0, 1000, nullptr, " [ vec ... ] : Convert plot into one with linear scale." },
    { "devhelp", com_devhelp, 0, 0, { 0x4000, 0x20000, 0x4000, 0x4000 }, 0x2000, 0, 5, nullptr, "devspecs : show device information." },
    { "inventory", com_inventory, 1, 0, { 0, 0, 0, 0 }, 0x2000, 0, 0, nullptr, ": Print circuit inventory" },
    { nullptr, nullptr, 0, 0, { 0, 0, 0, 0 }, 0, 0, 0, nullptr, nullptr },
};
static_assert(sizeof cp_command_table / sizeof cp_command_table[0] == 105, "104 rows and the end row");

const command_entry* cp_find_command(const char* name)
{
    if (!name)
        return nullptr;
    for (const command_entry* row = cp_command_table; row->name; row++) {
        if (std::strcmp(row->name, name) == 0)
            return row;
    }
    return nullptr;
}
