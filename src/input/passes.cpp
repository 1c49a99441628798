// The three building passes over a deck, and the options card.
#include "input/passes.h"

#include "input/deck.h"
#include "input/input_sim.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

// Set once per element pass, before the first card is parsed, and null when the ground could not
// be made.
NodeRecord* inp_ground_node = nullptr;

namespace {

// The element parser of each first letter, A to Z; null where the letter
// names no element (N, X).
const InpElementParser inpElementParsers[] = {
    inp_elem_a, inp_elem_b, inp_elem_c, inp_elem_d, inp_elem_e, inp_elem_f, inp_elem_g,
    inp_elem_h, inp_elem_i, inp_elem_j, inp_elem_k, inp_elem_l, inp_elem_m, nullptr /* N */,
    inp_elem_o, inp_elem_p, inp_elem_q, inp_elem_r, inp_elem_s, inp_elem_t, inp_elem_u,
    inp_elem_v, inp_elem_w, nullptr /* X */, inp_elem_y, inp_elem_z,
};
// The element pass indexes the table with upper - 'A', so it needs one entry for each letter,
// including the null ones.
static_assert(sizeof(inpElementParsers) / sizeof(inpElementParsers[0]) == 26);

// One ".nodeset" or ".ic" card: pairs of v(node) and value.
// Gives false when the simulator has no such node parameter.
bool pass_initial_card(card_record* card, const char* cursor, CircuitRecord* circuit, inp_symtab* table,
                       const ParamDescriptor* row, const char* unknownText, const char* syntaxText,
                       const char* missingNodeFormat)
{
    // A false result makes inp_pass_initial stop, so later cards are not looked at. The other
    // failures in this function return true or go on with the next pair.
    if (!row || row->paramId == -1) {
        inp_card_error(card, unknownText);
        return false;
    }
    while (*cursor) {
        const char* before = cursor;
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        if (!*word && cursor == before) {
            mem_release(word);
            break;
        }
        // Each pair must open with v or V. Reading "v(1)=5" gives the word "v", then the name "1",
        // because the parentheses are skipped as separators. A wrong word gives up the rest of
        // this card only, and pairs already set keep their values.
        if (std::strcmp(word, "v") != 0 && std::strcmp(word, "V") != 0) {
            mem_release(word);
            inp_card_error(card, syntaxText);
            return true;
        }
        mem_release(word);
        char* name = nullptr;
        inp_next_token(&cursor, &name, 1);
        std::string shown = name;
        NodeRecord* node = nullptr;
        // The insertion takes over name when it succeeds: a new name is stored in the table, a
        // known one is freed and replaced by the stored text. With any other code the text still
        // belongs to this function and is released below.
        int code = inp_node_insert(&name, circuit, table, &node);
        // ERR_OK means that the node was new, so nothing before this card had named it. That earns
        // a warning, but the node now exists and still receives the value.
        if (code == ERR_OK)
            std::fprintf(stderr, missingNodeFormat, shown.c_str());
        else if (code != ERR_EXISTS)
            mem_release(name);
        int error = 0;
        ParamValue value {};
        value.rValue = inp_parse_finite(&cursor, &error);
        if (error == 2) {
            inp_card_error_take(card, inp_error_text(ERR_BAD_VALUE));
            continue;
        }
        // No node came back from the insertion. The check waits until the value has been read, so
        // that the cursor has moved beyond the number before the next pair starts.
        if (!node)
            continue;
        code = activeSimulator->nodeParamSet(circuit, node, row->paramId, &value);
        if (code != ERR_OK)
            inp_card_error_take(card, inp_error_text(code));
    }
    return true;
}

} // namespace

void inp_pass_models(card_record* first, inp_symtab* table)
{
    for (card_record* card = first; card; card = card->next) {
        const char* text = card->text;
        while (*text == ' ' || *text == '\t')
            text++;
        // Only the first six characters are compared, in lower case. Leading blanks are skipped
        // here, whereas the element pass ignores a card that begins with one.
        if (std::strncmp(text, ".model", 6) == 0)
            inp_card_error_take(card, inp_model_card(table, card));
    }
}

// Enters the ground under the name "0" before any card is parsed. Were an element card to name "0"
// first, inp_node_insert would create it as an ordinary node, and the ground insertion would then
// just find that one. The result is 0 in every case; problems are reported on the cards.
int inp_pass_elements(card_record* first, CircuitRecord* circuit, inp_symtab* table, TaskRecord* task)
{
    const char* groundText = "0";
    char* groundName = nullptr;
    inp_next_token(&groundText, &groundName, 1);
    NodeRecord* ground = nullptr;
    if (!*groundName) {
        mem_release(groundName);
        if (first)
            inp_card_error(first, "can't read internal ground node name!\n");
    } else {
        int code = inp_ground_insert(circuit, &groundName, table, &ground);
        // ERR_EXISTS is no failure, because the node already stored under that name is handed
        // back. With other codes the table has not taken the text, so it is released here and
        // ground stays null.
        if (code != ERR_OK && code != ERR_EXISTS) {
            mem_release(groundName);
            if (first)
                inp_card_error(first, "can't insert internal ground node in symbol table!\n");
        }
    }
    inp_ground_node = ground;

    for (card_record* card = first; card; card = card->next) {
        char letter = card->text[0];
        // The first character alone decides: an empty card, a leading blank, "$" or "*" means
        // there is nothing to build.
        if (letter == '\0' || letter == '\t' || letter == ' ' || letter == '$' || letter == '*')
            continue;
        if (letter == '.') {
            // A non-zero result marks ".end", and the cards after it are not parsed by this pass.
            if (inp_dot_card(circuit, task, card, table, ground))
                break;
            continue;
        }
        int upper = std::toupper(static_cast<unsigned char>(letter));
        // The range check must come before the indexing, since the first character can be
        // anything. For "r1" the letter becomes 'R', index 17, which is inp_elem_r; 'x' gives
        // index 23, a null entry, and ends as an unknown device.
        InpElementParser parser = upper >= 'A' && upper <= 'Z' ? inpElementParsers[upper - 'A'] : nullptr;
        if (!parser) {
            inp_card_error(card, " unknown device type - error \n");
            continue;
        }
        parser(circuit, table, card);
    }
    return 0;
}

void inp_pass_initial(card_record* first, CircuitRecord* circuit, inp_symtab* table, int nodeParamCount,
                      const ParamDescriptor* nodeParams)
{
    // Both rows are looked up once for the whole pass. A missing row matters only when a card of
    // that kind turns up.
    const ParamDescriptor* nodeset = inp_find_row(nodeParamCount, nodeParams, "nodeset");
    const ParamDescriptor* ic = inp_find_row(nodeParamCount, nodeParams, "ic");
    for (card_record* card = first; card; card = card->next) {
        const char* cursor = card->text;
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        bool goOn = true;
        if (std::strcmp(word, ".nodeset") == 0)
            goOn = pass_initial_card(card, cursor, circuit, table, nodeset, "nodeset unknown to simulator. \n",
                                     " Error: .nodeset syntax error.\n",
                                     "Warning : Nodeset on non-existant node - %s\n");
        else if (std::strcmp(word, ".ic") == 0)
            goOn = pass_initial_card(card, cursor, circuit, table, ic, "ic unknown to simulator. \n",
                                     " Error: .ic syntax error.\n", "Warning : IC on non-existant node - %s\n");
        mem_release(word);
        if (!goOn)
            return;
    }
}

void inp_options_card(CircuitRecord* circuit, TaskRecord* task, card_record* card, inp_symtab* table)
{
    int type = inp_analysis_index("options");
    const AnalysisDescriptor* options = inp_analysis(type);
    if (!options) {
        inp_card_error(card, "error:  analysis options table not found\n");
        return;
    }
    const char* cursor = card->text;
    char* word = nullptr;
    inp_next_token(&cursor, &word, 1);
    // The first token is the card's own keyword, and only the words after it are options.
    mem_release(word);
    while (*cursor) {
        const char* before = cursor;
        inp_next_token(&cursor, &word, 1);
        if (!*word && cursor == before) {
            mem_release(word);
            break;
        }
        bool taken = false;
        for (int i = 0; i < options->analysisParamCount && !taken; i++) {
            const ParamDescriptor& row = options->analysisParams[i];
            if (std::strcmp(row.keyword, word) != 0)
                continue;
            // No bit above the low twelve is set, so the option can be recognised but not applied.
            // Its value is still parsed, or it would be read as the next option word.
            if ((row.dataType & ~0xfff) == 0) {
                std::string text = " Warning: " + std::string(word) + " not yet implemented - ignored \n";
                inp_card_error(card, text.c_str());
                inp_parse_value(row.dataType, &cursor, table, circuit);
                taken = true;
            } else if (row.dataType & PARM_IN) {
                // The mask keeps the vector flag and the low eight bits and drops the other flags
                // before the value is parsed. A null result becomes ERR_BAD_VALUE without calling
                // the simulator.
                ParamValue* value = inp_parse_value(row.dataType & (PARM_VECTOR | 0xff), &cursor, table, circuit);
                ErrorCode code = value ? activeSimulator->setAnalysisParm(circuit, &task->header, row.paramId, value)
                                       : ERR_BAD_VALUE;
                if (code != ERR_OK) {
                    std::string text = "Warning:  can't set option " + std::string(word) + "\n";
                    inp_card_error(card, text.c_str());
                }
                taken = true;
            }
        }
        // Also reached when the keyword matched only rows that have higher flag bits but lack
        // PARM_IN, because such a row does not end the search.
        if (!taken) {
            inp_card_error(card, " Error: unknown option - ignored\n");
            std::fprintf(stderr, "%s\n", card->errorText);
        }
        mem_release(word);
    }
}
