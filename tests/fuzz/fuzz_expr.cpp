// Feeds arbitrary text to the vector expression parser, and evaluates every
// tree it accepts against a small transient plot (time, v(1), v(2), a
// complex vector and a two-dimensional one): no parse, evaluation or
// release may crash, read out of bounds or leak. User-defined functions
// (those of start-up and a few more) expand in the calls; a first line
// "define ..." defines one more for the lines after it.
#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/expr/udf.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

vec_record* fuzz_vector(plot_record* plot, const char* name, int type, bool complex, int length)
{
    vec_record* v = vec_alloc(name, type, complex);
    for (int i = 0; i < length; i++) {
        if (complex)
            vec_append_complex(v, 1.0 + i, -0.5 * i);
        else
            vec_append_real(v, 1e-3 * i);
    }
    v->vr_flags |= VF_PERMANENT;
    v->vr_plot = plot;
    vec_new(v);
    return v;
}

void fuzz_make_plot()
{
    vec_init();
    plot_record* plot = plot_create("Transient Analysis");
    plot->pl_caption = txt_clone("fuzz");
    plot->pl_label = txt_clone("Transient Analysis");
    plot->pl_timestamp = txt_clone("today");
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_cur = plot;
    fuzz_vector(plot, "time", SV_TIME, false, 6);
    fuzz_vector(plot, "v(1)", SV_VOLTAGE, false, 6);
    fuzz_vector(plot, "v(2)", SV_VOLTAGE, false, 6);
    fuzz_vector(plot, "c", SV_VOLTAGE, true, 6);
    vec_record* m = fuzz_vector(plot, "m", SV_NOTYPE, false, 6);
    m->vr_numdims = 2;
    m->vr_dims[0] = 2;
    m->vr_dims[1] = 3;
}

// Runs define with the blank-separated words of the text.
void fuzz_define(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    WordListNode* list = wordlist_from_argv(argv.data());
    com_define(list);
    wordlist_free(list);
}

void fuzz_define_standard()
{
    for (const char* text : { "max(x,y) (x gt y) * x + (x le y) * y", "vdb(x) db(v(x))", "vm(x,y) mag(v(x) - v(y))",
                              "f(x) x*2", "f(x,y) x*y", "id(x) x", "k(x) 42 + c", "g(a,b) f(a) + id(b)" })
        fuzz_define(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Nesting depth grows with the length; longer texts only cost time.
    if (size > 2048)
        return 0;
    static FILE* quiet = std::fopen("/dev/null", "w");
    static bool ready = false;
    cp_cur_err = cp_std_err = quiet;
    cp_cur_out = cp_std_out = quiet;
    if (!ready) {
        fuzz_make_plot();
        fuzz_define_standard();
        ready = true;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    bool defined = text.compare(0, 7, "define ") == 0;
    if (defined) {
        size_t end = text.find('\n');
        fuzz_define(text.substr(7, end == std::string::npos ? std::string::npos : end - 7));
        text = end == std::string::npos ? "" : text.substr(end + 1);
        vec_gc();
    }
    const char* cursor = text.c_str();
    expr_node* chain = nullptr;
    if (PPparse_expr(&cursor, &chain) == 0) {
        checkvalid(chain);
        for (expr_node* tree = chain; tree; tree = tree->en_next)
            ft_evaluate(tree);
        expr_node_free(chain);
    }
    vec_gc();
    if (defined) {
        udf_reset();
        fuzz_define_standard();
    }
    return 0;
}
