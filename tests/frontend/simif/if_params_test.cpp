// Device and model parameters by name, statistics and the transient span,
// on a loaded circuit.
#include "support/deck_session.h"

#include "frontend/simif/if_params.h"

#include <gtest/gtest.h>

namespace {

// The fixture loads one small deck before each test, and the tests query or change its devices
// through the parameter functions. Answers come back either as a linked list of variables, which
// the caller releases with cp_free_vars, or as vectors from vec_get. Failed lookups return null or
// an error code and report on stderr, which the tests capture around just the calls they examine.
class IfParams : public ::testing::Test {
protected:
    DeckSession session;
    void SetUp() override
    {
        // R3 takes its sheet resistance from the model rm, which gives the tests a model parameter
        // to ask for. The .tran card lists step 1u, stop 10u and start 2u, the values that the
        // span test reads back.
        session.load("params\nV1 1 0 1\nR1 1 2 2k\nR2 2 0 3k\nC1 2 0 1u\n.model rm r rsh=50\nR3 2 0 rm l=10u w=1u\n"
                     ".tran 1u 10u 2u\n.end\n");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // current_circ and its circuit without checking them again.
        ASSERT_NE(current_circ, nullptr) << session.err;
        ASSERT_NE(current_circ->ci_circuit, nullptr) << session.err;
    }
    // Returns the answer for one device or model name; a null param asks for all parameters. The
    // caller owns the returned list.
    var_record* ask(const char* device, const char* param)
    {
        char* name = txt_clone(device);
        // The hook receives the address of name and may leave another pointer there. given keeps
        // the allocated one, so that the release gets the right address.
        char* given = name;
        var_record* v = if_param_hook(current_circ->ci_circuit, &name, param, 0);
        mem_release(given);
        return v;
    }
};

TEST_F(IfParams, InstanceParametersIgnoreCaseModelParametersDoNot)
{
    for (const char* param : { "resistance", "RESISTANCE" }) {
        var_record* v = ask("r1", param);
        ASSERT_NE(v, nullptr) << param;
        EXPECT_EQ(v->kind, CP_DOUBLE);
        EXPECT_DOUBLE_EQ(v->value.real, 2000.0);
        EXPECT_STREQ(v->name, "Resistance");  // named after the description
        cp_free_vars(v);
    }
    var_record* rsh = ask("rm", "rsh");
    ASSERT_NE(rsh, nullptr);
    EXPECT_DOUBLE_EQ(rsh->value.real, 50.0);
    cp_free_vars(rsh);
    testing::internal::CaptureStderr();
    // Each of the three failing lookups prints one line, so the order of the calls has to match
    // the order of the lines in the expected text.
    EXPECT_EQ(ask("rm", "RSH"), nullptr);
    EXPECT_EQ(ask("r1", "nosuch"), nullptr);
    EXPECT_EQ(ask("r77", "resistance"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: no such parameter RSH.\nError: no such parameter nosuch.\n"
              "Error: no such device or model name r77\n");
}

TEST_F(IfParams, AllListsTheAskableDescribedRows)
{
    var_record* all = ask("r1", nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_STREQ(all->name, "Resistance");
    bool extraListed = false;
    int count = 0;
    for (var_record* v = all; v; v = v->next, count++) {
        if (std::string(v->name) == "Length")
            extraListed = true;  // instance rows keep their extra parameters
    }
    EXPECT_TRUE(extraListed);
    EXPECT_GT(count, 3);
    cp_free_vars(all);
}

TEST_F(IfParams, DeviceParametersAsVectors)
{
    vec_record* r = vec_get("@r2[resistance]");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(values_of(r), std::vector<double> { 3000.0 });
    EXPECT_STREQ(r->vr_name, "@r2[resistance]");
    // The test does not release this vector with vec_free; it ends with vec_gc instead.
    EXPECT_FALSE(r->vr_flags & VF_PERMANENT);
    EXPECT_EQ(r->vr_listed, 0);

    // The whole set is listed as name=value lines; the vector holds 0.
    testing::internal::CaptureStdout();
    vec_record* set = vec_get("@r2");
    std::string listing = testing::internal::GetCapturedStdout();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->vr_listed, 1);
    EXPECT_EQ(values_of(set), std::vector<double> { 0.0 });
    // The first 16 characters are exactly the first line, newline included. The rest of the
    // listing is left unchecked.
    EXPECT_EQ(listing.substr(0, 16), "Resistance=3000\n");
    vec_gc();
}

TEST_F(IfParams, SettingAParameterFromAVector)
{
    vec_record* value = vec_alloc("v", SV_NOTYPE, false);
    vec_append_real(value, 4700);
    char* name = txt_clone("r2");
    char* given = name;
    // A null parameter name selects the device's default parameter, which for a resistor is its
    // resistance. The last argument is 0 for the device r2 and 1 for the model rm.
    EXPECT_EQ(if_set_device_param(current_circ->ci_circuit, &name, nullptr, value, 0), ERR_OK);
    mem_release(given);
    var_record* v = ask("r2", "resistance");
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->value.real, 4700.0);
    cp_free_vars(v);

    name = txt_clone("rm");
    given = name;
    EXPECT_EQ(if_set_device_param(current_circ->ci_circuit, &name, "rsh", value, 1), ERR_OK);
    mem_release(given);
    testing::internal::CaptureStderr();
    name = txt_clone("rm");
    given = name;
    // Unlike the resistor itself, its model has no default parameter, so the same null name is
    // refused here.
    EXPECT_NE(if_set_device_param(current_circ->ci_circuit, &name, nullptr, value, 1), ERR_OK);
    mem_release(given);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: no default parameter.\n");
    vec_free(value);
}

TEST_F(IfParams, StatisticsAndTheTransientSpan)
{
    var_record* all = if_getstat(current_circ->ci_circuit, nullptr);
    ASSERT_NE(all, nullptr);
    int count = 0;
    for (var_record* v = all; v; v = v->next)
        count++;
    EXPECT_GT(count, 5);
    cp_free_vars(all);
    EXPECT_EQ(if_getstat(current_circ->ci_circuit, "nosuchstat"), nullptr);

    // No time in the deck is negative, so a -1 that survives the call shows that a value was not
    // filled in.
    double start = -1;
    double stop = -1;
    double step = -1;
    ASSERT_EQ(if_transient_span(&start, &stop, &step), 1);
    EXPECT_DOUBLE_EQ(start, 2e-6);
    EXPECT_DOUBLE_EQ(stop, 10e-6);
    EXPECT_DOUBLE_EQ(step, 1e-6);
}

// Stands outside the fixture because the fixture's deck always has a .tran card.
TEST(IfParamsAlone, NoTransientJobGivesNoSpan)
{
    DeckSession session;
    session.load("op only\nV1 1 0 1\nR1 1 0 1k\n.op\n.end\n");
    double start = -1;
    double stop = -1;
    double step = -1;
    EXPECT_EQ(if_transient_span(&start, &stop, &step), 0);
    // When the result is 0, start keeps the value it had before the call.
    EXPECT_EQ(start, -1);
}

} // namespace
