// The ASCII line-printer plot.
#include "frontend/plotting/agraf.h"

#include "frontend/plotting/curves.h"
#include "frontend/plotting/plot_driver.h"

#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One mark per vector in list order. ft_agraf indexes this with 0 to 15, so the string must keep
// at least 16 characters.
const char* const agrafPointChars = "+*=$%!0123456789";

// agraf_layout fills everything except `ticked`, which stays 0 until agraf_y_axis has chosen the
// tick count; the later steps only read the layout.
struct AgrafLayout {
    int w;       // width of one printed number
    int shift;   // w - 7
    int margin;
    int outer;
    bool valueColumn;
    bool ylog;
    int width;
    int height;
    bool nobreak;
    int field;   // before it is rounded to the ticks
    int ticked;  // a multiple of the tick count
};

// Step 1.
AgrafLayout agraf_layout(const vec_record* xscale, const vec_record* vectors)
{
    AgrafLayout l {};
    char zero[32];
    // Measuring a printed zero fits the columns to the C library's exponent: "0.0e+00" gives w = 7
    // and shift = 0, while a three-digit exponent gives 8 and 1.
    std::snprintf(zero, sizeof zero, "%1.1e", 0.0);
    l.w = static_cast<int>(std::strlen(zero));
    l.shift = l.w - 7;
    // agraf_number prints w + 4 characters: a sign place, w + 2 for three decimals, and a blank.
    // The margin must match that, or the rows slide away from the tick line.
    l.margin = l.outer = l.w + 4;
    l.valueColumn = !cp_getvar("noasciiplotvalue", CP_BOOL, nullptr) && !vec_eq(vectors, xscale);
    if (l.valueColumn)
        l.margin = 2 * l.w + 8;
    l.ylog = xscale->vr_gridtype == 4 || xscale->vr_gridtype == 2;
    if (!cp_getvar("width", CP_INT, &l.width))
        l.width = 80;
    if (!cp_getvar("height", CP_INT, &l.height))
        l.height = 60;
    l.nobreak = opt_nopage || cp_getvar("nobreak", CP_BOOL, nullptr);
    // The 7 columns held back take the tail of the last tick label. Width 80 with both number
    // columns leaves 80 - 22 - 7 = 51, and a very narrow page still gets 1.
    l.field = std::max(1, l.width - l.margin - 7);
    return l;
}

// `lo` and `hi` count units of 10^mag, `d` is the span shared out among the ticks, and `spacing`
// is the number of columns between two ticks.
struct AgrafAxis {
    int lo;
    int hi;
    int d;
    int mag;
    int ticks;
    int spacing;
};

// Steps 5 and 6: the y range rounded to multiples of 10^mag, the tick count.
AgrafAxis agraf_y_axis(double* ylims, AgrafLayout* layout)
{
    AgrafAxis a {};
    const double r = ylims[1] == 0 ? -ylims[0] : ylims[0] == 0 ? ylims[1] : ylims[1] - ylims[0];
    double mag = std::floor(std::log10(r));
    // The logarithm of a zero range is minus infinity, which has no int value, so the unit falls
    // back to 1.
    if (!std::isfinite(mag))
        mag = 0;
    a.mag = static_cast<int>(mag);
    const double t = std::pow(10.0, a.mag);
    // Rounding outwards keeps the data inside the limits: 0 to 4.7 has mag 0 and becomes 0 to 5,
    // so d = 5.
    a.lo = static_cast<int>(std::floor(ylims[0] / t));
    a.hi = static_cast<int>(std::ceil(ylims[1] / t));
    ylims[0] = a.lo * t;
    ylims[1] = a.hi * t;
    a.d = a.hi - a.lo;
    if (a.d == 11)
        a.d = 12;
    // One unit can't be divided into whole steps, so it is recounted in tenths: 0 to 1 becomes 0
    // to 10 with mag one lower. The limits already written to ylims stay the same numbers.
    if (a.d == 1) {
        a.lo *= 10;
        a.hi *= 10;
        a.d = 10;
        a.mag--;
    } else if (a.d == 0) {
        a.lo--;
        a.hi++;
        a.d = 2;
    }
    a.ticks = 0;
    // The order is the preference: a span of 8 takes 4 ticks, 10 takes 5, and 9 gets only 3. An
    // exact divisor keeps every label a whole multiple of the unit.
    for (int n : { 4, 5, 6, 7, 2, 3 }) {
        if (a.d % n == 0) {
            a.ticks = n;
            break;
        }
    }
    if (!a.ticks)
        a.ticks = 4;
    // The division drops the remainder: a field of 51 with 5 ticks gives spacing 10 and ticked 50.
    // Values are later scaled to `ticked`, not `field`, so that they line up with the ticks.
    a.spacing = layout->field / a.ticks;
    layout->ticked = a.spacing * a.ticks;
    return a;
}

struct AgrafText {
    std::vector<std::string> rows;
    std::string labels;
    std::string ticks;
    std::vector<double> xs;      // the x of each row
    std::vector<double> values;  // the first vector's value at it
};

// Step 7: dots in the field, marks on the tick line, labels above.
void agraf_ticks(const AgrafLayout& l, const AgrafAxis& a, AgrafText* text)
{
    int last = 0;
    const int step = a.d / a.ticks;
    for (int v = a.lo, c = 0; v <= a.hi; v += step, c += a.spacing) {
        for (std::string& row : text->rows) {
            if (c < static_cast<int>(row.size()))
                row[static_cast<size_t>(c)] = '.';
        }
        const int mark = l.margin + 2 * l.shift + c;
        if (mark >= 0 && mark < static_cast<int>(text->ticks.size()))
            text->ticks[static_cast<size_t>(mark)] = '|';
        char label[32];
        std::snprintf(label, sizeof label, "%.2e", v * std::pow(10.0, a.mag));
        // The label starts one column before its tick, or two when negative, so with shift 0 the
        // decimal point stands above the mark.
        int at = l.margin + c - l.shift - 1 - (v < 0 ? 1 : 0);
        for (const char* p = label; *p && at < static_cast<int>(text->labels.size()); p++, at++) {
            if (at >= 0)
                text->labels[static_cast<size_t>(at)] = *p;
        }
        last = c;
        // A step of 0 would never carry v past hi.
        if (step <= 0)
            break;
    }
    text->ticks.resize(static_cast<size_t>(std::min(static_cast<int>(text->ticks.size()), l.margin + last + 1)));
}

// Step 8: the names of the scale and of the first vector in the label line.
void agraf_headers(const AgrafLayout& l, const vec_record* xscale, const vec_record* first, AgrafText* text)
{
    auto put = [&](const char* name, int from, int most) {
        for (int i = 0; name && name[i] && i < most; i++) {
            if (from + i < static_cast<int>(text->labels.size()))
                text->labels[static_cast<size_t>(from + i)] = name[i];
        }
    };
    // Long names are cut. With the value column and w = 7, the scale's name gets columns 1 to 9
    // and the vector's 12 to 19, while the first tick label starts at 20 or later.
    put(xscale->vr_name, 1, l.outer - 2);
    if (l.valueColumn)
        put(first->vr_name, l.outer + 1, l.margin - 3 - l.outer);
}

// A vector shorter than the scale repeats its last value. The inner max keeps the upper bound from
// going below 0, since std::clamp needs ordered bounds.
double agraf_value(const vec_record* v, int i)
{
    i = std::clamp(i, 0, std::max(0, v->vr_length - 1));
    return vec_real_at(v, i);
}

// Step 9: every row; false when the scale runs backwards.
bool agraf_rows(const AgrafLayout& l, const double* xlims, const double* ylims, const vec_record* xscale,
                vec_record* vectors, bool xlog, AgrafText* text)
{
    const int n = xscale->vr_length;
    // j and k carry over from row to row, so with rising x the scale is walked once and not
    // searched again for each row.
    int j = 0;
    int k = 0;
    for (int i = 0; i < n; i++) {
        double x;
        if (plot_settings.nointerp)
            x = vec_real_at(xscale, i);
        else if (xlog && xlims[0] > 0 && xlims[1] > 0)
            x = xlims[0] * std::pow(10.0, std::log10(xlims[1] / xlims[0]) * i / (n - 1));
        else
            x = xlims[0] + (xlims[1] - xlims[0]) * i / (n - 1);
        text->xs[static_cast<size_t>(i)] = x;
        // On a rising scale, k stops at the first value not below x, and j ends just before it
        // unless x hits a point exactly. Scale 0, 1, 4 with x = 2 gives j = 1 and k = 2, so y lies
        // a third of the way between them.
        while (x > vec_real_at(xscale, k) && k < n - 1)
            k++;
        while (x > vec_real_at(xscale, j) && j < n - 1)
            j++;
        if (x < vec_real_at(xscale, j) && j > 0)
            j--;
        const double sj = vec_real_at(xscale, j);
        const double sk = vec_real_at(xscale, k);
        if (sk < sj) {
            std::fprintf(cp_cur_err, "Error: X scale (%s) not monotonic\n", xscale->vr_name);
            return false;
        }
        std::string& row = text->rows[static_cast<size_t>(i)];
        bool first = true;
        for (vec_record* v = vectors; v; v = v->vr_link) {
            const double vj = agraf_value(v, j);
            // Equal bracket ends would divide by zero; the value at j is taken as it is.
            const double y = sj == sk ? vj : vj + (agraf_value(v, k) - vj) * (x - sj) / (sk - sj);
            if (first)
                text->values[static_cast<size_t>(i)] = y;
            first = false;
            const int column = ascii_column(ylims, l.ticked, l.ylog, y);
            if (column < 0 || column >= static_cast<int>(row.size()))
                continue;
            char& cell = row[static_cast<size_t>(column)];
            // Dots are only background and may be overwritten. A vector marks a row at most once,
            // so an X means that another vector got there first.
            cell = cell == ' ' || cell == '.' ? static_cast<char>(v->vr_linestyle) : 'X';
        }
    }
    return true;
}

std::string agraf_centred(const std::string& text, int cut, int room)
{
    std::string shown = text.substr(0, static_cast<size_t>(std::max(0, cut)));
    int blanks = (room - static_cast<int>(shown.size())) / 2;
    return std::string(static_cast<size_t>(std::max(0, blanks)), ' ') + shown;
}

// A negative number's minus sign takes the place of the leading blank, which keeps the columns
// aligned.
void agraf_number(double value)
{
    if (value < 0)
        cp_more_printf("%.3e ", value);
    else
        cp_more_printf(" %.3e ", value);
}

std::string agraf_trimmed(const std::string& text)
{
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Step 10.
void agraf_print(const AgrafLayout& l, const plot_record* plot, const vec_record* vectors, const AgrafText& text)
{
    const int n = static_cast<int>(text.rows.size());
    const std::string rule(static_cast<size_t>(l.margin + l.field + 1), '-');
    const int room = l.field + 1 + l.margin;
    const int cut = l.margin + l.ticked;
    const std::string labels = agraf_trimmed(text.labels);
    const std::string& ticks = text.ticks;
    cp_more_init();
    cp_more_printf("%s\n", rule.c_str());
    cp_more_printf("%s\n", agraf_centred(plot && plot->pl_caption ? plot->pl_caption : "", cut, room).c_str());
    std::string heading = std::string(plot && plot->pl_label ? plot->pl_label : "") + " " +
                          (plot && plot->pl_timestamp ? plot->pl_timestamp : "");
    cp_more_printf("%s\n\n", agraf_centred(heading, cut, room).c_str());
    // `lines` is the number of the next line to print. Eight lines precede the rows, hence 7 here
    // and 2 more below, plus one for each extra legend line.
    int lines = 7;
    // Margin 22 and ticked 50 give 64 / 20 = 3 entries a line. The minimum of 1 keeps the modulo
    // below from dividing by zero.
    const int perLine = std::max(1, (l.margin + l.ticked - 8) / 20);
    cp_more_puts("Legend:  ");
    int entry = 0;
    for (const vec_record* v = vectors; v; v = v->vr_link) {
        char mark[2] = { static_cast<char>(v->vr_linestyle), '\0' };
        cp_more_printf("%s = %-17s", mark, v->vr_name);
        if (++entry % perLine == 0 && v->vr_link) {
            cp_more_puts("\n         ");
            lines++;
        }
    }
    cp_more_printf("\n%s\n", rule.c_str());
    cp_more_printf("%s\n%s\n", labels.c_str(), ticks.c_str());
    lines += 2;
    for (int i = 0; i < n; i++) {
        agraf_number(text.xs[static_cast<size_t>(i)]);
        if (l.valueColumn)
            agraf_number(text.values[static_cast<size_t>(i)]);
        cp_more_printf("%s\n", text.rows[static_cast<size_t>(i)].c_str());
        const int before = lines++;
        // The break comes after a row whose number is a multiple of the height and adds five
        // lines, form feed included. The last row gets none, because the closing axis lines follow
        // it.
        if (l.height > 0 && before % l.height == 0 && i < n - 1 && !l.nobreak) {
            cp_more_printf("%s\n%s\n\f\n%s\n%s\n", ticks.c_str(), labels.c_str(), labels.c_str(), ticks.c_str());
            lines += 5;
        }
    }
    cp_more_printf("%s\n%s\n", ticks.c_str(), labels.c_str());
}

} // namespace

void ft_agraf(const double* xlims, double* ylims, vec_record* xscale, plot_record* plot, vec_record* vectors,
              bool xlog)
{
    AgrafLayout layout = agraf_layout(xscale, vectors);
    if (xscale->vr_length < 2) {
        std::fputs("Error: asciiplot can't handle scale with length < 2\n", cp_cur_err);
        return;
    }
    int count = 0;
    // The marks are stored in the caller's vectors and remain there; both the rows and the legend
    // read them.
    for (vec_record* v = vectors; v; v = v->vr_link, count++)
        v->vr_linestyle = count < 16 ? agrafPointChars[count] : '#';
    const int n = xscale->vr_length;
    AgrafText text;
    // One column more than the field, so that a value at the upper limit, in column `ticked`,
    // still fits.
    text.rows.assign(static_cast<size_t>(n), std::string(static_cast<size_t>(layout.field + 1), ' '));
    text.labels.assign(static_cast<size_t>(layout.margin + layout.field + 7), ' ');
    text.ticks.assign(static_cast<size_t>(layout.margin + layout.field + 7), '-');
    text.xs.assign(static_cast<size_t>(n), 0.0);
    text.values.assign(static_cast<size_t>(n), 0.0);
    if (xlims[0] > xlims[1] || ylims[1] < ylims[0]) {
        std::fprintf(cp_cur_err, "ft_agraf: Internal Error: bad limits %g, %g, %g, %g\n", xlims[0], xlims[1],
                     ylims[0], ylims[1]);
        return;
    }
    // This has to come before the ticks and rows: it sets layout.ticked and rounds ylims, and both
    // steps place their columns by these.
    const AgrafAxis axis = agraf_y_axis(ylims, &layout);
    agraf_ticks(layout, axis, &text);
    agraf_headers(layout, xscale, vectors, &text);
    if (!agraf_rows(layout, xlims, ylims, xscale, vectors, xlog, &text))
        return;
    agraf_print(layout, plot, vectors, text);
}
