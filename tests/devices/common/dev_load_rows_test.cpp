// The kit's packed load rows: one row per owned instance, model by model in
// list order; a rebuild replaces a model's rows, a release clears them, and
// a non-zero code stops the walk; an instance finds its own row only while
// the rows hold it.
#include "devices/common/dev_load_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RowsInstance;
struct RowsRow {
    RowsInstance* here;
    int tag;
};
struct RowsModel {
    ModelHeader header;
    DEVloadRowArray<RowsRow> loadRows;
};
struct RowsInstance {
    InstanceHeader header;
    double value; // read through the row, as a load reads what a set changes
    int tag;
    int loadRow;
};

// Two models of three and two instances; the process owns those whose
// owner is 0 (processOwnerId).
class DevLoadRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int owners[5] = { 0, 1, 0, 0, 2 };
        for (int i = 0; i < 5; i++) {
            instances[i].tag = 10 + i;
            instances[i].header.owner = owners[i];
            instances[i].header.model = &models[i < 3 ? 0 : 1].header;
        }
        models[0].header.nextModel = &models[1].header;
        link(0, { 0, 1, 2 });
        link(1, { 3, 4 });
    }
    void TearDown() override
    {
        DEVreleaseLoadRows<RowsModel>(head());
    }
    void link(int model, std::vector<int> members)
    {
        models[model].header.instances = &instances[members[0]].header;
        for (size_t k = 0; k + 1 < members.size(); k++)
            instances[members[k]].header.nextInstance = &instances[members[k + 1]].header;
    }
    // The tag of the row instance i finds, or -1 when it finds none.
    int rowTagOf(int i)
    {
        const RowsRow* row = DEVinstanceLoadRow<RowsModel>(&instances[i]);
        return row ? row->tag : -1;
    }
    ModelHeader* head()
    {
        return &models[0].header;
    }
    void build()
    {
        DEVbuildLoadRows<RowsModel, RowsInstance>(head(), [](RowsInstance* here, RowsRow* row) {
            *row = { here, here->tag };
        });
    }
    std::string walk()
    {
        std::string seen;
        DEVvisitLoadRows<RowsModel>(head(), [&](const RowsRow& row) {
            seen += std::to_string(row.tag) + "=" + std::to_string(static_cast<int>(row.here->value)) + " ";
        });
        return seen;
    }
    RowsModel models[2] {};
    RowsInstance instances[5] {};
};

TEST_F(DevLoadRows, OwnedInstancesModelByModelInListOrderAndTheRecordsStayLive)
{
    EXPECT_EQ(walk(), ""); // no rows before a build
    build();
    EXPECT_EQ(models[0].loadRows.count, 2);
    EXPECT_EQ(models[1].loadRows.count, 1);
    EXPECT_EQ(walk(), "10=0 12=0 13=0 ");
    // A value changed in a record after the build reaches the walk.
    instances[2].value = 7;
    EXPECT_EQ(walk(), "10=0 12=7 13=0 ");
}

TEST_F(DevLoadRows, ARebuildReplacesTheRowsAndAReleaseClearsThem)
{
    build();
    instances[1].header.owner = processOwnerId; // a later setup deals it to this process
    instances[3].header.owner = 1;
    build();
    EXPECT_EQ(walk(), "10=0 11=0 12=0 ");
    EXPECT_EQ(models[1].loadRows.rows, nullptr); // no owned instance left: no array
    EXPECT_EQ(models[1].loadRows.count, 0);
    EXPECT_NE(models[0].loadRows.rows, nullptr);
    DEVreleaseModelLoadRows(&models[0]);
    EXPECT_EQ(models[0].loadRows.rows, nullptr);
    EXPECT_EQ(walk(), "");
}

TEST_F(DevLoadRows, TheFirstNonZeroCodeStopsTheWalk)
{
    build();
    int visits = 0;
    const ErrorCode code = DEVvisitLoadRows<RowsModel>(head(), [&](const RowsRow& row) -> ErrorCode {
        visits++;
        return row.tag == 12 ? ERR_NO_MEMORY : ERR_OK;
    });
    EXPECT_EQ(code, ERR_NO_MEMORY);
    EXPECT_EQ(visits, 2);
}

TEST_F(DevLoadRows, AnInstanceFindsItsOwnRowOnlyWhileTheRowsHoldIt)
{
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(rowTagOf(i), -1) << "instance " << i << " before any build";
    build();
    // Owned instances find their own rows, in both models; the others none,
    // though their index (0) is in range.
    const int found[5] = { 10, -1, 12, 13, -1 };
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(rowTagOf(i), found[i]) << "instance " << i;
    // A rebuild that leaves instance 0 out: its old index 0 now names the
    // row of instance 2, which it must not take for its own.
    instances[0].header.owner = 1;
    build();
    EXPECT_EQ(models[0].loadRows.count, 1);
    EXPECT_EQ(rowTagOf(0), -1);
    EXPECT_EQ(rowTagOf(2), 12);
    DEVreleaseLoadRows<RowsModel>(head());
    EXPECT_EQ(rowTagOf(2), -1);
}

TEST_F(DevLoadRows, AWalkWritesTheRowsInPlace)
{
    build();
    DEVvisitLoadRows<RowsModel>(head(), [](RowsRow& row) { row.tag += 100; });
    EXPECT_EQ(walk(), "110=0 112=0 113=0 ");
    EXPECT_EQ(rowTagOf(3), 113);
}

} // namespace
