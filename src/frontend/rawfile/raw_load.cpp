// Reading raw data files: every section of a file becomes a new plot.
//
// The reader reads outside text, so every count it is given is checked
// against what the file can hold before anything is allocated, and numbers
// are read by a tokenizer of its own (no scanf on untrusted digits).
//
// Order of work:
//   1. the encoding is decided once for the file by the first line that
//      begins with "values:" (ASCII) or "binary:" (binary, also when
//      neither appears);
//   2. the header lines, each read by its row of the table of line kinds,
//      fill a small section state; "Plotname:" starts a new plot;
//      "Variables:" makes the vectors;
//   3. "Values:" / "Binary:" reads the points of the section, after which
//      the next section's header may follow.
#include "frontend/rawfile/rawfile.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

enum : int { RAW_LINE_SIZE = 512 };

// The most values a section may declare per byte of the file: a truncated
// file keeps the declared size (its missing values are zero), but a header
// that asks for far more than the file could ever hold is refused before
// it is allocated.
constexpr double RAW_VALUES_PER_BYTE = 16.0;
constexpr double RAW_VALUES_SLACK = 4096.0;

// Restores the command streams and the control level on every way out.
class RawReadScope {
public:
    RawReadScope()
        : in_(cp_std_in), out_(cp_std_out), err_(cp_std_err)
    {
        cp_std_in = cp_cur_in;
        cp_std_out = cp_cur_out;
        cp_std_err = cp_cur_err;
        pushed_ = cp_control_push();
    }
    ~RawReadScope()
    {
        if (pushed_)
            cp_popcontrol();
        cp_std_in = in_;
        cp_std_out = out_;
        cp_std_err = err_;
    }
    RawReadScope(const RawReadScope&) = delete;
    RawReadScope& operator=(const RawReadScope&) = delete;

private:
    FILE* in_;
    FILE* out_;
    FILE* err_;
    bool pushed_ = false;
};

struct RawSection {
    std::string title = "default title";
    std::string date;
    bool haveDate = false;
    uint16_t flags = VF_PERMANENT;
    bool padded = true;
    int points = 0;
    int variables = 0;
    int numdims = 0;
    int dims[VEC_MAXDIMS] = {};
    // The "scale=" names of the section's vectors, resolved when the data
    // block begins.
    std::vector<std::pair<vec_record*, std::string>> scaleNames;
    // The plot's vectors are in file order (its data block began): later
    // vectors are appended instead of put at the head.
    bool ordered = false;
};

// Colour names: a vector's colour text is shared with its copies and never
// freed with it, so the reader keeps each name once for the program's life.
const char* raw_color_text(const char* name)
{
    static std::unordered_set<std::string> names;
    return names.insert(name).first->c_str();
}

// Reads one line of at most RAW_LINE_SIZE - 1 characters, without its end
// of line ("\n" or "\r\n"); false at the end of the file.
bool raw_read_line(FILE* file, std::string* line)
{
    char buffer[RAW_LINE_SIZE];
    if (!std::fgets(buffer, sizeof buffer, file))
        return false;
    line->assign(buffer);
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r'))
        line->pop_back();
    return true;
}

bool raw_starts_nocase(const std::string& line, const char* keyword)
{
    size_t n = std::strlen(keyword);
    if (line.size() < n)
        return false;
    for (size_t i = 0; i < n; i++) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != keyword[i])
            return false;
    }
    return true;
}

// The value of a keyword line: after its first word and the white space.
std::string raw_value(const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        i++;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        i++;
    return line.substr(i);
}

// The decimal number after the keyword's two words; 0 when there is none,
// negative and oversized counts clamped.
int raw_count(const std::string& line)
{
    const char* p = line.c_str();
    for (int word = 0; word < 2; word++) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            p++;
        while (*p && !std::isspace(static_cast<unsigned char>(*p)))
            p++;
    }
    errno = 0;
    long value = std::strtol(p, nullptr, 10);
    if (value < 0)
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

// Words separated by blanks and commas outside parentheses. The commas of
// a "dims=" word are its own (the writer gives a shape as 2,3).
std::vector<std::string> raw_split_variable(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : line) {
        if (c == '(')
            depth++;
        else if (c == ')' && depth > 0)
            depth--;
        bool shape = c == ',' && word.size() > 5 && txt_is_prefix("dims=", word.c_str());
        if (depth == 0 && !shape && (std::isspace(static_cast<unsigned char>(c)) || c == ',')) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Reads one number of the ASCII data block, white space before it skipped;
// `comma` first requires (and consumes) a comma.
bool raw_read_number(FILE* file, double* value, bool comma = false)
{
    int c;
    do
        c = std::getc(file);
    while (c != EOF && std::isspace(c));
    if (comma) {
        if (c != ',') {
            if (c != EOF)
                std::ungetc(c, file);
            return false;
        }
        do
            c = std::getc(file);
        while (c != EOF && std::isspace(c));
    }
    char token[64];
    size_t n = 0;
    while (c != EOF && !std::isspace(c) && c != ',') {
        if (n + 1 < sizeof token)
            token[n++] = static_cast<char>(c);
        else
            n = sizeof token;  // too long to be a number
        if (n == sizeof token)
            break;
        c = std::getc(file);
    }
    if (c == ',')
        std::ungetc(c, file);
    if (n == 0 || n >= sizeof token)
        return false;
    token[n] = '\0';
    char* end = nullptr;
    double parsed = std::strtod(token, &end);
    if (end != token + n)
        return false;
    *value = parsed;
    return true;
}

bool raw_read_double(FILE* file, double* value)
{
    unsigned char bytes[sizeof(double)];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t k = 0; k < sizeof bytes / 2; k++) {
            unsigned char t = bytes[k];
            bytes[k] = bytes[sizeof bytes - 1 - k];
            bytes[sizeof bytes - 1 - k] = t;
        }
    }
    std::memcpy(value, bytes, sizeof bytes);
    return true;
}

void raw_bad_value()
{
    std::fputs("Error: bad rawfile\n", cp_cur_err);
}

// One value (real) or pair (complex) of a vector at a point.
void raw_read_value(FILE* file, bool ascii, bool real, double* re, double* im)
{
    *re = *im = 0.0;
    if (ascii) {
        if (!raw_read_number(file, re))
            raw_bad_value();
        if (!real && !raw_read_number(file, im, true))
            raw_bad_value();
        return;
    }
    if (!raw_read_double(file, re))
        raw_bad_value();
    if (!real && !raw_read_double(file, im))
        raw_bad_value();
}

// The plot's vectors from newest-first into file order.
void raw_file_order(plot_record* plot)
{
    vec_record* reversed = nullptr;
    while (vec_record* v = plot->pl_dvecs) {
        plot->pl_dvecs = v->vr_next;
        v->vr_next = reversed;
        reversed = v;
    }
    plot->pl_dvecs = reversed;
}

void raw_read_points(FILE* file, plot_record* plot, const RawSection& section, bool ascii)
{
    for (int i = 0; i < section.points; i++) {
        if (ascii) {
            double index = 0.0;
            if (!raw_read_number(file, &index))
                raw_bad_value();
        }
        for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
            bool real = (v->vr_flags & VF_REAL) != 0;
            bool present = i < v->vr_length;
            if (!present && !section.padded)
                continue;
            double re = 0.0;
            double im = 0.0;
            raw_read_value(file, ascii, real, &re, &im);
            if (!present)
                continue;
            if (real) {
                v->vr_real[i] = re;
            } else {
                v->vr_complex[i].real = re;
                v->vr_complex[i].imag = im;
            }
        }
    }
}

// The vector of one variable line, linked at the head of the plot.
void raw_make_vector(plot_record* plot, RawSection& section, const std::string& line)
{
    std::vector<std::string> words = raw_split_variable(line);
    auto* v = static_cast<vec_record*>(mem_alloc(sizeof(vec_record)));
    v->vr_flags = section.flags;
    v->vr_plot = plot;
    v->vr_length = section.points;
    std::string name;
    if (words.size() < 2) {
        std::fprintf(cp_cur_err, "Error: bad var line %s\n", line.c_str());
        name = "no vars\n";
    } else {
        name = words[1];
    }
    if (words.size() < 3)
        std::fprintf(cp_cur_err, "Error: bad var line %s\n", line.c_str());
    else
        v->vr_type = vec_type_by_name(words[2].c_str());
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        if (const char* abbrev = vec_type_abbrev(v->vr_type))
            name = std::string(abbrev) + "(" + name + ")";
    }
    v->vr_name = txt_clone(name.c_str());

    bool ownShape = false;
    for (size_t k = 3; k < words.size(); k++) {
        const std::string& word = words[k];
        const char* text = word.c_str();
        if (txt_is_prefix("min=", text) || txt_is_prefix("max=", text)) {
            bool isMin = text[1] == 'i';
            const char* number = text + 4;
            char* end = nullptr;
            double value = std::strtod(number, &end);
            if (end == number || *end)
                std::fprintf(cp_cur_err, "Error: bad arg %s\n", text);
            else if (isMin)
                v->vr_min = value;
            else
                v->vr_max = value;
            v->vr_flags |= isMin ? VF_MINGIVEN : VF_MAXGIVEN;
        } else if (txt_is_prefix("color=", text)) {
            v->vr_color = raw_color_text(text + 6);
        } else if (txt_is_prefix("scale=", text)) {
            section.scaleNames.emplace_back(v, text + 6);
        } else if (txt_is_prefix("grid=", text)) {
            v->vr_gridtype = static_cast<int>(std::strtol(text + 5, nullptr, 10));
        } else if (txt_is_prefix("plot=", text)) {
            v->vr_plottype = static_cast<int>(std::strtol(text + 5, nullptr, 10));
        } else if (txt_is_prefix("dims=", text)) {
            int sizes[VEC_MAXDIMS];
            int count = 0;
            if (dims_parse(text + 5, sizes, &count) != 0) {
                std::fputs("Warning: syntax error in dimensions, ignored.\n", cp_cur_err);
                continue;
            }
            long long product = 1;
            for (int d = 0; d < count; d++)
                product = product * sizes[d] > static_cast<long long>(INT_MAX) ? INT_MAX + 1LL : product * sizes[d];
            if (count == 0 || product > v->vr_length)
                continue;
            v->vr_numdims = count;
            for (int d = 0; d < count; d++)
                v->vr_dims[d] = sizes[d];
            v->vr_length = static_cast<int>(product);
            ownShape = true;
        } else {
            std::fprintf(cp_cur_err, "Warning: bad var param %s\n", text);
        }
    }
    if (!ownShape) {
        v->vr_numdims = section.numdims;
        for (int d = 0; d < VEC_MAXDIMS; d++)
            v->vr_dims[d] = section.dims[d];
    }
    v->vr_capacity = section.points;
    if (section.points > 0) {
        if (v->vr_flags & VF_REAL)
            v->vr_real = mem_alloc_array<double>(static_cast<size_t>(section.points));
        else
            v->vr_complex = mem_alloc_array<ComplexValue>(static_cast<size_t>(section.points));
    }
    if (!plot->pl_dvecs)
        plot->pl_scalevec = v;
    if (section.ordered) {
        vec_record** tail = &plot->pl_dvecs;
        while (*tail)
            tail = &(*tail)->vr_next;
        *tail = v;
    } else {
        v->vr_next = plot->pl_dvecs;
        plot->pl_dvecs = v;
    }
}

// Each "scale=" name of the section becomes its vector's own scale.
void raw_resolve_scales(plot_record* plot, RawSection& section)
{
    for (auto& [v, name] : section.scaleNames) {
        vec_record* found = nullptr;
        for (vec_record* s = plot->pl_dvecs; s && !found; s = s->vr_next) {
            if (txt_equal_nocase(s->vr_name, name.c_str()))
                found = s;
        }
        if (!found)
            std::fprintf(cp_cur_err, "Error: no such vector %s\n", name.c_str());
        v->vr_scale = found;
    }
    section.scaleNames.clear();
}

void raw_commands_in_order(plot_record* plot)
{
    if (plot)
        plot->pl_commands = wordlist_reverse(plot->pl_commands);
}

void raw_free_plots(plot_record* plots)
{
    while (plots) {
        plot_record* next = plots->pl_link;
        // Not in the plot list: freed directly, vectors and all.
        while (vec_record* v = plots->pl_dvecs) {
            plots->pl_dvecs = v->vr_next;
            mem_release(v->vr_name);
            mem_release(v->vr_real);
            mem_release(v->vr_complex);
            mem_release(v);
        }
        mem_release(plots->pl_caption);
        mem_release(plots->pl_label);
        mem_release(plots->pl_timestamp);
        mem_release(plots->pl_id);
        wordlist_free(plots->pl_commands);
        cp_free_vars(plots->pl_env);
        mem_release(plots);
        plots = next;
    }
}

// A deftype command of a "Command:" line: only that command, run directly
// with the words of the line, so that a file can never run anything else
// (no ";", redirection or substitution).
void raw_run_deftype(const std::string& value)
{
    // Control characters of the file are blanks here: the command lexer
    // reads ^D as the end of the input, which would quit the session.
    std::string text = value;
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            c = ' ';
    }
    if (text.find_first_not_of(" \t") == std::string::npos)
        return;
    WordListNode* words = cp_lex_line(text.c_str());
    for (WordListNode* w = words; w; w = w->next) {
        for (char* p = w->word; p && *p; p++)
            *p = static_cast<char>(*p & 0x7f);
    }
    if (words && words->word && std::strcmp(words->word, "deftype") == 0) {
        int count = 0;
        for (WordListNode* w = words->next; w; w = w->next)
            count++;
        if (count >= 3)
            com_deftype(words->next);
        else
            std::fprintf(cp_cur_err, "%s: too few args.\n", "deftype");
    }
    wordlist_free(words);
}

bool raw_first_word_is(const std::string& text, const char* word)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        i++;
    size_t n = std::strlen(word);
    return text.compare(i, n, word) == 0
           && (i + n == text.size() || std::isspace(static_cast<unsigned char>(text[i + n])));
}

long raw_file_size(FILE* file)
{
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return size;
}

// A section that ended without its data block: its vectors still go into
// file order and get their own scales.
void raw_finish_plot(plot_record* plot, RawSection& section)
{
    if (!plot)
        return;
    if (!section.ordered)
        raw_file_order(plot);
    section.ordered = true;
    raw_resolve_scales(plot, section);
}

// --- The header lines, one reader each ---

// What the reading of one file keeps from line to line.
struct RawReader {
    FILE* file;
    long fileSize;
    double budget;  // values the file may still declare
    plot_record* plots = nullptr;
    plot_record* current = nullptr;
    RawSection section;
};

// Each reader takes its line; false aborts the load (the caller releases
// the plots read so far).
using RawLineReader = bool (*)(RawReader& r, const std::string& line);

bool raw_line_title(RawReader& r, const std::string& line)
{
    r.section.title = raw_value(line);
    return true;
}

bool raw_line_date(RawReader& r, const std::string& line)
{
    r.section.date = raw_value(line);
    r.section.haveDate = true;
    return true;
}

// "Plotname:" ends the section before and begins a new plot.
bool raw_line_plotname(RawReader& r, const std::string& line)
{
    raw_commands_in_order(r.current);
    raw_finish_plot(r.current, r.section);
    auto* plot = static_cast<plot_record*>(mem_alloc(sizeof(plot_record)));
    plot->pl_label = txt_clone(raw_value(line).c_str());
    plot->pl_caption = txt_clone(r.section.title.c_str());
    plot->pl_timestamp = txt_clone(r.section.haveDate ? r.section.date.c_str() : current_date_text());
    plot->pl_link = r.plots;
    r.plots = r.current = plot;
    RawSection& section = r.section;
    section.flags = VF_PERMANENT;
    section.points = 0;
    section.variables = 0;
    section.numdims = 0;
    section.padded = true;
    section.ordered = false;
    return true;
}

bool raw_line_flags(RawReader& r, const std::string& line)
{
    std::string value = raw_value(line);
    for (char& c : value) {
        if (c == ',')
            c = ' ';
    }
    WordListNode* words = cp_lex_line(value.c_str());
    for (WordListNode* w = words; w; w = w->next) {
        if (!w->word)
            continue;
        for (char* p = w->word; *p; p++)
            *p = static_cast<char>(*p & 0x7f);
        if (txt_equal_nocase(w->word, "real"))
            r.section.flags |= VF_REAL;
        else if (txt_equal_nocase(w->word, "complex"))
            r.section.flags |= VF_COMPLEX;
        else if (txt_equal_nocase(w->word, "unpadded"))
            r.section.padded = false;
        else if (txt_equal_nocase(w->word, "padded"))
            r.section.padded = true;
        else
            std::fprintf(cp_cur_err, "Warning: unknown flag %s\n", w->word);
    }
    wordlist_free(words);
    return true;
}

bool raw_line_variable_count(RawReader& r, const std::string& line)
{
    r.section.variables = raw_count(line);
    return true;
}

bool raw_line_point_count(RawReader& r, const std::string& line)
{
    r.section.points = raw_count(line);
    return true;
}

// "Dimensions:" after "No. Points:", and only when their product is the
// number of points.
bool raw_line_dimensions(RawReader& r, const std::string& line)
{
    RawSection& section = r.section;
    if (section.points == 0) {
        std::fputs("Error: misplaced Dimensions: line\n", cp_cur_err);
        return true;
    }
    int sizes[VEC_MAXDIMS];
    int count = 0;
    section.numdims = 0;
    if (dims_parse(raw_value(line).c_str(), sizes, &count) != 0) {
        std::fputs("Warning: syntax error in dimensions, ignored.\n", cp_cur_err);
        return true;
    }
    long long product = 1;
    for (int d = 0; d < count && product <= INT_MAX; d++)
        product *= sizes[d];
    if (count == 0 || product != section.points) {
        std::fputs("Warning: dimensions inconsistent with no. of points, ignored.\n", cp_cur_err);
        return true;
    }
    section.numdims = count;
    for (int d = 0; d < count; d++)
        section.dims[d] = sizes[d];
    return true;
}

// "Command:" lines are kept with the plot; a deftype runs at once.
bool raw_line_command(RawReader& r, const std::string& line)
{
    std::string value = raw_value(line);
    if (r.current) {
        auto* word = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
        word->word = txt_clone(value.c_str());
        word->next = r.current->pl_commands;
        if (r.current->pl_commands)
            r.current->pl_commands->prev = word;
        r.current->pl_commands = word;
    } else {
        std::fputs("Error: misplaced Command: line\n", cp_cur_err);
    }
    if (raw_first_word_is(value, "deftype"))
        raw_run_deftype(value);
    return true;
}

// "Option:" lines become variables of the plot, in the order written.
bool raw_line_option(RawReader& r, const std::string& line)
{
    if (!r.current) {
        std::fputs("Error: misplaced Option: line\n", cp_cur_err);
        return true;
    }
    WordListNode* words = cp_lex_line(raw_value(line).c_str());
    var_record* vars = words ? cp_parse_setform(words) : nullptr;
    wordlist_free(words);
    // The set form gives them last word first.
    var_record* ordered = nullptr;
    while (vars) {
        var_record* v = vars;
        vars = v->next;
        v->next = ordered;
        ordered = v;
    }
    var_record** tail = &r.current->pl_env;
    while (*tail)
        tail = &(*tail)->next;
    *tail = ordered;
    return true;
}

// "Variables:" makes the section's vectors, once the declared size is
// known to fit the file.
bool raw_line_variables(RawReader& r, const std::string& line)
{
    RawSection& section = r.section;
    if (!r.current) {
        std::fputs("Error: no plot name given\n", cp_cur_err);
        return false;
    }
    if (static_cast<double>(section.points) * (section.variables > 0 ? section.variables : 1) > r.budget) {
        std::fputs("Error: bad rawfile\n", cp_cur_err);
        std::fprintf(cp_cur_err, "Error: %d points of %d variables can't be in a file of %ld bytes\n",
                     section.points, section.variables, r.fileSize);
        return false;
    }
    r.budget -= static_cast<double>(section.points) * section.variables;
    if (section.numdims == 0) {
        section.numdims = 1;
        section.dims[0] = section.points;
    }
    if (section.flags & VF_REAL)
        section.flags = static_cast<uint16_t>(section.flags & ~VF_COMPLEX);
    else
        section.flags |= VF_COMPLEX;
    std::string rest = raw_value(line);
    bool sameLine = rest.find_first_not_of(" \t") != std::string::npos;
    for (int k = 0; k < section.variables; k++) {
        std::string variable;
        if (k == 0 && sameLine)
            variable = rest;
        else if (!raw_read_line(r.file, &variable))
            break;
        raw_make_vector(r.current, section, variable);
    }
    return true;
}

// "Values:" or "Binary:" reads the section's points.
bool raw_line_data(RawReader& r, const std::string& line)
{
    if (!r.current) {
        std::fputs("Error: no plot name given\n", cp_cur_err);
        return false;
    }
    raw_finish_plot(r.current, r.section);
    // Every point takes at least one value (its index, or a vector's
    // value): a count beyond what the file holds is no data block.
    int vectors = 0;
    for (const vec_record* v = r.current->pl_dvecs; v; v = v->vr_next)
        vectors++;
    if (static_cast<double>(r.section.points) * (vectors > 0 ? vectors : 1) > r.budget + RAW_VALUES_SLACK) {
        std::fputs("Error: bad rawfile\n", cp_cur_err);
        return false;
    }
    bool asciiBlock = line[0] == 'v' || line[0] == 'V';
    raw_read_points(r.file, r.current, r.section, asciiBlock);
    return true;
}

struct RawLineKind {
    const char* keyword;
    RawLineReader read;
};

// Columns: the keyword a header line begins with (in any case), its
// reader. The first keyword that matches wins.
const RawLineKind RAW_LINE_KINDS[] = {
    { "title:", raw_line_title },
    { "date:", raw_line_date },
    { "plotname:", raw_line_plotname },
    { "flags:", raw_line_flags },
    { "no. variables:", raw_line_variable_count },
    { "no. points:", raw_line_point_count },
    { "dimensions:", raw_line_dimensions },
    { "command:", raw_line_command },
    { "option:", raw_line_option },
    { "variables:", raw_line_variables },
    { "values:", raw_line_data },
    { "binary:", raw_line_data },
};
static_assert(sizeof(RAW_LINE_KINDS) / sizeof(RAW_LINE_KINDS[0]) == 12);

// Reads the sections of an open file, each header line by its reader;
// null after an abort.
plot_record* raw_read_sections(FILE* file, long fileSize)
{
    RawReader r;
    r.file = file;
    r.fileSize = fileSize;
    r.budget = RAW_VALUES_PER_BYTE * (static_cast<double>(fileSize > 0 ? fileSize : 0) + RAW_VALUES_SLACK);
    std::string line;
    while (raw_read_line(file, &line)) {
        if (line.empty())
            continue;
        const RawLineKind* kind = nullptr;
        for (const RawLineKind& candidate : RAW_LINE_KINDS) {
            if (raw_starts_nocase(line, candidate.keyword)) {
                kind = &candidate;
                break;
            }
        }
        if (!kind)
            std::fprintf(cp_cur_err, "Error: strange line in rawfile:\n\"%s\"\nload aborted.\n", line.c_str());
        if (!kind || !kind->read(r, line)) {
            raw_free_plots(r.plots);
            return nullptr;
        }
    }
    raw_commands_in_order(r.current);
    raw_finish_plot(r.current, r.section);
    return r.plots;
}

} // namespace

plot_record* rawfile_load(const char* name)
{
    FILE* file = std::fopen(name, "r");
    if (!file) {
        std::perror(name);
        return nullptr;
    }
    bool ascii = false;
    std::string line;
    while (raw_read_line(file, &line)) {
        if (raw_starts_nocase(line, "values:")) {
            ascii = true;
            break;
        }
        if (raw_starts_nocase(line, "binary:"))
            break;
    }
    if (ascii) {
        std::rewind(file);
        std::fputs("\nASCII raw file\n", cp_cur_err);
    } else {
        std::fclose(file);
        file = std::fopen(name, "rb");
        if (!file) {
            std::perror(name);
            return nullptr;
        }
        std::fputs("\nbinary raw file\n", cp_cur_err);
    }
    long size = raw_file_size(file);
    plot_record* plots = nullptr;
    {
        RawReadScope scope;
        plots = raw_read_sections(file, size);
    }
    std::fclose(file);
    return plots;
}

int rawfile_vector_values(void* plot, const char* name, int length, double* values)
{
    vec_record* vector = vec_find_in_plot(static_cast<plot_record*>(plot), name);
    if (!vector)
        return PLOT_VECTOR_MISSING;
    if (vector->vr_length != length)
        return PLOT_VECTOR_OTHER_LENGTH;
    bool complex = (vector->vr_flags & VF_COMPLEX) != 0;
    for (int i = 0; i < length; i++)
        values[i] = complex ? vector->vr_complex[i].real : vector->vr_real[i];
    return PLOT_VECTOR_FOUND;
}

void* rawfile_state_plots(const char* name) { return rawfile_load(name); }

void* rawfile_next_plot(void* plot) { return static_cast<plot_record*>(plot)->pl_link; }

void rawfile_release_plots(void* plots)
{
    for (auto* plot = static_cast<plot_record*>(plots); plot;) {
        plot_record* next = plot->pl_link;
        plot_free_record(plot);
        plot = next;
    }
}
