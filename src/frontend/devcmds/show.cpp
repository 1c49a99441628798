// The show and showmod commands: parameters of the current circuit's
// instances and models, in columns (or one item per block with altshow).
//
// Words: groups separated by ";" or ","; in each group the words before a
// ":" name devices, the words after it parameter names.
// "all" (or "++", or "*") before the ":" means every kind, after it every
// parameter including the extra ones; "+" means the default kinds before
// it and the ordinary parameters after it. Without parameter names the
// ordinary parameters are shown.
//
// For each group of up to n items of one kind:
//   1. the heading (kind, description) and the device and model name rows;
//   2. the parameter rows: the table's rows that pass the filter (askable,
//      no alias, extra rows only for "all"; before the circuit has a
//      solution only the settable ones), then each named parameter;
//   3. an empty line.
#include "frontend/devcmds/devcmds.h"
#include "frontend/devcmds/show_internal.h"

#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/vars/variables.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

struct ShowGroup {
    std::vector<const char*> devices;
    std::vector<const char*> params;
    int extraMode = 0;
    int paramMode = 0;  // 1 ordinary rows, 2 every row, 0 the named ones only
};

std::vector<ShowGroup> show_parse_groups(const WordListNode* words)
{
    std::vector<ShowGroup> groups(1);
    bool afterColon = false;
    for (const WordListNode* w = words; w; w = w->next) {
        const char* word = w->word ? w->word : "";
        if (std::strcmp(word, ";") == 0 || std::strcmp(word, ",") == 0) {
            groups.emplace_back();
            afterColon = false;
            continue;
        }
        ShowGroup& group = groups.back();
        if (std::strcmp(word, "*") == 0)
            word = "all";
        bool all = std::strcmp(word, "all") == 0 || std::strcmp(word, "++") == 0;
        bool plus = std::strcmp(word, "+") == 0;
        if (std::strcmp(word, ":") == 0) {
            afterColon = true;  // a second ":" is dropped
        } else if (!afterColon) {
            if (all)
                group.extraMode |= DEVITER_EVERY_KIND;
            else if (plus)
                group.extraMode |= DEVITER_DEFAULT_KINDS;
            else
                group.devices.push_back(word);
        } else {
            if (all)
                group.paramMode = 2;
            else if (plus)
                group.paramMode = 1;
            else
                group.params.push_back(word);
        }
    }
    for (ShowGroup& group : groups) {
        if (group.paramMode == 0 && group.params.empty())
            group.paramMode = 1;
    }
    return groups;
}

WordListNode* show_word_list(const std::vector<const char*>& words)
{
    std::vector<const char*> array = words;
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

int show_name_column(const DeviceIterator* item, int, void* argument, int)
{
    bool model = *static_cast<const bool*>(argument);
    const char* name = model ? (item->model ? item->model->modelName : nullptr)
                             : (item->instance ? item->instance->instanceName : nullptr);
    if (name)
        std::fprintf(cp_cur_out, " %*.*s", 21, 21, name);
    else
        std::fprintf(cp_cur_out, " %*s", 21, "<\?\?\?\?\?\?\?>");
    return 1;
}

void show_name_row(const DeviceIterator* it, const char* label, bool model)
{
    std::fprintf(cp_cur_out, "%*s", 11, label);
    deviceIterColumns(it, show_name_column, &model, 0);
    std::fputs("\n", cp_cur_out);
}

int show_value_column(const DeviceIterator* item, int column, void* argument, int row)
{
    auto* context = static_cast<ShowContext*>(argument);
    ShowValue& value = context->values[static_cast<size_t>(column)];
    if (row == 0)
        show_ask(context, item, &value);
    return show_print_value(context, value, row);
}

// A fixed text under every item of the group, with the label.
int show_text_column(const DeviceIterator*, int, void* argument, int)
{
    std::fprintf(cp_cur_out, " %*s", 21, static_cast<const char*>(argument));
    return 1;
}

// One parameter over the group: its label on the first row, then one
// value per item, on as many rows as the longest value needs.
void show_param_rows(const DeviceIterator* it, ShowContext* context, const ParamDescriptor* row, const char* label)
{
    context->row = row;
    for (int r = 0;; r++) {
        std::fprintf(cp_cur_out, "%*.*s", 11, 11, r == 0 ? label : "");
        int more = deviceIterColumns(it, show_value_column, context, r);
        std::fputs("\n", cp_cur_out);
        if (more <= 0)
            return;
    }
}

void show_fixed_row(const DeviceIterator* it, const char* label, const char* text)
{
    std::fprintf(cp_cur_out, "%*.*s", 11, 11, label);
    deviceIterColumns(it, show_text_column, const_cast<char*>(text), 0);
    std::fputs("\n", cp_cur_out);
}

void show_column_params(const DeviceIterator* it, ShowContext* context, const ShowGroup& group)
{
    ShowTable table = show_table(context, it->type);
    if (group.paramMode != 0) {
        for (int i = 0; i < table.count; i++) {
            if (show_row_passes(context, table.rows[i], group.paramMode))
                show_param_rows(it, context, &table.rows[i], table.rows[i].keyword);
        }
    }
    for (const char* name : group.params) {
        const ParamDescriptor* row = show_find_row(table, name);
        if (!row)
            show_fixed_row(it, name, "?????????");
        else if (!(row->dataType & PARM_IN) && !context->solved)
            show_fixed_row(it, name, "---------");
        else
            show_param_rows(it, context, row, name);
    }
}

// The column layout of one group of the words; true when it printed.
bool show_column_group(ShowContext* context, const ShowGroup& group, bool* metTableless)
{
    bool printed = false;
    WordListNode* words = show_word_list(group.devices);
    FILE* out = cp_cur_out;
    for (DeviceIterator it = deviceIterNew(group.extraMode, context->circuit, words, context->modelMode); it.live;
         deviceIterSkip(&it)) {
        const DeviceDescriptor* kind = activeSimulator->deviceList[it.type];
        bool modelTable = show_has_model_table(kind);
        if (context->modelMode && !modelTable) {
            *metTableless = true;
            continue;
        }
        printed = true;
        if (context->modelMode) {
            std::fprintf(out, " %s models (%s)\n", kind->deviceName, kind->deviceDescription);
            show_name_row(&it, "model", true);
            std::fputs("\n", out);
        } else {
            std::fprintf(out, " %s: %s\n", kind->deviceName, kind->deviceDescription);
            show_name_row(&it, "device", false);
            if (modelTable)
                show_name_row(&it, "model", true);
        }
        show_column_params(&it, context, group);
        std::fputs("\n", out);
    }
    wordlist_free(words);
    return printed;
}

// One instance per block: its name, its model, then "name = values".
void show_block_item(ShowContext* context, const DeviceIterator* it, const ShowGroup& group)
{
    FILE* out = cp_cur_out;
    const char* name = it->instance && it->instance->instanceName ? it->instance->instanceName : "<\?\?\?\?\?\?\?>";
    std::fprintf(out, "%s:\n", name);
    std::fprintf(out, "    %-19s= %s\n", "model", it->model && it->model->modelName ? it->model->modelName : "");
    ShowTable table = show_table(context, it->type);
    auto printRow = [&](const ParamDescriptor* row, const char* label) {
        context->row = row;
        ShowValue& value = context->values[0];
        show_ask(context, it, &value);
        for (int r = 0;; r++) {
            std::fprintf(out, "    %-19s%s", r == 0 ? label : "", r == 0 ? "=" : " ");
            int rows = show_print_value(context, value, r);
            std::fputs("\n", out);
            if (r + 1 >= rows)
                return;
        }
    };
    if (group.paramMode != 0) {
        for (int i = 0; i < table.count; i++) {
            if (show_row_passes(context, table.rows[i], group.paramMode))
                printRow(&table.rows[i], table.rows[i].keyword);
        }
    }
    for (const char* param : group.params) {
        const ParamDescriptor* row = show_find_row(table, param);
        if (!row)
            std::fprintf(out, "    %-19s= ?????????\n", param);
        else if (!(row->dataType & PARM_IN) && !context->solved)
            std::fprintf(out, "    %-19s= ---------\n", param);
        else
            printRow(row, param);
    }
    std::fputs("\n", out);
}

bool show_block_group(ShowContext* context, const ShowGroup& group, bool* metTableless)
{
    if (context->modelMode)
        return show_column_group(context, group, metTableless);
    bool printed = false;
    WordListNode* words = show_word_list(group.devices);
    for (DeviceIterator it = deviceIterNew(group.extraMode, context->circuit, words, 0); it.live;
         deviceIterate(&it)) {
        show_block_item(context, &it, group);
        printed = true;
    }
    wordlist_free(words);
    return printed;
}

int show_columns_for_width()
{
    int32_t width = 80;
    if (!cp_getvar("width", CP_INT, &width))
        width = 80;
    int columns = (width - 11) / 22;
    return columns < 1 ? 1 : columns;
}

void show_common(WordListNode* words, bool modelMode)
{
    if (!current_circ || !current_circ->ci_circuit) {
        std::fputs("Error: no circuit loaded\n", cp_cur_err);
        return;
    }
    bool block = cp_getvar("altshow", CP_BOOL, nullptr);
    if (!block && words && words->word && std::strcmp(words->word, "-v") == 0) {
        show_listing(current_circ->ci_circuit, words->next);
        return;
    }
    dev_show_columns = block ? 1 : show_columns_for_width();
    ShowContext context;
    context.circuit = current_circ->ci_circuit;
    context.modelMode = modelMode;
    context.block = block && !modelMode;
    context.solved = context.circuit->rhsOld != nullptr;
    context.values.resize(static_cast<size_t>(dev_show_columns));
    bool printed = false;
    bool lastOnlyTableless = false;
    for (const ShowGroup& group : show_parse_groups(words)) {
        bool metTableless = false;
        bool groupPrinted = block ? show_block_group(&context, group, &metTableless)
                                  : show_column_group(&context, group, &metTableless);
        printed = printed || groupPrinted;
        lastOnlyTableless = metTableless && !groupPrinted;
    }
    for (ShowValue& value : context.values)
        show_release(&value);
    if (!printed) {
        std::fflush(cp_cur_out);
        std::fputs(lastOnlyTableless ? "No matching models\n" : "No matching instances or models\n", stdout);
    }
}

} // namespace

void com_show(WordListNode* words)
{
    show_common(words, false);
}

void com_showmod(WordListNode* words)
{
    show_common(words, true);
}
