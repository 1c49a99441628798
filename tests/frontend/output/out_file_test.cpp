// The run-time raw file written by output collection: the header and its
// point-count placeholder, the variable lines, ASCII and binary points,
// the standard-output form with its "@@@" line, and the failures that stop
// a run (a write error, a count too large for the placeholder).
#include "support/program_runner.h"
#include "support/vector_plots.h"

#include "frontend/output/output.h"
#include "frontend/runs/runs.h"
#include "frontend/startup/startup.h"

#include "circuit/task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string file_text(FILE* file)
{
    std::fflush(file);
    long kept = std::ftell(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fseek(file, kept, SEEK_SET);
    return text;
}

// The text without its "Date: ..." line.
std::string without_date(const std::string& text)
{
    size_t at = text.find("Date: ");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

std::vector<double> doubles_after(const std::string& text, const std::string& marker)
{
    size_t at = text.find(marker);
    std::vector<double> values;
    if (at == std::string::npos)
        return values;
    at += marker.size();
    for (size_t p = at; p + sizeof(double) <= text.size(); p += sizeof(double)) {
        double d;
        std::memcpy(&d, text.data() + p, sizeof d);  // this machine is little-endian
        values.push_back(d);
    }
    return values;
}

class OutFile : public ::testing::Test {
protected:
    VectorSession session;
    JobHeader tran { ANALYSIS_TRAN, nullptr, nullptr };
    JobHeader ac { ANALYSIS_AC, nullptr, nullptr };
    void* run = nullptr;
    FILE* file = std::tmpfile();

    void SetUp() override
    {
        ft_raw_file = file;
        ft_raw_binary = 0;
        ft_raw_write_error = 0;
    }
    void TearDown() override
    {
        ft_raw_file = nullptr;
        ft_raw_stdout_stream = nullptr;
        ft_raw_write_error = 0;
        ft_stop_request = 0;
        out_stdout_bytes = 0;
        if (file)
            std::fclose(file);
    }
    ErrorCode begin(std::vector<std::string> names, int dataType = IF_REAL, JobHeader* job = nullptr,
                    const char* plotName = "Transient Analysis", const char* ref = "time")
    {
        std::vector<char*> pointers;
        for (std::string& name : names)
            pointers.push_back(name.data());
        testing::internal::CaptureStdout();
        ErrorCode code = plotBegin(nullptr, job ? job : &tran, plotName, ref, IF_REAL,
                                   static_cast<int>(pointers.size()), pointers.data(), dataType, &run);
        columns = testing::internal::GetCapturedStdout();
        return code;
    }
    void point(double t, std::vector<double> values)
    {
        ParamValue reference {};
        reference.rValue = t;
        ParamValue data {};
        data.v.numValue = static_cast<int>(values.size());
        data.v.vec.rVec = values.data();
        ASSERT_EQ(OUTpData(run, &reference, &data), ERR_OK);
    }
    void end()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        plotEnd(run);
        run = nullptr;
        endOut = testing::internal::GetCapturedStdout();
        endErr = testing::internal::GetCapturedStderr();
    }
    std::string columns;
    std::string endOut;
    std::string endErr;
};

TEST_F(OutFile, AsciiSectionWithItsCountFilledIn)
{
    ASSERT_EQ(begin({ "1", "2", "v1#branch" }), ERR_OK);
    EXPECT_EQ(columns, "No. of Data Columns : 4  \n");
    // No plot in memory: the points go to the file.
    EXPECT_STREQ(plot_cur->pl_id, "const");
    // Before the first point the header ends at "Variables:".
    EXPECT_EQ(without_date(file_text(file)),
              "Title: circuit name\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 4\n"
              "No. Points: 0       \nVariables:\n");
    point(0.0, { 1.0, 0.5, -1e-3 });
    point(1e-3, { 1.0, 0.75, -2.5e-4 });
    end();
    EXPECT_EQ(endOut, "\nNo. of Data Rows : 2\n");
    EXPECT_EQ(without_date(file_text(file)),
              "Title: circuit name\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 4\n"
              "No. Points: 2       \nVariables:\n"
              "\t0\ttime\ttime\n\t1\tv(1)\tvoltage\n\t2\tv(2)\tvoltage\n\t3\ti(v1)\tcurrent\n"
              "Values:\n"
              "0\t\t0.000000000000000e+00\n\t1.000000000000000e+00\n\t5.000000000000000e-01\n"
              "\t-1.000000000000000e-03\n"
              "1\t\t1.000000000000000e-03\n\t1.000000000000000e+00\n\t7.500000000000000e-01\n"
              "\t-2.500000000000000e-04\n");
}

TEST_F(OutFile, ThousandBinaryRowsOfEightBytesPerItem)
{
    ft_raw_binary = 1;
    ASSERT_EQ(begin({ "out" }), ERR_OK);
    // out is an RC output: 1 - e^(-t) for t in ms.
    for (int i = 0; i < 1000; i++)
        point(i * 1e-3, { 1.0 - std::exp(-i * 1e-3) });
    end();
    std::string text = file_text(file);
    EXPECT_NE(text.find("No. Points: 1000    \n"), std::string::npos);
    EXPECT_NE(text.find("\t1\tv(out)\tvoltage\nBinary:\n"), std::string::npos);
    std::vector<double> values = doubles_after(text, "Binary:\n");
    ASSERT_EQ(values.size(), 2000u);
    EXPECT_DOUBLE_EQ(values[1998], 0.999);
    EXPECT_DOUBLE_EQ(values[1999], 1.0 - std::exp(-0.999));
}

TEST_F(OutFile, AComplexRunWritesPairsForEveryItem)
{
    ft_raw_binary = 1;
    ASSERT_EQ(begin({ "out", "in" }, IF_COMPLEX, &ac, "AC Analysis", "frequency"), ERR_OK);
    ParamValue frequency {};
    frequency.rValue = 1e3;
    ComplexValue values[] = { { 0.5, -0.25 }, { 1.0, 0.0 } };
    ParamValue data {};
    data.v.numValue = 2;
    data.v.vec.cVec = values;
    ASSERT_EQ(OUTpData(run, &frequency, &data), ERR_OK);
    end();
    std::string text = file_text(file);
    EXPECT_NE(text.find("Flags: complex\n"), std::string::npos);
    EXPECT_NE(text.find("\t0\tfrequency\tfrequency\n"), std::string::npos);
    // 16 bytes per item: the real frequency gets imaginary part 0.
    EXPECT_EQ(doubles_after(text, "Binary:\n"), (std::vector<double> { 1e3, 0.0, 0.5, -0.25, 1.0, 0.0 }));
}

TEST_F(OutFile, VariableLineNameForms)
{
    struct Row {
        const char* name;
        const char* line;
    };
    // One row per name form of the variable lines.
    const Row rows[] = {
        { "temp-sweep", "\t0\ttemp-sweep\ttemp-sweep\n" },   // a sweep scale keeps its name and type
        { "RES-SWEEP", "\t0\tRES-SWEEP\tres-sweep\n" },      // compared ignoring case
        { "out", "\t0\tv(out)\tvoltage\n" },                 // a node
        { "vdd#branch", "\t0\ti(vdd)\tcurrent\n" },          // a branch current
        { "@r1[g]", "\t0\t@r1[g]\tadmittance\n" },           // a conductance of a device
        { "@r1[i]", "\t0\tv(@r1[i])\tvoltage\n" },           // any other device quantity
    };
    for (const Row& row : rows) {
        std::rewind(file);
        ASSERT_EQ(ftruncate(fileno(file), 0), 0);
        ASSERT_EQ(begin({ "1" }, IF_REAL, nullptr, "DC transfer characteristic", row.name), ERR_OK);
        point(0, { 1.0 });
        end();
        EXPECT_NE(file_text(file).find(row.line), std::string::npos) << row.name << "\n" << file_text(file);
    }
}

TEST_F(OutFile, ALogarithmicScaleAddsGrid3)
{
    ASSERT_EQ(begin({ "out" }, IF_COMPLEX, &ac, "AC Analysis", "frequency"), ERR_OK);
    EXPECT_EQ(plotAttributes(run, nullptr, OUT_GRID_LOGARITHMIC, nullptr), ERR_OK);
    EXPECT_EQ(plotAttributes(run, nullptr, 7, nullptr), ERR_UNSUPPORTED);
    ParamValue frequency {};
    frequency.rValue = 10;
    ComplexValue value { 1, 2 };
    ParamValue data {};
    data.v.numValue = 1;
    data.v.vec.cVec = &value;
    OUTpData(run, &frequency, &data);
    end();
    std::string text = file_text(file);
    EXPECT_NE(text.find("\t0\tfrequency\tfrequency\tgrid=3\n\t1\tv(out)\tvoltage\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0\t\t1.000000000000000e+01,0.000000000000000e+00\n"
                        "\t1.000000000000000e+00,2.000000000000000e+00\n"),
              std::string::npos)
        << text;
}

TEST_F(OutFile, ACountBeyondThePlaceholderStopsTheRun)
{
    ASSERT_EQ(begin({ "out" }), ERR_OK);
    point(0, { 1.0 });
    auto* r = static_cast<output_run*>(run);
    r->or_points = OUT_FILE_MAX_POINTS;  // as after 99999999 points
    size_t before = file_text(file).size();
    testing::internal::CaptureStderr();
    point(1, { 2.0 });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("at most 99999999 points"), std::string::npos) << err;
    EXPECT_EQ(ft_raw_write_error, OUT_COUNT_FULL);
    EXPECT_EQ(stopRequested(), 1);
    // The point was not written, and the count still fits its columns.
    EXPECT_EQ(file_text(file).size(), before);
    end();
    EXPECT_NE(file_text(file).find("No. Points: 99999999\nVariables:"), std::string::npos);
}

TEST_F(OutFile, AWriteErrorStopsTheRun)
{
    FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    ft_raw_file = full;
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin({ "out" }), ERR_OK);
    point(0, { 1.0 });
    point(1, { 1.0 });
    std::string err = testing::internal::GetCapturedStderr();
    // Reported once, not per point.
    EXPECT_EQ(err.find("Warning: rawfile write error !!\n"), err.rfind("Warning: rawfile write error !!\n"));
    EXPECT_NE(err.find("Warning: rawfile write error !!\n"), std::string::npos) << err;
    EXPECT_EQ(ft_raw_write_error, OUT_WRITE_FAILED);
    EXPECT_EQ(stopRequested(), 1);
    end();
    std::fclose(full);
}

TEST_F(OutFile, OnTheStandardOutputTheCountPositionIsReported)
{
    // The stream the run writes to stands for the standard output; two
    // sections follow each other, and each "@@@" position is the true
    // offset of that section's placeholder in the whole stream.
    ft_raw_stdout_stream = file;
    for (int section = 0; section < 2; section++) {
        ASSERT_EQ(begin({ "out" }), ERR_OK);
        for (int i = 0; i <= section + 2; i++)
            point(i, { 0.5 * i });
        end();
        EXPECT_EQ(endOut, "");
        long position = -1;
        int count = -1;
        ASSERT_EQ(std::sscanf(endErr.c_str(), "@@@ %ld %d\n", &position, &count), 2) << endErr;
        EXPECT_EQ(count, section + 3);
        std::string text = file_text(file);
        ASSERT_LT(static_cast<size_t>(position), text.size());
        EXPECT_EQ(text.substr(static_cast<size_t>(position), 9), "0       \n");
        EXPECT_EQ(text.substr(static_cast<size_t>(position) - 12, 12), "No. Points: ");
    }
}

// The run driver's closing rule: a regular file left empty is removed, a
// device or pipe never, whatever position it reports.
std::vector<std::string> removed;
int record_remove(const char* name)
{
    removed.emplace_back(name);
    return 0;
}

TEST(OutFileClose, OnlyAnEmptyRegularFileIsRemoved)
{
    TempDir dir;
    auto saved = sim_remove_file;
    sim_remove_file = record_remove;
    removed.clear();

    std::string empty = dir.write("empty.raw", "");
    sim_close_raw_file(std::fopen(empty.c_str(), "w"), empty.c_str(), false);
    std::string written = dir.write("written.raw", "");
    FILE* w = std::fopen(written.c_str(), "w");
    std::fputs("Title: x\n", w);
    sim_close_raw_file(w, written.c_str(), true);
    // Only a header, no point: empty too.
    std::string header = dir.write("header.raw", "");
    w = std::fopen(header.c_str(), "w");
    std::fputs("Title: x\n", w);
    sim_close_raw_file(w, header.c_str(), false);
    // A character device reports position 0 as an empty file does (the
    // recorder stands in for the removal, so nothing is ever removed).
    FILE* device = std::fopen("/dev/zero", "w");
    ASSERT_NE(device, nullptr);
    std::fputs("discarded", device);
    std::fflush(device);
    ASSERT_EQ(std::ftell(device), 0);
    sim_close_raw_file(device, "/dev/zero", false);

    EXPECT_EQ(removed, (std::vector<std::string> { empty, header }));
    sim_remove_file = saved;
}

} // namespace
