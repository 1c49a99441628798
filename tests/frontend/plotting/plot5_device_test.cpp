// The plot(5) device: binary records of a command byte and 16-bit operands,
// low byte first.
#include "frontend/plotting/devices.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/plotting.h"

#include "support/program_runner.h"
#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

// Drives the plot(5) device through disp_current into a file in a temporary directory and compares
// the bytes written with expected records. The helper draw selects the device, opens a graph, runs
// the given drawing calls, switches the device off and returns what follows the opening record.
// The expected bytes come from record, so the tests can state their operands as plain integers.
// The arc cases reuse the same fixture with parameters.
class Plot5Device : public ::testing::Test {
protected:
    VectorSession session;
    TempDir dir;
    ~Plot5Device() override { plotting_reset(); }

    // The records after the "s" record.
    std::string draw(const std::function<void()>& work)
    {
        EXPECT_EQ(DevSwitch("plot5"), 0);
        graph_record* g = graph_new();
        gr_current = g;
        // The file name travels to openGraph in device_data, which must be set before the call;
        // the field is null afterwards.
        g->device_data = txt_clone((dir.path() + "/out.p5").c_str());
        EXPECT_EQ(disp_current->openGraph(g), 0);
        EXPECT_EQ(g->device_data, nullptr);
        work();
        // Switch the device off before reading: until then, output could still be waiting in a
        // buffer.
        DevSwitch(nullptr);
        std::string text = dir.read("out.p5");
        // The coordinate space 0, 0, 1000, 1000.
        EXPECT_EQ(text.substr(0, 9), std::string("s\0\0\0\0\xe8\x03\xe8\x03", 9));
        // The opening record takes 9 bytes: the command and four operands of two bytes, 1000 being
        // 0x03e8 and so stored as e8 03.
        return text.substr(9);
    }
};

std::string record(char command, std::initializer_list<int> operands)
{
    std::string out(1, command);
    for (int v : operands) {
        // Masking keeps the two low bytes, so -1 becomes ff ff and 500 (0x01f4) becomes f4 01.
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    }
    return out;
}

TEST_F(Plot5Device, LinesKeepTheLow16Bits)
{
    // 70000 = 0x11170: the low 16 bits are 0x1170 = 4464.
    std::string text = draw([] { disp_current->drawLine(1, 2, 70000, -1); });
    EXPECT_EQ(text, record('l', { 1, 2, 4464, -1 }));
}

struct ArcCase {
    const char* what;
    double start;
    double sweep;
    // A std::string, since operands such as 100 have a zero high byte, which would end a C string
    // early.
    std::string records;
};

class Plot5Arc : public Plot5Device, public ::testing::WithParamInterface<ArcCase> {};

// Radius 100 around (500, 500).
TEST_P(Plot5Arc, QuarterPiecesOrACircle)
{
    const ArcCase& c = GetParam();
    std::string text = draw([&] { disp_current->drawArc(500, 500, 100, c.start, c.sweep); });
    EXPECT_EQ(text, c.records) << c.what;
}

constexpr double pi = std::numbers::pi;

// An "a" record holds the centre, the start and the end point; a "c" record the centre and the
// radius. The last case sweeps 100 x 0.004 = 0.4 units, less than one, and must write nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Plot5Arc,
    ::testing::Values(ArcCase { "a full turn", 0, 2 * pi, record('c', { 500, 500, 100 }) },
                      // Two quarters: (600, 500) to (500, 600), then to (400, 500).
                      ArcCase { "half a turn", 0, pi,
                                record('a', { 500, 500, 600, 500, 500, 600 }) +
                                    record('a', { 500, 500, 500, 600, 400, 500 }) },
                      // A negative sweep is drawn from start + sweep forward:
                      // (500, 400) to (600, 500).
                      ArcCase { "backwards", 0, -pi / 2, record('a', { 500, 500, 500, 400, 600, 500 }) },
                      ArcCase { "too short to see", 0, 0.004, "" }));

TEST_F(Plot5Device, TextsAndLineStyles)
{
    std::string text = draw([] {
        disp_current->setLinestyle(3);
        disp_current->drawText("V", 10, 20);
        testing::internal::CaptureStderr();
        EXPECT_EQ(disp_current->setLinestyle(-1), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: (internal)  bad linestyleid\n");
    });
    // The text is drawn in solid style: the device switches to it, moves, writes the label up to a
    // newline and then restores style 3. The rejected style -1 adds no bytes.
    EXPECT_EQ(text, "fshortdashed\nfsolid\n" + record('m', { 10, 20 }) + "tV\nfshortdashed\n");
}

} // namespace
