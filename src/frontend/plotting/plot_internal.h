// The steps of the plot driver, shared by its files.
#pragma once

#include <string>
#include <vector>

struct WordListNode;
struct expr_node;
struct vec_record;

struct PlotKeywordResult {
    bool samep;
    bool gridGiven;
    bool styleGiven;
};

// The vectors of one request in the order of the words, and the parse
// trees that own their leaf vectors (released when the call ends).
struct PlotRequest {
    std::vector<vec_record*> vectors;
    expr_node* trees = nullptr;
    bool oneValue = false;
    double xlims[2] = { 0, 0 };
    double ylims[2] = { 0, 0 };
};

// A new head word (empty) in front of the words.
WordListNode* plot_with_head(WordListNode* words);
// The graph's command text from the caller's words.
std::string plot_command_text(const WordListNode* words);
// Steps 3 to 8: the keywords and their settings.
PlotKeywordResult plot_read_keywords(WordListNode* head);

// Steps 10 to 20; false after a message (the call fails).
bool plot_collect_vectors(const WordListNode* words, PlotRequest* request);
bool plot_prepare_vectors(PlotRequest* request, const PlotKeywordResult& keywords);
// Steps 21 to 25.
bool plot_ranges(PlotRequest* request);
// The vectors chained through vr_link in request order; the head.
vec_record* plot_chain(const PlotRequest& request);
