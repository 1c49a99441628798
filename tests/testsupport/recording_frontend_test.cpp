/*
 * Drives the recorder through the activeFrontEnd callbacks and checks what it stored through the
 * pointer that install returns. Since activeFrontEnd is shared global state, each test installs
 * before its first callback and removes after its last check. The exact counts and full-text
 * comparisons rely on the records being empty after install.
 */
#include "support/recording_frontend.h"

#include <gtest/gtest.h>

// The core's tests lean on the recorder, so its own contract is pinned here.
TEST(RecordingFrontEndTest, SameTextGivesOneUidAndOneNode)
{
    RecordingFrontEnd* fe = recording_frontend_install();
    // Made-up addresses: the test only compares them, so they need to differ but not point at real
    // nodes.
    auto* nodeA = reinterpret_cast<NodeRecord*>(0x1000);
    auto* nodeB = reinterpret_cast<NodeRecord*>(0x2000);
    char* first = nullptr;
    char* second = nullptr;
    NodeRecord* node = nodeA;
    ASSERT_EQ(activeFrontEnd->newUid(nullptr, &first, "v1", "branch", UID_SIGNAL, &node), ERR_OK);
    EXPECT_STREQ(first, "v1#branch");
    // The node argument is both input and output; passing nodeB makes it visible that the call
    // overwrites it with nodeA.
    node = nodeB;
    ASSERT_EQ(activeFrontEnd->newUid(nullptr, &second, "v1", "branch", UID_SIGNAL, &node), ERR_OK);
    // On char pointers EXPECT_EQ compares addresses, so this demands the same stored string, not
    // just equal text.
    EXPECT_EQ(first, second);
    EXPECT_EQ(node, nodeA);  // the stored node answers
    EXPECT_EQ(fe->uids.size(), 1u);
    char* other = nullptr;
    // Only the type differs from the next call, so it alone causes the rejection.
    EXPECT_EQ(activeFrontEnd->newUid(nullptr, &other, nullptr, "r1", 3, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(activeFrontEnd->newUid(nullptr, &other, nullptr, "r1", UID_INSTANCE, nullptr), ERR_OK);
    EXPECT_STREQ(other, "r1");
    recording_frontend_remove();
}

TEST(RecordingFrontEndTest, DeleteIsByIdentity)
{
    RecordingFrontEnd* fe = recording_frontend_install();
    char* uid = nullptr;
    activeFrontEnd->newUid(nullptr, &uid, nullptr, "m1", UID_MODEL, nullptr);
    // Same characters at another address: the delete reports ERR_OK yet must leave the entry in
    // place.
    char equalText[] = "m1";
    EXPECT_EQ(activeFrontEnd->deleteUid(nullptr, equalText, UID_MODEL), ERR_OK);
    EXPECT_EQ(fe->uids.size(), 1u);
    EXPECT_EQ(activeFrontEnd->deleteUid(nullptr, uid, UID_MODEL), ERR_OK);
    EXPECT_TRUE(fe->uids.empty());
    recording_frontend_remove();
}

TEST(RecordingFrontEndTest, ReportErrorPrefixesAndNotes)
{
    RecordingFrontEnd* fe = recording_frontend_install();
    const char* names[] = { "r1", nullptr };
    // Two severity bits give two prefixes in a row, and the null second name prints as (null).
    activeFrontEnd->reportError(ERR_WARNING | ERR_FATAL, "%s: bad %s", names);
    activeFrontEnd->reportError(ERR_INFO, "a note", nullptr);  // printinfo unset: not shown
    activeFrontEnd->reportError(ERR_PANIC, "breakpoint in the past - HELP!", nullptr);
    EXPECT_EQ(fe->errors, "Warning: Fatal error: r1: bad (null)\nPanic: breakpoint in the past - HELP!\n");
    recording_frontend_remove();
}

TEST(RecordingFrontEndTest, PlotsPointsAndReopen)
{
    RecordingFrontEnd* fe = recording_frontend_install();
    char a[] = "v(1)";
    char b[] = "v(2)";
    char* names[] = { a, b };
    void* run = nullptr;
    ASSERT_EQ(activeFrontEnd->plotBegin(nullptr, nullptr, "Transient Analysis", "time", IF_REAL, 2, names, IF_REAL,
                                        &run),
              ERR_OK);
    ParamValue ref {};
    ref.rValue = 1e-6;
    double data[] = { 1.0, 2.5 };
    ParamValue values {};
    // Must match the two names given to plotBegin and the length of data.
    values.v.numValue = 2;
    values.v.vec.rVec = data;
    activeFrontEnd->OUTpData(run, &ref, &values);
    EXPECT_EQ(activeFrontEnd->plotAttributes(run, nullptr, OUT_GRID_LOGARITHMIC, nullptr), ERR_OK);
    EXPECT_EQ(activeFrontEnd->plotAttributes(run, nullptr, 5, nullptr), ERR_UNSUPPORTED);
    // PLOT_REOPEN replaces both the count and the data type; run is passed back in, and no second
    // plot may appear.
    EXPECT_EQ(activeFrontEnd->plotBegin(nullptr, nullptr, nullptr, nullptr, 0, PLOT_REOPEN, nullptr, PLOT_REOPEN,
                                        &run),
              ERR_OK);
    activeFrontEnd->plotEnd(run);
    ASSERT_EQ(fe->plots.size(), 1u);
    RecordedPlot* plot = fe->plots[0];
    EXPECT_EQ(plot->names, (std::vector<std::string> { "v(1)", "v(2)" }));
    EXPECT_EQ(plot->references, (std::vector<double> { 1e-6 }));
    EXPECT_EQ(plot->points[0], (std::vector<double> { 1.0, 2.5 }));
    EXPECT_EQ(plot->reopenCount, 1);
    EXPECT_TRUE(plot->ended);
    recording_frontend_remove();
}
