// Finding a named model, making it on first use, and size binning.
#include "input/models.h"

#include "input/deck.h"
#include "input/input_sim.h"
#include "input/numdev_cards.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const char* model_kind_name(int type)
{
    const DeviceDescriptor* kind = inp_kind(type);
    return kind ? kind->deviceName : nullptr;
}

bool model_is_numerical(const char* kindName)
{
    if (!kindName)
        return false;
    for (const char* numerical : { "NUMD", "NBJT", "NUMD2", "NBJT2", "NUMOS" }) {
        if (std::strcmp(kindName, numerical) == 0)
            return true;
    }
    return false;
}

// Whether the entry takes part in binning (1) or not (-1): its kind is one
// of the binned families and its card gives all four size limits, which
// are read once and kept in the entry.
int model_bin_state(inp_model* model)
{
    if (model->binState != 0)
        return model->binState;
    model->binState = -1;
    const char* kindName = model->deviceType >= 0 ? model_kind_name(model->deviceType) : nullptr;
    if (!kindName)
        return model->binState;
    if (!inp_model_kind_bins(kindName))
        return model->binState;
    static const char* const binKeys[] = { "lmin", "lmax", "wmin", "wmax" };
    int binFound[4] = {};
    if (inp_line_values(model->card->text, binKeys, 4, model->binLimits, binFound))
        model->binState = 1;
    return model->binState;
}

// The first row of each keyword of the model tables used in this build,
// by table.
std::unordered_map<const ParamDescriptor*, std::unordered_map<std::string_view, int>> modelFirstRows;

// The first row of the kind's model table whose keyword is the word (a
// txl card that became coupled lines sets that kind's cpl flag, so "txl"
// also finds the row "cpl"), or null. The first row of each keyword is
// kept per table, so a card of a hundred words against a table of eight
// hundred rows takes a hundred lookups.
const ParamDescriptor* model_param_row(const DeviceDescriptor* kind, int rowCount, const char* word)
{
    auto& rows = modelFirstRows[kind->modelParams];
    if (rows.empty()) {
        for (int i = 0; i < rowCount; i++)
            rows.emplace(kind->modelParams[i].keyword, i);
    }
    auto first = [&rows](const char* keyword) {
        auto found = rows.find(keyword);
        return found == rows.end() ? -1 : found->second;
    };
    int index = first(word);
    if (std::strcmp(word, "txl") == 0) {
        int cpl = first("cpl");
        if (cpl >= 0 && (index < 0 || cpl < index))
            index = cpl;
    }
    return index < 0 ? nullptr : &kind->modelParams[index];
}

// The BSIM3 and BSIM4 kinds are chosen by the card's version: the version
// word is theirs to accept, also for a kind whose table has no row for it.
bool model_chosen_by_version(const char* kindName)
{
    return kindName && (std::strncmp(kindName, "BSIM3", 5) == 0 || std::strncmp(kindName, "BSIM4", 5) == 0);
}

} // namespace

void inp_model_rows_reset()
{
    modelFirstRows.clear();
}

bool inp_model_kind_bins(const char* kindName)
{
    for (const char* family : { "BSIM3", "BSIM3v32", "BSIM4", "BSIM4v4", "BSIM4v5", "BSIM4v2", "BSIM4v3" }) {
        if (std::strcmp(kindName, family) == 0)
            return true;
    }
    return false;
}

char* inp_model_get(inp_model** entry, const char* name, CircuitRecord* circuit, inp_symtab* table)
{
    if (inp_model* model = inp_model_find(name)) {
        if (model->deviceType < 0) {
            *entry = nullptr;
            return txt_clone(("Unknown device type for model " + std::string(name) + " \n").c_str());
        }
        if (!model->used) {
            int code = inp_model_create(model, circuit, table);
            if (code != ERR_OK)
                return inp_error_text(code);
        }
        *entry = model;
        return nullptr;
    }
    *entry = nullptr;
    return txt_clone(("Unable to find definition of model " + std::string(name) + " - default assumed \n").c_str());
}

int inp_model_create(inp_model* entry, CircuitRecord* circuit, inp_symtab* table)
{
    int code = activeSimulator->modelCreate(circuit, entry->deviceType, &entry->model, entry->name);
    if (code != ERR_OK)
        return code;
    const DeviceDescriptor* kind = inp_kind(entry->deviceType);
    if (!kind)
        return ERR_UNSUPPORTED;
    // The numerical devices take their parameters from the sub-cards on the
    // card's continuation lines; what those report goes on the card.
    if (model_is_numerical(kind->deviceName)) {
        char* texts = nullptr;
        code = inp_numdev_cards(circuit, entry, table, &texts);
        mem_release(entry->card->errorText);
        entry->card->errorText = texts;
        if (code != ERR_OK)
            return code;
        entry->used = 1;
        return ERR_OK;
    }

    char* collected = nullptr;
    const char* cursor = entry->card->text;
    char* word = nullptr;
    for (int skip = 0; skip < 2; skip++) {
        inp_next_token(&cursor, &word, 1);
        mem_release(word);
    }
    int rowCount = kind->modelParamCount ? *kind->modelParamCount : 0;
    while (*cursor) {
        const char* before = cursor;
        inp_next_token(&cursor, &word, 1);
        if (!*word) {
            mem_release(word);
            if (cursor == before)
                break;
            continue;
        }
        const ParamDescriptor* row = model_param_row(kind, rowCount, word);
        if (row) {
            // A refused value (out of range, of the wrong type, or refused
            // by the kind) is reported on the card under its keyword; the
            // rest of the card is still read, and the model is made: a
            // card that names it gets it, never a default in its place.
            ParamValue* value = inp_parse_value(row->dataType, &cursor, table, circuit);
            code = value ? activeSimulator->modelParamSet(circuit, entry->model, row->paramId, value)
                         : ERR_BAD_VALUE;
            if (code != ERR_OK) {
                char* reason = inp_error_text(code);
                std::string text = std::string(word) + ": " + (reason ? reason : "");
                mem_release(reason);
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                collected = inp_error_join(collected, txt_clone(text.c_str()));
            }
        } else if (std::strcmp(word, "level") == 0) {
            inp_parse_value(PARM_REAL, &cursor, table, circuit);
        } else if (std::strcmp(word, "version") == 0 && model_chosen_by_version(kind->deviceName)) {
            // The version chose the kind when the card was read; its word
            // is read and dropped, as the level's value is.
            char* version = nullptr;
            inp_next_token(&cursor, &version, 1);
            mem_release(version);
        } else {
            // The value of a keyword that the kind does not know is passed
            // over; any other word is reported.
            errno = 0;
            char* end = nullptr;
            std::strtod(word, &end);
            if (errno == ERANGE) {
                std::perror("strtod");
                std::exit(1);
            }
            if (end == word) {
                std::string text = "unrecognized parameter (" + std::string(word) + ") - ignored";
                collected = inp_error_join(collected, txt_clone(text.c_str()));
            }
        }
        mem_release(word);
    }
    entry->used = 1;
    mem_release(entry->card->errorText);
    entry->card->errorText = collected;
    return ERR_OK;
}

int inp_line_values(const char* text, const char* const* keys, int count, double* values, int* found)
{
    for (int i = 0; i < count; i++)
        found[i] = 0;
    const char* cursor = text;
    while (*cursor) {
        const char* before = cursor;
        char* word = nullptr;
        inp_net_token(&cursor, &word, 1);
        for (int i = 0; i < count; i++) {
            if (std::strcmp(word, keys[i]) != 0)
                continue;
            int error = 0;
            double value = inp_parse_number(&cursor, &error, 1);
            values[i] = error ? 0.0 : value;
            found[i] = 1;
            break;
        }
        mem_release(word);
        if (cursor == before)
            break;
    }
    for (int i = 0; i < count; i++) {
        if (!found[i])
            return 0;
    }
    return 1;
}

int inp_in_bin_range(double x, double low, double high)
{
    if (std::fabs(x - low) < 1e-15 || std::fabs(x - high) < 1e-15)
        return 1;
    return x > low && x < high ? 1 : 0;
}

int inp_model_bin(const char* name, CircuitRecord* circuit, inp_model** entry, inp_symtab* table,
                  const char* instanceText)
{
    *entry = nullptr;
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    static const char* const sizeKeys[] = { "l", "w" };
    double size[2] = {};
    int sizeFound[2] = {};
    if (!inp_line_values(instanceText, sizeKeys, 2, size, sizeFound))
        return 0;
    double length = size[0] * scale;
    double width = size[1] * scale;

    // Only the entries whose names begin with the name can be chosen, so
    // the walk in list order is the earliest of those that holds the size.
    const inp_model_ref* first = nullptr;
    const inp_model_ref* last = nullptr;
    inp_model_prefix_range(name, &first, &last);
    const inp_model_ref* chosen = nullptr;
    for (const inp_model_ref* ref = first; ref != last; ++ref) {
        inp_model* model = ref->entry;
        if (model_bin_state(model) != 1 || (chosen && chosen->position < ref->position))
            continue;
        const double* bin = model->binLimits;
        if (inp_in_bin_range(length, bin[0], bin[1]) && inp_in_bin_range(width, bin[2], bin[3]))
            chosen = ref;
    }
    if (!chosen)
        return 0;
    inp_model* model = chosen->entry;
    if (model->used || inp_model_create(model, circuit, table) == ERR_OK)
        *entry = model;
    return 0;
}
