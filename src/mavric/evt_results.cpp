// What the user sees of the event nodes: eprint's table of values,
// messages and counters, and the staircase vectors of event nodes. Both
// read the last job of the current circuit.
#include "mavric/evt_data.h"

#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"
#include "frontend/simif/circuits.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// com_eprint checks its argument count against this, while its error text spells out the number 16
// by itself, so the two have to change together.
constexpr int EVT_PRINT_LIMIT = 16;
// Padded to sixteen characters, the field width EVTtimeLabel uses, so that the value columns line
// up under either label.
const char EVTdcopLabel[] = "DCOP            ";

// The event data of the current circuit's last job, or null.
evt_info* EVTcurrentInfo(const evt_job** job)
{
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    evt_info* info = EVTinfoIfAny(circuit);
    // *job is written only on success, so callers test the returned pointer before using it. It
    // points into the jobs vector and holds only until that vector changes.
    if (!info || info->jobs.empty())
        return nullptr;
    *job = &info->jobs.back();
    return info;
}

// The comparison is exact, including case, whereas EVTnodeVector ignores case. The result is -1
// when no name matches. The name must not be null, which is why com_eprint passes "" for a word
// without text.
int EVTfindNode(const evt_info* info, const char* name)
{
    for (size_t n = 0; n < info->nodes.size(); n++) {
        if (info->nodes[n].name == name)
            return static_cast<int>(n);
    }
    return -1;
}

// A type without a print function, or one that leaves text null, gives an empty cell instead of
// dropping the column.
std::string EVTprintText(const evt_info* info, int node, const evt_node_value* v)
{
    char* text = nullptr;
    const node_type_desc* type = EVTnodeType(info, node);
    if (type && type->printValue)
        type->printValue(v->nodeValue, "all", &text);
    return text ? text : "";
}

std::string EVTtimeLabel(double time)
{
    char label[64];
    // For example, 1e-9 becomes "1.000000000e-09", fifteen characters, and is padded with one
    // blank to sixteen.
    std::snprintf(label, sizeof label, "%-16.9e", time);
    return label;
}

// Steps 3 and 4: the rows of values.
void EVTprintRows(const evt_info* info, const evt_job& job, const std::vector<int>& nodes)
{
    // A merge over the nodes' value lists: at[k] is the record node k has reached and texts[k] its
    // printed form. A node that does not change at a row's time repeats its old text there.
    std::vector<const evt_node_value*> at(nodes.size());
    std::vector<std::string> texts(nodes.size());
    bool dcop = false;
    for (size_t k = 0; k < nodes.size(); k++) {
        at[k] = job.nodes->values[static_cast<size_t>(nodes[k])].head;
        if (at[k]) {
            texts[k] = EVTprintText(info, nodes[k], at[k]);
            // One head record stored with a step flag is enough to label the whole first row DCOP.
            dcop = dcop || at[k]->stepFlag;
        }
    }
    // The list of nodes must not be empty; com_eprint ensures this by returning early when there
    // are no words. Without a DCOP record, the first row takes its time from the last named node.
    const evt_node_value* last = at.back();
    std::printf("%s", dcop ? EVTdcopLabel : EVTtimeLabel(last ? last->time : 0).c_str());
    for (const std::string& text : texts)
        std::printf("    %s", text.c_str());
    std::printf("\n");
    for (;;) {
        // Finds the earliest time among the successors of all positions. If the next records are
        // at 2 ns, 5 ns and 2 ns, the row is for 2 ns: the first and third nodes advance and the
        // second repeats its text.
        bool any = false;
        double time = 0;
        for (const evt_node_value* v : at) {
            if (v && v->next && (!any || v->next->time < time)) {
                time = v->next->time;
                any = true;
            }
        }
        if (!any)
            return;
        for (size_t k = 0; k < nodes.size(); k++) {
            // Exact equality is right here because time was copied from one of these records. At
            // least one position therefore advances in each round, and the loop ends.
            if (at[k] && at[k]->next && at[k]->next->time == time) {
                at[k] = at[k]->next;
                texts[k] = EVTprintText(info, nodes[k], at[k]);
            }
        }
        std::printf("%s", EVTtimeLabel(time).c_str());
        for (const std::string& text : texts)
            std::printf("    %s", text.c_str());
        std::printf("\n");
    }
}

void EVTprintMessages(const evt_info* info, const evt_job& job)
{
    std::printf("\n**** Messages ****\n\n");
    // The message chains share their index with info->ports. A port without messages prints
    // nothing, not even its heading.
    for (size_t p = 0; p < info->ports.size(); p++) {
        const evt_message* m = job.messages->messages[p].head;
        if (!m)
            continue;
        const evt_port_record& port = info->ports[p];
        std::printf("Node: %s   Inst: %s   Conn: %s   Port: %d\n\n", port.nodeName.c_str(), port.instanceName.c_str(),
                    port.connectionName.c_str(), port.portIndex);
        for (; m; m = m->next) {
            // A record with its step flag set is labelled DCOP and its time is ignored;
            // EVTpostMessage stores 0 there.
            std::printf("%s", m->stepFlag ? EVTdcopLabel : EVTtimeLabel(m->time).c_str());
            std::printf("%s\n", m->text ? m->text : "");
        }
        std::printf("\n\n");
    }
}

void EVTprintStatistics(const evt_statistics& s)
{
    std::printf("\n**** Statistics ****\n\n");
    std::printf("Operating point analog/event alternations:  %d\n", s.opAlternations);
    std::printf("Operating point load calls:                 %d\n", s.opLoadCalls);
    std::printf("Operating point event passes:               %d\n", s.opEventPasses);
    std::printf("Transient analysis load calls:              %d\n", s.tranLoadCalls);
    std::printf("Transient analysis timestep backups:        %d\n", s.tranBackups);
    std::printf("\n\n");
}

} // namespace

void com_eprint(WordListNode* words)
{
    // Step 1.
    if (!words) {
        std::printf("Usage: eprint <node1> <node2> ...\n");
        return;
    }
    int count = 0;
    for (WordListNode* w = words; w; w = w->next)
        count++;
    if (count > EVT_PRINT_LIMIT) {
        std::printf("ERROR - eprint currently limited to 16 arguments\n");
        return;
    }
    const evt_job* job = nullptr;
    const evt_info* info = EVTcurrentInfo(&job);
    if (!info) {
        // No circuit, or no analysis has run: there is nothing to read.
        std::printf("ERROR - no event-driven results\n");
        return;
    }
    std::vector<int> nodes;
    for (WordListNode* w = words; w; w = w->next) {
        // Every name is resolved before the table starts, so an unknown node prints only the error
        // and no partial output. Columns keep the order of the arguments, and a name given twice
        // gets two columns.
        int n = EVTfindNode(info, w->word ? w->word : "");
        if (n < 0) {
            std::printf("ERROR - Node %s is not an event node.\n", w->word ? w->word : "");
            return;
        }
        nodes.push_back(n);
    }
    // Step 2.
    std::printf("\n**** Results Data ****\n\n");
    std::printf("Time or Step\n");
    for (int n : nodes)
        std::printf("%s\n", info->nodes[static_cast<size_t>(n)].name.c_str());
    std::printf("\n\n");
    // Steps 3 to 6.
    EVTprintRows(info, *job, nodes);
    std::printf("\n\n");
    EVTprintMessages(info, *job);
    EVTprintStatistics(*job->statistics);
    std::fflush(stdout);
}

// Builds a new vector and its time scale from the stored records of one node. The name may select
// a member in parentheses. The result is null when there is no event data, no name or no matching
// node.
vec_record* EVTnodeVector(const char* name)
{
    // Step 1.
    const evt_job* job = nullptr;
    const evt_info* info = EVTcurrentInfo(&job);
    if (!info || info->nodes.empty() || !name)
        return nullptr;
    // Step 2.
    std::string lower = name;
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string nodeName = lower;
    std::string member = "all";
    // "Bus(Hex)" gives node "bus" and member "hex", and plain "Bus" keeps the member "all". If the
    // closing parenthesis is absent, the rest of the name is the member.
    size_t open = lower.find('(');
    if (open != std::string::npos) {
        nodeName = lower.substr(0, open);
        size_t close = lower.find(')', open + 1);
        member = lower.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    // Step 3.
    int node = -1;
    for (size_t n = 0; n < info->nodes.size() && node < 0; n++) {
        if (txt_equal_nocase(info->nodes[n].name.c_str(), nodeName.c_str()))
            node = static_cast<int>(n);
    }
    if (node < 0)
        return nullptr;
    // Step 4: a staircase.
    const node_type_desc* type = EVTnodeType(info, node);
    std::vector<double> times;
    std::vector<double> values;
    double y = 0;
    for (const evt_node_value* v = job->nodes->values[static_cast<size_t>(node)].head; v; v = v->next) {
        // Each later record first repeats the previous value at the new time, which makes the step
        // vertical. Value 0 at 0 ns and 1 at 2 ns give the points (0, 0), (2 ns, 0) and (2 ns, 1).
        if (!times.empty()) {
            times.push_back(v->time);
            values.push_back(y);
        }
        // Reset after the old value has been used, so that a type without a plot function plots as
        // 0.
        y = 0;
        if (type && type->plotValue)
            type->plotValue(v->nodeValue, member.c_str(), &y);
        times.push_back(v->time);
        values.push_back(y);
    }
    // Step 5.
    vec_record* scale = vec_alloc("step", SV_TIME, false);
    vec_record* vector = vec_alloc(nodeName.c_str(), SV_VOLTAGE, false);
    // Both lists grew in pairs, so one index serves both. A node without records yields two
    // vectors with no points.
    for (size_t k = 0; k < times.size(); k++) {
        vec_append_real(scale, times[k]);
        vec_append_real(vector, values[k]);
    }
    vector->vr_scale = scale;
    // Both live in the current plot as temporaries, freed with the others.
    vec_new(scale);
    vec_new(vector);
    return vector;
}
