// Writing one raw-file section for a plot (the write command's writer).
//
// Padding: vectors shorter than the section's point count (the greatest
// length) get zero values for their missing points, unless the flag
// variable nopadding is set; then they are simply skipped there, and their
// length is carried by their " dims=" attribute.
#include "frontend/rawfile/rawfile.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns a plot into one section of a raw file: a text header, then the values point by point.
// rawfile_write scans the vectors once to find the longest, whose length and shape stand for the
// whole section, and the helpers describe the other vectors relative to that shape. The Variables
// lines and the data loop both walk the plot's vector list, so the list must have its final order
// before either runs. Header and data are built as strings and written with fwrite, and one flag
// carries a failure through to the return value. The plot is changed on the way: its list order,
// and the dimensions of its simple vectors.
enum : int { RAW_DEFAULT_DIGITS = 15 };

std::string raw_format(const char* format, int digits, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, digits, value);
    return buffer;
}

// One variable's value as the words of an "Option:" line.
std::string raw_option_value(const var_record* v)
{
    switch (v->kind) {
    case CP_BOOL: return "TRUE";
    case CP_INT: return std::to_string(v->value.integer);
    case CP_DOUBLE: {
        char buffer[64];
        // %G keeps six significant digits, so 1234567.0 is written as 1.23457E+06.
        std::snprintf(buffer, sizeof buffer, "%G", v->value.real);
        return buffer;
    }
    case CP_TEXT: return v->value.text ? v->value.text : "";
    case CP_LIST: {
        // Elements are formatted by recursion, so lists may nest. A list of 1 and 2 gives "( 1 2
        // )", an empty one "( )".
        std::string text = "(";
        for (const var_record* e = v->value.list; e; e = e->next) {
            text += ' ';
            text += raw_option_value(e);
        }
        return text + " )";
    }
    default: return "";
    }
}

// The counts are compared first, so the loop reads only entries that both shapes use. Order
// matters: 2,3 and 3,2 differ.
bool raw_same_shape(const vec_record* v, int numdims, const int* dims)
{
    if (v->vr_numdims != numdims)
        return false;
    for (int i = 0; i < numdims; i++) {
        if (v->vr_dims[i] != dims[i])
            return false;
    }
    return true;
}

// The shape passed in is the section's, not the vector's own; a vector is given a dims attribute
// only where it departs from it.
std::string raw_variable_line(int index, const vec_record* v, int numdims, const int* dims)
{
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about a
    // literal + std::string.
    std::string line = "\t";
    line += std::to_string(index);
    line += '\t';
    std::string name = v->vr_name ? v->vr_name : "";
    // A current is written as i(name), without "#branch"; one named i(...)
    // already (as a loaded file gives them) keeps its name, so that writing
    // back what was loaded does not nest the i( ).
    const bool named_as_current = name.size() > 3 && (name[0] == 'i' || name[0] == 'I') && name[1] == '(' &&
                                  name.back() == ')';
    // A current named v1#branch becomes i(v1), while i(v1) stays as it is. The size test asks for
    // at least one character between the parentheses, so a bare "i()" does not count as already
    // wrapped.
    if (v->vr_type == SV_CURRENT && !named_as_current) {
        size_t branch = name.find("#branch");
        if (branch != std::string::npos)
            name.erase(branch, 7);
        name = "i(" + name + ")";
    }
    const char* typeName = vec_type_name(v->vr_type);
    line += name + "\t" + (typeName ? typeName : "notype");
    char buffer[64];
    if (v->vr_flags & VF_MINGIVEN) {
        std::snprintf(buffer, sizeof buffer, " min=%e", v->vr_min);
        line += buffer;
    }
    if (v->vr_flags & VF_MAXGIVEN) {
        std::snprintf(buffer, sizeof buffer, " max=%e", v->vr_max);
        line += buffer;
    }
    if (v->vr_color)
        line += std::string(" color=") + v->vr_color;
    // A grid or plot type of zero adds no attribute, so a missing attribute stands for zero.
    if (v->vr_gridtype)
        line += " grid=" + std::to_string(v->vr_gridtype);
    if (v->vr_plottype)
        line += " plot=" + std::to_string(v->vr_plottype);
    // In a section of 10 points a one-dimensional vector of 5 points differs in its only dimension
    // and gets the attribute; one of 10 points does not.
    if (!raw_same_shape(v, numdims, dims)) {
        // The text belongs to this function and is released once it has been copied into the line.
        char* text = dims_to_text(v->vr_dims, v->vr_numdims);
        line += std::string(" dims=") + text;
        mem_release(text);
    }
    return line + "\n";
}

// Moves the plot's scale (or keeps the first vector) to the front.
void raw_scale_first(plot_record* plot)
{
    vec_record* scale = plot->pl_scalevec;
    if (!scale || plot->pl_dvecs == scale)
        return;
    // The walk keeps the address of the pointer that leads to the scale, so unlinking needs no
    // separate predecessor. A scale that is not in the list leaves the list untouched.
    vec_record** link = &plot->pl_dvecs;
    while (*link && *link != scale)
        link = &(*link)->vr_next;
    if (!*link)
        return;
    *link = scale->vr_next;
    // The old head must be stored in the scale before the list head is overwritten, or the rest of
    // the list is lost. The list a, b, s becomes s, a, b.
    scale->vr_next = plot->pl_dvecs;
    plot->pl_dvecs = scale;
}

void raw_put_double(std::string* out, double value)
{
    unsigned char bytes[sizeof(double)];
    std::memcpy(bytes, &value, sizeof bytes);
    // The format is little-endian, so a big-endian host reverses the eight bytes and other hosts
    // append them as they lie in memory.
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t k = 0; k < sizeof bytes / 2; k++) {
            unsigned char t = bytes[k];
            bytes[k] = bytes[sizeof bytes - 1 - k];
            bytes[sizeof bytes - 1 - k] = t;
        }
    }
    out->append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace

int rawfile_write(const char* name, plot_record* plot, int append, int binary)
{
    bool padded = !cp_getvar("nopadding", CP_BOOL, nullptr);
    // Tested before the file is opened, so an empty plot does not truncate an existing file.
    if (!plot || !plot->pl_dvecs) {
        std::fputs("Error: plot is empty, nothing written.\n", cp_cur_err);
        return 1;
    }
    const char* mode = binary ? (append ? "ab" : "wb") : (append ? "a" : "w");
    FILE* file = std::fopen(name, mode);
    if (!file) {
        std::perror(name);
        return 1;
    }
    std::fputs(binary ? "binary raw file\n" : "ASCII raw file\n", cp_cur_out);

    bool complex = false;
    int points = 0;
    int count = 0;
    const vec_record* longest = nullptr;
    for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        // The single dimension is set to the length here so that the later shape comparison sees a
        // short vector as different.
        if (v->vr_numdims <= 1) {
            v->vr_numdims = 1;
            v->vr_dims[0] = v->vr_length;
        }
        // One complex vector makes the whole section complex; real vectors then get an imaginary
        // part of zero.
        if (v->vr_flags & VF_COMPLEX)
            complex = true;
        // Among vectors of equal length the first one gives the shape. The null test picks a
        // vector even when all lengths are zero, so the pointer is valid after the loop.
        if (!longest || v->vr_length > points) {
            longest = v;
            points = v->vr_length;
        }
        count++;
    }
    int numdims = longest->vr_numdims;
    int dims[VEC_MAXDIMS];
    for (int i = 0; i < VEC_MAXDIMS; i++)
        dims[i] = longest->vr_dims[i];

    std::string header;
    header += std::string("Title: ") + (plot->pl_caption ? plot->pl_caption : "") + "\n";
    header += std::string("Date: ") + (plot->pl_timestamp ? plot->pl_timestamp : "") + "\n";
    header += std::string("Plotname: ") + (plot->pl_label ? plot->pl_label : "") + "\n";
    header += std::string("Flags: ") + (complex ? "complex" : "real") + (padded ? "" : " unpadded") + "\n";
    header += "No. Variables: " + std::to_string(count) + "\n";
    header += "No. Points: " + std::to_string(points) + "\n";
    if (numdims > 1) {
        char* text = dims_to_text(dims, numdims);
        header += std::string("Dimensions: ") + text + "\n";
        mem_release(text);
    }
    for (const WordListNode* c = plot->pl_commands; c; c = c->next)
        header += std::string("Command: ") + (c->word ? c->word : "") + "\n";
    for (const var_record* v = plot->pl_env; v; v = v->next) {
        // A flag is written by its name alone. The word TRUE appears only for a flag inside a
        // list.
        if (v->kind == CP_BOOL)
            header += std::string("Option: ") + v->name + "\n";
        else
            header += std::string("Option: ") + v->name + " = " + raw_option_value(v) + "\n";
    }
    header += "Variables:\n";
    // Must come before the Variables lines and the data loop, which have to agree on the order.
    // Count, length and shape are already known and do not depend on it.
    raw_scale_first(plot);
    int index = 0;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
        header += raw_variable_line(index++, v, numdims, dims);
    header += binary ? "Binary:\n" : "Values:\n";
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();

    // A negative precision selects the default. The digits are those after the decimal point and
    // affect ASCII output only.
    int digits = ft_rawfile_precision >= 0 ? ft_rawfile_precision : RAW_DEFAULT_DIGITS;
    std::string block;
    for (int i = 0; i < points && ok; i++) {
        block.clear();
        if (!binary) {
            block += ' ';
            block += std::to_string(i);
        }
        for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
            bool present = i < v->vr_length;
            // With lengths 3 and 5 and no padding, points 3 and 4 hold a value of the second
            // vector only; with padding the first contributes zeros.
            if (!present && !padded)
                continue;
            bool isReal = (v->vr_flags & VF_REAL) != 0;
            double re = 0.0;
            double im = 0.0;
            if (present) {
                if (isReal) {
                    re = v->vr_real[i];
                } else {
                    re = v->vr_complex[i].real;
                    im = v->vr_complex[i].imag;
                }
            }
            if (binary) {
                raw_put_double(&block, re);
                // Written for real vectors too, where it is still 0.0, so that each value in a
                // complex section takes 16 bytes.
                if (complex)
                    raw_put_double(&block, im);
            } else if (!complex) {
                block += raw_format("\t%.*e\n", digits, re);
            } else if (isReal) {
                // A real value in a complex section gets a fixed imaginary text: 1.5 with 2 digits
                // becomes 1.50e+00,0.0.
                block += raw_format("\t%.*e,0.0\n", digits, re);
            } else {
                block += raw_format("\t%.*e", digits, re) + raw_format(",%.*e\n", digits, im);
            }
        }
        if (!binary)
            block += "\n";
        ok = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    }
    // Closing flushes buffered data, so it can fail after each fwrite has succeeded. It runs after
    // a failed write as well, so the file does not stay open.
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        std::perror(name);
        return 1;
    }
    return 0;
}
