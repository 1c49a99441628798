// The refusal of current and power asks while an AC analysis runs.
#include "devices/common/dev_ask.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <gtest/gtest.h>

namespace {

TEST(DevAsk, RefusedOnlyDuringAcWithTheKindsTextAndRoutine)
{
    // The zeroed record stands for a circuit with no analysis running, and the same record is then
    // moved on to transient and AC.
    CircuitRecord circuit {};
    EXPECT_EQ(DEVrefuseDuringAc(&circuit, ERR_ASK_CURRENT, "XXask"), ERR_OK);
    circuit.currentAnalysis = RUNNING_TRANSIENT;
    EXPECT_EQ(DEVrefuseDuringAc(&circuit, ERR_ASK_CURRENT, "XXask"), ERR_OK);
    EXPECT_EQ(DEVrefuseDuringAc(nullptr, ERR_ASK_POWER, "XXask"), ERR_OK) << "no circuit, no analysis";
    // This has to come before the first refusal, since it shows that the three accepted calls left
    // no message behind.
    EXPECT_EQ(pendingErrorMessage, nullptr);
    circuit.currentAnalysis = RUNNING_AC;
    EXPECT_EQ(DEVrefuseDuringAc(&circuit, ERR_ASK_POWER, "XXask"), ERR_ASK_POWER);
    char* text = inp_error_text(ERR_ASK_POWER);
    EXPECT_STREQ(text, "Current and power not available for ac analysis detected in routine \"XXask\"\n");
    mem_release(text);
    // The optional last argument picks the "in ac analysis" wording over the default "for ac
    // analysis"; the new routine name also shows the text is not left over from the first refusal.
    EXPECT_EQ(DEVrefuseDuringAc(&circuit, ERR_ASK_CURRENT, "YYask", DEV_AC_ASK_TEXT_IN), ERR_ASK_CURRENT);
    text = inp_error_text(ERR_ASK_CURRENT);
    EXPECT_STREQ(text, "Current and power not available in ac analysis detected in routine \"YYask\"\n");
    mem_release(text);
}

} // namespace
