// Start-up of the optimizer and the simulators it can drive.
//
// PruvexMain, in order:
//   1. banner; the usage text when fewer than two arguments follow;
//   2. the host-name stem that names every work file;
//   3. into the input's directory; the input name is its base name cut at
//      the first ".";
//   4. the simulator from the option word (one leading "-" skipped);
//   5. InitializeFromCfg: configuration, tables and deck template;
//   6. the local-global step: an optimised parameter whose range is a
//      single point is searched within 10 % of its value;
//   7. DEOptimizer, the search;
//   8. for Qucs with a fourth argument, the results copied to that stem.
#pragma once

// The simulator chosen on the command line; 0 while none is.
enum : int {
    SIMULATOR_ELDO = 1,
    SIMULATOR_HSPICE = 2,
    SIMULATOR_LTSPICE = 3,
    SIMULATOR_SPECTRE = 4,
    SIMULATOR_QUCS = 50,
    SIMULATOR_ZARNELL = 51,
    SIMULATOR_GENERAL = 100,
};
extern int SimulatorId;

// How the default key of a measurement is formed from its row name N.
enum class DefaultKeyForm {
    BlankUpperEquals,  // " ZN =" in upper case (Eldo)
    BlankLowerEquals,  // " zn=" in lower case (HSPICE)
    LowerColon,        // "zn:" in lower case (LTspice)
    Padded,            // "ZN" padded to 18 characters, then " =" (Spectre)
    Plain,             // "ZN" as it stands (Qucs, general)
    Lower,             // "zn" in lower case (zarnell)
};

// What the optimizer knows of one simulator.
struct SimulatorFacts {
    const char* word;             // the command-line option word
    int id;                       // its SimulatorId
    const char* startMessage;     // printed with the host name
    const char* extension;        // of the circuit file and of the deck written
    const char* commentMarker;    // inline comment in a deck line; null: none
    bool needsEnd;                // the circuit ends at ".end"; the template and deck get one
    const char* extractHeader;    // the comment before a measurement's commands (number, name)
    DefaultKeyForm keyForm;       // the default key of a measurement
    const char* deckTail;         // written after the template's lines
    const char* commandLine;      // run through the shell; each %s is the quoted host stem
    const char* outputExtension;  // the file the simulator leaves its results in
    const char* logExtension;     // the result log, one line per result set
    const char* name;             // in messages of the routines it does not support
};

// The row of the chosen simulator; null while none is chosen.
const SimulatorFacts* SimulatorCurrent();
// The row of an option word, null for an unknown word.
const SimulatorFacts* SimulatorByWord(const char* word);

// The serial program: exit status 0 after a complete run, 1 after a failure
// or a search in which a measurement was produced by no candidate, 130
// after an interrupt.
int PruvexMain(int argc, char** argv);

// The steps every build shares:
// the banner, and the usage text (step 1);
void PruvexBanner();
void PruvexUsage();
// into the input's directory, input the base name cut at its first "."
// (step 3);
void PruvexEnterInputDirectory(const char* path, char* input);
// SimulatorId from the option word, one leading "-" skipped, and its
// start message (step 4);
void PruvexChooseSimulator(const char* option, const char* host);
// the two lines after a set-up without errors (step 5);
void PruvexReportInitialized(const char* host);
// the local-global step over the optimised parameter rows, its names
// printed when report is set (step 6);
void PruvexLocalGlobal(bool report);
// for Qucs with a fourth argument, the results copied to that stem (step 8).
void PruvexCopyQucsResults(int argc, char** argv, const char* host);
