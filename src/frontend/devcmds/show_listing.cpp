// The listing layout of show -v: for each named device its parameters, one
// "name = value" line each, through the parameter query.
//
// Device words are lower-cased as card texts are; a word holding "*", "?"
// or "[" selects the circuit's instance names it matches, "all" every one,
// and no device word means every instance. Parameter words follow a ":";
// "all", or none, lists every parameter of the device.
#include "frontend/devcmds/devcmds.h"
#include "frontend/devcmds/show_internal.h"

#include "frontend/cmdlang/words.h"
#include "frontend/simif/if_params.h"
#include "frontend/vars/variables.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "input/symtab.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fnmatch.h>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Splits the words at the colon into devices and parameter names, then prints one block per device
// to cp_cur_out. Device words are resolved against a single snapshot of the circuit's instance
// names, taken before the first word is read. Lookup happens later, while a block is printed, so a
// plain word gets its heading even when no device has that name. Values arrive as var_record
// lists, are turned into words for printing, and are freed by the function that asked for them.
std::vector<std::string> show_listing_instance_names(CircuitRecord* circuit)
{
    std::vector<std::string> names;
    for (int type = 0; type < activeSimulator->deviceCount; type++) {
        for (ModelHeader* m = CKTmodelHead(circuit, type); m; m = m->nextModel) {
            for (InstanceHeader* here = m->instances; here; here = here->nextInstance) {
                if (here->instanceName)
                    names.emplace_back(here->instanceName);
            }
        }
    }
    return names;
}

// Sorts within one word only, and duplicates stay: with instances r2 and r1, the words "r* r1"
// give r1, r2, r1. A pattern that matches nothing gives an empty list.
std::vector<std::string> show_listing_expand(const std::string& word, const std::vector<std::string>& everyName)
{
    std::vector<std::string> names;
    if (strcasecmp(word.c_str(), "all") == 0) {
        names = everyName;
    } else if (word.find_first_of("*?[") != std::string::npos) {
        for (const std::string& name : everyName) {
            if (fnmatch(word.c_str(), name.c_str(), 0) == 0)
                names.push_back(name);
        }
    } else {
        // A plain word is not checked against the instance names, so a model's name also gets
        // through to show_listing_ask.
        names.push_back(word);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Frees only the word list made here; the value stays with the caller.
void show_listing_print_var(const char* label, const var_record* value)
{
    std::fprintf(cp_cur_out, "\t%s =", label);
    WordListNode* words = cp_varwl(value);
    for (const WordListNode* w = words; w; w = w->next)
        std::fprintf(cp_cur_out, " %s", w->word ? w->word : "");
    wordlist_free(words);
    std::fputs("\n", cp_cur_out);
}

// One parameter of the device: asked of the instance, else of its model
// (or of the model of that name); null when neither has it.
var_record* show_listing_ask(CircuitRecord* circuit, char* name, const char* param)
{
    InstanceHeader* instance = nullptr;
    ModelHeader* model = nullptr;
    int type = if_find_device(circuit, name, &instance, &model);
    if (type < 0)
        return nullptr;
    // The instance table goes first. Once it has the keyword, its answer is final: a failed ask
    // gives null and the model is not tried.
    if (instance) {
        if (const ParamDescriptor* row = if_find_param(type, param, 0, 0)) {
            ParamValue* value = if_getparam(row, instance, circuit, 0, nullptr);
            return value ? parmtovar(value, row) : nullptr;
        }
        model = instance->model;
    }
    const ParamDescriptor* row = if_find_param(type, param, 1, 0);
    if (!row || !model)
        return nullptr;
    ParamValue* value = if_getparam(row, nullptr, circuit, 0, model);
    return value ? parmtovar(value, row) : nullptr;
}

void show_listing_device(CircuitRecord* circuit, const std::string& device, const std::vector<const char*>& params)
{
    std::fprintf(cp_cur_out, "%s:\n", device.c_str());
    char* name = txt_clone(device.c_str());
    // The calls below take the address of name and could repoint it, so given keeps the clone for
    // the release at the end.
    char* given = name;
    if (inp_symtab* table = if_symtab_of(circuit))
        inp_name_find(&name, table);
    // A single "all" among the parameter words overrides the other names.
    bool every = params.empty() ||
                 std::any_of(params.begin(), params.end(), [](const char* p) { return std::strcmp(p, "all") == 0; });
    if (every) {
        var_record* values = if_param_hook(circuit, &name, "all", 0);
        for (const var_record* v = values; v; v = v->next)
            show_listing_print_var(v->name ? v->name : "", v);
        cp_free_vars(values);
    } else {
        for (const char* param : params) {
            // A parameter that gives no value is skipped without a message.
            if (var_record* value = show_listing_ask(circuit, name, param)) {
                show_listing_print_var(param, value);
                cp_free_vars(value);
            }
        }
    }
    mem_release(given);
}

} // namespace

void show_listing(CircuitRecord* circuit, const WordListNode* words)
{
    std::vector<std::string> devices;
    std::vector<const char*> params;
    bool afterColon = false;
    bool deviceWords = false;
    std::vector<std::string> everyName = show_listing_instance_names(circuit);
    for (const WordListNode* w = words; w; w = w->next) {
        const char* word = w->word ? w->word : "";
        if (std::strcmp(word, ":") == 0) {
            afterColon = true;
        } else if (afterColon) {
            params.push_back(word);
        } else {
            deviceWords = true;
            std::string clean = word;
            // Masking to seven bits keeps the argument of tolower within 0 to 127; byte 0xC1
            // becomes 0x41, "A", and then "a".
            for (char& c : clean)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c & 0x7f)));
            for (std::string& name : show_listing_expand(clean, everyName))
                devices.push_back(std::move(name));
        }
    }
    // Tests whether a device word was given, not whether devices is empty; otherwise a pattern
    // without a match would list every instance.
    if (!deviceWords)
        devices = show_listing_expand("all", everyName);
    for (const std::string& device : devices)
        show_listing_device(circuit, device, params);
}
