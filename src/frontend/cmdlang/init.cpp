// Initialisation of the command language and the hooks through which the
// lower libraries reach it.
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/expr/expr_commands.h"
#include "frontend/expr/udf.h"
#include "frontend/measure/measure.h"
#include "frontend/rawfile/rawfile.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void init_fill_completion()
{
    for (const command_entry* row = cp_command_table; row->name; row++) {
        cp_kw_add_command(row->name, row->masks);
        cp_kw_add_class_word(CC_COMMAND, row->name);
    }
    for (const char* word : { "deck", "logical", "physical", "expand" })
        cp_kw_add_class_word(CC_LISTING, word);
    for (const char* word : { "when", "after" })
        cp_kw_add_class_word(CC_BREAKKEYWORD, word);
    cp_kw_add_class_word(CC_PLOT, "new");
    for (const char* word : { "xlimit", "ylimit", "vs", "xindices", "xcompress", "xdelta", "ydelta", "lingrid",
                              "loglog", "linear", "xlog", "ylog", "polar", "smith", "smithgrid", "nointerp", "title",
                              "xlabel", "ylabel", "linplot", "combplot", "pointplot" })
        cp_kw_add_class_word(CC_PLOTKEYWORD, word);
    for (const char* word : { "time", "space", "faults", "elapsed", "totiter", "traniter", "tranpoints", "accept",
                              "rejected", "trantime", "lutime", "solvetime", "transolvetime", "loadtime", "all" })
        cp_kw_add_class_word(CC_RESOURCE, word);
    cp_kw_add_class_word(CC_VECTOR, "all");
    for (int i = 0; i < cp_known_variable_count; i++)
        cp_kw_add_class_word(CC_VARIABLE, cp_known_variable_names[i]);
    for (int i = 0; i < VEC_TYPE_ROWS; i++) {
        const char* name = vec_type_name(i);
        if (!name)
            break;
        cp_kw_add_class_word(CC_VECTYPE, name);
    }
}

// The constant vectors, made with let in the constant plot. Columns: name,
// value text.
const char* const init_constants[][2] = {
    { "yes", "1" },
    { "TRUE", "1" },
    { "no", "0" },
    { "FALSE", "0" },
    { "pi", "3.14159265358979323846" },
    { "e", "2.718281828459045" },
    { "c", "2.997925e8" },
    { "i", "0,1" },
    { "kelvin", "-273.15" },
    { "echarge", "1.60219e-19" },
    { "boltz", "1.38062e-23" },
    { "planck", "6.62620e-34" },
};
static_assert(sizeof init_constants / sizeof init_constants[0] == 12);

// The standard vector functions, made with define. Columns: name with its
// formal arguments, body.
const char* const init_functions[][2] = {
    { "max(x,y)", "(x gt y) * x + (x le y) * y" },
    { "min(x,y)", "(x lt y) * x + (x ge y) * y" },
    { "vdb(x)", "db(v(x))" },
    { "vdb(x,y)", "db(v(x) - v(y))" },
    { "vi(x)", "im(v(x))" },
    { "vi(x,y)", "im(v(x) - v(y))" },
    { "vm(x)", "mag(v(x))" },
    { "vm(x,y)", "mag(v(x) - v(y))" },
    { "vg(x)", "group_delay(v(x))" },
    { "gd(x)", "group_delay(v(x))" },
    { "vp(x)", "ph(v(x))" },
    { "vp(x,y)", "ph(v(x) - v(y))" },
    { "vr(x)", "re(v(x))" },
    { "vr(x,y)", "re(v(x) - v(y))" },
};
static_assert(sizeof init_functions / sizeof init_functions[0] == 14);

void init_run(void (*command)(WordListNode*), const char* const* words)
{
    WordListNode* list = wordlist_from_argv(words);
    command(list);
    wordlist_free(list);
}

void init_constants_and_functions()
{
    for (const auto& row : init_constants) {
        const char* words[] = { row[0], "=", row[1], nullptr };
        init_run(com_let, words);
    }
    for (const auto& row : init_functions) {
        const char* words[] = { row[0], row[1], nullptr };
        init_run(com_define, words);
    }
    // Nothing the two commands computed on the way stays behind.
    vec_gc();
}

void init_alias(const char* name, const char* text)
{
    WordListNode* words = cp_lex_line(text);
    cp_alias_define(name, words);
    wordlist_free(words);
}

// The scripts directory in its home-directory form, up to its first blank.
std::string init_scripts_path()
{
    char* expanded = path_expand_home(ft_scripts_dir);
    std::string dir;
    if (expanded) {
        dir = expanded;
        mem_release(expanded);
    } else if (cp_nonomatch_flag) {
        dir = ft_scripts_dir;
    } else {
        return "";
    }
    size_t start = dir.find_first_not_of(" \t");
    dir = start == std::string::npos ? "" : dir.substr(start);
    size_t blank = dir.find_first_of(" \t");
    if (blank != std::string::npos)
        dir.erase(blank);
    return dir;
}

void init_sourcepath_and_spinit()
{
    if (!ft_scripts_dir || !*ft_scripts_dir) {
        std::fputs("Note: can't find init file.\n", stderr);
        return;
    }
    std::string setform = "sourcepath = ( . ";
    setform += ft_scripts_dir;
    if (ft_input_dir && *ft_input_dir) {
        setform += ' ';
        setform += ft_input_dir;
    }
    setform += " )";
    WordListNode* words = cp_glob_words(cp_lex_line(setform.c_str()));
    cp_strip_quote_bits(words);
    com_set(words);
    wordlist_free(words);

    std::string dir = init_scripts_path();
    if (dir.empty()) {
        std::fputs("Note: can't find init file.\n", stderr);
        return;
    }
    std::string path = dir + "/spinit";
    FILE* spinit = std::fopen(path.c_str(), "r");
    if (!spinit)
        spinit = std::fopen("./spinit", "r");
    if (!spinit) {
        if (ft_debug_control)
            std::fprintf(stderr, "Note: can't open \"%s\".\n", path.c_str());
        std::fputs("Note: can't find init file.\n", stderr);
        return;
    }
    cp_interactive_input = 0;
    inp_source_deck(spinit, true, path.c_str());
    cp_interactive_input = 1;
}

// The hooks of the variable store.
char* hook_read_command_line(int size)
{
    std::fflush(cp_cur_out);
    return cp_read_line(cp_cur_in, size);
}

void hook_run_control_line(const char* line)
{
    cp_evloop(line);
}

} // namespace

void cp_install_hooks()
{
    cp_vars_install_hooks();
    varScopeHooks.circuitScope = ft_circuit_option_vars;
    varScopeHooks.circuitOptionList = ft_circuit_option_list;
    varScopeHooks.simulatorOption = ft_simulator_option_hook;
    varScopeHooks.readCommandLine = hook_read_command_line;
    varScopeHooks.lexText = cp_lex_line;
    varScopeHooks.pagedBegin = cp_more_init;
    varScopeHooks.pagedPuts = cp_more_puts;
    utilHooks.runControlLine = hook_run_control_line;
    utilHooks.measAutostopDone = meas_autostop_done;
    utilHooks.measAutostopWanted = meas_autostop_wanted;
    utilHooks.defaultTaskHasJob = ft_default_task_has_job;
    utilHooks.plotVectorValues = rawfile_vector_values;
    utilHooks.rawfilePlots = rawfile_state_plots;
    utilHooks.nextPlot = rawfile_next_plot;
    utilHooks.releasePlots = rawfile_release_plots;
}

void cp_language_init()
{
    cp_lexer_init();
    if (!cp_no_completion)
        init_fill_completion();

    cp_vset(ft_program_name, "program", CP_TEXT);
    std::string name = ft_program_name;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    name += " ! -> ";
    cp_vset(name.c_str(), "prompt", CP_TEXT);
    int32_t on = 1;
    cp_vset(&on, "noglob", CP_BOOL);
    cp_vset(&on, "brief", CP_BOOL);

    init_alias("begin", "if 1");
    for (const char* end : { "endif", "endwhile", "endforeach", "endrepeat", "enddowhile" })
        init_alias(end, "end");
    init_alias("?", "help");

    init_constants_and_functions();

    cp_comment_char = '*';
    init_sourcepath_and_spinit();
    cp_more_env_size();
}
