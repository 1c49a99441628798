// Making a code-model model from its ".model" card the first time an A
// card names it.
#include "mavric/mif_card.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "input/deck.h"
#include "input/input_sim.h"
#include "input/models.h"
#include "input/values.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

char* MIFformat(const char* format, const char* a, const char* b = "")
{
    int n = std::snprintf(nullptr, 0, format, a, b);
    auto* text = static_cast<char*>(mem_alloc(static_cast<size_t>(n) + 1));
    std::snprintf(text, static_cast<size_t>(n) + 1, format, a, b);
    return text;
}

inp_model* MIFmodelEntry(const char* name)
{
    return inp_model_find(name);
}

bool MIFisCodeModelKind(int type)
{
    return type >= 0 && type < deviceKindCount && codeModelKindFlags && codeModelKindFlags[type];
}

// Step 5: one empty parameter per parameter row.
void MIFmakeParams(mif_model* model, const DeviceDescriptor* kind)
{
    int count = kind->codeParamCount ? *kind->codeParamCount : 0;
    model->paramCount = count;
    model->params = mem_alloc_array<mif_param_value*>(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        model->params[i] = mem_alloc_array<mif_param_value>(1);
        model->params[i]->isNull = 1;
    }
}

// Step 7: the keyword and value pairs after the card's type word. An
// unknown keyword is a notice joined to *notice; a bad value or a refused
// set gives the text for the A card.
char* MIFreadModelCard(CircuitRecord* circuit, inp_model* entry, const DeviceDescriptor* kind, inp_symtab* table,
                       char** notice)
{
    const char* cursor = entry->card->text;
    for (int skip = 0; skip < 3; skip++) {
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        mem_release(word);
    }
    int rowCount = kind->modelParamCount ? *kind->modelParamCount : 0;
    while (*cursor) {
        const char* before = cursor;
        char* keyword = nullptr;
        inp_next_token(&cursor, &keyword, 1);
        if (!*keyword) {
            mem_release(keyword);
            if (cursor == before)
                break;  // nothing the token reader takes is left
            continue;
        }
        const ParamDescriptor* row = inp_find_row(rowCount, kind->modelParams, keyword);
        if (!row) {
            char* text = MIFformat("MIF: unrecognized parameter (%s) - ignored\n", keyword);
            std::fputs(text, stdout);
            *notice = inp_error_join(*notice, text);
            mem_release(keyword);
            continue;
        }
        mem_release(keyword);
        char* error = nullptr;
        ParamValue* value = MIFgetValue(circuit, &cursor, row->dataType, table, &error);
        if (!value) {
            char* text = MIFformat("MIF-ERROR - model: %s - %s\n", entry->name, error ? error : "");
            mem_release(error);
            return text;
        }
        if (ErrorCode code = activeSimulator->modelParamSet(circuit, entry->model, row->paramId, value))
            return inp_error_text(code);
    }
    return nullptr;
}

} // namespace

char* MIFfindModel(CircuitRecord* circuit, char* name, inp_model** out, inp_symtab* table)
{
    *out = nullptr;
    inp_model* entry = MIFmodelEntry(name);
    if (!entry)
        return MIFformat(" MIF-ERROR - unable to find definition of model %s\n", name);
    if (entry->deviceType < 0)
        return MIFformat("MIF: Unknown device type for model %s \n", name);
    // A model of a built-in kind is never touched here: its record has no
    // room for the code-model fields.
    if (!MIFisCodeModelKind(entry->deviceType))
        return txt_clone("Invalid model type for A type device");
    if (entry->used) {
        *out = entry;
        return nullptr;
    }
    if (ErrorCode code = activeSimulator->modelCreate(circuit, entry->deviceType, &entry->model, entry->name))
        return inp_error_text(code);
    const DeviceDescriptor* kind = inp_kind(entry->deviceType);
    MIFmakeParams(reinterpret_cast<mif_model*>(entry->model), kind);
    char* notice = nullptr;
    if (char* error = MIFreadModelCard(circuit, entry, kind, table, &notice)) {
        mem_release(notice);
        return error;
    }
    entry->used = 1;
    mem_release(entry->card->errorText);
    entry->card->errorText = notice;
    *out = entry;
    return nullptr;
}
