// Raw data files: plots carried between runs and programs, and the commands
// that move plots between memory and files.
//
// A file is a sequence of sections, one per plot. A section is
//   Title: / Date: / Plotname: / Flags: real|complex [unpadded] /
//   No. Variables: n / No. Points: p / [Dimensions: 2,3] /
//   Command: ... / Option: ... / Variables: (one "\t<i>\t<name>\t<type>
//   [attributes]" line per vector, the scale first) / Values: or Binary:
// followed by the data: in ASCII, for each point " <i>" and one
// "\t<value>" (or "\t<re>,<im>") line per vector and an empty line; in
// binary, for each point one little-endian double (two in a complex
// section) per vector, with nothing between points or after the last.
//
// rawfile_write writes one section (write); rawfile_load reads every
// section of a file into new plots (load, and the numerical devices).
#pragma once

struct WordListNode;
struct plot_record;

// Writes one section for the plot: replacing the file, or appended to it;
// binary or ASCII. The plot's scale is moved to the front of its vectors and
// every vector of at most one dimension gets one dimension of its length.
// 0 when the section was written; 1 after a message (an empty plot, a file
// that cannot be opened, a write that failed).
int rawfile_write(const char* name, plot_record* plot, int append, int binary);

// Reads every section of the file: new plots, linked by pl_link, the last
// section of the file first; null when nothing could be read. The plots are
// not in the plot list and have no identifier; their vectors are permanent,
// in file order, the first one each plot's scale.
plot_record* rawfile_load(const char* name);

// The values of the plot's vector of that name (the real parts of a
// complex one) when it has `length` points: the numerical devices' fetch of
// an initial state (utilHooks.plotVectorValues).
int rawfile_vector_values(void* plot, const char* name, int length, double* values);
// The same reader's plots for the numerical devices, as untyped pointers
// (utilHooks.rawfilePlots, nextPlot, releasePlots).
void* rawfile_state_plots(const char* name);
void* rawfile_next_plot(void* plot);
void rawfile_release_plots(void* plots);

// The load worker: reads the file and adds its plots to the plot list (the
// last one current), each marked written. False when nothing was read.
bool ft_load_rawfile(const char* name);

// Writes the two-port S-parameter file of a plot whose vectors are the
// scale frequency and S11, S21, S12, S22; 0 when written.
int s2p_write(const char* name, plot_record* plot, double referenceResistance);

void com_write(WordListNode* words);
void com_load(WordListNode* words);
void com_wrs2p(WordListNode* words);
void com_display(WordListNode* words);
