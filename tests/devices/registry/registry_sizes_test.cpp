// Every kind that takes a width, a length or a parallel multiplier m
// refuses a negative one alike: the temperature pass stops with a fatal
// error that names the instance (the kit's "width less than zero" and its
// siblings, or the kind's own effective-size check), so no analysis runs
// on it. Levels 1, 2 and 6 only warn about a negative length, as their
// effective-length check does, and go on.
#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

// Columns: kind, model card, element card (its sizes after it; node 2
// has a resistor to ground), the message of a negative width, length and
// m (null: the kind has none).
struct SizeRow {
    const char* kind;
    const char* model;
    const char* element;
    const char* width;
    const char* length;
    const char* multiplier;
};

// Each element is named <letter>x1.
const char* const kitWidth = "x1: width less than zero";
const char* const kitLength = "x1: length less than zero";
const char* const kitM = "x1: multiplier m less than zero";
// BSIM4 4.5 to 4.7 refuse m below 1 (or not positive) in their check.
const char* const bsim4CheckM = "parameter checking for mx1 in model nm";
const char* const lengthWarning = "effective channel length less than zero";

const SizeRow sizeRows[] = {
    { "Resistor", ".model rm r rsh=100", "rx1 1 0 rm l=10u w=1u", kitWidth, kitLength, kitM },
    { "Capacitor", ".model cm c cj=1e-4", "cx1 1 0 cm l=10u w=10u", kitWidth, kitLength, kitM },
    { "Inductor", "", "lx1 1 2 1u", nullptr, nullptr, kitM },
    { "Diode", ".model dm d", "dx1 1 0 dm", nullptr, nullptr, kitM },
    { "BJT", ".model qn npn", "qx1 1 1 0 qn", nullptr, nullptr, kitM },
    { "VBIC", ".model qv npn level=4", "qx1 1 1 0 qv", nullptr, nullptr, kitM },
    { "JFET", ".model jm njf", "jx1 1 1 0 jm", nullptr, nullptr, kitM },
    { "JFET2", ".model jm njf level=2", "jx1 1 1 0 jm", nullptr, nullptr, kitM },
    { "MES", ".model zm nmf level=1", "zx1 1 1 0 zm", nullptr, nullptr, kitM },
    { "MESA", ".model zm nmf level=2", "zx1 1 1 0 zm w=10u l=1u", kitWidth, kitLength, kitM },
    { "HFET1", ".model zm nhfet level=5", "zx1 1 1 0 zm w=10u l=1u", kitWidth, kitLength, kitM },
    { "HFET2", ".model zm nhfet level=6", "zx1 1 1 0 zm w=10u l=1u", kitWidth, kitLength, kitM },
    { "Mos1", ".model nm nmos level=1 kp=2e-5 vto=1", "mx1 1 1 0 0 nm w=10u l=2u", kitWidth, lengthWarning, kitM },
    { "Mos2", ".model nm nmos level=2 kp=2e-5 vto=1", "mx1 1 1 0 0 nm w=10u l=2u", kitWidth, lengthWarning, kitM },
    { "Mos3", ".model nm nmos level=3 kp=2e-5 vto=1", "mx1 1 1 0 0 nm w=10u l=2u",
        "x1: effective channel width less than zero", "x1: effective channel length less than zero", kitM },
    { "Mos6", ".model nm nmos level=6 kp=2e-5 vto=1", "mx1 1 1 0 0 nm w=10u l=2u", kitWidth, lengthWarning, kitM },
    { "Mos9", ".model nm nmos level=9 kp=2e-5 vto=1", "mx1 1 1 0 0 nm w=10u l=2u",
        "x1: effective channel width less than zero", "x1: effective channel length less than zero", kitM },
    { "BSIM1", ".model nm nmos level=4 vfb=0.4 phi=0.6 muz=600 mus=600 tox=0.1 vdd=5 n0=200",
        "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <=0", "Effective channel length <=0", kitM },
    { "BSIM2", ".model nm nmos level=5 vfb=0.4 phi=0.6 mu0=600 mus0=606 tox=0.1", "mx1 1 1 0 0 nm w=10u l=2u",
        "Effective channel width <=0", "Effective channel length <=0", kitM },
    { "BSIM3", ".model nm nmos level=8 version=3.3.0", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", kitM },
    { "BSIM3v0", ".model nm nmos level=8 version=3.0", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", kitM },
    { "BSIM3v1", ".model nm nmos level=8 version=3.1", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", kitM },
    { "BSIM3v32", ".model nm nmos level=8 version=3.2.4", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", kitM },
    { "BSIM4", ".model nm nmos level=14 version=4.7", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", bsim4CheckM },
    { "BSIM4v4", ".model nm nmos level=14 version=4.4", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", kitM },
    { "BSIM4v5", ".model nm nmos level=14 version=4.5", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", bsim4CheckM },
    { "BSIM4v6", ".model nm nmos level=14 version=4.6.5", "mx1 1 1 0 0 nm w=10u l=2u", "Effective channel width <= 0",
        "Effective channel length <= 0", bsim4CheckM },
};

class NegativeSizes : public ::testing::TestWithParam<SizeRow> { };

TEST_P(NegativeSizes, AreRefusedByTheTemperaturePass)
{
    const SizeRow& row = GetParam();
    const struct {
        const char* size;
        const char* message;
    } sizes[] = { { "w=-10u", row.width }, { "l=-2u", row.length }, { "m=-1", row.multiplier } };
    for (const auto& s : sizes) {
        if (!s.message)
            continue;
        DeckRun run("negative size\n" + std::string(row.model) + "\n" + row.element + " " + s.size
            + "\nv1 1 0 1\nr2 2 0 1k\n.op\n.end\n");
        const std::string name(row.element, std::string(row.element).find(' '));
        ASSERT_EQ(DeviceList[run.instance(name.c_str())->model->modelType]->deviceName, std::string(row.kind));
        const ErrorCode code = run.run();
        EXPECT_NE(run.messages().find(s.message), std::string::npos) << s.size << "\n" << run.messages();
        if (s.message == lengthWarning) {
            EXPECT_EQ(code, ERR_OK) << s.size;
        } else {
            EXPECT_NE(code, ERR_OK) << s.size;
            EXPECT_NE(run.messages().find("Fatal error: "), std::string::npos) << s.size;
        }
    }
    // The same card with its sizes as written runs.
    DeckRun plain(
        "sizes as written\n" + std::string(row.model) + "\n" + row.element + "\nv1 1 0 1\nr2 2 0 1k\n.op\n.end\n");
    EXPECT_EQ(plain.run(), ERR_OK) << plain.messages();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NegativeSizes, ::testing::ValuesIn(sizeRows), [](const auto& info) { return std::string(info.param.kind); });

} // namespace
