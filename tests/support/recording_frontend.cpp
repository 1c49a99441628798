/*
 * Stands in for the front end by pointing activeFrontEnd at a table of functions that record their
 * calls in one RecordingFrontEnd. Names, plots and messages are stored there for the test to
 * inspect, and stop requests are answered from a list the test supplies. A plot's address serves
 * as the run handle that later data, attribute and end calls pass back. The callbacks use the
 * recorder unchecked, so they may run only between install and remove.
 */
#include "support/recording_frontend.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "frontend/vars/variables.h"

#include <cstdio>
#include <cstring>

namespace {

RecordingFrontEnd* recorder = nullptr;
FrontEndInterface recordingTable;

ErrorCode rec_newUid(CircuitRecord*, char** uid, const char* parent, const char* name, int kind,
                     NodeRecord** node)
{
    bool isName = kind == UID_ANALYSIS || kind == UID_TASK || kind == UID_INSTANCE || kind == UID_MODEL ||
                  kind == UID_OTHER;
    if (!isName && kind != UID_SIGNAL)
        return ERR_NO_PARAM;
    // Parent "x1" and name "r" give "x1#r".
    std::string text = parent ? std::string(parent) + "#" + name : std::string(name);
    bool isNode = kind == UID_SIGNAL;
    for (RecordedUid& entry : recorder->uids) {
        // Signals form one name space and the other kinds together a second: a signal and an
        // instance may both be "out", but an instance and a model of that text share one entry. A
        // repeated name is no error; the caller gets the first text and, for a signal, the first
        // node.
        if ((entry.kind == UID_SIGNAL) == isNode && text == entry.text) {
            *uid = entry.text;
            if (isNode && node)
                *node = entry.node;
            return ERR_OK;
        }
    }
    RecordedUid entry { txt_clone(text.c_str()), kind, isNode && node ? *node : nullptr };
    recorder->uids.push_back(entry);
    *uid = entry.text;
    return ERR_OK;
}

ErrorCode rec_deleteUid(CircuitRecord*, char* uid, int kind)
{
    bool isName = kind == UID_ANALYSIS || kind == UID_TASK || kind == UID_INSTANCE || kind == UID_MODEL ||
                  kind == UID_OTHER;
    if (!isName && kind != UID_SIGNAL)
        return ERR_NO_PARAM;
    for (size_t i = 0; i < recorder->uids.size(); i++) {
        // Compares addresses, not characters, so only the pointer given out by rec_newUid matches.
        // An unknown one is ignored and still returns ERR_OK.
        if (recorder->uids[i].text == uid) {
            mem_release(recorder->uids[i].text);
            recorder->uids.erase(recorder->uids.begin() + static_cast<long>(i));
            break;
        }
    }
    return ERR_OK;
}

int rec_stopRequested()
{
    // Answers {0, 0, 1} request a stop at the third call; later calls get 0 but are still counted.
    size_t call = recorder->stopCalls++;
    return call < recorder->stopAnswers.size() ? recorder->stopAnswers[call] : 0;
}

ErrorCode rec_reportError(int severity, const char* format, const char* const* names)
{
    // Only a severity of exactly ERR_INFO is held back when printinfo is unset.
    if (severity == ERR_INFO && !cp_getvar("printinfo", CP_BOOL, nullptr))
        return ERR_OK;
    std::string line;
    static const struct {
        int bit;
        const char* word;
    } words[] = { { ERR_WARNING, "Warning" }, { ERR_FATAL, "Fatal error" }, { ERR_PANIC, "Panic" }, { ERR_INFO, "Note" } };
    // Each bit that is set adds its word in table order, so a warning with the info bit starts
    // "Warning: Note: ".
    for (const auto& w : words) {
        if (severity & w.bit) {
            line += w.word;
            line += ": ";
        }
    }
    int next = 0;
    for (const char* p = format; *p; p++) {
        // Only %s is replaced, each taking the next name, so names must hold one entry for each;
        // other text, even "%d", is copied as it stands.
        if (p[0] == '%' && p[1] == 's') {
            const char* name = names ? names[next++] : nullptr;
            line += name ? name : "(null)";
            p++;
        } else {
            line += *p;
        }
    }
    line += "\n";
    recorder->errors += line;
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return ERR_OK;
}

ErrorCode rec_plotBegin(CircuitRecord* circuit, JobHeader* job, const char* analysisName, const char* refName,
                        int refType, int count, char** names, int dataType, void** run)
{
    // When both values are PLOT_REOPEN, *run is an input naming an existing plot; otherwise it
    // receives the new one.
    if (count == PLOT_REOPEN && dataType == PLOT_REOPEN) {
        auto* plot = static_cast<RecordedPlot*>(*run);
        if (!plot)
            return ERR_NOT_FOUND;
        plot->reopenCount++;
        return ERR_OK;
    }
    auto* plot = new RecordedPlot;
    plot->circuit = circuit;
    plot->job = job;
    plot->analysisName = analysisName ? analysisName : "";
    plot->refName = refName ? refName : "";
    plot->refType = refType;
    plot->dataType = dataType;
    for (int i = 0; i < count; i++)
        plot->names.emplace_back(names[i] ? names[i] : "");
    // The recorder owns the plot until recording_frontend_remove deletes it.
    recorder->plots.push_back(plot);
    *run = plot;
    return ERR_OK;
}

ErrorCode rec_OUTpData(void* run, ParamValue* reference, ParamValue* values)
{
    auto* plot = static_cast<RecordedPlot*>(run);
    // A complex reference keeps only its real part. A null one adds nothing, so references can be
    // shorter than points.
    if (reference)
        plot->references.push_back(plot->refType == IF_COMPLEX ? reference->cValue.real : reference->rValue);
    std::vector<double> point;
    int count = values ? values->v.numValue : 0;
    for (int i = 0; i < count; i++) {
        // Complex values are stored as pairs: 1+2i and 3 become {1, 2, 3, 0}, twice as many
        // numbers as values.
        if (plot->dataType == IF_COMPLEX) {
            point.push_back(values->v.vec.cVec[i].real);
            point.push_back(values->v.vec.cVec[i].imag);
        } else {
            point.push_back(values->v.vec.rVec[i]);
        }
    }
    // Null values still add an empty point, so points has one entry per call.
    plot->points.push_back(point);
    return ERR_OK;
}

ErrorCode rec_plotEnd(void* run)
{
    static_cast<RecordedPlot*>(run)->ended = true;
    return ERR_OK;
}

ErrorCode rec_plotAttributes(void* run, const char* name, int attribute, ParamValue*)
{
    if (attribute != OUT_GRID_LINEAR && attribute != OUT_GRID_LOGARITHMIC)
        return ERR_UNSUPPORTED;
    static_cast<RecordedPlot*>(run)->attributes.emplace_back(name ? name : "", attribute);
    return ERR_OK;
}

ErrorCode rec_noop(void*)
{
    return ERR_OK;
}

ErrorCode rec_domainBegin(void*, const char*, int, ParamValue*)
{
    return ERR_OK;
}

} // namespace

RecordingFrontEnd* recording_frontend_install()
{
    // Installing again frees the earlier recorder, so pointers to it, its plots and its names end
    // here.
    recording_frontend_remove();
    recorder = new RecordingFrontEnd;
    // Entries are matched by position. rec_noop and rec_plotEnd have the same signature, so the
    // compiler would not notice them swapped.
    recordingTable = FrontEndInterface {
        rec_newUid, rec_deleteUid, rec_stopRequested, elapsed_seconds, rec_reportError,
        rec_plotBegin, rec_OUTpData, rec_plotBegin, rec_noop, rec_noop,
        rec_noop, rec_plotEnd, rec_domainBegin, rec_noop, rec_plotAttributes,
    };
    activeFrontEnd = &recordingTable;
    return recorder;
}

void recording_frontend_remove()
{
    if (recorder) {
        for (RecordedPlot* plot : recorder->plots)
            delete plot;
        for (RecordedUid& entry : recorder->uids)
            mem_release(entry.text);
        delete recorder;
        recorder = nullptr;
    }
    // Cleared even when nothing was recorded, so remove can be called repeatedly.
    activeFrontEnd = nullptr;
}

RecordingFrontEnd* recording_frontend()
{
    return recorder;
}
