// The alter and altermod commands: one instance or model parameter set
// from an expression or a bracketed list of numbers, or (altermod ...
// file=name) every parameter of named models from a model file.
//
// The common worker, in this order:
//   1. the words are brought into the form  names = value  (a word a=b is
//      split; without "=" one is put before the value: the last word, or a
//      "[ ... ]" list);
//   2. the names: device (or model) and parameter, or @device[param];
//   3. the value: an expression of the vector language, else the numbers
//      after the "[" as a real vector;
//   4. if_set_device_param.
#include "frontend/devcmds/devcmds.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/simif/circuits.h"
#include "frontend/simif/if_params.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/wordlist.h"
#include "input/deck.h"
#include "input/values.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Turns the words of alter and altermod into calls of if_set_device_param on the current circuit.
// com_alter and the plain form of altermod hand their words to alter_common, which runs the steps
// in order and carries names and value between them in one AlterRequest. With a word beginning
// "file", altermod reads a model file instead and sends the parameter tokens of the matching lines
// through that same alter_common, one assignment at a time. Messages go to cp_cur_err, and an
// error in one step keeps the later steps of that assignment from running.
constexpr int ALTER_MAX_LIST = 100;
// Bounds both the names given to altermod, where one too many is an error, and the "*model" lines
// kept from a file, where the surplus is dropped after one message.
constexpr int ALTER_MAX_MODELS = 16;

// Filled by alter_names and read by alter_apply. Once alter_names has returned true, device is not
// empty and value holds at least one word.
struct AlterRequest {
    std::string device;
    std::string param;  // empty: the default parameter
    std::vector<std::string> value;
};

void alter_cannot(const char* message)
{
    std::fputs(message, cp_cur_err);
    std::fputs("Cannot alter parameters.\n", cp_cur_err);
}

// Step 1. False after a message.
bool alter_assignment_form(std::vector<std::string>* words)
{
    std::vector<std::string>& w = *words;
    // One split is made, at the first "=" of the first word that holds more than the sign itself:
    // "w=2u" becomes "w", "=", "2u". No empty pieces are stored, so "w=" gives just "w", "=" and
    // the next word, if there is one, becomes the value.
    for (size_t i = 0; i < w.size(); i++) {
        size_t equals = w[i].find('=');
        if (equals == std::string::npos || w[i].size() <= 1)
            continue;
        std::vector<std::string> parts;
        if (equals > 0)
            parts.push_back(w[i].substr(0, equals));
        parts.emplace_back("=");
        if (equals + 1 < w[i].size())
            parts.push_back(w[i].substr(equals + 1));
        w.erase(w.begin() + static_cast<long>(i));
        w.insert(w.begin() + static_cast<long>(i), parts.begin(), parts.end());
        return true;
    }
    // Any "=" left at this point is a word of its own, which the loop above passed over, so the
    // words already have the wanted form.
    for (const std::string& word : w) {
        if (word.find('=') != std::string::npos)
            return true;
    }
    // An empty list passes here, before w.back() and the index arithmetic; alter_names then
    // reports the missing device name.
    if (w.empty())
        return true;
    size_t value = w.size() - 1;
    size_t listLength = 0;
    if (w.back() == "]") {
        size_t k = w.size() - 1;
        int steps = 0;
        // Walks back from the closing "]" to its "[", at most ALTER_MAX_LIST steps; with the limit
        // at 100, up to 99 words fit between the brackets.
        while (k > 0 && w[k] != "[" && steps < ALTER_MAX_LIST) {
            k--;
            steps++;
        }
        if (w[k] != "[") {
            std::fputs("Error: '[' is missing.\n", cp_cur_err);
            return false;
        }
        value = k;
        listLength = w.size() - k;
    }
    // listLength counts the brackets too, so a list does not use up the allowance of three words.
    // "m1 w 5" has 3 words and passes, "m1 w l 5" has 4 and is refused, and "m1 w [ 1 2 ]" has 6
    // against a limit of 3 + 4.
    if (w.size() > 3 + listLength) {
        std::fputs("Error: Only a single param - value pair supported.\n", cp_cur_err);
        return false;
    }
    // The sign goes in front of the whole value: "m1 w 5" becomes "m1 w = 5", and for a list it
    // lands before the "[".
    w.insert(w.begin() + static_cast<long>(value), "=");
    return true;
}

// Step 2. False after a message.
bool alter_names(const std::vector<std::string>& words, AlterRequest* request)
{
    size_t equals = 0;
    while (equals < words.size() && words[equals] != "=")
        equals++;
    std::vector<std::string> names(words.begin(), words.begin() + static_cast<long>(equals));
    size_t nextName = 1;
    if (!names.empty()) {
        const std::string& first = names[0];
        if (first[0] == '@' || first[0] == '#') {
            size_t open = first.find('[');
            // For "@m1[w]" open is 3, so the device is the 2 characters from position 1, "m1";
            // close is 5, so the parameter is the 1 character from position 4, "w". Without a "]"
            // the parameter runs to the end of the word.
            request->device = first.substr(1, open == std::string::npos ? std::string::npos : open - 1);
            if (open != std::string::npos) {
                size_t close = first.find(']', open);
                request->param = first.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
            }
        } else {
            request->device = first;
        }
        // A parameter given in brackets wins: nextName then stays 1, and a second name is reported
        // as excess. With a device name alone, param stays empty.
        if (request->param.empty() && names.size() > 1) {
            request->param = names[1];
            nextName = 2;
        }
        for (size_t i = nextName; i < names.size(); i++)
            std::fprintf(cp_cur_err, "Warning: excess parameter name \"%s\" ignored.\n", names[i].c_str());
    }
    if (request->device.empty()) {
        alter_cannot("Error: no model or device name provided.\n");
        return false;
    }
    // Catches an "=" with nothing after it. This check is what lets alter_apply read words[0]
    // without testing for an empty value.
    if (equals + 1 >= words.size()) {
        alter_cannot("Error: no assignment found.\n");
        return false;
    }
    request->value.assign(words.begin() + static_cast<long>(equals) + 1, words.end());
    return true;
}

// Puts single blanks between the words from index from on, so that the parsers see one text: "1",
// "+", "2" becomes "1 + 2".
std::string alter_join(const std::vector<std::string>& words, size_t from)
{
    std::string text;
    for (size_t i = from; i < words.size(); i++) {
        if (i > from)
            text += ' ';
        text += words[i];
    }
    return text;
}

// The numbers of the text one after another, as a new real vector; null
// when there is none.
vec_record* alter_number_list(const std::string& text)
{
    vec_record* vector = vec_alloc("real vector", SV_NOTYPE, false);
    const char* cursor = text.c_str();
    for (;;) {
        int error = 0;
        double number = inp_parse_number(&cursor, &error, 1);
        // The first place that gives no number ends the list; the numbers read before it are kept
        // and the text after it is ignored.
        if (error)
            break;
        vec_append_real(vector, number);
    }
    if (vector->vr_length == 0) {
        vec_free(vector);
        return nullptr;
    }
    // The caller owns the vector and releases it with vec_free.
    return vector;
}

void alter_set(CircuitRecord* circuit, const AlterRequest& request, const vec_record* value, int modelFlag)
{
    // if_set_device_param gets the address of the name pointer and could change it, so the copy is
    // released through the second pointer, given.
    char* name = txt_clone(request.device.c_str());
    char* given = name;
    if_set_device_param(circuit, &name, request.param.empty() ? nullptr : request.param.c_str(), value, modelFlag);
    mem_release(given);
}

// Steps 3 and 4.
void alter_apply(CircuitRecord* circuit, const AlterRequest& request, int modelFlag)
{
    const std::vector<std::string>& words = request.value;
    // A leading "[" goes straight to the number list. Other text is tried as an expression first,
    // and the list is the fallback when parsing fails; an expression that parses but has no value
    // ends with an error instead.
    if (words[0] != "[") {
        std::string text = alter_join(words, 0);
        const char* cursor = text.c_str();
        expr_node* chain = nullptr;
        if (PPparse_expr(&cursor, &chain) == 0 && chain) {
            vec_record* value = ft_evaluate(chain);
            if (!value || value->vr_length == 0)
                std::fputs("Error: cannot evaluate new parameter value.\n", cp_cur_err);
            else
                alter_set(circuit, request, value, modelFlag);
            expr_node_free(chain);
            return;
        }
        expr_node_free(chain);
    }
    std::string text = alter_join(words, 0);
    size_t open = text.find('[');
    // For "[ 1 2 ]" the text read is " 1 2 ]", after the bracket; without a bracket it is the
    // whole text.
    vec_record* value = alter_number_list(open == std::string::npos ? text : text.substr(open + 1));
    if (!value) {
        std::fputs("Error: cannot evaluate new parameter value.\n", cp_cur_err);
        return;
    }
    alter_set(circuit, request, value, modelFlag);
    vec_free(value);
}

// modelFlag is 0 for alter and 1 for altermod and reaches if_set_device_param unchanged.
void alter_common(const std::vector<std::string>& given, int modelFlag)
{
    if (!current_circ || !current_circ->ci_circuit) {
        std::fputs("Error: no circuit loaded\n", cp_cur_err);
        return;
    }
    // Step 1 splits and inserts words in place, so it works on a copy.
    std::vector<std::string> words = given;
    AlterRequest request;
    if (!alter_assignment_form(&words) || !alter_names(words, &request))
        return;
    alter_apply(current_circ->ci_circuit, request, modelFlag);
}

std::vector<std::string> alter_words(const WordListNode* words)
{
    std::vector<std::string> out;
    for (const WordListNode* w = words; w; w = w->next)
        out.emplace_back(w->word ? w->word : "");
    return out;
}

// After a model-file error (its message printed) the command is
// abandoned, as a fatal deck error abandons a deck: a batch run ends with
// status 1, a session goes on at the prompt.
void alter_abandon()
{
    if (ft_batch_mode)
        fatal_exit(1);
}

// The tokens of a model line: blanks, tabs, parentheses and commas
// separate them.
std::vector<std::string> alter_model_tokens(const char* text)
{
    std::vector<std::string> tokens;
    std::string token;
    for (const char* p = text;; p++) {
        // The end of the text counts as a separator, so the last token is stored before the
        // return. "*model nch nmos (vto=0.7, kp=2e-5)" gives "*model", "nch", "nmos", "vto=0.7",
        // "kp=2e-5"; the ", " between two parameters adds no empty token.
        bool separator = !*p || std::strchr(" \t(),", *p);
        if (!separator) {
            token += *p;
            continue;
        }
        if (!token.empty())
            tokens.push_back(token);
        token.clear();
        if (!*p)
            return tokens;
    }
}

// The "*model" lines of the file read as a deck (its unused .model cards,
// which reading disables); false after a message.
bool alter_read_model_lines(const std::string& fileName, std::vector<std::vector<std::string>>* lines)
{
    FILE* file = std::fopen(fileName.c_str(), "r");
    if (!file) {
        std::fprintf(cp_cur_err, "%s: %s\n", fileName.c_str(), std::strerror(errno));
        return false;
    }
    card_record* deck = nullptr;
    std::string directory = path_dir_part(fileName.c_str());
    int status = inp_read_deck(file, &deck, 0, directory.c_str(), 0);
    std::fclose(file);
    if (status != DECK_READ_OK) {
        inp_free_cards(deck, 1);
        alter_abandon();
        return false;
    }
    bool warned = false;
    for (const card_record* card = deck; card; card = card->next) {
        if (!card->text || strncasecmp(card->text, "*model", 6) != 0)
            continue;
        if (static_cast<int>(lines->size()) == ALTER_MAX_MODELS) {
            if (!warned)
                std::fprintf(cp_cur_err, "Error: more than %d models in deck, rest ignored\n", ALTER_MAX_MODELS);
            warned = true;
            continue;
        }
        // The tokens are copies of the text, so the deck can be freed below.
        lines->push_back(alter_model_tokens(card->text));
    }
    inp_free_cards(deck, 1);
    return true;
}

// altermod name ... file=path
void alter_file_form(const WordListNode* words)
{
    std::vector<std::string> names;
    const WordListNode* fileWord = words;
    // com_altermod comes here after finding a word that begins with "file", so the loop stops on
    // that word and fileWord is not null afterwards.
    for (; fileWord && strncasecmp(fileWord->word ? fileWord->word : "", "file", 4) != 0; fileWord = fileWord->next) {
        if (static_cast<int>(names.size()) == ALTER_MAX_MODELS) {
            std::fputs("Error: too many model names in altermod command\n", cp_cur_err);
            alter_abandon();
            return;
        }
        names.emplace_back(fileWord->word ? fileWord->word : "");
    }
    char* rest = wordlist_join(fileWord);
    const char* equals = std::strchr(rest, '=');
    // Without an "=" the name starts after the four letters of "file".
    const char* start = equals ? equals + 1 : rest + 4;
    while (*start == ' ' || *start == '\t')
        start++;
    // start points into rest, so the name has to be copied before rest is released.
    std::string fileName = start;
    mem_release(rest);

    std::vector<std::vector<std::string>> lines;
    if (!alter_read_model_lines(fileName, &lines))
        return;
    // All names are looked up before any parameter is set, so one unknown model leaves the circuit
    // unchanged. The pointers refer to elements of lines, which must not grow or shrink while
    // chosen is in use.
    std::vector<const std::vector<std::string>*> chosen;
    for (const std::string& name : names) {
        const std::vector<std::string>* found = nullptr;
        for (const std::vector<std::string>& line : lines) {
            if (line.size() > 1 && strcasecmp(line[1].c_str(), name.c_str()) == 0) {
                found = &line;
                break;
            }
        }
        if (!found) {
            std::fprintf(cp_cur_err, "Error: could not find model %s in input deck\n", name.c_str());
            alter_abandon();
            return;
        }
        chosen.push_back(found);
    }
    for (size_t k = 0; k < names.size(); k++) {
        const std::vector<std::string>& line = *chosen[k];
        // Tokens 0 to 2 are the "*model" word, the model name and its type; the parameters start
        // at 3.
        for (size_t t = 3; t < line.size(); t++) {
            const char* token = line[t].c_str();
            if (strncasecmp(token, "version", 7) == 0 || strncasecmp(token, "level", 5) == 0)
                continue;
            // Step 1 splits the token again: "nch", "vto=0.7" becomes "nch", "vto", "=", "0.7". A
            // token that is refused does not stop the ones after it.
            alter_common({ names[k], line[t] }, 1);
        }
    }
}

} // namespace

void com_alter(WordListNode* words)
{
    if (!words) {
        std::fputs("usage: alter dev param = expression\n", cp_cur_err);
        std::fputs("  or   alter @dev[param] = expression\n", cp_cur_err);
        std::fputs("  or   alter dev = expression\n", cp_cur_err);
        return;
    }
    alter_common(alter_words(words), 0);
}

void com_altermod(WordListNode* words)
{
    for (const WordListNode* w = words; w; w = w->next) {
        if (w->word && strncasecmp(w->word, "file", 4) == 0) {
            alter_file_form(words);
            return;
        }
    }
    // Without words this passes an empty list, so altermod reports an error from alter_common
    // where alter prints its usage.
    alter_common(alter_words(words), 1);
}
