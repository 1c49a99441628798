// Translation of POLY controlled sources into spice2poly code-model cards.
#include "input/inp_poly.h"

#include "input/deck.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool poly_separator(char c)
{
    // Parentheses, commas and "=" separate words just as blanks do, so "poly(2)" reads as the two
    // words "poly" and "2".
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == ',' || c == '=';
}

bool poly_single(char c)
{
    // The test of c comes first because strchr also finds the terminating zero, which would make
    // the end of the text a token.
    return c && std::strchr("%<>[]~", c) != nullptr;
}

std::vector<std::string> poly_tokens(const char* text)
{
    std::vector<std::string> tokens;
    const char* cursor = text;
    // Each token is an allocated string that is copied and then released here; null marks the end
    // of the text.
    while (char* token = MIFreadToken(&cursor)) {
        tokens.emplace_back(token);
        mem_release(token);
    }
    return tokens;
}

char poly_letter(const char* text)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
}

// A controlled source with more words than its plain form: only those
// cards are split into words.
bool poly_candidate(const char* text)
{
    // The plain forms have six words for E and G ("e1 1 0 2 0 10") and five for F and H ("f1 1 0
    // v1 10"). A card of that length or shorter stays as it is.
    char letter = poly_letter(text);
    if (letter == 'e' || letter == 'g')
        return poly_tokens(text).size() > 6;
    if (letter == 'f' || letter == 'h')
        return poly_tokens(text).size() > 5;
    return false;
}

// 0 without the poly keyword, -1 when its argument is no positive integer.
int poly_dimension(const std::vector<std::string>& tokens)
{
    // The keyword can only stand fourth, after the name and the two output nodes, and is matched
    // in all lower or all upper case.
    if (tokens.size() < 4 || (tokens[3] != "poly" && tokens[3] != "POLY"))
        return 0;
    // atoi gives 0 for a word that does not start with a number, so such a word and a missing one
    // both end as -1.
    int dimension = tokens.size() > 4 ? std::atoi(tokens[4].c_str()) : 0;
    return dimension < 1 ? -1 : dimension;
}

} // namespace

// Gives the next token as a string the caller must release, or null at the end of the text. An
// empty pair of quotes gives an empty token, not null, so it does not end a caller's loop.
char* MIFreadToken(const char** cursor)
{
    const char* p = *cursor;
    while (*p && poly_separator(*p))
        p++;
    if (!*p) {
        *cursor = p;
        return nullptr;
    }
    char* token = nullptr;
    if (poly_single(*p)) {
        token = txt_copy_range(p, p + 1);
        p++;
    } else if (*p == '"') {
        // The text between the quotes, blanks and special characters
        // included; an unterminated quote takes the rest of the text.
        const char* start = ++p;
        while (*p && *p != '"')
            p++;
        token = txt_copy_range(start, p);
        if (*p)
            p++;
    } else {
        const char* start = p;
        while (*p && !poly_separator(*p) && !poly_single(*p))
            p++;
        token = txt_copy_range(start, p);
    }
    // The cursor rests on the next token or on the end of the text.
    while (*p && poly_separator(*p))
        p++;
    *cursor = p;
    return token;
}

// Builds the instance and model card texts for one source. Returns null on success; otherwise an
// allocated error text that the caller owns, with both strings holding error text in place of
// cards.
char* two2three_translate(const char* text, std::string* instance, std::string* model)
{
    std::vector<std::string> tokens = poly_tokens(text);
    int dimension = poly_dimension(tokens);
    if (dimension < 0) {
        std::printf("ERROR in two2three_translate -- Argument to poly() is not an integer\n");
        std::printf("ERROR  while parsing: %s\n", text);
        *instance = " * ERROR Argument to poly() is not an integer";
        *model = *instance;
        return txt_clone("ERROR in two2three_translate -- Argument to poly() is not an integer\n");
    }
    char letter = poly_letter(text);
    bool nodePairs = letter == 'e' || letter == 'g';
    // E and G are controlled by voltages, two nodes for each dimension; F and H by currents, one
    // source name for each.
    int controls = nodePairs ? 2 * dimension : dimension;
    // What is left after the name, two nodes, the keyword, its dimension and the controls. "e1 1 0
    // poly(2) 3 0 4 0 0 1 1" has 12 words, 4 of them controls, which leaves 3 coefficients. The
    // cast to int lets a card that is too short give a negative count instead of wrapping round.
    int coefficients = static_cast<int>(tokens.size()) - controls - 5 + (dimension == 0 ? 2 : 0);
    if (coefficients <= 0) {
        std::printf("ERROR - Number of connections differs from poly dimension\n");
        std::printf("ERROR  while parsing: %s\n", text);
        *instance = "* ERROR - Number of connections differs from poly dimension\n";
        *model = " * ERROR - Number of connections differs from poly dimension\n";
        return txt_clone("ERROR - Number of connections differs from poly dimension\n");
    }
    // From here next runs on through both loops: first over the controls, then over the
    // coefficients.
    size_t next = 3 + (dimension > 0 ? 2 : 0);
    const std::string& name = tokens[0];
    // The card above becomes "a$poly$e1 %vd [ 3 0 4 0 ] %vd ( 1 0 ) a$poly$e1", with the model
    // line ".model a$poly$e1 spice2poly coef = [ 0 1 1 ]".
    std::string out = "a$poly$" + name + " " + (nodePairs ? "%vd [ " : "%vnam [ ");
    for (int k = 0; k < controls; k++)
        out += tokens[next++] + " ";
    out += "] ";
    // The output is a voltage for E and H and a current for G and F, whatever kind the controls
    // are.
    out += letter == 'e' || letter == 'h' ? "%vd ( " : "%id ( ";
    out += tokens[1] + " " + tokens[2] + " ";
    out += ") a$poly$" + name;
    std::string m = ".model a$poly$" + name + " spice2poly coef = [ ";
    for (int k = 0; k < coefficients; k++)
        m += tokens[next++] + " ";
    m += "]";
    *instance = out;
    *model = m;
    return nullptr;
}

// Puts the two new cards after each translated source and keeps the source as a comment, all in
// place, so the head of the list stays the same.
card_record* inp_poly_deck(card_record* first)
{
    for (card_record* card = first; card; card = card->next) {
        if (!card->text || !poly_candidate(card->text))
            continue;
        std::string instance;
        std::string model;
        char* error = two2three_translate(card->text, &instance, &model);
        int number = card->lineNumber;
        card_record* instanceCard = card_new(instance.c_str(), &number);
        number = card->lineNumber;
        card_record* modelCard = card_new(model.c_str(), &number);
        instanceCard->lineNumber = modelCard->lineNumber = card->lineNumber;
        // The rest of the deck is hooked to the model card before card->next is overwritten; the
        // other way round it would be lost.
        modelCard->next = card->next;
        instanceCard->next = modelCard;
        card->next = instanceCard;
        mem_release(card->errorText);
        // The card takes over the error text; after a good translation this is null and clears an
        // earlier one.
        card->errorText = error;
        // Built before the old text is released, because it copies from it.
        std::string commented = std::string("*") + card->text;
        mem_release(card->text);
        card->text = txt_clone(commented.c_str());
        // Moves past both inserted cards, so the loop goes on with the card that followed the
        // source.
        card = modelCard;
    }
    return first;
}
