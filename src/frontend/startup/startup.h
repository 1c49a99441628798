// Start-up state of the program: the mode flags, the settings derived from
// the environment, and the helpers that start-up uses to find and source
// the initialisation files.
//
// main (startup/main.cpp) runs, in this order: the environment settings
// (ft_env_init), the command line, the mode choice, the command language
// (cp_language_init), the first initialisation file found
// (ft_source_init_file), the deck files named on the command line, and the
// command loop.
#pragma once

#include <cstdio>

// Mode flags.
extern int ft_batch_mode;
extern int ft_server_mode;
extern int ft_pipe_mode;
extern int ft_rawfile_requested;
// Commands come from a person: the prompt is printed, comment lines are not
// skipped, the end of input quits.
extern int cp_interactive_input;
// Command completion is off (-q, or -i with an input that is no terminal).
extern int cp_no_completion;
// Written by the interrupt handler too.
extern volatile int ft_interrupt_pending;
extern volatile int ft_run_in_progress;
extern int ft_main_entries;

// The exit status of a batch or server run that would end with status: 1
// when an error was reported about a card of the deck (card_errors_counted),
// even though the run and its report succeeded; status otherwise. Warnings
// and notes never change it; outside batch mode it is status.
int ft_batch_exit_status(int status);

// The simulator's name and version text as the program shows them.
const char* ft_simulator_name();
const char* ft_simulator_version();

// Environment-derived settings (owned texts, freed by ft_env_free).
extern char* ft_lib_dir;
extern char* ft_news_file;
extern char* ft_help_dir;
extern char* ft_scripts_dir;
extern char* ft_input_dir;
extern char* ft_bug_address;
extern char* ft_editor;
extern int ft_ascii_rawfile;

// Builds the settings above from the environment and the program's own
// path: each path from its variable when set, else from the library
// directory (or the program's directory for the input directory) joined
// with "/" and a leaf.
void ft_env_init(const char* programPath);
// *result becomes a copy of the variable's value when it is set, else
// directory + "/" + leaf.
void ft_env_path(const char* variable, const char* directory, const char* leaf, char** result);
void ft_env_free();

// Copies a stream to another in blocks of 512 bytes.
void ft_copy_stream(FILE* source, FILE* destination);

// Sources directory/name (or name alone without a directory) as a command
// file when it exists; 1 when it was sourced, 0 when it does not exist.
int ft_source_init_file(const char* directory, const char* name);

// The compatibility mode from the variable znbehavior: 3 "all", 1 "hs",
// 2 "spice3", else 0.
int cp_compat_mode();

// Prints the news file on the standard output.
void ft_print_news();

// The simulator's tables and constants: the device registry, the analysis
// table, the front end's record and the physical constants. 0.
int SIMinit();

// Physical constants that SIMinit sets.
extern double phys_sqrt2;
extern double phys_thermal_volt;
extern double phys_k_over_q;
extern double phys_e;

// The signal handlers. They only print and set flags: an interrupt while a
// simulation runs is seen by the analysis through its stop test; any other
// interrupt, and a floating-point exception sent to the process, abandons
// the command in progress when it ends (ft_check_interrupt).
void ft_interrupt_handler(int signal);
void ft_fpe_handler(int signal);
void ft_illegal_handler(int signal);
// Installs the handlers: the interrupt and floating-point ones only when
// `all` is set (not in batch mode), the illegal-instruction one always.
void ft_install_signal_handlers(bool all);
// Set by a handler when the command in progress is to be abandoned.
extern volatile int ft_unwind_request;
// Called after every command: when a handler asked for it, the control
// structures are cleared and the command is abandoned (FatalError), which
// returns to the command loop.
void ft_check_interrupt();

// Resets the mode flags (for tests).
void ft_startup_reset();
