#include "circuit/util/errors.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

TEST(ErrorsTest, CodeTexts)
{
    EXPECT_EQ(errorCodeText(ERR_OK), nullptr);
    for (int code : { 12, 111, 112, 113, 1000, 1111, -2 })
        EXPECT_STREQ(errorCodeText(code), "Unknown error code") << code;
    EXPECT_STREQ(errorCodeText(ERR_PAUSE), "pause requested");
    EXPECT_STREQ(errorCodeText(ERR_SINGULAR), "matrix is singular");
    EXPECT_STREQ(errorCodeText(ERR_NO_PARAM), "no such parameter on this device");
    EXPECT_STREQ(errorCodeText(ERR_NO_NOISE), "noise analysis not present");
}

// The routine is cleared with the message, so a later, unrelated error
// never names an old routine.
TEST(ErrorsTest, PendingMessageAndRoutineAreTakenTogether)
{
    set_pending_error("Current and power not available for ac analysis", "DIOask");
    char* first = inp_error_text(ERR_ASK_POWER);
    EXPECT_STREQ(first, "Current and power not available for ac analysis detected in routine \"DIOask\"\n");
    EXPECT_EQ(pendingErrorMessage, nullptr);
    EXPECT_EQ(pendingErrorRoutine, nullptr);
    char* second = inp_error_text(ERR_NO_PARAM);
    EXPECT_STREQ(second, "no such parameter on this device\n");
    EXPECT_EQ(inp_error_text(ERR_OK), nullptr);
    mem_release(first);
    mem_release(second);
}

// A pending message is used once whatever the code, even code 0.
TEST(ErrorsTest, PendingMessageServesAnyCode)
{
    set_pending_error("Own wording", "RESask");
    char* text = inp_error_text(ERR_OK);
    EXPECT_STREQ(text, "Own wording detected in routine \"RESask\"\n");
    mem_release(text);
    EXPECT_EQ(inp_error_text(ERR_OK), nullptr);
}

TEST(ErrorsTest, ReportErrorCodeWritesLabelAndTextToErrorStream)
{
    FILE* capture = tmpfile();
    cp_error_stream = capture;
    report_error_code(ERR_NO_MODEL, "modelFind");
    cp_error_stream = nullptr;
    rewind(capture);
    char line[256] = {};
    size_t n = fread(line, 1, sizeof line - 1, capture);
    fclose(capture);
    // inp_error_text ends in a newline, so an empty line follows.
    EXPECT_EQ(std::string(line, n), "modelFind: no such model\n\n");
}

TEST(ErrorsTest, InternalErrorKeepsTwoBlanks)
{
    testing::internal::CaptureStderr();
    report_internal_error("bad state");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: (internal)  bad state\n");
}

TEST(FatalExitDeathTest, ZeroIsSilent)
{
    EXPECT_EXIT(fatal_exit(0), ::testing::ExitedWithCode(0), "^$");
}

TEST(FatalExitDeathTest, PipeModePrintsExitLineWithoutWaiting)
{
    EXPECT_EXIT(
        {
            fatalPipeMode = true;
            fatal_exit(1);
        },
        ::testing::ExitedWithCode(1), "^ Fatal error in ZARNELL - Exit\n$");
}

// A standard input that is not a terminal is treated as pipe mode, so a
// batch run never hangs waiting for a key.
TEST(FatalExitDeathTest, NonTerminalInputDoesNotWait)
{
    EXPECT_EXIT(
        {
            int fd = open("/dev/null", O_RDONLY);
            dup2(fd, STDIN_FILENO);
            fatalPipeMode = false;
            fatal_exit(1);
        },
        ::testing::ExitedWithCode(1), "^ Fatal error in ZARNELL - Exit\n$");
}
