// The PostScript device: one graph as an Encapsulated PostScript file.
//
// Monochrome draws every curve in black with the dash pattern of its line
// style; colour mode (the variable hcopypscolor, whose value is the
// background colour) draws solid lines in the colour of each curve on a
// filled background. Connected lines are kept in one path of at most about
// 1000 segments, so that a long curve costs one "lineto" per device step.
#include "frontend/plotting/devices.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/hardcopy_settings.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Columns: dash pattern, by line style number.
const char* const psDashes[] = { "[]", "[1 2]", "[7 7]", "[3 3]", "[7 2 2 2]", "[3 2 1 2]", "[8 3 2 3]", "[14 2]",
                                 "[3 5 1 5]" };
// PS_ApplyPen admits pattern numbers 0 to 8 and PS_Init announces nine styles, so the table has to
// keep exactly nine entries.
static_assert(sizeof psDashes / sizeof psDashes[0] == 9);

// Columns: red, green, blue (0 to 255), by colour number.
const int psColors[][3] = {
    { 0, 0, 0 },       { 255, 255, 255 }, { 255, 0, 0 },     { 0, 0, 255 },     { 255, 165, 0 },
    { 0, 255, 0 },     { 255, 192, 203 }, { 165, 42, 42 },   { 240, 230, 140 }, { 221, 160, 221 },
    { 218, 112, 214 }, { 238, 130, 238 }, { 176, 48, 96 },   { 64, 224, 208 },  { 160, 82, 45 },
    { 255, 127, 80 },  { 0, 255, 255 },   { 255, 0, 255 },   { 96, 96, 96 },    { 150, 150, 150 },
    { 128, 128, 128 },
};
// PS_SelectColor indexes this table with 0 to 20, and PS_ApplyPen draws line style 1 in entry 20
// when colour is on, so the length and the last entry matter.
static_assert(sizeof psColors / sizeof psColors[0] == 21);

struct PsSettings {
    // Device units per PostScript point. The file starts with a "scale" of 1/scale, so at 2.0 a
    // width of 1116 units covers 558 points.
    double scale = 1.0;
    bool colour = false;
    int background = 0;
    // Negative means that no text colour was chosen, and PS_Text then picks one from the
    // background.
    int textColor = -1;
    std::string font = "Helvetica";
    int fontSize = 10;
    int charWidth = 6;
    int charHeight = 14;
    int xAdjust = 0;
    int yAdjust = 4;
    // Set when the graph already had a size before this device took it over; PS_Close passes it on
    // to hcopy_release_graph.
    bool graphKept = false;
    FILE* file = nullptr;
    int graphId = 0;
    // The result buffer of PS_SelectColor. A caller must print it before the next selection
    // overwrites it.
    char colorText[64] = "0.000 0.000 0.000";
};
PsSettings ps;

// The per-graph state in the graph's device data.
struct PsGraphState {
    // The dash pattern last written, which is not always the style asked for: colours 18 and 19
    // force pattern 1, and style -1 gives pattern 0.
    int lastLinestyle;
    int lastColor;
    // The end of the last line in graph coordinates, before the origin is added.
    int lastX;
    int lastY;
    // Counts the moveto as well as each lineto of the open path; 0 means that no path is open.
    int segments;
};

// The cast is valid only while the current graph is one that PS_NewViewport prepared, because the
// type of device_data is not checked.
PsGraphState* PS_State()
{
    return gr_current ? static_cast<PsGraphState*>(gr_current->device_data) : nullptr;
}

// Strokes the open path. This has to come before a "setdash" or "setrgbcolor" is written, since
// PostScript strokes a whole path with the settings in force at the stroke.
void PS_FlushPath()
{
    PsGraphState* state = PS_State();
    if (ps.file && state && state->segments > 0) {
        std::fputs("stroke\n", ps.file);
        state->segments = 0;
    }
}

// The colour text of a "color%d" variable ("rgb:rr/gg/bb" with one to four
// hexadecimal digits per part); false when it is not set or malformed.
bool PS_ColorVariable(int n, char* out, size_t size)
{
    char name[32];
    std::snprintf(name, sizeof name, "color%d", n);
    char value[512];
    if (!cp_getvar(name, CP_TEXT, value, sizeof value))
        return false;
    // With the separators blanked, "rgb:ff/80/00" scans as the four words rgb, ff, 80 and 00.
    for (char* p = value; *p; p++) {
        if (*p == '/' || *p == ':')
            *p = ' ';
    }
    char words[4][128] = {};
    int count = std::sscanf(value, "%127s %127s %127s %127s", words[0], words[1], words[2], words[3]);
    if (count < 4)
        return false;
    size_t digits = std::strlen(words[1]);
    if (std::strlen(words[2]) != digits || std::strlen(words[3]) != digits || digits < 1 || digits > 4)
        return false;
    double parts[3];
    for (int i = 0; i < 3; i++) {
        char* end = nullptr;
        long v = std::strtol(words[i + 1], &end, 16);
        if (*end)
            return false;
        parts[i] = static_cast<double>(v);
    }
    // The largest value that the digit count can hold: two digits give 255, so ff/80/00 becomes
    // "1.000 0.502 0.000", and four digits give 65535.
    double full = std::pow(2.0, 4.0 * static_cast<double>(digits)) - 1.0;
    std::snprintf(out, size, "%1.3f %1.3f %1.3f", parts[0] / full, parts[1] / full, parts[2] / full);
    return true;
}

// Leaves the colour in ps.colorText and writes nothing to the file. A "color%d" variable takes
// precedence over the table; without one, entry 4 gives "1.000 0.647 0.000".
void PS_SelectColor(int n)
{
    bool fromVariable = PS_ColorVariable(n, ps.colorText, sizeof ps.colorText);
    if (n > 20 || n < 0) {
        report_internal_error("bad colorid inside PS_SelectColor");
        return;
    }
    if (!fromVariable)
        std::snprintf(ps.colorText, sizeof ps.colorText, "%1.3f %1.3f %1.3f", psColors[n][0] / 255.0,
                      psColors[n][1] / 255.0, psColors[n][2] / 255.0);
}

// Brings the file's pen in line with a style and a colour, writing only what differs from the last
// pen. On a change the open path is stroked first, so that lines already drawn keep their old
// look. The graph records the style and colour as requested, not the ones derived here, so that
// callers can read them back and apply them again.
void PS_ApplyPen(int style, int color)
{
    PsGraphState* state = PS_State();
    if (!state || !ps.file)
        return;
    int pattern;
    if (ps.colour) {
        int effective = style == 1 ? 20 : color;
        if (effective != state->lastColor) {
            // On background 1 a curve of colour 1 would vanish, so it is drawn in colour 0.
            // lastColor still stores 1, which keeps the comparison above consistent on the next
            // call.
            PS_SelectColor(ps.background == 1 && effective == 1 ? 0 : effective);
            PS_FlushPath();
            std::fprintf(ps.file, "%s setrgbcolor\n", ps.colorText);
            state->lastColor = effective;
        }
        pattern = 0;
    } else if (color == 18 || color == 19) {
        pattern = 1;
    } else {
        pattern = style == -1 ? 0 : style;
    }
    gr_current->current_color = color;
    if (!ps.colour && pattern != state->lastLinestyle && pattern >= 0 && pattern <= 8) {
        PS_FlushPath();
        std::fprintf(ps.file, "%s 0 setdash\n", psDashes[pattern]);
        state->lastLinestyle = pattern;
    }
    gr_current->current_linestyle = style;
}

// The text of a "(...) show": backslash and parentheses get a backslash, so
// that no text can end the string early or leave it open.
std::string PS_Escape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; p++) {
        if (*p == '\\' || *p == '(' || *p == ')')
            out += '\\';
        out += *p;
    }
    return out;
}

} // namespace

// Reads the hardcopy variables into the settings and the device table row. It must run before
// PS_NewViewport, which takes the page size, the font and the colour mode from there.
int PS_Init()
{
    display_device* row = &disp_table[DISP_POSTSCRIPT];
    ps.scale = hcopy_scale(ps.scale);
    row->lineStyleCount = 9;
    int color = 0;
    if (cp_getvar("hcopypscolor", CP_INT, &color)) {
        ps.colour = true;
        ps.background = color;
        row->colorCount = 21;
        int text = 0;
        if (cp_getvar("hcopypstxcolor", CP_INT, &text))
            ps.textColor = text;
    } else {
        ps.colour = false;
        row->colorCount = 2;
    }
    int width = 0;
    // Without a width setting the drawing is 558 points wide at any scale; the height falls back
    // to the width, giving a square.
    row->width = hcopy_int_setting("hcopywidth", &width) ? hcopy_clamp(width, 100, 10000)
                                                          : static_cast<int>(558 * ps.scale);
    int height = 0;
    row->height = hcopy_int_setting("hcopyheight", &height) ? hcopy_clamp(height, 100, 10000) : row->width;
    char font[256];
    ps.font = cp_getvar("hcopyfont", CP_TEXT, font, sizeof font) ? font : "Helvetica";
    int size = 0;
    if (hcopy_int_setting("hcopyfontsize", &size)) {
        // Sizes outside 10 to 14 fall back to 10. Size 12 gives a cell of 7 by 16 (7.7 and 16.9
        // cut off), and size 10 gives 6 by 14, the same as the defaults below.
        ps.fontSize = size < 10 || size > 14 ? 10 : size;
        ps.charWidth = static_cast<int>(0.6 * ps.fontSize + 0.5);
        ps.charHeight = static_cast<int>(1.2 * ps.fontSize + 2.5);
        ps.yAdjust = static_cast<int>(4 * ps.scale * ps.fontSize / 10);
    } else {
        ps.fontSize = 10;
        ps.charWidth = 6;
        ps.charHeight = 14;
        ps.yAdjust = static_cast<int>(4 * ps.scale);
    }
    ps.xAdjust = 0;
    ps.graphKept = false;
    ps.graphId = 0;
    return 0;
}

// Opens the file, writes the prologue and gives the graph fresh pen and path state. When the file
// cannot be opened it returns 1 and leaves ps.file null, which makes the drawing calls return 1 as
// well.
int PS_NewViewport(graph_record* graph)
{
    display_device* row = &disp_table[DISP_POSTSCRIPT];
    ps.file = hcopy_open_graph_file(graph, "w");
    if (!ps.file)
        return 1;
    ps.graphId = graph->graph_id;
    // This test has to come before absolute_width is overwritten below, or every graph would look
    // as if it had been sized before.
    if (graph->absolute_width != 0)
        ps.graphKept = true;
    graph->font_width = static_cast<int>(ps.charWidth * ps.scale);
    graph->font_height = static_cast<int>(ps.charHeight * ps.scale);
    graph->absolute_width = row->width;
    graph->absolute_height = row->height;
    row->originX = row->originY = static_cast<int>(48 * ps.scale);

    // The box is the page area the drawing covers at any scale: device
    // units divided by the scale.
    int x1 = static_cast<int>(row->width / ps.scale) + 54;
    int y1 = static_cast<int>(row->height / ps.scale) + 54;
    std::fputs("%!PS-Adobe-3.0 EPSF-3.0\n", ps.file);
    std::fputs("%%Creator: Tindle\n", ps.file);
    // fprintf turns each "%%" into one percent sign, hence four here, while the fputs lines are
    // written as they stand. With scale 1 and width and height 558 the box is 54 54 612 612.
    std::fprintf(ps.file, "%%%%BoundingBox: %d %d %d %d\n", 54, 54, x1, y1);
    std::fprintf(ps.file, "%g %g scale\n", 1.0 / ps.scale, 1.0 / ps.scale);
    if (ps.colour) {
        // The background rectangle is given in the scaled units, so that it
        // fills the box on the page.
        const double s = ps.scale;
        PS_SelectColor(ps.background);
        std::fprintf(ps.file, "%s setrgbcolor\n", ps.colorText);
        std::fputs("newpath\n", ps.file);
        std::fprintf(ps.file, "%g %g moveto %g %g lineto\n", 54 * s, 54 * s, x1 * s, 54 * s);
        std::fprintf(ps.file, "%g %g lineto %g %g lineto\n", x1 * s, y1 * s, 54 * s, y1 * s);
        std::fputs("closepath fill\n", ps.file);
    }
    std::fprintf(ps.file, "/%s findfont %d scalefont setfont\n\n", ps.font.c_str(),
                 static_cast<int>(ps.fontSize * ps.scale));

    // The -1 values match no real pattern or colour, so the first pen applied is written out in
    // full.
    auto* state = static_cast<PsGraphState*>(mem_alloc(sizeof(PsGraphState)));
    *state = PsGraphState { -1, -1, -1, -1, 0 };
    hcopy_set_state(graph, state);
    PS_SelectColor(0);
    graph->current_linestyle = -1;
    return 0;
}

// Strokes what is still open, ends the page and closes the file. The graph is released even when
// no file was opened.
int PS_Close()
{
    if (ps.file) {
        PS_FlushPath();
        std::fputs("showpage\n%%EOF\n", ps.file);
        hcopy_close_file(ps.file);
        ps.file = nullptr;
    }
    hcopy_release_graph(ps.graphKept, ps.graphId);
    ps.graphId = 0;
    return 0;
}

// Extends the open path when the line starts where the last one ended, and otherwise strokes it
// and begins a new one. With origin 48, the lines (0,0)-(10,0) and (10,0)-(10,5) give "48 48
// moveto", "58 48 lineto" and "58 53 lineto", with segments at 3.
int PS_DrawLine(int x1, int y1, int x2, int y2)
{
    PsGraphState* state = PS_State();
    if (!ps.file || !state)
        return 1;
    const display_device* row = &disp_table[DISP_POSTSCRIPT];
    // The moveto counts as one, so a path is cut after 1000 linetos. The next path starts at the
    // same point, which leaves no gap in the curve.
    if (state->segments == 0 || state->segments > 1000 || x1 != state->lastX || y1 != state->lastY) {
        if (state->segments > 0) {
            std::fputs("stroke\n", ps.file);
            state->segments = 0;
        }
        std::fprintf(ps.file, "newpath\n%d %d moveto\n", x1 + row->originX, y1 + row->originY);
        state->segments++;
    }
    // A line of no length adds only its moveto, if it needs one.
    if (x1 != x2 || y1 != y2) {
        std::fprintf(ps.file, "%d %d lineto\n", x2 + row->originX, y2 + row->originY);
        state->segments++;
    }
    state->lastX = x2;
    state->lastY = y2;
    return 0;
}

// Angles come in radians and are written in degrees. The arc is stroked as a path of its own, so
// the next line has to start with a new moveto.
int PS_Arc(int x0, int y0, int radius, double start, double sweep)
{
    PsGraphState* state = PS_State();
    if (!ps.file || !state)
        return 1;
    const display_device* row = &disp_table[DISP_POSTSCRIPT];
    if (state->segments > 0) {
        std::fputs("stroke\n", ps.file);
        state->segments = 0;
    }
    const double degrees = 57.29577951308232;
    // "arc" joins the current point to its start with a straight line; moving to that start first
    // gives this line no length.
    std::fprintf(ps.file, "%f %f moveto ", x0 + row->originX + radius * std::cos(start),
                 y0 + row->originY + radius * std::sin(start));
    std::fprintf(ps.file, "%d %d %d %f %f arc\n", x0 + row->originX, y0 + row->originY, radius, start * degrees,
                 (start + sweep) * degrees);
    std::fputs("stroke\n", ps.file);
    state->segments = 0;
    return 0;
}

// Draws with a solid pen in the text colour and then puts the curve's pen back, so that a label
// between two lines does not change the second.
int PS_Text(const char* text, int x, int y)
{
    PsGraphState* state = PS_State();
    if (!ps.file || !state)
        return 1;
    const display_device* row = &disp_table[DISP_POSTSCRIPT];
    int color = gr_current->current_color;
    int style = gr_current->current_linestyle;
    PS_ApplyPen(0, color);
    // Colour 1 on background 0 and colour 0 on any higher one; an explicit text colour replaces
    // this choice just below.
    PS_ApplyPen(0, ps.background > 0 ? 0 : 1);
    if (ps.textColor >= 0)
        PS_ApplyPen(0, ps.textColor);
    // PS_ApplyPen strokes only when the pen changes. With an unchanged pen the path would still be
    // open here, and the moveto would become part of it.
    PS_FlushPath();
    std::fprintf(ps.file, "%d %d moveto\n", x + row->originX + ps.xAdjust, y + row->originY + ps.yAdjust);
    std::fprintf(ps.file, "(%s) show\n", PS_Escape(text ? text : "").c_str());
    state->lastX = state->lastY = -1;
    // The colour is restored separately because PS_SetLinestyle(-1) only records the style and
    // applies no pen.
    PS_ApplyPen(0, color);
    PS_SetLinestyle(style);
    return 0;
}

// Style -1 stands for no chosen style and is only recorded. Other values outside 0 to 8 are
// reported and leave the pen as it was.
int PS_SetLinestyle(int style)
{
    if (style == -1) {
        if (gr_current)
            gr_current->current_linestyle = -1;
        return 0;
    }
    if (style < 0 || style > 8) {
        report_internal_error("bad linestyleid inside PS_SetLinestyle");
        std::fprintf(cp_cur_err, "linestyleid is: %d\n", style);
        return 1;
    }
    if (gr_current)
        PS_ApplyPen(style, gr_current->current_color);
    return 0;
}

int PS_SetColor(int color)
{
    if (gr_current)
        PS_ApplyPen(gr_current->current_linestyle, color);
    return 0;
}

int PS_Update()
{
    if (ps.file)
        std::fflush(ps.file);
    return 0;
}

// Closes a file still open without a final stroke or "showpage", and returns all settings to their
// defaults, including the scale and text colour that otherwise last from one PS_Init to the next.
void ps_device_reset()
{
    if (ps.file)
        std::fclose(ps.file);
    ps = PsSettings {};
}
