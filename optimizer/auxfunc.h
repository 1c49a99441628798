// The optimizer's text and number helpers: the readers and writers of the
// configuration, the template and the simulator output all rest on them.
//
// Every text is a fixed buffer of LONGSTRINGSIZE characters; positions
// count from 1 and position 0 means "not found". Files are read one line
// per call with the line end (LF, and a CR before it) removed.
//
// Every optimizer error ends the process: the message goes to standard
// output, then OptExit(1). No routine returns an error code to its caller.
#pragma once

#include <cstdio>
#include <memory>

constexpr int LONGSTRINGSIZE = 4096;

// How the process ends after an error: std::exit by default. The parallel
// builds end the whole job instead, and fuzz targets throw, so that one
// malformed input does not end the fuzzing run.
using OptExitFunction = void (*)(int status);
extern OptExitFunction optExitFunction;

// Flushes standard output and ends the process through optExitFunction.
[[noreturn]] void OptExit(int status);

// printf-style message on standard output, then OptExit(1).
[[noreturn]] void OptFail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A FILE* that closes itself, so that an error thrown by a fuzz target's
// exit function leaks no handle.
struct OptFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using OptFile = std::unique_ptr<FILE, OptFileCloser>;
OptFile OptOpen(const char* path, const char* mode);

// 1 when the file's end-of-file indicator is set or (for any file but
// standard input) the next character is the end; nothing is consumed.
int AtEndOfFile(FILE* file);

// At most `length` characters of text from the 1-based `start`; empty for
// start < 1, length <= 0 or a start beyond the text's end.
void CopySubstring(char* destination, const char* text, int start, int length);

// 1-based position of the first occurrence of pattern at or after start;
// 0 for start < 1, an empty pattern or no occurrence.
int SubstringPosition(const char* text, const char* pattern, int start);

// 0 when |a - b| < 1e-50, else -1 (a < b) or 1.
int CompareReals(double a, double b);

// Reads one line of at most size - 1 characters and removes its line end;
// warns when the line fills the buffer. At the end of the file nothing is
// read, the buffer keeps its content and the result is 0 (else 1).
int fgets2(char* buffer, int size, FILE* file);

// fgets2 for a line that must be there: at the end of the file prints
// "auxfunc - fgets2 -- Unexpected end of file in <name>" and fails.
void fgets2Required(char* buffer, int size, FILE* file, const char* fileName);

// Position of the chosen simulator's inline-comment marker in a deck line,
// 0 when there is none (Qucs and general have no marker).
int inlinestrpos(const char* line);

// Reads lines from the file's current position until one begins with key;
// the destination gets that line, or is empty at the end of the file.
void FindKeyLine(char* destination, const char* key, FILE* file);

// The field reader of every configuration and extraction line: the text
// between the next start character (at or after *position) and the end
// character after it; *position becomes the end. Check modes:
// 0 none, 1 start found, 2 end found, 3 field not empty, 4 start found and
// field not empty, 5 start found and, when the end was found, field not
// empty (else "Last not equal"). A failed check ends the program.
char* ReadSubKey(char* destination, const char* line, int* position, char startCharacter, char endCharacter,
                 int checkMode);

// Removes leading and trailing blanks (the space character only).
void StripSpaces(char* text);
void ToLowerCase(char* text);
void ToUpperCase(char* text);

// The SPICE number reader on characters first..last (1-based, inclusive):
// scale letters a f p n u m k x g t z and "meg"; an expression or a text
// that is not a number reads as 0; any other final letter ends the program.
double asc2real(const char* text, int first, int last);
// asc2real of a whole text.
double asc2realText(const char* text);
// asc2real of a whole text into value; false when the text does not read
// as a number (asc2real's 0 for an expression, a word or an empty text)
// or reads as one too large for a double.
bool asc2realNumber(const char* text, double* value);

// Brings the value's magnitude into [1, 1000) by steps of 1000 and returns
// the exponent (a multiple of 3); 0 stays 0.
int EngineeringExponent(double* value);

// The machine's host name (at most 64 characters) cut at its first ".":
// 0, or the error code of the failed query.
int HostNameStem(char* stem, int size);

// The text quoted for the shell: in single quotes, each quote inside
// written as '\''.
void ShellQuote(char* destination, int size, const char* text);
