// Reading deck texts and fixture decks for the rewrite, parameter and
// expansion tests, and looking at the cards that result.
#pragma once

#include "input/deck.h"

#include "input_kinds.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A deck read from a text, freed when it goes.
struct ReadDeck {
    card_record* deck = nullptr;
    int status = -1;

    explicit ReadDeck(const std::string& text) { deck = input_read_text(text, &status); }
    ~ReadDeck() { inp_free_cards(deck, 1); }
    ReadDeck(const ReadDeck&) = delete;
    ReadDeck& operator=(const ReadDeck&) = delete;

    // Every card text in order.
    std::vector<std::string> texts() const { return input_card_texts(deck); }
    // The texts of the cards that are not comments, title and the reader's
    // ".global gnd" and ".end" left out.
    std::vector<std::string> live() const
    {
        std::vector<std::string> out;
        for (const card_record* c = deck ? deck->next : nullptr; c; c = c->next) {
            std::string t = c->text;
            if (t.empty() || t[0] == '*' || t == ".global gnd" || t == ".end")
                continue;
            out.push_back(t);
        }
        return out;
    }
};

// The text of a fixture deck below tests/decks/input.
inline std::string fixture_deck(const std::string& name)
{
    std::ifstream in(std::string(ZN_TEST_DECKS) + "/input/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> live_texts(const card_record* first)
{
    std::vector<std::string> out;
    for (const card_record* c = first; c; c = c->next)
        if (c->text[0] != '*')
            out.push_back(c->text);
    return out;
}
