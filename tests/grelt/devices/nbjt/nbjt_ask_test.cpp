// The numerical bipolar transistor's asks of the 3 x 3 g, c and y family
// (the emitter row and column are minus the sums of the others), its
// model keyword and its model removal, on records made here.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The id of the family's row for the index pair (1 to 3) and member
// (0 g, 1 c, 2 y).
int familyId(int row, int column, int member)
{
    return NBJT_G11 + 3 * (3 * (row - 1) + (column - 1)) + member;
}

TEST(NbjtAsk, TheFamilyCompletesTheTwoByTwoBlock)
{
    double states[NBJT_STATE_COUNT] = {};
    states[NBJT_STATE_DIE_DVCE] = 4.0;  // g4
    states[NBJT_STATE_DIE_DVBE] = 5.0;  // g5
    states[NBJT_STATE_DIC_DVCE] = 6.0;  // g6
    states[NBJT_STATE_DIC_DVBE] = 7.0;  // g7
    CircuitRecord circuit {};
    circuit.stateVectors[0] = states;
    circuit.currentAnalysis = RUNNING_TRANSIENT;  // no small-signal solve
    NBJTinstance here {};
    const double c[NBJT_SS_COUNT] = { 1.0, 2.0, 3.0, 4.0 };
    for (int k = 0; k < NBJT_SS_COUNT; k++) {
        here.smallSignal[k].capacitance = c[k];
        here.smallSignal[k].admittanceReal = 10.0 * c[k];
        here.smallSignal[k].admittanceImag = -c[k];
    }
    // g: collector row (g6, g7), base row (g4 - g6, g5 - g7).
    const double g[3][3] = { { 6, 7, -13 }, { -2, -2, 4 }, { -4, -5, 9 } };
    const double cap[3][3] = { { 1, 2, -3 }, { 3, 4, -7 }, { -4, -6, 10 } };
    for (int i = 1; i <= 3; i++) {
        for (int j = 1; j <= 3; j++) {
            SCOPED_TRACE(std::to_string(i) + std::to_string(j));
            ParamValue value {};
            ASSERT_EQ(NBJTask(&circuit, &here.header, familyId(i, j, 0), &value, nullptr), ERR_OK);
            EXPECT_DOUBLE_EQ(value.rValue, g[i - 1][j - 1]);
            ASSERT_EQ(NBJTask(&circuit, &here.header, familyId(i, j, 1), &value, nullptr), ERR_OK);
            EXPECT_DOUBLE_EQ(value.rValue, cap[i - 1][j - 1]);
            ASSERT_EQ(NBJTask(&circuit, &here.header, familyId(i, j, 2), &value, nullptr), ERR_OK);
            EXPECT_DOUBLE_EQ(value.cValue.real, 10.0 * cap[i - 1][j - 1]);
            EXPECT_DOUBLE_EQ(value.cValue.imag, -cap[i - 1][j - 1]);
        }
    }
    ParamValue value {};
    EXPECT_EQ(NBJTask(&circuit, &here.header, NBJT_TEMP + 1, &value, nullptr), ERR_NO_PARAM);
}

TEST(NbjtAsk, ModelKeywordIsAcceptedAndNothingElse)
{
    ParamValue value {};
    NumericalModel model {};
    EXPECT_EQ(NBJTsetModelParam(NBJT_MODEL_KEYWORD, &value, &model.header), ERR_OK);
    EXPECT_EQ(NBJTsetModelParam(NBJT_MODEL_KEYWORD + 1, &value, &model.header), ERR_NO_PARAM);
    NumericalModel empty {};
    EXPECT_EQ(std::memcmp(&model, &empty, sizeof model), 0);
}

// Three models a, b, c; b and c are removed in turn, a keeps an
// instance and stays.
TEST(NbjtAsk, RemovingAModelUnlinksItUnlessItHasInstances)
{
    ModelHeader* models[3];
    char names[3][2] = { "a", "b", "c" };
    for (int k = 0; k < 3; k++) {
        models[k] = static_cast<ModelHeader*>(mem_alloc(sizeof(NumericalModel)));
        models[k]->modelName = names[k];
    }
    models[0]->nextModel = models[1];
    models[1]->nextModel = models[2];
    NBJTinstance instance {};
    models[0]->instances = &instance.header;
    ModelHeader* head = models[0];

    EXPECT_EQ(NBJTremoveModel(&head, "a", nullptr), ERR_MODEL_IN_USE);
    EXPECT_EQ(head, models[0]);
    EXPECT_EQ(head->nextModel, models[1]);
    EXPECT_EQ(NBJTremoveModel(&head, "b", nullptr), ERR_OK);
    EXPECT_EQ(head, models[0]);
    EXPECT_EQ(head->nextModel, models[2]);
    EXPECT_EQ(NBJTremoveModel(&head, nullptr, models[2]), ERR_OK);
    EXPECT_EQ(head->nextModel, nullptr);
    EXPECT_EQ(NBJTremoveModel(&head, "b", nullptr), ERR_NO_MODEL);
    models[0]->instances = nullptr;
    EXPECT_EQ(NBJTremoveModel(&head, "a", nullptr), ERR_OK);
    EXPECT_EQ(head, nullptr);
}

} // namespace
