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

} // namespace

char* inp_model_get(inp_model** entry, const char* name, CircuitRecord* circuit, inp_symtab* table)
{
    for (inp_model* model = inp_model_list; model; model = model->next) {
        if (std::strcmp(model->name, name) != 0)
            continue;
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
        const ParamDescriptor* row = nullptr;
        for (int i = 0; i < rowCount && !row; i++) {
            const ParamDescriptor& candidate = kind->modelParams[i];
            // A txl card that became coupled lines sets that kind's cpl flag.
            const char* compared = std::strcmp(word, "txl") == 0 && std::strcmp(candidate.keyword, "cpl") == 0
                                       ? "cpl"
                                       : word;
            if (std::strcmp(candidate.keyword, compared) == 0)
                row = &candidate;
        }
        if (row) {
            ParamValue* value = inp_parse_value(row->dataType, &cursor, table, circuit);
            code = value ? activeSimulator->modelParamSet(circuit, entry->model, row->paramId, value)
                         : ERR_BAD_VALUE;
            if (code != ERR_OK) {
                mem_release(word);
                mem_release(collected);
                return code;
            }
        } else if (std::strcmp(word, "level") == 0) {
            inp_parse_value(PARM_REAL, &cursor, table, circuit);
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
    size_t nameLength = std::strlen(name);

    for (inp_model* model = inp_model_list; model; model = model->next) {
        const char* kindName = model->deviceType >= 0 ? model_kind_name(model->deviceType) : nullptr;
        if (!kindName)
            continue;
        bool binned = false;
        for (const char* family : { "BSIM3", "BSIM3v32", "BSIM4", "BSIM4v4", "BSIM4v5", "BSIM4v2", "BSIM4v3" }) {
            if (std::strcmp(kindName, family) == 0)
                binned = true;
        }
        if (!binned)
            continue;
        static const char* const binKeys[] = { "lmin", "lmax", "wmin", "wmax" };
        double bin[4] = {};
        int binFound[4] = {};
        if (!inp_line_values(model->card->text, binKeys, 4, bin, binFound))
            continue;
        if (std::strncmp(model->name, name, nameLength) != 0)
            continue;
        if (!inp_in_bin_range(length, bin[0], bin[1]) || !inp_in_bin_range(width, bin[2], bin[3]))
            continue;
        if (model->used || inp_model_create(model, circuit, table) == ERR_OK)
            *entry = model;
        return 0;
    }
    return 0;
}
