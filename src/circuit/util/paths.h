// Paths, temporary files and time.
#pragma once

// A new text: the path with a leading "~" or "~/" replaced by $HOME; the
// path copied as it stands when it has no tilde; null for a null path, for
// "~user" forms and when HOME is not set. Leading blanks are dropped.
char* path_expand_home(const char* path);

// The directory part of a path ("." when it has none), in a block that stays
// valid until the next call.
const char* path_dir_part(const char* path);

// Creates a new, empty temporary file named "<prefix><pid>.tmp" (prefix "sp"
// when null; a counter is added when that name is taken) exclusively, so
// that no other file or link is ever reused, and returns its name as a new
// text; null when no file could be created.
char* temp_file_name(const char* prefix);

// The local date and time as asctime writes it, without the newline and
// with two blanks before the year: 25 characters, in a static buffer.
const char* current_date_text();

// Records the start time that elapsed_seconds measures from. The program's
// entry point calls it before anything else.
void elapsed_start();

// Seconds since the recorded start, with millisecond resolution.
double elapsed_seconds();
