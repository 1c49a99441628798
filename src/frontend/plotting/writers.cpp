/*
 * Turns a linked chain of vectors into a text table and, for gnuplot, a script that plots it.
 * ft_write_gnuplot checks its input before it creates a file, writes the script, then the table,
 * and starts gnuplot only when both are closed without error. ft_write_simple writes the same
 * table and stops there. The script addresses the table by column number, so both must walk the
 * chain in the same order. Failures are reported and counted through run_error_count, since
 * neither writer returns a status.
 */
#include "frontend/plotting/writers.h"

#include "frontend/plotting/plot_driver.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// posix_spawnp takes the child's environment as an argument, and POSIX leaves the declaration of
// this variable to the program.
extern char** environ;

namespace {

enum : int { GNUPLOT_MAX_VECTORS = 64 };

// The flag decides which of the two arrays holds the values; the imaginary part of a complex
// vector is dropped.
double writer_real(const vec_record* v, int i)
{
    return (v->vr_flags & VF_COMPLEX) ? v->vr_complex[i].real : v->vr_real[i];
}

// One number as "% e " writes it (a blank for the sign of a number that is
// not negative), into the buffer; the end. to_chars gives printf's digits,
// correctly rounded, in about a third of the time.
char* writer_number(char* out, double value)
{
    // NaN and infinity are left to snprintf, so that they look as printf writes them, for example
    // " nan ".
    if (!std::isfinite(value))
        return out + std::snprintf(out, 32, "% e ", value);
    // signbit also sees the sign of -0.0, which to_chars writes as a minus; a comparison with zero
    // would put a blank before it. 1.5 becomes " 1.500000e+00 " and -1.5 becomes "-1.500000e+00 ".
    if (!std::signbit(value))
        *out++ = ' ';
    out = std::to_chars(out, out + 31, value, std::chars_format::scientific, 6).ptr;
    *out++ = ' ';
    return out;
}

// The rows of the data file, up to the longest scale.
void writer_data_rows(FILE* file, const vec_record* vectors)
{
    int rows = 0;
    for (const vec_record* v = vectors; v; v = v->vr_link) {
        // A vector without a scale serves as its own, so its two columns are equal.
        const vec_record* scale = v->vr_scale ? v->vr_scale : v;
        rows = std::max(rows, scale->vr_length);
    }
    std::vector<char> line;
    for (int i = 0; i < rows; i++) {
        line.clear();
        for (const vec_record* v = vectors; v; v = v->vr_link) {
            const vec_record* scale = v->vr_scale ? v->vr_scale : v;
            // Both lengths are tested because rows run to the longest scale of the whole chain.
            // With a scale of 3 points and a vector of 2, the third row holds nan twice, which
            // keeps the later columns in place.
            const bool present = i < v->vr_length && i < scale->vr_length;
            // Holds two numbers of at most 15 characters each, such as "-1.234567e-308 ".
            char pair[80];
            char* end = writer_number(pair, present ? writer_real(scale, i) : NAN);
            end = writer_number(end, present ? writer_real(v, i) : NAN);
            line.insert(line.end(), pair, end);
        }
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), file);
    }
}

// A file that cannot be opened or written fails the command, and a batch
// run with it.
FILE* writer_open(const std::string& name, const char* base)
{
    FILE* file = std::fopen(name.c_str(), "w");
    if (!file) {
        std::perror(base);
        run_error_count();
    }
    return file;
}

// Closes a written file; false, after the system's message with the name,
// when a write failed (a full disk).
bool writer_close(FILE* file, const std::string& name)
{
    bool failed = std::ferror(file) != 0;
    // Read before fclose, which can change errno. Buffered data may reach the disk only in fclose,
    // so its result counts as a write result too.
    int error = errno;
    if (std::fclose(file) != 0) {
        failed = true;
        error = errno;
    }
    if (failed) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error));
        run_error_count();
    }
    return !failed;
}

void writer_error(const char* text)
{
    std::fputs(text, cp_cur_err);
    run_error_count();
}

// The text without one pair of surrounding double quotes, quoted.
std::string writer_label(const char* text)
{
    // cp_strip_quotes hands over a string that must be released here, after the quoted copy has
    // been made.
    char* plain = cp_strip_quotes(text);
    std::string quoted = gnuplot_quote(plain);
    mem_release(plain);
    return quoted;
}

// Step 5: the settings of the command file.
void writer_settings(FILE* plt, const double* xlims, const double* ylims, const char* title, const char* xlabel,
                     const char* ylabel, int kind, int width)
{
    if (title)
        std::fprintf(plt, "set title %s\n", writer_label(title).c_str());
    if (xlabel)
        std::fprintf(plt, "set xlabel %s\n", writer_label(xlabel).c_str());
    if (ylabel)
        std::fprintf(plt, "set ylabel %s\n", writer_label(ylabel).c_str());
    // Kind 0 draws no grid and 1 a linear one; 2 makes both axes logarithmic, 3 only x and 4 only
    // y.
    if (kind != 0) {
        if (width < 2)
            std::fputs("set grid\n", plt);
        else
            std::fprintf(plt, "set grid lw %d \n", width);
    }
    std::fputs(kind == 2 || kind == 3 ? "set logscale x\n" : "unset logscale x \n", plt);
    if (xlims)
        std::fprintf(plt, "set xrange [%e:%e]\n", xlims[0], xlims[1]);
    std::fputs(kind == 2 || kind == 4 ? "set logscale y \n" : "unset logscale y \n", plt);
    if (ylims)
        std::fprintf(plt, "set yrange [%e:%e]\n", ylims[0], ylims[1]);
    // The leading # makes these lines gnuplot comments, so they have no effect unless someone
    // edits the file.
    std::fputs("#set xtics 1\n#set x2tics 1\n#set ytics 1\n#set y2tics 1\n", plt);
    if (width > 1)
        std::fprintf(plt, "set border lw %d\n", width);
}

// Started copies of gnuplot that may still run: reaped when they have ended.
std::vector<pid_t> gnuplotChildren;

// waitpid with WNOHANG returns 0 for a child that still runs, and only those are kept. Without
// this call ended copies would stay as zombies for as long as the program runs.
void gnuplot_reap()
{
    std::vector<pid_t> running;
    for (pid_t pid : gnuplotChildren) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0)
            running.push_back(pid);
    }
    gnuplotChildren.swap(running);
}

} // namespace

// Turns it's into 'it''s'; a null text gives an empty quoted string.
std::string gnuplot_quote(const char* text)
{
    std::string out = "'";
    for (const char* p = text ? text : ""; *p; p++) {
        if (*p == '\'')
            out += "''";
        else if (static_cast<unsigned char>(*p) < 0x20)
            out += ' ';  // a line break would end the command
        else
            out += *p;
    }
    return out + "'";
}

int gnuplot_start(const std::string& commandFile)
{
    gnuplot_reap();
    // Pushes out the program's own buffered output first, so that it appears ahead of anything
    // gnuplot prints.
    std::fflush(nullptr);
    // A name that begins with "-" would read as an option.
    std::string file = commandFile[0] == '-' ? "./" + commandFile : commandFile;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input gnuplot cannot take the commands typed for this program.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char program[] = "gnuplot";
    char persist[] = "-persist";
    // argv needs writable, null-terminated strings, hence the local copies.
    std::vector<char> name(file.begin(), file.end());
    name.push_back('\0');
    char* argv[] = { program, persist, name.data(), nullptr };
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself instead of setting errno.
    int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0)
        gnuplotChildren.push_back(pid);
    return error;
}

void ft_write_gnuplot(const double* xlims, const double* ylims, const char* base, const char* title,
                      const char* xlabel, const char* ylabel, vec_record* vectors)
{
    if (!vectors || !base)
        return;
    int count = 0;
    for (const vec_record* v = vectors; v; v = v->vr_link)
        count++;
    if (count > GNUPLOT_MAX_VECTORS) {
        writer_error("Error: too many vectors for gnuplot.\n");
        return;
    }
    int width = 1;
    if (!cp_getvar("xbrushwidth", CP_INT, &width) || width < 1)
        width = 1;
    // Checked before any file is opened, so that an unsupported grid leaves earlier output files
    // untouched.
    const int kind = plot_settings.gridtype;
    if (kind < 0 || kind > 4) {
        writer_error("Error: grid type unsupported by gnuplot.\n");
        return;
    }
    const std::string dataName = std::string(base) + ".data";
    const std::string commandName = std::string(base) + ".plt";
    FILE* plt = writer_open(commandName, base);
    if (!plt)
        return;
    writer_settings(plt, xlims, ylims, title, xlabel, ylabel, kind, width);
    const char* style = plot_settings.plottype == 1 ? "boxes" : plot_settings.plottype == 2 ? "points" : "lines";
    FILE* data = writer_open(dataName, base);
    if (!data) {
        std::fclose(plt);
        return;
    }
    std::fputs("plot ", plt);
    int k = 0;
    bool first = true;
    for (const vec_record* v = vectors; v; v = v->vr_link) {
        // Counted before the name test, because a vector without a name still fills two columns of
        // the table. The second vector is plotted with "using 3:4" even when the first is skipped.
        k++;
        if (!v->vr_name)
            continue;
        if (!first)
            std::fputs(",\\\n", plt);
        first = false;
        std::fprintf(plt, "%s using %d:%d with %s lw %d title %s ", gnuplot_quote(dataName.c_str()).c_str(),
                     2 * k - 1, 2 * k, style, width, gnuplot_quote(v->vr_name).c_str());
    }
    std::fputs("\n", plt);
    // Saves the terminal in use, so that the plot can be drawn once into the .eps file and then
    // again in the saved terminal.
    std::fputs("set terminal push\n", plt);
    std::fputs("set terminal postscript eps color\n", plt);
    std::fprintf(plt, "set out %s\n", gnuplot_quote((std::string(base) + ".eps").c_str()).c_str());
    std::fputs("replot\n", plt);
    std::fputs("set term pop\n", plt);
    // Back to the standard output: without a display the popped terminal
    // is "unknown", and the replot below would overwrite the .eps file.
    std::fputs("set out\n", plt);
    std::fputs("replot\n", plt);
    bool written = writer_close(plt, commandName);
    writer_data_rows(data, vectors);
    // The data file is closed first in this test, so it is closed and checked even when the
    // command file has already failed.
    if (!writer_close(data, dataName) || !written)
        return;
    if (int error = gnuplot_start(commandName)) {
        std::fprintf(cp_cur_err, "Error: cannot start gnuplot: %s\n", std::strerror(error));
        run_error_count();
    }
}

void ft_write_simple(const char* base, vec_record* vectors)
{
    if (!vectors || !base)
        return;
    std::string name = std::string(base) + ".data";
    FILE* data = writer_open(name, base);
    if (!data)
        return;
    writer_data_rows(data, vectors);
    // The result can be ignored, as writer_close has already reported and counted a failure.
    writer_close(data, name);
}
