// The kit's refusal of negative drawn sizes: the first negative width,
// length or multiplier is reported as a fatal error naming the instance
// and ends the caller's pass with code 11; zero and positive sizes pass.
#include "devices/common/dev_size.h"

#include "support/recording_frontend.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SizeCase {
    const char* what;
    std::initializer_list<DevSize> sizes;
    ErrorCode code;
    const char* message;
};

TEST(DevSize, TheFirstNegativeSizeIsRefusedByName)
{
    const SizeCase cases[] = {
        { "all positive", { DEVwidth(1e-5), DEVlength(1e-6), DEVmultiplier(2) }, ERR_OK, "" },
        { "zero is no negative size", { DEVwidth(0), DEVlength(0), DEVmultiplier(0) }, ERR_OK, "" },
        { "a negative width", { DEVwidth(-1e-5), DEVmultiplier(1) }, ERR_BAD_VALUE,
            "Fatal error: m1: width less than zero\n" },
        { "a negative length", { DEVwidth(1e-5), DEVlength(-1e-6) }, ERR_BAD_VALUE,
            "Fatal error: m1: length less than zero\n" },
        { "a negative multiplier", { DEVmultiplier(-1) }, ERR_BAD_VALUE,
            "Fatal error: m1: multiplier m less than zero\n" },
        { "only the first of two", { DEVmultiplier(-2), DEVwidth(-1) }, ERR_BAD_VALUE,
            "Fatal error: m1: multiplier m less than zero\n" },
    };
    for (const SizeCase& c : cases) {
        RecordingFrontEnd* recorder = recording_frontend_install();
        EXPECT_EQ(DEVrefuseNegativeSizes("m1", c.sizes), c.code) << c.what;
        EXPECT_EQ(recorder->errors, c.message) << c.what;
        recording_frontend_remove();
    }
}

} // namespace
