// Feeds arbitrary text to the measurement parser as .meas lines of a deck
// (the seed decks' own .meas lines among them): every line is split as the deck runner splits it and evaluated (in full
// and in check mode) against small transient, ac and dc plots, and its
// save requests are made. No line may crash, hang, read out of bounds or
// leak, whatever its words.
#include "frontend/breaks/breakpoints.h"
#include "frontend/cmdlang/words.h"
#include "frontend/measure/measure.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

vec_record* fuzz_vector(plot_record* plot, const char* name, int type, bool complex, const std::vector<double>& y)
{
    vec_record* v = vec_alloc(name, type, complex);
    for (double value : y) {
        if (complex)
            vec_append_complex(v, value, 0.5 - value);
        else
            vec_append_real(v, value);
    }
    v->vr_flags |= VF_PERMANENT;
    v->vr_plot = plot;
    vec_new(v);
    return v;
}

plot_record* fuzz_plot(const char* name)
{
    plot_record* plot = plot_create(name);
    plot->pl_caption = txt_clone("fuzz");
    plot->pl_label = txt_clone(name);
    plot->pl_timestamp = txt_clone("today");
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_cur = plot;
    return plot;
}

// A transient with a repeated time point and a flat step, an ac plot with
// complex data and a DC sweep that goes down.
std::vector<plot_record*> fuzz_make_plots()
{
    vec_init();
    std::vector<plot_record*> plots;
    plot_record* tran = fuzz_plot("Transient Analysis");
    fuzz_vector(tran, "time", SV_TIME, false, { 0, 1e-3, 1e-3, 2e-3, 3e-3, 4e-3 });
    fuzz_vector(tran, "v(1)", SV_VOLTAGE, false, { 0, 0.5, 0.5, 1, 0, 1 });
    fuzz_vector(tran, "v(2)", SV_VOLTAGE, false, { 1, 0.5, 0, 0, 0.5, 1 });
    fuzz_vector(tran, "one", SV_VOLTAGE, false, { 2e-3 });
    plots.push_back(tran);
    plot_record* ac = fuzz_plot("AC Analysis");
    fuzz_vector(ac, "frequency", SV_FREQUENCY, true, { 1, 10, 100, 1000 });
    fuzz_vector(ac, "v(1)", SV_VOLTAGE, true, { 1, 0.7, 0.1, 0 });
    plots.push_back(ac);
    plot_record* dc = fuzz_plot("DC transfer characteristic");
    fuzz_vector(dc, "v-sweep", SV_VOLTAGE, false, { 2, 1, 0, -1 });
    fuzz_vector(dc, "v(1)", SV_VOLTAGE, false, { 1, 0.5, 0, -0.5 });
    plots.push_back(dc);
    return plots;
}

WordListNode* fuzz_words(const MeasWords& words)
{
    std::vector<const char*> array;
    for (const std::string& w : words)
        array.push_back(w.c_str());
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static FILE* quiet = std::fopen("/dev/null", "w");
    static std::vector<plot_record*> plots;
    cp_cur_err = cp_std_err = quiet;
    cp_cur_out = cp_std_out = quiet;
    if (plots.empty())
        plots = fuzz_make_plots();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Deck lines of the seeds are used as they are; any other text
        // becomes the statement of a .meas line.
        std::string line = text.substr(start, end - start);
        if (line.compare(0, 5, ".meas") != 0)
            line = ".meas " + line;
        MeasWords words = meas_parse_line(line.c_str());
        WordListNode* list = fuzz_words(words);
        for (plot_record* plot : plots) {
            plot_cur = plot;
            double result = 0;
            std::string out;
            get_measure2(list, &result, &out, true);
            get_measure2(list, &result, &out, false);
        }
        wordlist_free(list);
        meas_add_saves(line.c_str());
        db_clear();
        vec_gc();
        start = end + 1;
    }
    return 0;
}
