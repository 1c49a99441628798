// The run-time raw file: an output plot written to the run driver's raw
// file while the analysis runs, in the raw data format that load reads.
//
// A section, in order:
//   1. at plotBegin the header: Title, Date, Plotname, Flags, No. Variables
//      and "No. Points: " followed by an eight-column placeholder
//      ("0       "), then "Variables:";
//   2. at the first point the variable lines and "Values:" or "Binary:";
//   3. one point per OUTpData: in ASCII "%d\t" with the point index and one
//      "\t%.15e" line per item; in binary one row of little-endian doubles
//      (pairs when any item is complex);
//   4. at plotEnd the count is written over the placeholder (or, on the
//      standard output, reported as "@@@ position count" on stderr).
// A write that fails stops the run (ft_stop_request) and marks it failed
// (ft_raw_write_error); the run driver reports the failure.
#include "frontend/output/output.h"

#include "frontend/vectors/vec_types.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"

#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

int ft_raw_write_error = 0;
long ft_raw_points_written = 0;
FILE* ft_raw_stdout_stream = nullptr;
long out_stdout_bytes = 0;

FILE* out_raw_stdout()
{
    return ft_raw_stdout_stream ? ft_raw_stdout_stream : stdout;
}

namespace {

enum : int { OUT_FILE_DIGITS = 15 };

bool out_file_is_stdout(const output_run* run)
{
    return run->or_file == out_raw_stdout();
}

void out_file_fail(output_run* run)
{
    if (ft_raw_write_error != OUT_WRITE_FAILED)
        std::fputs("Warning: rawfile write error !!\n", stderr);
    ft_raw_write_error = OUT_WRITE_FAILED;
    ft_stop_request = 1;
    (void)run;
}

// Writes bytes to the run's file; a short write is a write error.
bool out_file_bytes(output_run* run, const void* data, size_t size)
{
    if (ft_raw_write_error == OUT_WRITE_FAILED || !run->or_file)
        return false;
    size_t written = std::fwrite(data, 1, size, run->or_file);
    if (out_file_is_stdout(run))
        out_stdout_bytes += static_cast<long>(written);
    if (written != size || std::ferror(run->or_file)) {
        out_file_fail(run);
        return false;
    }
    return true;
}

bool out_file_text(output_run* run, const std::string& text)
{
    return out_file_bytes(run, text.data(), text.size());
}

// A bounded formatted piece (numbers and short texts only).
template <typename... Args>
bool out_file_format(output_run* run, const char* format, Args... args)
{
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n < 0)
        return false;
    size_t size = static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1;
    return out_file_bytes(run, buffer, size);
}

// The variable line of one item: the name forms of the run-time file.
std::string out_file_variable_line(int index, const output_item& item)
{
    std::string name = item.oi_name ? item.oi_name : "";
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about a
    // literal + std::string.
    std::string line = "\t";
    line += std::to_string(index);
    line += '\t';
    size_t branch = name.find("#branch");
    int type = out_vector_type(name.c_str());
    bool named = txt_equal_nocase(name.c_str(), "time") || txt_equal_nocase(name.c_str(), "frequency")
                 || txt_equal_nocase(name.c_str(), "temp-sweep") || txt_equal_nocase(name.c_str(), "res-sweep")
                 || (name[0] == '@' && type == SV_ADMITTANCE);
    if (branch != std::string::npos) {
        line += "i(" + name.substr(0, branch) + ")\t";
        line += vec_type_name(SV_CURRENT);
    } else if (named) {
        line += name + "\t";
        const char* typeName = vec_type_name(type);
        line += typeName ? typeName : "notype";
    } else {
        line += "v(" + name + ")\t";
        line += vec_type_name(SV_VOLTAGE);
    }
    if (item.oi_grid == 3)
        line += "\tgrid=3";
    line += "\n";
    return line;
}

// One value: an ASCII line, or one or two doubles of the binary row.
void out_file_value(output_run* run, double real, double imag, bool complex)
{
    if (!run->or_binary) {
        if (complex)
            out_file_format(run, "\t%.*e,%.*e\n", OUT_FILE_DIGITS, real, OUT_FILE_DIGITS, imag);
        else
            out_file_format(run, "\t%.*e\n", OUT_FILE_DIGITS, real);
        return;
    }
    run->or_row[run->or_row_fill++] = real;
    if (complex)
        run->or_row[run->or_row_fill++] = imag;
}

// The row in the file's byte order: little-endian IEEE-754 doubles.
void out_file_row(output_run* run)
{
    if constexpr (std::endian::native == std::endian::big) {
        for (int i = 0; i < run->or_row_fill; i++) {
            unsigned char bytes[sizeof(double)];
            std::memcpy(bytes, &run->or_row[i], sizeof bytes);
            for (size_t k = 0; k < sizeof bytes / 2; k++) {
                unsigned char t = bytes[k];
                bytes[k] = bytes[sizeof bytes - 1 - k];
                bytes[sizeof bytes - 1 - k] = t;
            }
            std::memcpy(&run->or_row[i], bytes, sizeof bytes);
        }
    }
    out_file_bytes(run, run->or_row, static_cast<size_t>(run->or_row_fill) * sizeof(double));
    run->or_row_fill = 0;
}

} // namespace

void out_file_header(output_run* run)
{
    run->or_complex = 0;
    for (int i = 0; i < run->or_item_count; i++) {
        if (run->or_items[i].oi_type == IF_COMPLEX)
            run->or_complex = 1;
    }
    std::string header;
    header += "Title: " + std::string(run->or_title ? run->or_title : "") + "\n";
    header += "Date: " + std::string(current_date_text()) + "\n";
    header += "Plotname: " + std::string(run->or_plot_name ? run->or_plot_name : "") + "\n";
    header += std::string("Flags: ") + (run->or_complex ? "complex" : "real") + "\n";
    header += "No. Variables: " + std::to_string(run->or_item_count) + "\n";
    header += "No. Points: ";
    long before = out_file_is_stdout(run) ? out_stdout_bytes : 0;
    out_file_text(run, header);
    if (run->or_file)
        std::fflush(run->or_file);
    long position = out_file_is_stdout(run) || !run->or_file ? -1 : std::ftell(run->or_file);
    if (out_file_is_stdout(run))
        run->or_count_pos = before + static_cast<long>(header.size());
    else
        run->or_count_pos = position > 0 ? position : static_cast<long>(header.size());
    out_file_text(run, "0       \n");
    out_file_text(run, "Variables:\n");
    std::printf("No. of Data Columns : %d  \n", run->or_item_count);
    out_last_report = static_cast<long>(std::clock() / (CLOCKS_PER_SEC / 1000));
}

void out_file_variables(output_run* run)
{
    std::string lines;
    for (int i = 0; i < run->or_item_count; i++)
        lines += out_file_variable_line(i, run->or_items[i]);
    lines += run->or_binary ? "Binary:\n" : "Values:\n";
    out_file_text(run, lines);
    if (run->or_binary && !run->or_row) {
        size_t perItem = run->or_complex ? 2 : 1;
        run->or_row = static_cast<double*>(
            mem_alloc(static_cast<size_t>(run->or_item_count > 0 ? run->or_item_count : 1) * perItem * sizeof(double)));
    }
}

void out_file_point(output_run* run, const ParamValue* reference, const ParamValue* values)
{
    bool complex = run->or_complex != 0;
    if (!run->or_binary)
        out_file_format(run, "%d\t", run->or_points - 1);
    run->or_row_fill = 0;
    if (run->or_ref_index >= 0) {
        const output_item& ref = run->or_items[run->or_ref_index];
        double real = 0.0;
        double imag = 0.0;
        if (reference) {
            if (ref.oi_type == IF_COMPLEX) {
                real = reference->cValue.real;
                imag = reference->cValue.imag;
            } else {
                real = reference->rValue;
            }
        }
        out_file_value(run, real, imag, complex);
    }
    int available = values ? values->v.numValue : 0;
    for (int i = 0; i < run->or_item_count; i++) {
        output_item* item = &run->or_items[i];
        if (i == run->or_ref_index)
            continue;
        double real = 0.0;
        double imag = 0.0;
        if (item->oi_regular) {
            int index = item->oi_index;
            if (item->oi_type == IF_REAL) {
                if (index >= 0 && index < available)
                    real = values->v.vec.rVec[index];
            } else if (item->oi_type == IF_COMPLEX) {
                if (index >= 0 && index < available) {
                    real = values->v.vec.cVec[index].real;
                    imag = values->v.vec.cVec[index].imag;
                }
            } else {
                std::fputs("OUTpData: unsupported data type\n", stderr);
                continue;
            }
        } else if (!out_special_value(run, item, &real, &imag)) {
            if (run->or_points == 1)
                std::fprintf(stderr, "Warning: unrecognized variable - %s\n", item->oi_name);
            real = imag = 0.0;
        }
        out_file_value(run, real, imag, complex);
    }
    if (run->or_binary)
        out_file_row(run);
    ft_raw_points_written++;
}

void out_file_end(output_run* run)
{
    if (run->or_file) {
        if (out_file_is_stdout(run)) {
            std::fprintf(stderr, "@@@ %ld %d\n", run->or_count_pos, run->or_points);
        } else if (ft_raw_write_error != OUT_WRITE_FAILED) {
            long kept = std::ftell(run->or_file);
            bool ok = kept >= 0 && std::fseek(run->or_file, run->or_count_pos, SEEK_SET) == 0
                      && std::fprintf(run->or_file, "%d", run->or_points) > 0
                      && std::fseek(run->or_file, kept, SEEK_SET) == 0;
            if (!ok)
                out_file_fail(run);
            std::printf("\nNo. of Data Rows : %d\n", run->or_points);
        }
        if (std::fflush(run->or_file) != 0 && ft_raw_write_error != OUT_WRITE_FAILED)
            out_file_fail(run);
    }
    mem_release(run->or_row);
    run->or_row = nullptr;
    run->or_row_fill = 0;
}
