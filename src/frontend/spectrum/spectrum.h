// Spectra and harmonics of transient results: the commands fft, psd and
// spec, which turn time-domain vectors of the current plot into complex
// spectra in a new plot, the Fourier report of fourier and the deck's
// .four lines, and linearize, which resamples a transient onto an even
// time grid.
//
// fft, psd and spec share three steps:
//   1. spec_check_scale: the current plot's scale must be real time;
//   2. spec_window_read: the weight of each sample from the variable
//      specwindow (spec_window_weight);
//   3. spec_take_vectors, then spec_result_plot: the argument expressions'
//      real vectors of the scale's length, and the new current plot with
//      its real "frequency" scale and one complex vector per input.
#pragma once

#include <string>
#include <vector>

struct WordListNode;
struct vec_record;
struct plot_record;

// The windows, and which command accepts which name.
enum : int {
    SPEC_WINDOW_RECTANGULAR = 0,
    SPEC_WINDOW_TRIANGLE,
    SPEC_WINDOW_HANNING,
    SPEC_WINDOW_HAMMING,
    SPEC_WINDOW_BLACKMAN,
    SPEC_WINDOW_FLATTOP,
    SPEC_WINDOW_GAUSSIAN,
};
enum : int {
    SPEC_FOR_FFT = 1,
    SPEC_FOR_PSD = 2,
    SPEC_FOR_SPEC = 4,
};

struct SpecWindow {
    int kind;
    int order;      // of the Gaussian window, at least 2
    bool spec;      // the spec command's form of the Gaussian window
    double tmax;    // last scale value
    double span;    // last minus first scale value
};

// The window of the variable specwindow for the command (SPEC_FOR_...),
// the default when it is unset; false after "Warning: unknown window type
// %s\n" for a name the command does not accept.
bool spec_window_read(int command, SpecWindow* window);
// The weight of the sample at scale value t.
double spec_window_weight(const SpecWindow& window, double t);

// One input vector's name and values, copied before its expression is
// released.
struct SpecInput {
    std::string name;
    int type;
    std::vector<double> values;
};

// The current plot's scale when it is real and of type time; null after
// "Error: no vectors loaded.\n" or "Error: %s needs real time scale\n".
const vec_record* spec_check_scale(const char* command);

// The real vectors of the expressions that have `length` points; the
// others are skipped with a message (time vectors silently); fft and psd
// name the vector in the length message.
std::vector<SpecInput> spec_take_vectors(const WordListNode* words, int length, bool nameInLengthError);

// The new current plot: "frequency" (real, permanent) as its scale with
// `points` values, and one complex vector of `points` values per input
// (type notype unless keepTypes). The result vectors are returned in input
// order.
std::vector<vec_record*> spec_result_plot(const char* name, const std::vector<SpecInput>& inputs, int points,
                                          bool keepTypes, vec_record** frequency);

// N = the least power of two not below length (1 below 2 points), and its
// exponent.
long spec_fft_size(int length, int* exponent);

void com_fft(WordListNode* words);
void com_psd(WordListNode* words);
void com_spec(WordListNode* words);

// fourier FUNDAMENTAL vector ...: the harmonics of each vector over the
// last period of the fundamental. 0 when it ran, 1 when it stopped on an
// error (the deck's .four lines report that).
int ft_fourier_report(const WordListNode* words);
void com_fourier(WordListNode* words);

// linearize [vector ...]: the current transient plot resampled onto the
// circuit's tstart, tstop and tstep in a new plot.
void com_linearize(WordListNode* words);
