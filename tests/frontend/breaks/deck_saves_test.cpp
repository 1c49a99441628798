// The deck's output lines as save requests.
#include "support/frontend_session.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/simif/circuits.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

namespace {

// Covers the way from the text of an output line to save requests. ft_parse_save_nodes reduces
// expressions to vector names, ft_deck_output_saves makes requests tied to the analysis of each
// output line, and ft_deck_saves makes those of the .save lines. The deck tests build a circuit
// record by hand and make it the current one, because the lines are taken from there, then read
// the requests from com_sttus and db_list.
struct NodesCase {
    const char* text;
    std::vector<std::string> words;
};

class ParseSaveNodes : public ::testing::TestWithParam<NodesCase> {};

TEST_P(ParseSaveNodes, Table)
{
    WordListNode* words = ft_parse_save_nodes(GetParam().text);
    EXPECT_EQ(words_of(words), GetParam().words) << GetParam().text;
    wordlist_free(words);
}

// A current is saved under its source's name with #branch added, so i(vin) gives vin#branch. A
// voltage between two nodes needs both, so v(a,b) gives a and b. Letter case is kept, and repeated
// names are not merged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSaveNodes,
    ::testing::Values(NodesCase { "v(out)", { "out" } },
                      NodesCase { "v(a,b) i(vin) vdb(out)", { "a", "b", "vin#branch", "out" } },
                      NodesCase { "  v( a , b )", { "a", "b" } },          // blanks inside parentheses go
                      NodesCase { "v(out) (0,5)", { "out" } },             // a limits pair is skipped
                      NodesCase { "I(V1),out", { "V1#branch", "out" } },   // a comma separates words
                      NodesCase { "vr(c) vi(c) vm(c) vp(c)", { "c", "c", "c", "c" } },  // parts of a voltage
                      NodesCase { "ir(v1) im(v1) db(i(v2))", { "v1#branch", "v1#branch", "v2#branch" } },
                      NodesCase { "all", { "all" } },
                      NodesCase { "", {} }));

class DeckSaves : public ::testing::Test {
protected:
    FrontendSession session;
    circ_record* record = static_cast<circ_record*>(mem_alloc(sizeof(circ_record)));

    void SetUp() override { current_circ = circ_list = record; }
    void TearDown() override
    {
        db_reset();
        wordlist_free(record->ci_output_lines);
        mem_release(record);
        // The session is destroyed after TearDown, so the globals must not still point at the
        // released record by then.
        current_circ = circ_list = nullptr;
    }
    void lines(std::initializer_list<const char*> texts)
    {
        std::vector<const char*> array(texts);
        // wordlist_from_argv gets no length, so a null pointer has to mark the end of the array.
        array.push_back(nullptr);
        // Call this once in a test: a second call would replace the first list without freeing it.
        record->ci_output_lines = wordlist_from_argv(array.data());
    }
    std::string status()
    {
        session.output();
        com_sttus(nullptr);
        return session.output();
    }
};

TEST_F(DeckSaves, OutputLinesBecomeRequestsOfTheirAnalysis)
{
    lines({ ".print tran v(2) i(v1)", ".plot dc v(out) linear (0,5)", ".four 1k v(out)", ".op", ".tf v(out) vin",
            ".save v(9)", ".meas tran t1 when v(2)=0.5", ".width out=80" });
    EXPECT_EQ(ft_deck_output_saves(), 1);
    // .op and .tf each ask for all, though .tf names a node. The .save, .meas and .width lines add
    // nothing here, so eight lines give six requests.
    EXPECT_EQ(status(), "1    save 2\n"
                        "2    save v1#branch\n"
                        "3    save out\n"     // "linear" and the limits dropped
                        "4    save out\n"
                        "5    save all\n"
                        "6    save all\n");
    // Each request is limited to its analysis.
    const char* analyses[] = { "tran", "tran", "dc", "TRAN", "OP", "TF" };
    // .print and .plot pass on the analysis word as written, while .four, .op and .tf supply a
    // name in capitals.
    int i = 0;
    for (const db_record* d = db_list; d; d = d->dr_next, i++)
        EXPECT_STREQ(d->dr_analysis, analyses[i]) << i;
}

TEST_F(DeckSaves, OnlyASaveLineMakesNoRequestBeforeARun)
{
    lines({ ".save v(2)" });
    EXPECT_EQ(ft_deck_output_saves(), 0);
    EXPECT_EQ(db_list, nullptr);
    // When the deck is loaded its .save lines become requests of every
    // analysis.
    ft_deck_saves();
    EXPECT_EQ(status(), "1    save 2\n");
    EXPECT_EQ(db_list->dr_analysis, nullptr);
}

TEST_F(DeckSaves, ALineWithoutNodesWarns)
{
    lines({ ".print tran", ".save all v(1)", ".SAVE i(vdd)" });
    testing::internal::CaptureStderr();
    // The .print line has no nodes and the .save lines do not count, so no request is made and the
    // answer is 0.
    EXPECT_EQ(ft_deck_output_saves(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: no nodes given: .print tran\n");
    ft_deck_saves();
    // The word all does not swallow the node after it, and .SAVE in capitals is accepted.
    EXPECT_EQ(status(), "1    save all\n2    save 1\n3    save vdd#branch\n");
}

} // namespace
