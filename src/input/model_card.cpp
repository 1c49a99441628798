// The first pass over ".model" cards: choosing the device kind of a model
// from its type word, level and version.
#include "input/models.h"

#include "input/deck.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inp_model* inp_model_list = nullptr;

namespace {

// The index of the model list: every entry by name, the last entry (for
// appending), and, made when a prefix is first asked for, the entries
// sorted by name.
struct ModelIndex {
    // The keys are views of entry->name, not copies, so the name text must stay alive and
    // unchanged for as long as its entry is listed.
    std::unordered_map<std::string_view, inp_model*> byName;
    inp_model* last = nullptr;
    std::vector<inp_model_ref> sorted;
    // Set to false by a registration; inp_model_prefix_range then rebuilds the sorted entries on
    // its next call.
    bool sortedValid = false;
};
// Has to stay in step with inp_model_list: inp_model_register and inp_free_models change both
// together. An entry linked into the list by other means would not be found by name.
ModelIndex modelIndex;

// A kind chosen by name, with the card's text when the kind is absent.
struct ModelKindChoice {
    const char* kindName = nullptr;  // null: no kind for this level or version
    // Held as a string of its own because the BSIM texts are built in local buffers. kindName can
    // stay a bare pointer since it is only ever set to string literals.
    std::string absentText;
};

ModelKindChoice model_choice(const char* kindName, const char* absentText)
{
    return { kindName, absentText };
}

bool model_begins(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

ModelKindChoice model_bjt(int level)
{
    // Level 0 is also what an unreadable number after "level" turns into, so it shares the kind of
    // level 1. Level 3, for instance, falls through to the null kind below.
    if (level >= 0 && level <= 2)
        return model_choice("BJT", "Device type BJT not available in this binary\n");
    if (level == 4 || level == 9)
        return model_choice("VBIC", "Device type VBIC not available in this binary\n");
    return model_choice(nullptr, "Only BJT levels 1-2, 4,6-9 are supported in this binary\n");
}

ModelKindChoice model_jfet(int level)
{
    // inp_model_level delivers 0 to 99, so this covers levels 0 and 1.
    if (level <= 1)
        return model_choice("JFET", "Device type JFET not available in this binary\n");
    if (level == 2)
        return model_choice("JFET2", "Device type JFET2 not available in this binary\n");
    return model_choice(nullptr, "Only JFET device levels 1-2 are supported in this binary\n");
}

ModelKindChoice model_mesfet(int level)
{
    switch (level) {
    case 0:
    case 1: return model_choice("MES", "Device type MES not available\n");
    case 2:
    case 3: return model_choice("MESA", "Device type MESA not availabe\n");
    case 4: return model_choice("MESA", " Device type MESA not available\n");
    case 5: return model_choice("HFET1", " Device type HFET1 not available\n");
    case 6: return model_choice("HFET2", " Device type HFET2 not available in this binary\n");
    default: return model_choice(nullptr, "only mesfet device level 1-4 and hfet level 5-6 supported\n");
    }
}

ModelKindChoice model_bsim3(const char* version)
{
    // 3.0 and 3.1 must match exactly, 3.2 and 3.3 only as prefixes: "3.2.4" gives BSIM3v32, while
    // "3.1.1" matches nothing and leaves the kind null. The tests are not chained, so a later
    // match replaces an earlier one.
    const char* kind = nullptr;
    if (std::strcmp(version, "3.0") == 0)
        kind = "BSIM3v0";
    if (std::strcmp(version, "3.1") == 0)
        kind = "BSIM3v1";
    if (model_begins(version, "3.2"))
        kind = "BSIM3v32";
    if (std::strstr(version, "default") || model_begins(version, "3.3"))
        kind = "BSIM3";
    // Both callers hold the version in 100 bytes, so at most 99 characters join the fixed words
    // and the whole fits.
    char text[200];
    std::snprintf(text, sizeof text, "Device type BSIM3 version %s not available in this binary\n", version);
    return model_choice(kind, text);
}

ModelKindChoice model_bsim4(const char* version)
{
    const char* kind = nullptr;
    // Versions 4.0 to 4.4 share one kind, and the prefix test lets a third part through: "4.3.0"
    // gives BSIM4v4. "4.8" matches no test here or below and leaves the kind null.
    for (const char* prefix : { "4.0", "4.1", "4.2", "4.3", "4.4" }) {
        if (model_begins(version, prefix))
            kind = "BSIM4v4";
    }
    if (model_begins(version, "4.5"))
        kind = "BSIM4v5";
    if (model_begins(version, "4.6"))
        kind = "BSIM4v6";
    if (std::strstr(version, "default") || model_begins(version, "4.7"))
        kind = "BSIM4";
    char text[200];
    std::snprintf(text, sizeof text, "Device type BSIM4 version %s not available in this binary\n", version);
    return model_choice(kind, text);
}

ModelKindChoice model_mos(int level, const char* rest)
{
    char version[100];
    switch (level) {
    case 0:
    case 1: return model_choice("Mos1", "Device type MOS1 not available in this binary\n");
    case 2: return model_choice("Mos2", "Device type MOS2 not available in this binary\n");
    case 3: return model_choice("Mos3", "Device type MOS3 not available in this binary\n");
    case 4: return model_choice("BSIM1", "Device type BSIM1 not available in this binary\n");
    case 5: return model_choice("BSIM2", "Device type BSIM2 not available in this binary\n");
    case 6: return model_choice("Mos6", "Device type MOS6 not available in this binary\n");
    case 7: return model_choice("MOS7", "Device type MOS7 not available in this binary\n");
    case 8:
    case 49:
        // The version is looked up only for the BSIM3 and BSIM4 levels, so the warning about a
        // missing version is not printed for models whose kind does not depend on it.
        inp_model_version(rest, version, sizeof version);
        return model_bsim3(version);
    case 9: return model_choice("Mos9", "Device type MOS9 not available in this binary\n");
    case 10:
    case 58: return model_choice("B4SOI", "Device type B4SOI V4.0 not available in this binary\n");
    case 14:
    case 54:
        inp_model_version(rest, version, sizeof version);
        return model_bsim4(version);
    case 15: return model_choice("BSIM5", "Device type BSIM5 not available in this binary\n");
    case 16: return model_choice("BSIM6", "Device type BSIM6 not available in this binary\n");
    case 55: return model_choice("B3SOIFD", "Placeholder: Device type B3SOIFD not available in this binary\n");
    case 56: return model_choice("B3SOIDD", "Placeholder: Device type B3SOIDD not available in this binary\n");
    case 57: return model_choice("B3SOIPD", "Placeholder: Device type B3SOIPD not available in this binary\n");
    case 60: return model_choice("SOI3", "Device type SOI3 not available in this binary (STAG release)\n");
    case 61: return model_choice("HiSIM2", "Placeholder: Device type HiSIM2 not available in this binary\n");
    case 62: return model_choice("HiSIMHV", "Placeholder: Device type HiSIMHV not available in this binary\n");
    default:
        return model_choice(nullptr,
                            "Only MOS device levels 1-6,8-10,14,49,54-58,60-62 are supported in this binary\n");
    }
}

// The number of the word after the cursor's next word.
double model_next_number(const char** cursor)
{
    // word keeps the start of the token for mem_release while the parser is given p to move along.
    // A word that is no number counts as 0, the same as a value that was not given.
    char* word = nullptr;
    inp_next_token(cursor, &word, 1);
    int error = 0;
    const char* p = word;
    double value = inp_parse_number(&p, &error, 1);
    mem_release(word);
    return error ? 0.0 : value;
}

// A txl line whose R/L is large behaves as coupled lines.
const char* model_txl_kind(const char* rest)
{
    // Both stay 0 when the card does not give them; if a parameter is repeated, the last value
    // counts.
    double r = 0.0, l = 0.0;
    const char* cursor = rest;
    while (*cursor) {
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        // With the cursor at the end of the text no value can follow this word, so it is released
        // and the walk stops.
        if (!*cursor) {
            mem_release(word);
            break;
        }
        // R is recognised by its first letter alone, L only as the whole word, so "length" is not
        // taken for the inductance.
        if (word[0] == 'r' || word[0] == 'R')
            r = model_next_number(&cursor);
        else if (std::strcmp(word, "l") == 0 || std::strcmp(word, "L") == 0)
            l = model_next_number(&cursor);
        mem_release(word);
    }
    // Without an inductance the ratio cannot be formed, and r is compared undivided.
    if (l != 0.0)
        r /= l;
    // Only the band above 1.6e9 up to and including 1.6e10 counts as coupled. With l = 1e-9, r = 1
    // gives 1e9 and TransLine, r = 5 gives 5e9 and CplLines, r = 20 gives 2e10 and TransLine
    // again.
    if (r > 1.6e10)
        return "TransLine";
    if (r > 1.6e9)
        return "CplLines";
    return "TransLine";
}

// The value after the first "level" of the text, rounded (1 when the text
// has none).
double model_level_value(const char* text)
{
    const char* found = std::strstr(text, "level");
    if (!found)
        return 1.0;
    // Steps over the five letters of "level" and then any run of separators, so "level=8", "level
    // = 8" and "level (8" all reach the digit.
    const char* p = found + 5;
    while (*p == ' ' || *p == '\t' || *p == '=' || *p == ',' || *p == '(' || *p == ')' || *p == '+')
        p++;
    int error = 0;
    double x = inp_parse_number(&p, &error, 0);
    if (error)
        x = 0.0;
    // Adding a half and truncating rounds a positive value to the nearest whole number: 53.6
    // becomes 54.1 and then 54, and 2.5 becomes 3. A parse error has set x to 0, which yields
    // level 0, not the default of 1.
    return std::trunc(x + 0.5);
}

// The word after the first "version" of the text, cut to fit the buffer;
// false when the text has none.
bool model_version_word(const char* text, char* version, size_t size)
{
    const char* found = std::strstr(text, "version");
    if (!found)
        return false;
    const char* p = found + 7;
    while (*p == ' ' || *p == '\t' || *p == '=' || *p == ',' || *p == '(' || *p == ')' || *p == '+')
        p++;
    // The word ends at white space or at the end of the text, so the dots of "3.2.4" stay in it.
    size_t n = 0;
    while (p[n] && p[n] != ' ' && p[n] != '\t' && p[n] != '\n' && p[n] != '\r')
        n++;
    // Leaves room for the terminator; size must be at least 1, or size - 1 would wrap around.
    if (n >= size)
        n = size - 1;
    std::memcpy(version, p, n);
    version[n] = '\0';
    return true;
}

} // namespace

const char* inp_model_level(const char* text, int* level)
{
    // A card without a level is the normal case: level 1, with no message. The messages returned
    // further down are string literals, so a caller must not free them and has to clone them if it
    // hands them on.
    if (!std::strstr(text, "level")) {
        *level = 1;
        return nullptr;
    }
    double rounded = model_level_value(text);
    if (rounded < 0.0) {
        *level = 1;
        std::fputs("Illegal value for level.\n", stderr);
        std::fputs("Level must be >0 (Setting level to 1)\n", stderr);
        return " illegal (negative) argument to level parameter - level=1 assumed";
    }
    // Written as a negation so that a NaN is refused too. After this test the value is small
    // enough for the conversion to int, which would be undefined for a huge number.
    if (!(rounded <= 99.0)) {
        *level = 1;
        std::fputs("Illegal value for level.\n", stderr);
        std::fputs("Level must be < 99 (Setting Level to 1)\n", stderr);
        return " illegal (too high) argument to level parameter - level=1 assumed";
    }
    *level = static_cast<int>(rounded);
    return nullptr;
}

void inp_model_version(const char* text, char* version, size_t size)
{
    if (model_version_word(text, version, size))
        return;
    // The word "default" is what model_bsim3 and model_bsim4 look for to choose their newest kind,
    // BSIM3 or BSIM4.
    std::snprintf(version, size, "%s", "default");
    std::printf("Warning -- Version not specified on line \"%s\"\nSetting version to 'default'.\n", text);
}

const char* inp_model_card_bsim_kind(const char* text)
{
    // ".model", the name, the type word; the level and version in the rest.
    const char* cursor = text;
    // Starts as null because the loop releases the previous word before fetching the next. After
    // three rounds word holds the type word and cursor stands at the parameters behind it.
    char* word = nullptr;
    for (int k = 0; k < 3; k++) {
        mem_release(word);
        word = nullptr;
        inp_next_token(&cursor, &word, 1);
    }
    bool mos = word && (std::strcmp(word, "nmos") == 0 || std::strcmp(word, "pmos") == 0);
    mem_release(word);
    if (!mos)
        return nullptr;
    // The level stays a double and is only compared, so negative or huge values need no range
    // check: they match none of the four levels. Nothing is printed or registered here, unlike in
    // inp_model_card.
    double level = model_level_value(cursor);
    char version[100];
    if (!model_version_word(cursor, version, sizeof version))
        std::snprintf(version, sizeof version, "%s", "default");
    ModelKindChoice choice;
    if (level == 8.0 || level == 49.0)
        choice = model_bsim3(version);
    else if (level == 14.0 || level == 54.0)
        choice = model_bsim4(version);
    // choice still has its null kindName when the level was not a BSIM one. A kind that is known
    // by name but absent from the device table is also answered with null.
    if (!choice.kindName || inp_device_index(choice.kindName) < 0)
        return nullptr;
    return choice.kindName;
}

void inp_model_register(char* name, int deviceType, card_record* card)
{
    // The first model of a name wins: a later one is dropped without changing the stored type or
    // card. This also keeps names unique in the list and in the sorted entries.
    if (inp_model_find(name))
        return;
    auto* entry = static_cast<inp_model*>(mem_alloc(sizeof(inp_model)));
    entry->name = name;
    entry->deviceType = deviceType;
    entry->card = card;
    // Appending at the remembered end keeps the list in the order of registration without walking
    // it.
    if (modelIndex.last)
        modelIndex.last->next = entry;
    else
        inp_model_list = entry;
    modelIndex.last = entry;
    modelIndex.byName.emplace(entry->name, entry);
    modelIndex.sortedValid = false;
}

inp_model* inp_model_find(const char* name)
{
    // Matches the whole name, case included. The name must not be null, since a string_view is
    // made from it.
    auto found = modelIndex.byName.find(name);
    return found == modelIndex.byName.end() ? nullptr : found->second;
}

void inp_model_prefix_range(const char* prefix, const inp_model_ref** first, const inp_model_ref** last)
{
    // Delivers a half-open range, empty when *first equals *last. The pointers lead into this
    // vector, so they hold only until it is rebuilt after a registration or cleared by
    // inp_free_models.
    std::vector<inp_model_ref>& sorted = modelIndex.sorted;
    if (!modelIndex.sortedValid) {
        sorted.clear();
        // Each entry carries its place in the list, so the order of registration can still be told
        // after the sort.
        size_t position = 0;
        for (inp_model* entry = inp_model_list; entry; entry = entry->next)
            sorted.push_back({ entry, position++ });
        std::sort(sorted.begin(), sorted.end(), [](const inp_model_ref& a, const inp_model_ref& b) {
            return std::strcmp(a.entry->name, b.entry->name) < 0;
        });
        modelIndex.sortedValid = true;
    }
    size_t length = std::strlen(prefix);
    auto begin = std::lower_bound(sorted.begin(), sorted.end(), prefix, [](const inp_model_ref& a, const char* p) {
        return std::strcmp(a.entry->name, p) < 0;
    });
    // In strcmp order the names sharing a prefix stand side by side, starting at the lower bound.
    // With "n", "nch", "nch.1" and "pch", the prefix "nch" begins at the second and stops at
    // "pch". An empty prefix covers every entry.
    auto end = begin;
    while (end != sorted.end() && std::strncmp(end->entry->name, prefix, length) == 0)
        ++end;
    *first = sorted.data() + (begin - sorted.begin());
    *last = sorted.data() + (end - sorted.begin());
}

int inp_model_known(const char* name)
{
    return inp_model_find(name) ? 1 : 0;
}

void inp_free_models()
{
    // Releases the entries only; the name texts and the cards they point to are left alone. next
    // is read first because the entry is gone after the release.
    while (inp_model_list) {
        inp_model* next = inp_model_list->next;
        mem_release(inp_model_list);
        inp_model_list = next;
    }
    // The index holds pointers to the entries just released, so it has to be emptied in the same
    // call, before any further lookup or registration.
    modelIndex.byName.clear();
    modelIndex.last = nullptr;
    modelIndex.sorted.clear();
    modelIndex.sortedValid = false;
    inp_model_rows_reset();
}

char* inp_model_card(inp_symtab* table, card_record* card)
{
    // Splits off the first three words, chooses a kind from the type word and the rest, and
    // registers the model. The result is null when there is nothing to report, otherwise a message
    // made by txt_clone.
    const char* cursor = card->text;
    char* word = nullptr;
    inp_next_token(&cursor, &word, 1);
    mem_release(word);
    char* name = nullptr;
    inp_next_token(&cursor, &name, 1);
    // Takes the address of name, so the pointer it leaves there is the one registered below.
    inp_name_insert(&name, table);
    char* typeWord = nullptr;
    inp_next_token(&cursor, &typeWord, 1);
    // Level and version are searched only behind the type word, so a model that is itself named
    // "level2" does not mislead the search.
    const char* rest = cursor;
    std::string type = typeWord;
    mem_release(typeWord);

    int level = 1;
    const char* levelText = nullptr;
    ModelKindChoice choice;
    // Type words are compared as written, in lower case; only "poly" is also accepted in capitals.
    // Branches that do not call inp_model_level leave levelText null.
    if (type == "npn" || type == "pnp") {
        levelText = inp_model_level(rest, &level);
        choice = model_bjt(level);
    } else if (type == "d") {
        choice = model_choice("Diode", "Device type Diode not available in this binary\n");
    } else if (type == "njf" || type == "pjf") {
        levelText = inp_model_level(rest, &level);
        choice = model_jfet(level);
    } else if (type == "nmf" || type == "pmf" || type == "nhfet" || type == "phfet") {
        levelText = inp_model_level(rest, &level);
        choice = model_mesfet(level);
    } else if (type == "urc") {
        choice = model_choice("URC", "Device type URC not available in this binary\n");
    } else if (type == "nmos" || type == "pmos" || type == "nsoi" || type == "psoi") {
        levelText = inp_model_level(rest, &level);
        choice = model_mos(level, rest);
    } else if (type == "r") {
        choice = model_choice("Resistor", "Device type Resistor not available in this binary\n");
    } else if (type == "txl") {
        choice = model_choice(model_txl_kind(rest), "Device type TransLine not available in this binary\n");
    } else if (type == "cpl") {
        choice = model_choice("CplLines", "Device type CplLines not available in this binary\n");
    } else if (type == "c") {
        choice = model_choice("Capacitor", "Device type Capacitor not available in this binary\n");
    } else if (type == "l") {
        choice = model_choice("Inductor", "Device type Inductor not available in this binary\n");
    } else if (type == "sw") {
        choice = model_choice("Switch", "Device type Switch not available in this binary\n");
    } else if (type == "csw") {
        choice = model_choice("CSwitch", "Device type CSwitch not available in this binary\n");
    } else if (type == "ltra") {
        choice = model_choice("LTRA", "Device type LTRA not available in this binary\n");
    } else if (type == "numd") {
        levelText = inp_model_level(rest, &level);
        // Only level 2 selects the second kind; every other level, including 0 and 3, gets NUMD.
        choice = level == 2 ? model_choice("NUMD2", "Device type NUMD2 not available in this binary\n")
                            : model_choice("NUMD", "Device type NUMD not available in this binary\n");
    } else if (type == "nbjt") {
        levelText = inp_model_level(rest, &level);
        choice = level == 2 ? model_choice("NBJT2", "Device type NBJT2 not available in this binary\n")
                            : model_choice("NBJT", "Device type NBJT not available in this binary\n");
    } else if (type == "numos") {
        choice = model_choice("NUMOS", "Device type NUMOS not available in this binary\n");
    } else if (type == "poly" || type == "POLY") {
        choice = model_choice("POLY", "Device type POLY not available in this binary\n");
    } else {
        // A kind that a code-model library brought, named by the type word.
        int kind = inp_device_index(type.c_str());
        // An unknown type word returns before registration, so inp_model_known stays 0 for this
        // name unless an earlier card defined it.
        if (kind < 0)
            return txt_clone(("Unknown model type " + type + " - ignored\n").c_str());
        inp_model_register(name, kind, card);
        return nullptr;
    }

    // A model whose kind is missing is still registered, with type -1: its name is then known, and
    // a user of the entry must be ready for that number.
    int kind = choice.kindName ? inp_device_index(choice.kindName) : -1;
    inp_model_register(name, kind, card);
    // The message about an absent kind takes precedence; a complaint about the level is returned
    // only when the kind exists.
    if (kind < 0)
        return txt_clone(choice.absentText.c_str());
    return levelText ? txt_clone(levelText) : nullptr;
}
