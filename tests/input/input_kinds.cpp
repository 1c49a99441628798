#include "input_kinds.h"

#include "input/passes.h"
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/codemodel.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "support/logged_kinds.h"
#include "support/recording_frontend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::vector<std::string> inputKindLog;

namespace {

const int twoTerminals = 2;
const int fourTerminals = 4;

constexpr int IN_REAL = PARM_INOUT | PARM_REAL;
constexpr int IN_FLAG = PARM_INOUT | PARM_FLAG;
constexpr int IN_VECTOR = PARM_INOUT | PARM_REAL | PARM_VECTOR;
constexpr int IN_NAME = PARM_INOUT | PARM_INSTANCE;

// Keyword "refuse" is set with code 11, to show a refused value.
const ParamDescriptor resistorParams[] = {
    { "resistance", 1, IN_REAL, "resistance" }, { "r", 1, IN_REAL | PARM_ALIAS, "resistance" },
    { "tc", 2, IN_REAL, "first coefficient" },  { "tc2", 3, IN_REAL, "second coefficient" },
    { "m", 4, IN_REAL, "multiplier" },          { "refuse", 9, IN_REAL, "refused" },
};
const int resistorParamCount = 6;
const ParamDescriptor resistorModelParams[] = {
    { "r", 1, IN_FLAG, "type word" },
    { "rsh", 2, IN_REAL, "sheet resistance" },
    { "refuse", 9, IN_REAL, "refused" },
};
const int resistorModelParamCount = 3;

const ParamDescriptor capacitorParams[] = {
    { "capacitance", 1, IN_REAL, "capacitance" },
    { "ic", 2, IN_REAL, "initial voltage" },
};
const int capacitorParamCount = 2;
const ParamDescriptor capacitorModelParams[] = {
    { "c", 1, IN_FLAG, "type word" },
    { "cj", 2, IN_REAL, "junction capacitance" },
};
const int capacitorModelParamCount = 2;

const ParamDescriptor inductorParams[] = {
    { "inductance", 1, IN_REAL, "inductance" },
    { "ic", 2, IN_REAL, "initial current" },
};
const int inductorParamCount = 2;
const ParamDescriptor inductorModelParams[] = {
    { "l", 1, IN_FLAG, "type word" },
};
const int inductorModelParamCount = 1;

const ParamDescriptor mutualParams[] = {
    { "inductor1", 1, IN_NAME, "first inductor" },
    { "inductor2", 2, IN_NAME, "second inductor" },
    { "coefficient", 3, IN_REAL, "coupling" },
};
const int mutualParamCount = 3;

const ParamDescriptor sourceParams[] = {
    { "dc", 1, IN_REAL, "dc value" },
    { "ac", 2, IN_VECTOR, "ac magnitude and phase" },
    { "pulse", 3, IN_VECTOR, "pulse" },
    { "sin", 4, IN_VECTOR, "sine" },
};
const int sourceParamCount = 4;

const ParamDescriptor gainParams[] = {
    { "gain", 1, IN_REAL, "gain" },
};
const int gainParamCount = 1;

const ParamDescriptor controlledParams[] = {
    { "control", 1, IN_NAME, "controlling source" },
    { "gain", 2, IN_REAL, "gain" },
};
const int controlledParamCount = 2;

const ParamDescriptor diodeModelParams[] = {
    { "d", 1, IN_FLAG, "type word" },
    { "is", 2, IN_REAL, "saturation current" },
};
const int diodeModelParamCount = 2;

const ParamDescriptor bjtModelParams[] = {
    { "npn", 1, IN_FLAG, "type word" },
    { "pnp", 2, IN_FLAG, "type word" },
    { "level", 3, IN_REAL, "level" },
};
const int bjtModelParamCount = 3;

const ParamDescriptor mosModelParams[] = {
    { "nmos", 1, IN_FLAG, "type word" },
    { "level", 2, IN_REAL, "level" },
    { "version", 3, IN_REAL, "version" },
    { "lmin", 4, IN_REAL, "smallest length" },
    { "lmax", 5, IN_REAL, "largest length" },
    { "wmin", 6, IN_REAL, "smallest width" },
    { "wmax", 7, IN_REAL, "largest width" },
};
const int mosModelParamCount = 7;

const ParamDescriptor lineModelParams[] = {
    { "txl", 1, IN_FLAG, "type word" },
    { "r", 3, IN_REAL, "resistance" },
    { "l", 4, IN_REAL, "inductance" },
};
const int lineModelParamCount = 3;
const ParamDescriptor coupledModelParams[] = {
    { "cpl", 2, IN_FLAG, "type word" },
    { "r", 3, IN_REAL, "resistance" },
    { "l", 4, IN_REAL, "inductance" },
};
const int coupledModelParamCount = 3;

const int noParams = 0;

DeviceDescriptor kind_make(const char* name, const int* terminals, const ParamDescriptor* params, const int* count,
                           const ParamDescriptor* modelParams, const int* modelCount)
{
    return logged_kind_make<&inputKindLog>(name, terminals, params, count, modelParams, modelCount);
}

DeviceDescriptor inputKinds[] = {
    kind_make("Resistor", &twoTerminals, resistorParams, &resistorParamCount, resistorModelParams,
              &resistorModelParamCount),
    kind_make("Capacitor", &twoTerminals, capacitorParams, &capacitorParamCount, capacitorModelParams,
              &capacitorModelParamCount),
    kind_make("Inductor", &twoTerminals, inductorParams, &inductorParamCount, inductorModelParams,
              &inductorModelParamCount),
    kind_make("mutual", &noParams, mutualParams, &mutualParamCount, nullptr, &noParams),
    kind_make("Vsource", &twoTerminals, sourceParams, &sourceParamCount, nullptr, &noParams),
    kind_make("Isource", &twoTerminals, sourceParams, &sourceParamCount, nullptr, &noParams),
    kind_make("VCVS", &fourTerminals, gainParams, &gainParamCount, nullptr, &noParams),
    kind_make("VCCS", &fourTerminals, gainParams, &gainParamCount, nullptr, &noParams),
    kind_make("CCCS", &twoTerminals, controlledParams, &controlledParamCount, nullptr, &noParams),
    kind_make("CCVS", &twoTerminals, controlledParams, &controlledParamCount, nullptr, &noParams),
    kind_make("Diode", &twoTerminals, nullptr, &noParams, diodeModelParams, &diodeModelParamCount),
    kind_make("BJT", &fourTerminals, nullptr, &noParams, bjtModelParams, &bjtModelParamCount),
    kind_make("Mos1", &fourTerminals, nullptr, &noParams, mosModelParams, &mosModelParamCount),
    kind_make("BSIM3", &fourTerminals, nullptr, &noParams, mosModelParams, &mosModelParamCount),
    kind_make("TransLine", &fourTerminals, nullptr, &noParams, lineModelParams, &lineModelParamCount),
    kind_make("CplLines", &fourTerminals, nullptr, &noParams, coupledModelParams, &coupledModelParamCount),
    // A lower-case name, as a code-model library gives its kinds.
    kind_make("xfer", &twoTerminals, nullptr, &noParams, nullptr, &noParams),
};

AnalysisDescriptor analysisCopies[ANALYSIS_COUNT];
AnalysisDescriptor* analysisTable[ANALYSIS_COUNT];

ErrorCode kind_analysis_run(CircuitRecord*, int)
{
    return ERR_OK;
}

} // namespace

void input_kinds_install(std::initializer_list<const char*> names)
{
    recording_frontend_install();
    logged_kinds_install(inputKinds, static_cast<int>(sizeof inputKinds / sizeof inputKinds[0]), 10, names);
    for (int type = 0; type < ANALYSIS_COUNT; type++) {
        analysisCopies[type] = *CKTbuiltinAnalyses[type];
        if (type != ANALYSIS_OPTIONS)
            analysisCopies[type].runJob = kind_analysis_run;
        analysisTable[type] = &analysisCopies[type];
    }
    SIMrecordSetAnalyses(analysisTable, ANALYSIS_COUNT);
    activeSimulator = &simulatorRecord;
    inputKindLog.clear();
}

void input_kinds_runs_only(std::initializer_list<const char*> analyses)
{
    for (AnalysisDescriptor& analysis : analysisCopies) {
        bool kept = false;
        for (const char* name : analyses)
            kept = kept || std::strcmp(name, analysis.analysisName) == 0;
        analysis.runJob = kept ? kind_analysis_run : nullptr;
    }
}

void input_kinds_remove()
{
    activeSimulator = nullptr;
    SIMrecordSetAnalyses(nullptr, 0);
    DEVlistRelease();
    mif_context_reset();
    recording_frontend_remove();
}

card_record* input_read_text(const std::string& text, int* status)
{
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    card_record* deck = nullptr;
    int result = inp_read_deck(stream, &deck, 0, nullptr, 0);
    std::fclose(stream);
    if (status)
        *status = result;
    return deck;
}

BuiltDeck::BuiltDeck(const std::string& text)
{
    deck = input_read_text(text);
    status = inp_build_circuit(deck, &circuit, &task, &table);
}

BuiltDeck::~BuiltDeck()
{
    if (task)
        deleteTask(circuit, task);
    if (circuit)
        CKTfree(circuit);
    inp_symtab_free_names(table);
    inp_free_cards(deck, 1);
}

card_record* BuiltDeck::card(const std::string& prefix) const
{
    for (card_record* c = deck; c; c = c->next) {
        if (std::strncmp(c->text, prefix.c_str(), prefix.size()) == 0)
            return c;
    }
    return nullptr;
}

std::string BuiltDeck::errors(const std::string& prefix) const
{
    card_record* c = card(prefix);
    return c && c->errorText ? c->errorText : "";
}

std::vector<JobHeader*> BuiltDeck::jobs() const
{
    std::vector<JobHeader*> list;
    for (JobHeader* job = task ? task->jobs : nullptr; job; job = job->next)
        list.push_back(job);
    std::reverse(list.begin(), list.end());
    return list;
}

std::vector<std::string> input_card_texts(const card_record* deck)
{
    std::vector<std::string> texts;
    for (const card_record* c = deck; c; c = c->next)
        texts.push_back(c->text);
    return texts;
}

bool input_logged(const std::string& entry)
{
    return std::find(inputKindLog.begin(), inputKindLog.end(), entry) != inputKindLog.end();
}
