// Beginning an output plot: which of the simulator's names are kept, the
// special items asked of devices, and the plot of vectors in memory.
#include "frontend/output/output.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/plot_hooks.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/task.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

FILE* ft_raw_file = nullptr;
int ft_raw_binary = 0;

namespace {

// Every output run between its plotBegin and its plotEnd. An analysis that
// fails forgets its run without ending it; the next fresh run frees it.
// A plain array: it must still hold the runs when the program ends.
output_run** openRuns = nullptr;
int openCount = 0;

// The job of the plot begun last since the run started afresh. An analysis
// that makes more than one plot (noise: the densities, then the integrated
// noise) begins its further plots with the same job.
const JobHeader* lastPlotJob = nullptr;

void out_register_run(output_run* run)
{
    openRuns = static_cast<output_run**>(
        mem_realloc(openRuns, static_cast<size_t>(openCount + 1) * sizeof(output_run*)));
    openRuns[openCount++] = run;
}

// The unknowns that device setups make inside a device.
const char* const internalSuffixes[] = { "#internal", "#source", "#drain", "#collector", "#emitter", "#base" };

bool out_is_internal(const char* name)
{
    for (const char* suffix : internalSuffixes) {
        if (std::strstr(name, suffix))
            return true;
    }
    return false;
}

output_item* out_add_item(output_run* run, const char* name, int type, int index)
{
    run->or_items = static_cast<output_item*>(
        mem_realloc(run->or_items, static_cast<size_t>(run->or_item_count + 1) * sizeof(output_item)));
    output_item* item = &run->or_items[run->or_item_count++];
    *item = output_item {};
    item->oi_name = txt_clone(name ? name : "");
    item->oi_type = type;
    item->oi_grid = 1;
    item->oi_regular = 1;
    item->oi_index = index;
    item->oi_device_type = -1;
    return item;
}

void out_add_special(output_run* run, const char* name, const char* device, const char* param, int dependent)
{
    output_item* item = out_add_item(run, name, IF_REAL, -1);
    item->oi_regular = 0;
    item->oi_device = txt_clone(device);
    item->oi_param = txt_clone(param ? param : "");
    item->oi_dep_index = dependent;
}

// The special items of "alli" for one internal unknown.
void out_add_currents(output_run* run, const char* name)
{
    static const struct {
        const char* suffix;
        const char* params[2];
    } rows[] = {
        { "#collector", { "[ic]", nullptr } }, { "#base", { "[ib]", nullptr } },
        { "#emitter", { "[ie]", "[is]" } },     { "#drain", { "[id]", "[ig]" } },
        { "#source", { "[is]", "[ib]" } },      { "#internal", { "[id]", nullptr } },
    };
    for (const auto& row : rows) {
        const char* at = std::strstr(name, row.suffix);
        if (!at)
            continue;
        if (std::strcmp(row.suffix, "#internal") == 0 && name[0] != 'd' && name[0] != 'D') {
            std::fprintf(cp_cur_err, "Debug: could output current for %s\n", name);
            return;
        }
        std::string device(name, static_cast<size_t>(at - name));
        for (int k = 0; k < 2 && row.params[k]; k++) {
            std::string text = "@" + device + row.params[k];
            char* dev = nullptr;
            char* param = nullptr;
            char* dependent = nullptr;
            if (out_parse_special(text.c_str(), &dev, &param, &dependent)) {
                bool last = k == 1 || !row.params[1];
                if (last && dependent && *dependent)
                    std::fprintf(stderr, "Warning : unexpected dependent variable on %s\n", text.c_str());
                else
                    out_add_special(run, text.c_str(), dev, param, 0);
            }
            mem_release(dev);
            mem_release(param);
            mem_release(dependent);
        }
        return;
    }
}

} // namespace

int out_vector_type(const char* name)
{
    if (txt_contains(name, "#branch"))
        return SV_CURRENT;
    static const struct {
        const char* name;
        int type;
    } named[] = {
        { "time", SV_TIME },
        { "frequency", SV_FREQUENCY },
        { "onoise_spectrum", SV_OUTPUT_N_DENS },
        { "onoise_integrated", SV_OUTPUT_NOISE },
        { "inoise_spectrum", SV_INPUT_N_DENS },
        { "inoise_integrated", SV_INPUT_NOISE },
        { "temp-sweep", SV_TEMP },
        { "res-sweep", SV_RES },
    };
    for (const auto& row : named) {
        if (txt_equal_nocase(name, row.name))
            return row.type;
    }
    if (name[0] == '@') {
        std::string lowered = name;
        for (char& c : lowered)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lowered.find("[g") != std::string::npos)
            return SV_ADMITTANCE;
    }
    return SV_VOLTAGE;
}

namespace {

void out_plot_init(output_run* run)
{
    plot_record* plot = plot_create(run->or_plot_name);
    plot->pl_caption = txt_clone(run->or_title);
    plot->pl_label = txt_clone(run->or_plot_name);
    plot->pl_timestamp = txt_clone(current_date_text());
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_cur = plot;
    run->or_plot = plot;

    run->or_complex = 0;
    for (int i = 0; i < run->or_item_count; i++) {
        if (run->or_items[i].oi_type == IF_COMPLEX)
            run->or_complex = 1;
    }
    for (int i = 0; i < run->or_item_count; i++) {
        output_item* item = &run->or_items[i];
        std::string name = item->oi_name;
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
            name = "V(" + name + ")";
        vec_record* vector = vec_alloc(name.c_str(), out_vector_type(item->oi_name), run->or_complex != 0);
        vector->vr_flags |= VF_PERMANENT;
        vector->vr_plot = plot;
        vec_new(vector);
        item->oi_vector = vector;
    }
}

void out_free_run(output_run* run)
{
    for (int i = 0; i < run->or_item_count; i++) {
        mem_release(run->or_items[i].oi_name);
        mem_release(run->or_items[i].oi_device);
        mem_release(run->or_items[i].oi_param);
    }
    mem_release(run->or_items);
    mem_release(run->or_row);
    mem_release(run->or_title);
    mem_release(run->or_plot_name);
    mem_release(run);
}

const AnalysisDescriptor* out_analysis_of(const JobHeader* job)
{
    return job ? CKTanalysisDescriptor(job->type) : nullptr;
}

// The analysis as messages name it ("D.C. Transfer curve analysis").
const char* out_analysis_text(const JobHeader* job)
{
    const AnalysisDescriptor* analysis = out_analysis_of(job);
    if (analysis && analysis->analysisDescription)
        return analysis->analysisDescription;
    return analysis && analysis->analysisName ? analysis->analysisName : "";
}

// A value that the noise analysis gives in its second plot, the integrated
// noise (onoise_total, inoise_total and the devices' shares of them).
bool out_later_plot_value(const char* kindName, const char* name)
{
    return txt_equal_nocase(kindName, "noise") &&
           (strncasecmp(name, "onoise_total", 12) == 0 || strncasecmp(name, "inoise_total", 12) == 0);
}

// The requests not used yet that are special quantities. A request of a
// deck's output line that is neither a value of the plot nor a special
// quantity is reported: in a further plot of the analysis it may name a
// value of another of its plots and is passed over in silence; in the
// first plot, a value of the analysis's later plot waits for it (*deferred
// is then set).
void out_add_special_requests(output_run* run, save_entry* saves, int saveCount, int count, char** names,
                              int dataType, bool furtherPlot, const char* kindName, bool* deferred)
{
    for (int s = 0; s < saveCount; s++) {
        save_entry& request = saves[s];
        if (request.se_used)
            continue;
        if (!furtherPlot && out_later_plot_value(kindName, request.se_name)) {
            *deferred = true;
            continue;
        }
        request.se_used = 1;
        char* device = nullptr;
        char* param = nullptr;
        char* dependent = nullptr;
        if (!out_parse_special(request.se_name, &device, &param, &dependent)) {
            if (request.se_analysis && !furtherPlot) {
                std::fprintf(cp_cur_err, "Warning: can't parse '%s': ignored\n", request.se_name);
                // A plain name (not "@...") is a node or branch the
                // analysis does not have.
                if (request.se_name[0] != '@') {
                    std::fprintf(cp_cur_err, "Error: no node or branch named %s for %s\n", request.se_name,
                                 out_analysis_text(run->or_job));
                    run_error_count();
                }
            }
            continue;
        }
        int dependentIndex = 0;
        bool ok = true;
        if (dependent && *dependent) {
            ok = false;
            for (int i = 0; i < run->or_item_count && !ok; i++) {
                if (out_name_eq(run->or_items[i].oi_name, dependent)) {
                    dependentIndex = run->or_items[i].oi_index;
                    ok = true;
                }
            }
            for (int i = 0; i < count && !ok; i++) {
                if (names[i] && out_name_eq(names[i], dependent)) {
                    out_add_item(run, names[i], dataType, i);
                    dependentIndex = i;
                    ok = true;
                }
            }
            if (!ok)
                std::fprintf(cp_cur_err, "Warning: can't find '%s': value '%s' ignored\n", dependent,
                             request.se_name);
        }
        if (ok)
            out_add_special(run, request.se_name, device, param, dependentIndex);
        mem_release(device);
        mem_release(param);
        mem_release(dependent);
    }
}

// Step 3: the requests classified. Those of another analysis, "all" and
// "allv" (saving everything), "alli" (all device currents) and the ground
// node, which is no value of any plot, are used up here.
void out_classify_requests(save_entry* saves, int saveCount, const char* kindName, bool* saveAll,
                           bool* saveCurrents)
{
    *saveAll = saveCount == 0;
    *saveCurrents = false;
    for (int s = 0; s < saveCount; s++) {
        save_entry& request = saves[s];
        if (request.se_analysis && !txt_equal_nocase(request.se_analysis, kindName)) {
            request.se_used = 1;
        } else if (txt_equal_nocase(request.se_name, "all") || txt_equal_nocase(request.se_name, "allv")) {
            *saveAll = true;
            request.se_used = 1;
        } else if (txt_equal_nocase(request.se_name, "alli")) {
            *saveCurrents = true;
            request.se_used = 1;
        } else if (std::strcmp(request.se_name, "0") == 0) {
            request.se_used = 1;
        }
    }
}

// Step 5: the simulator's values that are kept. When everything is saved,
// the requests that name one of them are used up too (they are kept).
void out_add_requested(output_run* run, save_entry* saves, int saveCount, bool saveAll, const char* refName,
                       int count, char** names, int dataType)
{
    if (saveAll) {
        for (int i = 0; i < count; i++) {
            if (!names[i] || (refName && std::strcmp(names[i], refName) == 0) || out_is_internal(names[i]))
                continue;
            out_add_item(run, names[i], dataType, i);
        }
    }
    for (int s = 0; s < saveCount; s++) {
        if (saves[s].se_used)
            continue;
        for (int i = 0; i < count; i++) {
            if (names[i] && out_name_eq(saves[s].se_name, names[i])) {
                if (!saveAll)
                    out_add_item(run, names[i], dataType, i);
                saves[s].se_used = 1;
                break;
            }
        }
    }
}

ErrorCode out_begin_plot(CircuitRecord* circuit, JobHeader* job, const char* plotName, const char* refName,
                         int refType, int count, char** names, int dataType, void** runOut, bool named)
{
    *runOut = nullptr;
    auto* run = static_cast<output_run*>(mem_alloc(sizeof(output_run)));
    run->or_job = job;
    run->or_circuit = circuit;
    bool currentCircuit = current_circ && circuit && current_circ->ci_circuit == circuit;
    run->or_title = txt_clone(!named && currentCircuit && current_circ->ci_title ? current_circ->ci_title
                                                                                 : "circuit name");
    run->or_plot_name = txt_clone(plotName ? plotName : "");
    run->or_ref_index = -1;
    const AnalysisDescriptor* analysis = out_analysis_of(job);
    const char* kindName = analysis && analysis->analysisName ? analysis->analysisName : "";
    if (current_circ)
        current_circ->ci_last_analysis = analysis ? analysis->analysisName : nullptr;
    // A further plot of the analysis that began the last one.
    bool furtherPlot = job && job == lastPlotJob;
    lastPlotJob = job;

    if (cp_getvar("printinfo", CP_BOOL, nullptr))
        std::fputs("(debug printing enabled)\n", cp_cur_err);

    save_entry* saves = nullptr;
    int saveCount = db_collect_saves(&saves);
    bool saveAll = false;
    bool saveCurrents = false;
    out_classify_requests(saves, saveCount, kindName, &saveAll, &saveCurrents);

    if (refName) {
        out_add_item(run, refName, refType, -1);
        run->or_ref_index = 0;
        for (int s = 0; s < saveCount; s++) {
            if (!saves[s].se_used && out_name_eq(saves[s].se_name, refName))
                saves[s].se_used = 1;
        }
    }

    out_add_requested(run, saves, saveCount, saveAll, refName, count, names, dataType);

    if (saveCurrents) {
        for (int i = 0; i < count; i++) {
            if (names[i] && out_is_internal(names[i]))
                out_add_currents(run, names[i]);
        }
    }

    bool deferred = false;
    out_add_special_requests(run, saves, saveCount, count, names, dataType, furtherPlot, kindName, &deferred);
    db_free_saves(saves, saveCount);

    bool onlyReference = (run->or_item_count == 1 && run->or_ref_index == 0)
                         || (run->or_item_count == 0 && run->or_ref_index < 0);
    if (count != 0 && onlyReference) {
        if (furtherPlot || deferred) {
            // The requests asked for values of the analysis's other plots:
            // this one is not kept, and the analysis goes on. Its points go
            // nowhere (a run with neither a file nor a plot).
            out_register_run(run);
            *runOut = run;
            return ERR_OK;
        }
        std::fprintf(cp_cur_err, "Error: no data saved for %s; analysis not run\n", out_analysis_text(job));
        out_free_run(run);
        return ERR_NOT_FOUND;
    }

    // A run-time raw file takes the points when the run driver opened one;
    // otherwise the plot is built in memory.
    if (ft_raw_file) {
        run->or_to_file = 1;
        run->or_file = ft_raw_file;
        run->or_binary = ft_raw_binary;
        out_file_header(run);
    } else {
        out_plot_init(run);
        if (refName)
            run->or_plot->pl_printscale = 1;
    }
    db_check_reset();
    out_register_run(run);
    *runOut = run;
    return ERR_OK;
}

} // namespace

bool out_name_eq(const char* a, const char* b)
{
    auto reduce = [](const char* name, std::string* out) {
        const char* open = std::strchr(name, '(');
        if (!open) {
            *out = name;
            return true;
        }
        const char* close = std::strchr(open + 1, ')');
        if (!close)
            return false;
        out->assign(open + 1, static_cast<size_t>(close - open - 1));
        return true;
    };
    std::string x;
    std::string y;
    if (!a || !b || !reduce(a, &x) || !reduce(b, &y))
        return false;
    return x == y;
}

bool out_parse_special(const char* text, char** device, char** param, char** dependent)
{
    *device = *param = *dependent = nullptr;
    if (!text || text[0] != '@')
        return false;
    const char* p = text + 1;
    const char* open = std::strchr(p, '[');
    if (!open) {
        *device = txt_clone(p);
        *param = txt_clone("");
        *dependent = txt_clone("");
        return true;
    }
    const char* q = open + 1;
    while (*q && *q != ',' && *q != ']')
        q++;
    if (!*q)
        return false;
    std::string paramText(open + 1, static_cast<size_t>(q - open - 1));
    std::string dependentText;
    if (*q == ']') {
        if (q[1] != '\0')
            return false;
    } else {
        const char* close = std::strchr(q + 1, ']');
        if (!close || close[1] != '\0')
            return false;
        dependentText.assign(q + 1, static_cast<size_t>(close - q - 1));
    }
    *device = txt_copy_range(p, open);
    *param = txt_clone(paramText.c_str());
    *dependent = txt_clone(dependentText.c_str());
    return true;
}

ErrorCode plotBegin(CircuitRecord* circuit, JobHeader* job, const char* plotName, const char* refName, int refType,
                    int count, char** names, int dataType, void** run)
{
    if (count == PLOT_REOPEN && dataType == PLOT_REOPEN) {
        auto* open = static_cast<output_run*>(*run);
        if (!open)
            return ERR_NOT_FOUND;
        // A run that writes a raw file goes on in the file the run driver
        // reopened; one that keeps its plot in memory goes on appending to
        // that plot.
        if (ft_raw_file && !open->or_plot) {
            open->or_to_file = 1;
            open->or_file = ft_raw_file;
            open->or_binary = ft_raw_binary;
        } else {
            open->or_to_file = 0;
            open->or_file = nullptr;
        }
        db_check_reset();
        return ERR_OK;
    }
    return out_begin_plot(circuit, job, plotName, refName, refType, count, names, dataType, run, false);
}

ErrorCode plotBeginNamed(CircuitRecord* circuit, JobHeader* job, const char* plotName, const char* refName,
                         int refType, int count, char** names, int dataType, void** run)
{
    if (count == PLOT_REOPEN && dataType == PLOT_REOPEN)
        return plotBegin(circuit, job, plotName, refName, refType, count, names, dataType, run);
    return out_begin_plot(circuit, job, plotName, refName, refType, count, names, dataType, run, true);
}

ErrorCode plotEnd(void* runPointer)
{
    auto* run = static_cast<output_run*>(runPointer);
    // Only a run that is still open is ended; one that was released as
    // abandoned is gone already.
    int at = 0;
    while (at < openCount && openRuns[at] != run)
        at++;
    if (!run || at == openCount)
        return ERR_OK;
    openRuns[at] = openRuns[--openCount];
    if (run->or_to_file) {
        out_file_end(run);
    } else if (run->or_plot) {
        if (plotHooks.endRunIplots)
            plotHooks.endRunIplots();
        std::fputs("\n", stderr);
        std::printf("\nNo. of Data Rows : %d\n", run->or_points);
    }
    out_free_run(run);
    return ERR_OK;
}

void out_release_abandoned()
{
    for (int i = 0; i < openCount; i++)
        out_free_run(openRuns[i]);
    openCount = 0;
    lastPlotJob = nullptr;
}
