// The kit's walks over models and instances: which instances they visit,
// in which order, and how a non-zero code stops them.
#include "devices/common/dev_visit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The header is the first member here and in VisitInstance, so a pointer to it and a pointer to
// the whole struct hold the same address. The lists link headers, while the callbacks take whole
// structs.
struct VisitModel {
    ModelHeader header;
    int tag;
};
struct VisitInstance {
    InstanceHeader header;
    int tag;
};

// Two models of three and two instances; the process owns the instances
// whose owner is 0 (processOwnerId).
class DevVisit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instances tagged 10, 12 and 13 are owned; 11 in the middle of the first list and 14
        // at the end of the second are not, so each model has one to skip.
        const int owners[5] = { 0, 1, 0, 0, 2 };
        for (int i = 0; i < 5; i++) {
            instances[i].tag = 10 + i;
            instances[i].header.owner = owners[i];
        }
        models[0].tag = 1;
        models[1].tag = 2;
        models[0].header.nextModel = &models[1].header;
        link(0, { 0, 1, 2 });
        link(1, { 3, 4 });
    }
    void link(int model, std::vector<int> members)
    {
        // The member list must not be empty, as its first entry is read unconditionally. The last
        // member keeps its null nextInstance, which ends the list.
        models[model].header.instances = &instances[members[0]].header;
        for (size_t k = 0; k + 1 < members.size(); k++)
            instances[members[k]].header.nextInstance = &instances[members[k + 1]].header;
    }
    ModelHeader* head()
    {
        return &models[0].header;
    }
    // The empty braces null every link, so the second model ends the model list without being told
    // to.
    VisitModel models[2] {};
    VisitInstance instances[5] {};
};

TEST_F(DevVisit, OwnedAndAllInstancesInListOrder)
{
    std::string seen;
    const ErrorCode code = DEVvisitOwned<VisitModel, VisitInstance>(head(),
        [&](VisitModel* m, VisitInstance* i) { seen += std::to_string(m->tag) + ":" + std::to_string(i->tag) + " "; });
    EXPECT_EQ(code, ERR_OK);
    EXPECT_EQ(seen, "1:10 1:12 2:13 ");
    seen.clear();
    DEVvisitAll<VisitModel, VisitInstance>(
        head(), [&](VisitModel*, VisitInstance* i) { seen += std::to_string(i->tag) + " "; });
    EXPECT_EQ(seen, "10 11 12 13 14 ");
    seen.clear();
    DEVvisitModels<VisitModel>(head(), [&](VisitModel* m) { seen += std::to_string(m->tag); });
    EXPECT_EQ(seen, "12");
    seen.clear();
    DEVvisitOwnedOf<VisitModel, VisitInstance>(
        &models[1], [&](VisitModel*, VisitInstance* i) { seen += std::to_string(i->tag); });
    EXPECT_EQ(seen, "13");
    seen.clear();
    // Only the second model is handed over, so the unowned 14 shows up again but nothing of the
    // first model does.
    DEVvisitAllOf<VisitModel, VisitInstance>(
        &models[1], [&](VisitModel*, VisitInstance* i) { seen += std::to_string(i->tag); });
    EXPECT_EQ(seen, "1314");
}

TEST_F(DevVisit, TheFirstNonZeroCodeStopsTheWalk)
{
    int visits = 0;
    const ErrorCode code
        = DEVvisitAll<VisitModel, VisitInstance>(head(), [&](VisitModel*, VisitInstance* i) -> ErrorCode {
              // Tag 10 returns ERR_OK and tag 11 stops the walk, so the count stays at 2 of the 5
              // instances.
              visits++;
              return i->tag == 11 ? ERR_NO_MEMORY : ERR_OK;
          });
    EXPECT_EQ(code, ERR_NO_MEMORY);
    EXPECT_EQ(visits, 2);
    // The walk hands the callback's own code back unchanged, negative ones included.
    EXPECT_EQ(DEVvisitModels<VisitModel>(head(), [](VisitModel* m) { return m->tag == 1 ? -2 : 0; }), -2);
    const ErrorCode none
        = DEVvisitOwned<VisitModel, VisitInstance>(nullptr, [](VisitModel*, VisitInstance*) { return 1; });
    EXPECT_EQ(none, ERR_OK) << "no models, nothing visited";
}

} // namespace
