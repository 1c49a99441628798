// The report file of a compact model's parameter check (b3v3check.log,
// bsim4.out, ...), which is written in the working directory. It is opened
// without following a symbolic link and only to replace a regular file or
// to make a new one: a link planted under the report's name (bsim4.out ->
// a file of the user's) or a device or pipe of that name is refused, and
// the check then says it cannot open its log.
#pragma once

#include <cstdio>

// The report opened for writing, from its start; with truncate its old
// contents go at once (else the caller cuts the file at the length it
// wrote when it closes it). Null when it cannot be opened as above.
std::FILE* DEVreportOpen(const char* path, bool truncate);
