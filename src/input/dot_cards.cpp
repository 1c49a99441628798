// Dot cards of the element pass: the dispatcher and the analysis cards,
// each of which becomes a job of the circuit's task.
#include "input/passes.h"

#include "input/deck.h"
#include "input/input_sim.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One analysis card being read: its card, the job made for it and the
// cursor behind the words read so far.
struct AnalysisCard {
    CircuitRecord* circuit;
    card_record* card;
    inp_symtab* table;
    NodeRecord* ground;
    int type = -1;
    JobHeader* job = nullptr;
    const char* cursor = nullptr;

    void set(const char* keyword, ParamValue* value)
    {
        if (!value) {
            inp_card_error_take(card, inp_error_text(ERR_BAD_VALUE));
            return;
        }
        ErrorCode code = inp_set_job_param(type, circuit, job, keyword, value);
        if (code != ERR_OK)
            inp_card_error_take(card, inp_error_text(code));
    }

    void setTyped(const char* keyword, int parmType)
    {
        set(keyword, inp_parse_value(parmType, &cursor, table, circuit));
    }

    void setFlag(const char* keyword)
    {
        ParamValue value {};
        value.iValue = 1;
        set(keyword, &value);
    }

    void setNode(const char* keyword, NodeRecord* node)
    {
        ParamValue value {};
        value.nValue = node;
        set(keyword, &value);
    }

    void setName(const char* keyword, char* name)
    {
        ParamValue value {};
        value.uValue = name;
        set(keyword, &value);
    }

    // A word used itself as the keyword of a flag (dec, oct, lin, ...).
    void setSweepWord()
    {
        char* word = nextWord();
        setFlag(word);
        mem_release(word);
    }

    // The sweep of a frequency analysis: dec, oct or lin, set as a flag.
    // Another word gets the setting's own text and a line that says what
    // was expected.
    void setSweepKind()
    {
        char* word = nextWord();
        setFlag(word);
        if (std::strcmp(word, "dec") != 0 && std::strcmp(word, "oct") != 0 && std::strcmp(word, "lin") != 0) {
            std::string text = "dec, oct or lin expected, not '";
            text += word;
            text += "'\n";
            inp_card_error(card, text.c_str());
        }
        mem_release(word);
    }

    char* nextWord()
    {
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        return word;
    }

    // The next word, interned in the string table.
    char* nextName()
    {
        char* word = nextWord();
        inp_name_insert(&word, table);
        return word;
    }

    // A node name read with the node-token reader, entered as a node.
    NodeRecord* nextNode(std::string* shown)
    {
        char* name = nullptr;
        inp_net_token(&cursor, &name, 1);
        if (shown)
            *shown = name;
        NodeRecord* node = nullptr;
        int code = inp_node_insert(&name, circuit, table, &node);
        if (code != ERR_OK && code != ERR_EXISTS) {
            mem_release(name);
            inp_card_error_take(card, inp_error_text(code));
        }
        return node;
    }

    bool textRemains() const { return *cursor != '\0'; }
};

// The analysis named on the card, and a job of it in the task. False (with
// the card's "unsupported" text) while the analysis does not exist: it is
// absent from the table or has no run operation yet.
bool analysis_begin(AnalysisCard* a, TaskRecord* task, const char* name, const char* title,
                    const char* unsupportedText)
{
    a->type = inp_analysis_index(name);
    const AnalysisDescriptor* analysis = inp_analysis(a->type);
    if (!analysis || !analysis->runJob) {
        inp_card_error(a->card, unsupportedText);
        return false;
    }
    char* jobName = txt_clone(title);
    inp_name_insert(&jobName, a->table);
    ErrorCode code = activeSimulator->analysisCreate(a->circuit, a->type, jobName, &a->job, task);
    if (code != ERR_OK)
        inp_card_error_take(a->card, inp_error_text(code));
    return a->job != nullptr;
}

// The "v(node [, node])" output of .tf and .sens, after the "v".
void analysis_voltage_output(AnalysisCard* a, const char* posKey, const char* negKey, const char* nameKey)
{
    std::string pos, neg;
    NodeRecord* positive = a->nextNode(&pos);
    const char* p = a->cursor;
    while (*p == ' ' || *p == '\t')
        p++;
    NodeRecord* negative = a->ground;
    std::string outName;
    if (*p && *p != ')') {
        negative = a->nextNode(&neg);
        outName = "V(" + pos + "," + neg + ")";
    } else {
        outName = "V(" + pos + ")";
    }
    a->setNode(posKey, positive);
    a->setNode(negKey, negative);
    char* name = txt_clone(outName.c_str());
    inp_name_insert(&name, a->table);
    ParamValue value {};
    value.sValue = name;
    a->set(nameKey, &value);
}

void analysis_op(AnalysisCard* a, TaskRecord* task)
{
    analysis_begin(a, task, "OP", "Operating Point", "DC operating point analysis unsupported\n");
}

void analysis_dc(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "DC", "DC transfer characteristic", "DC transfer curve analysis unsupported\n"))
        return;
    a->setName("name1", a->nextName());
    a->setTyped("start1", PARM_REAL);
    a->setTyped("stop1", PARM_REAL);
    a->setTyped("step1", PARM_REAL);
    if (!a->textRemains())
        return;
    a->setName("name2", a->nextName());
    a->setTyped("start2", PARM_REAL);
    a->setTyped("stop2", PARM_REAL);
    a->setTyped("step2", PARM_REAL);
}

void analysis_ac(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "AC", "AC Analysis", "AC small signal analysis unsupported.\n"))
        return;
    a->setSweepKind();
    a->setTyped("numsteps", PARM_INT);
    a->setTyped("start", PARM_REAL);
    a->setTyped("stop", PARM_REAL);
}

void analysis_disto(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "DISTO", "Distortion Analysis", "Small signal distortion analysis unsupported.\n"))
        return;
    a->setSweepKind();
    a->setTyped("numsteps", PARM_INT);
    a->setTyped("start", PARM_REAL);
    a->setTyped("stop", PARM_REAL);
    if (a->textRemains())
        a->setTyped("f2overf1", PARM_REAL);
}

void analysis_tran(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "TRAN", "Transient Analysis", "Transient analysis unsupported.\n"))
        return;
    a->setTyped("tstep", PARM_REAL);
    a->setTyped("tstop", PARM_REAL);
    if (!a->textRemains())
        return;
    // The start time and the largest step only when they read as numbers;
    // one that is not finite is refused.
    int error = 0;
    ParamValue value {};
    value.rValue = inp_parse_finite(&a->cursor, &error);
    if (!error) {
        a->set("tstart", &value);
        value.rValue = inp_parse_finite(&a->cursor, &error);
        if (!error)
            a->set("tmax", &value);
    }
    if (error == 2)
        inp_card_error_take(a->card, inp_error_text(ERR_BAD_VALUE));
    if (!a->textRemains())
        return;
    char* word = a->nextWord();
    if (std::strcmp(word, "uic") == 0)
        a->setFlag("uic");
    else
        inp_card_error(a->card, " Error: unknown parameter on .tran - ignored\n");
    mem_release(word);
}

void analysis_noise(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "NOISE", "Noise Analysis", "Noise analysis unsupported.\n"))
        return;
    char* word = a->nextWord();
    bool voltage = std::strcmp(word, "v") == 0 || std::strcmp(word, "V") == 0;
    mem_release(word);
    if (!voltage) {
        inp_card_error(a->card, "bad syntax [.noise v(OUT) SRC {DEC OCT LIN} NP FSTART FSTOP <PTSPRSUM>]\n");
        return;
    }
    NodeRecord* output = a->nextNode(nullptr);
    const char* p = a->cursor;
    while (*p == ' ' || *p == '\t')
        p++;
    NodeRecord* reference = *p && *p != ')' ? a->nextNode(nullptr) : a->ground;
    a->setNode("output", output);
    a->setNode("outputref", reference);
    a->setName("input", a->nextName());
    a->setSweepKind();
    a->setTyped("numsteps", PARM_INT);
    a->setTyped("start", PARM_REAL);
    a->setTyped("stop", PARM_REAL);
    p = a->cursor;
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p)
        a->setTyped("ptspersum", PARM_INT);
}

void analysis_pz(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "PZ", "Pole-Zero Analysis", "Pole-zero analysis unsupported.\n"))
        return;
    for (const char* keyword : { "nodei", "nodeg", "nodej", "nodek" })
        a->setNode(keyword, a->nextNode(nullptr));
    a->setSweepWord();
    a->setSweepWord();
}

// The output of .tf and .sens: v(...) or i and a source name. False after
// a syntax error, which is on the card.
bool analysis_output(AnalysisCard* a, bool needParenthesis)
{
    char* word = a->nextWord();
    bool voltage = std::strcmp(word, "v") == 0 || std::strcmp(word, "V") == 0;
    bool current = std::strcmp(word, "i") == 0 || std::strcmp(word, "I") == 0;
    mem_release(word);
    if (!voltage && !current) {
        inp_card_error(a->card, "Syntax error: voltage or current expected.\n");
        return false;
    }
    if (current) {
        a->setName("outsrc", a->nextName());
        return true;
    }
    if (needParenthesis && *a->cursor != '(') {
        inp_card_error(a->card, "Syntax error: '(' expected after 'v'\n");
        return false;
    }
    analysis_voltage_output(a, "outpos", "outneg", "outname");
    return true;
}

void analysis_tf(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "TF", "Transfer Function", "Transfer Function analysis unsupported.\n"))
        return;
    if (!analysis_output(a, false))
        return;
    a->setName("insrc", a->nextName());
}

void analysis_sens(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "SENS", "Sensitivity Analysis", "Sensitivity unsupported.\n"))
        return;
    if (!analysis_output(a, true))
        return;
    // The closing parenthesis of v(...) ends the output, and nothing need
    // follow it: ".sens v(2)" is a DC sensitivity.
    while (*a->cursor == ')' || *a->cursor == ' ' || *a->cursor == '\t')
        a->cursor++;
    if (!a->textRemains())
        return;
    char* word = a->nextWord();
    if (std::strcmp(word, "pct") == 0) {
        a->setFlag("pct");
        mem_release(word);
        if (!a->textRemains())
            return;
        word = a->nextWord();
    }
    if (std::strcmp(word, "ac") == 0) {
        a->setSweepKind();
        a->setTyped("numsteps", PARM_INT);
        a->setTyped("start", PARM_REAL);
        a->setTyped("stop", PARM_REAL);
    } else if (std::strcmp(word, "dc") == 0) {
        a->setFlag("dc");
    } else {
        inp_card_error(a->card, "Syntax error: 'ac' or 'dc' expected.\n");
    }
    mem_release(word);
}

void analysis_pss(AnalysisCard* a, TaskRecord* task)
{
    if (!analysis_begin(a, task, "PSS", "Periodic steady state Analysis",
                        "Periodic steady state analysis unsupported.\n"))
        return;
    a->setTyped("fguess", PARM_REAL);
    a->setTyped("stabtime", PARM_REAL);
    // The job keeps the node's name: it is interned so that it lives with
    // the circuit.
    ParamValue node {};
    node.sValue = a->nextName();
    a->set("oscnode", &node);
    a->setTyped("points", PARM_INT);
    a->setTyped("harmonics", PARM_INT);
    a->setTyped("sc_iter", PARM_INT);
    a->setTyped("steady_coeff", PARM_REAL);
    if (!a->textRemains())
        return;
    char* word = a->nextWord();
    if (std::strcmp(word, "uic") == 0) {
        ParamValue value {};
        value.iValue = 1;
        a->set("uic", &value);
    } else {
        // Written at once rather than kept on the card; it still counts as
        // an error of the deck.
        std::fprintf(stderr, "Error: unknown parameter %s on .pss - ignored\n", word);
        card_error_count();
    }
    mem_release(word);
}

using AnalysisParser = void (*)(AnalysisCard*, TaskRecord*);

// Columns: card keyword, what the dispatcher does (an analysis parser, or
// a fixed text for the card, or nothing when both are null).
struct DotCardRow {
    const char* keyword;
    AnalysisParser analysis;
    const char* text;
};

const char* const obsolete = " Warning: obsolete control card - ignored \n";
const char* const fourier = "Use fourier command to obtain fourier analysis\n";
const char* const subcircuit = " Warning: Subcircuits not yet implemented - ignored \n";

const DotCardRow dotCardTable[] = {
    { ".model", nullptr, nullptr },
    { ".width", nullptr, obsolete },
    { ".print", nullptr, obsolete },
    { ".plot", nullptr, obsolete },
    { ".temp", nullptr, nullptr },
    { ".op", analysis_op, nullptr },
    { ".nodeset", nullptr, nullptr },
    { ".disto", analysis_disto, nullptr },
    { ".noise", analysis_noise, nullptr },
    { ".four", nullptr, fourier },
    { ".fourier", nullptr, fourier },
    { ".ic", nullptr, nullptr },
    { ".ac", analysis_ac, nullptr },
    { ".pz", analysis_pz, nullptr },
    { ".dc", analysis_dc, nullptr },
    { ".tf", analysis_tf, nullptr },
    { ".tran", analysis_tran, nullptr },
    { ".pss", analysis_pss, nullptr },
    { ".subckt", nullptr, subcircuit },
    { ".ends", nullptr, subcircuit },
    { ".sens", analysis_sens, nullptr },
    { ".probe", nullptr, nullptr },
    { ".global", nullptr, " Warning: .global not yet implemented - ignored \n" },
    { ".meas", nullptr, nullptr },
    { ".param", nullptr, nullptr },
    { ".measure", nullptr, nullptr },
    { ".prot", nullptr, nullptr },
    { ".unprot", nullptr, nullptr },
};
static_assert(sizeof(dotCardTable) / sizeof(dotCardTable[0]) == 28);

} // namespace

int inp_dot_card(CircuitRecord* circuit, TaskRecord* task, card_record* card, inp_symtab* table,
                 NodeRecord* ground)
{
    const char* cursor = card->text;
    char* keyword = nullptr;
    inp_next_token(&cursor, &keyword, 1);
    std::string word = keyword;
    mem_release(keyword);

    if (word == ".end")
        return 1;
    if (word == ".options" || word == ".option" || word == ".opt") {
        inp_options_card(circuit, task, card, table);
        return 0;
    }
    for (const DotCardRow& row : dotCardTable) {
        if (word != row.keyword)
            continue;
        if (row.text)
            inp_card_error(card, row.text);
        if (row.analysis) {
            AnalysisCard a { circuit, card, table, ground };
            a.cursor = cursor;
            row.analysis(&a, task);
        }
        return 0;
    }
    inp_card_error(card, " unimplemented control card - error \n");
    return 0;
}
