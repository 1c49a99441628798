// Paged output. A command that may print many lines calls cp_more_init
// and then writes through cp_more_puts or cp_more_printf. When the command
// output goes to a terminal and commands are read from one, the output
// stops after every screenful at "-- hit return for more, ? for help --":
// return or blank goes on, c prints the rest without stopping, q discards
// the rest of this command's output. Everywhere else the text goes straight
// to cp_cur_out.
#pragma once

extern bool cp_more_active;
extern int cp_more_columns;
extern int cp_more_lines;
extern int cp_more_line;
extern int cp_more_column;
extern bool cp_more_continuous;
extern bool cp_more_discard;

void cp_more_init();
void cp_more_puts(const char* text);
void cp_more_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Takes the initial sizes from COLS and LINES.
void cp_more_env_size();
