// The ALTER pass: once a candidate beats the minimum cost, the deck
// template of this process is extended by one block per corner, so that
// every later deck repeats its analyses over the corners and its cost is
// the worst of them.
//
// The "# ALTER #" section of the configuration, up to the next line that
// begins with "#": "*" lines are comments, everything from a "$" on is
// dropped; a line holding "[" is swept over the values of its list
// ("vdd=[1.6 1.8 2.0]"), any other is written in every block as it stands.
// The blocks run over every combination of the swept values, the last
// swept line turning fastest. For zarnell_c, which has no ALTER statement,
// each block's header is a comment and its lines must be commands inside
// .control ... .endc.
//
// AlterPass, in order:
//   1. "Alter: 2 - altermc=..." in the result log;
//   2. the template read;
//   3. a file "alter.inc" in the current directory: included in place of
//      the template's final ".end" (the section is not read);
//   4. otherwise the blocks of WriteAlterSweep in its place;
//   5. ".end" again at the end;
//   6. altermc lowered by 2.
#pragma once

// Limits of the section.
constexpr int ALTERLINES = 23;     // lines that are not comments
constexpr int SWEEPLINES = 20;     // swept lines
constexpr int ALTERVALUES = 6;     // values of one swept line; more are ignored
constexpr long ALTERRUNS = 65536;  // blocks

// The pass for the input name, on <host>.tmp.
void AlterPass(const char* input, const char* host);

// Writes the blocks of the "# ALTER #" section of cfgName into the
// template: over its final ".end" line with update set, else at its end.
// The section is checked whole before anything is written.
void WriteAlterSweep(const char* cfgName, const char* templateName, int update);

// Copies value without its trailing "]", which is removed from value too.
void StripClosingBracket(char* destination, char* value);
