// Control structures, the command loop and command dispatch.
//
// The loop (cp_evloop) reads lines and builds them into trees of
// control_block records: a control keyword (while, dowhile, repeat, if,
// foreach) opens a block whose body collects the following lines up to its
// "end"; every other line is a statement. A top-level block runs as soon as
// it is complete (doblock); a statement runs through docommand:
//   1. the line is split at ";" into commands;
//   2. each command gets $ substitution, backquote handling and globbing;
//   3. its redirections are applied, its words masked to 7 bits;
//   4. the row of the command table named by its first word checks the
//      argument count and runs the handler; a name without a row may be a
//      script along sourcepath, an implicit let, or a system command.
//
// A stack of 256 control levels gives each sourced file control structures
// of its own; every level keeps the chain of all top-level blocks read at
// that level, so that goto can jump back to an earlier label.
#pragma once

#include <cstdint>
#include <string>

struct WordListNode;

enum : int {
    CB_UNFILLED = 0,
    CB_STATEMENT = 1,
    CB_WHILE = 2,
    CB_DOWHILE = 3,
    CB_IF = 4,
    CB_FOREACH = 5,
    CB_BREAK = 6,
    CB_CONTINUE = 7,
    CB_LABEL = 8,
    CB_GOTO = 9,
    CB_REPEAT = 10,
};

struct control_block {
    int kind;
    WordListNode* condition;  // while, dowhile, if
    char* variable;           // foreach
    int count;                // break and continue levels; repeat count, -1 for ever
    int remaining;            // passes left of a running repeat
    WordListNode* words;      // statement; foreach values; label and goto name
    control_block* parent;
    control_block* child;
    control_block* elseChain;
    control_block* next;
    control_block* previous;
};

// Results of doblock.
enum : int {
    CP_NORMAL = 1,
    CP_BROKEN = 2,
    CP_CONTINUED = 3,
    CP_GOTO_LABEL = 4,
};

enum : int { CP_CONTROL_DEPTH = 256 };
extern control_block* cp_control_heads[CP_CONTROL_DEPTH];
extern control_block* cp_control_ends[CP_CONTROL_DEPTH];
extern int cp_control_level;

// One row of the command table.
struct command_entry {
    const char* name;
    void (*handler)(WordListNode* arguments);
    int simulatorOnly;
    int major;
    uint32_t masks[4];
    uint32_t helpWord;
    int minArgs;
    int maxArgs;  // 1000: unlimited
    void (*argumentFunction)(WordListNode* arguments, const command_entry* row);
    const char* helpText;  // "%s" stands for the program name
};

enum : int { CP_COMMAND_COUNT = 104 };
// The 104 rows, then a row with no name.
extern const command_entry cp_command_table[CP_COMMAND_COUNT + 1];

// The row named exactly so, or null.
const command_entry* cp_find_command(const char* name);

// With a text: processes that line and returns 1 (0 for a comment line).
// Without: reads and processes lines until the end of input, then 0.
int cp_evloop(const char* text);

// Sets the block prompt and reads one line through cp_parse_line.
WordListNode* getcommand(const char* text);

// Executes one block. levels receives the levels still to leave for
// CP_BROKEN and CP_CONTINUED, label the name to go to for CP_GOTO_LABEL.
int doblock(control_block* block, int* levels, std::string* label);

// Runs one statement; the words are released.
void docommand(WordListNode* words);

// The truth of a condition. For now the condition must be one number word
// (after $ substitution); anything else is refused with an error.
bool cp_condition_true(const WordListNode* words);

// Clears the run flags after every command, runs the data-size check and
// collects temporary data.
void cp_after_command();
// The data-size check (memory_check; null for none).
extern void (*cp_data_size_check)();

// The fallback of a name without a handler: a script file along
// sourcepath run with argc and argv, or an implicit let; 1 when handled.
int cp_run_script_or_let(const char* name, WordListNode* arguments);

// One level up; false (after "Error: stack overflow -- max depth = 256")
// when the stack is full.
bool cp_control_push();
void cp_popcontrol();
// Prints the warnings and clears every level.
void cp_reset_control();
// Clears every level without a word.
void cp_free_all_control();
// True when a block is open at the current level.
bool cp_block_open();

control_block* cp_find_label(control_block* first, const char* name);
void cp_free_control(control_block* block);

void com_shell(WordListNode* words);
void com_rehash(WordListNode* words);
