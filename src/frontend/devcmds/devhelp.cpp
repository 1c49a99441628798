// The devhelp command: the device kinds, and the parameter tables of one
// kind (all rows, or the rows of one keyword), with tabs or, after -csv,
// with commas.
#include "frontend/devcmds/devcmds.h"

#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"

#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Answers devhelp from the descriptor tables of the active simulator, without needing a circuit.
// com_devhelp picks one of three outputs: the list of kinds, the rows of one keyword, or both
// whole tables of a kind. A DevhelpTable pairs a kind's model or instance rows with their count,
// so the same printing functions serve both. The csv flag is passed down to the heading and row
// functions, which must keep the same column order.
struct DevhelpTable {
    const ParamDescriptor* rows;
    int count;
};

// A missing row array or a missing count gives a count of 0, so the loops over the table read no
// row.
DevhelpTable devhelp_model_table(const DeviceDescriptor* kind)
{
    return { kind->modelParams, kind->modelParams && kind->modelParamCount ? *kind->modelParamCount : 0 };
}

DevhelpTable devhelp_instance_table(const DeviceDescriptor* kind)
{
    return { kind->instanceParams, kind->instanceParams && kind->instanceParamCount ? *kind->instanceParamCount : 0 };
}

void devhelp_heading(bool csv)
{
    if (csv)
        cp_more_puts("id#, Name, Dir, Description\n");
    else
        cp_more_printf("%5s\t %-10s\t Dir\t Description\n", "id#", "Name");
}

void devhelp_row(const ParamDescriptor& row, bool csv)
{
    char separator = csv ? ',' : '\t';
    // Width 0 turns the padding off for csv, while the tab layout pads the number to 5 and the
    // keyword to 10. With csv, number 101, keyword "w" and both direction flags, the line starts
    // "101, w, inout, ".
    cp_more_printf("%*d%c %-*s%c ", csv ? 0 : 5, row.paramId, separator, csv ? 0 : 10,
                   row.keyword ? row.keyword : "", separator);
    bool in = row.dataType & PARM_IN;
    bool out = row.dataType & PARM_OUT;
    if (in && out)
        cp_more_printf("inout%c ", separator);
    else if (in)
        cp_more_printf("in%c ", separator);
    else
        cp_more_printf("out%c ", separator);
    if (row.paramDescription)
        cp_more_printf("%s\n", row.paramDescription);
    else
        cp_more_puts("n.a.\n");
}

// Every row of the table with that keyword, each under its own heading;
// the number printed.
int devhelp_keyword_rows(const DevhelpTable& table, const char* keyword, const char* title, bool csv)
{
    int found = 0;
    for (int i = 0; i < table.count; i++) {
        const ParamDescriptor& row = table.rows[i];
        // Case is ignored and the search goes on after a match, so a keyword listed twice is
        // printed twice.
        if (!row.keyword || strcasecmp(row.keyword, keyword) != 0)
            continue;
        cp_more_puts(title);
        devhelp_heading(csv);
        devhelp_row(row, csv);
        cp_more_puts("\n");
        found++;
    }
    return found;
}

void devhelp_whole_table(const DevhelpTable& table, const char* title, bool csv)
{
    cp_more_puts(title);
    devhelp_heading(csv);
    for (int i = 0; i < table.count; i++)
        devhelp_row(table.rows[i], csv);
}

void devhelp_list_kinds()
{
    cp_more_puts("\nDevices available in the simulator\n\n");
    // Without an active simulator the loop does not run and the title stands alone; empty places
    // in the device list are skipped.
    for (int type = 0; activeSimulator && type < activeSimulator->deviceCount; type++) {
        const DeviceDescriptor* kind = activeSimulator->deviceList[type];
        if (kind)
            cp_more_printf("%-*s:\t%s\n", 21, kind->deviceName, kind->deviceDescription);
    }
    cp_more_puts("\n");
}

const DeviceDescriptor* devhelp_find_kind(const char* name)
{
    for (int type = 0; activeSimulator && type < activeSimulator->deviceCount; type++) {
        const DeviceDescriptor* kind = activeSimulator->deviceList[type];
        if (kind && kind->deviceName && strcasecmp(kind->deviceName, name) == 0)
            return kind;
    }
    return nullptr;
}

} // namespace

void com_devhelp(WordListNode* words)
{
    cp_more_init();
    if (!words) {
        devhelp_list_kinds();
        return;
    }
    bool csv = false;
    // "-csv" counts as the first word and in this exact case. With nothing after it the command
    // ends without output.
    if (words->word && std::strcmp(words->word, "-csv") == 0) {
        csv = true;
        words = words->next;
        if (!words)
            return;
    }
    const char* name = words->word ? words->word : "";
    const DeviceDescriptor* kind = devhelp_find_kind(name);
    if (!kind) {
        std::fprintf(cp_cur_out, "Error: Device %s not found\n", name);
        return;
    }
    if (const WordListNode* parameter = words->next) {
        const char* keyword = parameter->word ? parameter->word : "";
        // The model table comes first, and a match there ends the command: a keyword found in both
        // tables shows its model rows alone. The instance search has the last word on "not found".
        if (devhelp_keyword_rows(devhelp_model_table(kind), keyword, "Model Parameters\n", csv) > 0)
            return;
        if (devhelp_keyword_rows(devhelp_instance_table(kind), keyword, "Instance Parameters\n", csv) == 0)
            std::fprintf(cp_cur_out, "Error: Parameter %s not found\n", keyword);
        return;
    }
    // Without a keyword both tables are printed, and an empty one still shows its title and
    // heading.
    cp_more_printf("%s - %s\n\n", kind->deviceName, kind->deviceDescription);
    devhelp_whole_table(devhelp_model_table(kind), "Model Parameters\n", csv);
    cp_more_puts("\n");
    devhelp_whole_table(devhelp_instance_table(kind), "Instance Parameters\n", csv);
    cp_more_puts("\n");
}
