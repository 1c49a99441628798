// The vector-type and plot-kind tables, shape texts, the one-line vector
// description and the deftype and settype commands.
#include "frontend/vectors/vec_types.h"

#include "frontend/cmdlang/more.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Columns: type name, unit abbreviation.
const char* const builtinTypes[][2] = {
    { "notype", nullptr },
    { "time", "s" },
    { "frequency", "Hz" },
    { "voltage", "V" },
    { "current", "A" },
    { "onoise-spectrum", "(V or A)^2/Hz" },
    { "onoise-integrated", "V or A" },
    { "inoise-spectrum", "(V or A)^2/Hz" },
    { "inoise-integrated", "V or A" },
    { "pole", nullptr },
    { "zero", nullptr },
    { "s-param", nullptr },
    { "temp-sweep", "Celsius" },
    { "res-sweep", "Ohms" },
    { "impedance", "Ohms" },
    { "admittance", "Mhos" },
    { "power", "W" },
    { "phase", "Degree" },
    { "decibel", "dB" },
};
// A row's position is the type number kept in vr_type, so the rows must stand in the order of the
// SV_ constants: "decibel" is row 18, which is SV_DB. This check catches an added or dropped row,
// but not two rows that changed places.
static_assert(sizeof builtinTypes / sizeof builtinTypes[0] == 19);

// Columns: short kind, name pattern; table order decides ties. The last
// row names the two plots of the periodic steady state ("Time Domain
// Periodic Steady State", "Frequency Domain ..."), which would otherwise
// be "unknown" and out of reach of a .print pss line.
const char* const builtinKinds[][2] = {
    { "tran", "transient" }, { "op", "op" },          { "tf", "function" },  { "dc", "d.c." },
    { "dc", "dc" },          { "dc", "transfer" },    { "ac", "a.c." },      { "ac", "ac" },
    { "pz", "pz" },          { "pz", "p.z." },        { "pz", "pole-zero" }, { "disto", "disto" },
    { "dist", "dist" },      { "noise", "noise" },    { "sens", "sens" },    { "sens", "sensitivity" },
    { "sens2", "sens2" },    { "sp", "s.p." },        { "sp", "sp" },        { "harm", "harm" },
    { "spect", "spect" },    { "pss", "periodic" },
};
// Order matters here too, since the first matching pattern wins: "transfer function" contains both
// "function" (row 2) and "transfer" (row 5) and so gives "tf", not "dc".
static_assert(sizeof builtinKinds / sizeof builtinKinds[0] == 22);

// In both tables the used rows are contiguous from 0 and end at the first null name or pattern.
// Static storage starts out all null, so no separate count is kept.
vec_unit_type typeTable[VEC_TYPE_ROWS];
plot_kind_pattern kindTable[PLOT_KIND_ROWS];
bool tablesReady = false;

// Fills the tables on first use. The texts are cloned rather than pointed at, so that deftype and
// the reset can release any row the same way, built-in or added.
void types_fill()
{
    if (tablesReady)
        return;
    tablesReady = true;
    for (size_t i = 0; i < sizeof builtinTypes / sizeof builtinTypes[0]; i++) {
        typeTable[i].name = txt_clone(builtinTypes[i][0]);
        typeTable[i].abbrev = builtinTypes[i][1] ? txt_clone(builtinTypes[i][1]) : nullptr;
    }
    for (size_t i = 0; i < sizeof builtinKinds / sizeof builtinKinds[0]; i++) {
        kindTable[i].kind = txt_clone(builtinKinds[i][0]);
        kindTable[i].pattern = txt_clone(builtinKinds[i][1]);
    }
}

// Counts by scanning to the first null name. Code that reads the type table calls this first,
// because it also makes sure the built-in rows are there.
int types_used()
{
    types_fill();
    int n = 0;
    while (n < VEC_TYPE_ROWS && typeTable[n].name)
        n++;
    return n;
}

int kinds_used()
{
    types_fill();
    int n = 0;
    while (n < PLOT_KIND_ROWS && kindTable[n].pattern)
        n++;
    return n;
}

// Redefining a type replaces only its abbreviation and keeps its row, so vectors already of that
// type show the new unit. A new type goes into the next row, 19 for the first one added.
void types_deftype_vector(const WordListNode* words)
{
    const char* name = words->next->word;
    const char* abbrev = words->next->next->word;
    int used = types_used();
    for (int i = 0; i < used; i++) {
        if (txt_equal_nocase(typeTable[i].name, name)) {
            mem_release(typeTable[i].abbrev);
            typeTable[i].abbrev = txt_clone(abbrev);
            return;
        }
    }
    // Stopping at 131 of the 132 rows leaves the last one null as an end mark.
    if (used >= VEC_TYPE_MAX_USED) {
        std::fputs("Error: too many types defined\n", stderr);
        return;
    }
    typeTable[used].name = txt_clone(name);
    typeTable[used].abbrev = txt_clone(abbrev);
}

// Every word after the kind is a pattern. A known pattern is given the new kind in place and keeps
// its rank in the search; a new one is appended and is therefore tried after all earlier rows.
void types_deftype_plot(const WordListNode* words)
{
    const char* kind = words->next->word;
    for (const WordListNode* w = words->next->next; w; w = w->next) {
        // Counted again for each word, because the previous word may have appended a row; a
        // pattern repeated in one command then finds that row instead of adding a second.
        int used = kinds_used();
        bool moved = false;
        for (int i = 0; i < used; i++) {
            if (txt_equal_nocase(kindTable[i].pattern, w->word)) {
                mem_release(kindTable[i].kind);
                kindTable[i].kind = txt_clone(kind);
                moved = true;
                break;
            }
        }
        if (moved)
            continue;
        // A full table ends the command here, but the words handled before this one stay in
        // effect.
        if (used >= PLOT_KIND_MAX_USED) {
            std::fputs("Error: too many plot abs\n", stderr);
            return;
        }
        kindTable[used].kind = txt_clone(kind);
        kindTable[used].pattern = txt_clone(w->word);
    }
}

void types_skip_blanks(const char** p)
{
    while (**p && std::isspace(static_cast<unsigned char>(**p)))
        (*p)++;
}

} // namespace

// Null and unknown names both give SV_NOTYPE, so a caller cannot tell them from a real "notype".
int vec_type_by_name(const char* name)
{
    if (!name)
        return SV_NOTYPE;
    // Because of this alias, a type that deftype adds under the name "none" is not found by that
    // lower-case spelling.
    if (std::strcmp(name, "none") == 0)
        name = "notype";
    int used = types_used();
    for (int i = 0; i < used; i++) {
        if (txt_equal_nocase(typeTable[i].name, name))
            return i;
    }
    return SV_NOTYPE;
}

// The text still belongs to the table and lasts until vec_types_reset; deftype never replaces a
// name.
const char* vec_type_name(int index)
{
    if (index < 0 || index >= types_used())
        return nullptr;
    return typeTable[index].name;
}

// Null means either a row out of range or a type without a unit. The text belongs to the table,
// and a later deftype of the same type releases it.
const char* vec_type_abbrev(int index)
{
    if (index < 0 || index > VEC_TYPE_MAX_USED || index >= types_used())
        return nullptr;
    return typeTable[index].abbrev;
}

const char* plot_kind_of(const char* plotName)
{
    if (!plotName)
        return nullptr;
    // Longer names are cut, so a pattern is looked for only in the first 127 characters.
    char lowered[128];
    std::snprintf(lowered, sizeof lowered, "%s", plotName);
    txt_lower(lowered);
    int used = kinds_used();
    for (int i = 0; i < used; i++) {
        if (std::strstr(lowered, kindTable[i].pattern))
            return kindTable[i].kind;
    }
    return nullptr;
}

// The caller owns the result and gives it back with mem_release, as vec_describe does. A count of
// 0 gives an empty text.
char* dims_to_text(const int* sizes, int count)
{
    std::string text;
    for (int i = 0; i < count; i++) {
        if (i)
            text += ',';
        text += std::to_string(sizes[i]);
    }
    return txt_clone(text.c_str());
}

char* index_to_text(const int* indices, int count)
{
    std::string text;
    for (int i = 0; i < count; i++) {
        // The longest part, "[-2147483648]", takes 13 characters and the terminator, so 16 are
        // enough.
        char part[16];
        std::snprintf(part, sizeof part, "[%d]", indices[i]);
        text += part;
    }
    return txt_clone(text.c_str());
}

// Accepts "2,3", "[2][3]" and "2][3]"; a null or blank text is valid and has no dimensions. The
// array needs room for VEC_MAXDIMS sizes, and after a failure it may already be partly
// overwritten, although the count is 0.
int dims_parse(const char* text, int* sizes, int* count)
{
    if (!sizes || !count)
        return 1;
    *count = 0;
    if (!text)
        return 0;
    const char* p = text;
    types_skip_blanks(&p);
    bool bracketed = *p == '[';
    if (bracketed)
        p++;
    // The bracketed form [2][3] reads as "2][3]" with "]" as the separator.
    char separator = bracketed ? ']' : '\0';
    int n = 0;
    for (;;) {
        types_skip_blanks(&p);
        if (!*p)
            break;
        // A size.
        int size = 0;
        // Where no digit stands the size is 0, so ",3" reads as 0 and 3.
        while (std::isdigit(static_cast<unsigned char>(*p)))
            size = size * 10 + (*p++ - '0');
        // Tested before the store, so eight sizes fit and a ninth is refused without writing past
        // the array.
        if (n == VEC_MAXDIMS) {
            std::printf("Error: maximum of %d dimensions allowed.\n", VEC_MAXDIMS);
            *count = 0;
            return 1;
        }
        sizes[n++] = size;
        types_skip_blanks(&p);
        if (!*p)
            break;
        // A separator.
        if (!separator) {
            // Without a leading bracket, the first separator met decides the form for the rest of
            // the text; mixing forms, as in "2,3][4", then fails at the test below.
            if (*p != ',' && *p != ']') {
                *count = 0;
                return 1;
            }
            separator = *p;
        }
        if (*p != separator) {
            *count = 0;
            return 1;
        }
        p++;
        // A ']' either ends the text or must be followed by '[', which is consumed here so that
        // the next round starts at the size. In "[2][3]" the second ']' ends the loop with a count
        // of 2.
        if (separator == ']') {
            types_skip_blanks(&p);
            if (!*p)
                break;
            if (*p != '[') {
                *count = 0;
                return 1;
            }
            p++;
        }
    }
    *count = n;
    return 0;
}

void vec_describe(const vec_record* vector)
{
    const char* typeName = vec_type_name(vector->vr_type);
    std::string line;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "    %-20s: %s, %s, %d long", vector->vr_name, typeName ? typeName : "",
                  (vector->vr_flags & VF_REAL) ? "real" : "complex", vector->vr_length);
    line = buffer;
    if (vector->vr_flags & VF_MINGIVEN) {
        std::snprintf(buffer, sizeof buffer, ", min = %g", vector->vr_min);
        line += buffer;
    }
    if (vector->vr_flags & VF_MAXGIVEN) {
        std::snprintf(buffer, sizeof buffer, ", max = %g", vector->vr_max);
        line += buffer;
    }
    // Indexed by vr_gridtype. The first two entries are null because no grid and a linear grid go
    // unmentioned, and the range test below keeps those nulls from being appended.
    static const char* const grids[] = { nullptr, nullptr, ", grid = loglog", ", grid = xlog", ", grid = ylog",
                                         ", grid = polar", ", grid = smith (xformed)",
                                         ", grid = smithgrid (not xformed)" };
    if (vector->vr_gridtype >= 2 && vector->vr_gridtype <= 7)
        line += grids[vector->vr_gridtype];
    if (vector->vr_plottype == PLOT_COMB)
        line += ", plot = comb";
    else if (vector->vr_plottype == PLOT_POINT)
        line += ", plot = point";
    if (vector->vr_color)
        line += std::string(", color = ") + vector->vr_color;
    if (vector->vr_scale)
        line += std::string(", scale = ") + vector->vr_scale->vr_name;
    // A single dimension is left out, as the length printed earlier covers it.
    if (vector->vr_numdims > 1) {
        char* dims = dims_to_text(vector->vr_dims, vector->vr_numdims);
        line += std::string(", dims = [") + dims + "]";
        mem_release(dims);
    }
    if (vector->vr_plot && vector->vr_plot->pl_scalevec == vector)
        line += " [default scale]\n";
    else
        line += "\n";
    cp_more_puts(line.c_str());
}

// Only the first letter of the first word counts, so "v" and "vector" do the same. An empty list
// becomes an empty word and ends in the error message.
void com_deftype(WordListNode* words)
{
    const char* first = words && words->word ? words->word : "";
    switch (first[0]) {
    case 'v':
    case 'V': types_deftype_vector(words); break;
    case 'p':
    case 'P': types_deftype_plot(words); break;
    default: std::fputs("Error: missing 'p' or 'v' argument\n", stderr); break;
    }
}

// Searches the table itself instead of calling vec_type_by_name, because it must report an unknown
// type. The comparison is also case-sensitive: "Voltage" is refused here though the other lookup
// accepts it.
void com_settype(WordListNode* words)
{
    const char* name = words->word;
    int used = types_used();
    int type = -1;
    for (int i = 0; i < used; i++) {
        if (std::strcmp(typeTable[i].name, name) == 0) {
            type = i;
            break;
        }
    }
    if (type < 0) {
        std::fprintf(stderr, "Error: no such type as '%s'\n", name);
        return;
    }
    for (const WordListNode* w = words->next; w; w = w->next) {
        vec_record* found = vec_get(w->word);
        if (!found) {
            std::fprintf(stderr, "Error: no such vector %s.\n", w->word);
            continue;
        }
        // One name can designate several vectors, chained through vr_link. Temporary ones are
        // passed over without a message.
        for (vec_record* v = found; v; v = v->vr_link) {
            if (v->vr_flags & VF_PERMANENT)
                v->vr_type = type;
        }
    }
}

// Clears the unused rows as well as the built-in ones, since types_fill rewrites only the built-in
// rows and a leftover deftype row would still be counted. Names, abbreviations and kinds handed
// out earlier are invalid afterwards.
void vec_types_reset()
{
    for (vec_unit_type& row : typeTable) {
        mem_release(row.name);
        mem_release(row.abbrev);
        row = {};
    }
    for (plot_kind_pattern& row : kindTable) {
        mem_release(row.kind);
        mem_release(row.pattern);
        row = {};
    }
    tablesReady = false;
}
