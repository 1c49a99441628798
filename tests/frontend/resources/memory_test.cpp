// Memory figures: the size formatter, the program size as this process's
// resident size, the platform's memory status and the data-size check.
#include "support/frontend_session.h"

#include "frontend/resources/resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct SizeCase {
    uint64_t bytes;
    const char* text;
};

class SizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeText, Table)
{
    char text[64];
    EXPECT_STREQ(memory_size_text(GetParam().bytes, text, sizeof text), GetParam().text) << GetParam().bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Units, SizeText,
    ::testing::Values(SizeCase { 0, "0 bytes" },
                      SizeCase { 1024, "1024 bytes" },                    // up to 1024: bytes
                      SizeCase { 1025, "1.001 kB" },                      // 1025 / 1024 = 1.00098
                      SizeCase { 1048576, "1024.000 kB" },                // 2^20 is still kB
                      SizeCase { 1048577, "1.000001 MB" },                // 1 + 1/2^20 = 1.00000095
                      SizeCase { uint64_t(1) << 32, "4096.000000 MB" },   // 2^32 / 2^20
                      SizeCase { uint64_t(24) << 30, "24576.000000 MB" })); // 24 GiB, past 32 bits

// VmRSS of /proc/self/status in KiB.
uint64_t vm_rss_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtoull(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

TEST(ProgramSize, IsTheResidentSizeAndFollowsTouchedMemory)
{
    uint64_t rss = vm_rss_kib();
    uint64_t size = program_size_read();
    ASSERT_GT(rss, 0u);
    EXPECT_NEAR(static_cast<double>(size), static_cast<double>(rss), 0.2 * static_cast<double>(rss));
    // 64 MiB written page by page become resident: the size grows by about
    // 65536 KiB (the free memory of the whole system plays no part).
    const size_t block = size_t(64) << 20;
    std::vector<char> memory(block);
    for (size_t i = 0; i < block; i += 4096)
        memory[i] = static_cast<char>(i);
    uint64_t grown = program_size_read();
    EXPECT_GE(grown, size + 60000) << "before " << size << " KiB, after " << grown << " KiB";
    EXPECT_EQ(memory[4096], static_cast<char>(4096));
}

TEST(MemoryStatus, TotalAndAvailablePhysicalMemory)
{
    memory_status status;
    memory_status_read(&status);
    EXPECT_GT(status.totalPhysical, uint64_t(16) << 20);
    EXPECT_GT(status.availablePhysical, 0u);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
    // The process itself lives in the physical memory.
    EXPECT_GT(status.totalPhysical, program_size_read() * 1024);
}

class MemoryCheck : public ::testing::Test {
protected:
    FrontendSession session;
    ~MemoryCheck() override { memory_baseline_set(0); }

    std::string check()
    {
        testing::internal::CaptureStderr();
        memory_check();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(MemoryCheck, WarnsAboveNineTenthsOfTheBaseline)
{
    // No baseline taken: nothing to compare with.
    memory_baseline_set(0);
    EXPECT_EQ(check(), "");
    // A baseline of twice the program size: 0.5 of it is used.
    uint64_t size = program_size_read() * 1024;
    memory_baseline_set(2 * size);
    EXPECT_EQ(check(), "");
    // A baseline of the size itself: 1.0 of it is used.
    memory_baseline_set(size);
    std::string warning = check();
    EXPECT_EQ(warning.rfind("Warning - approaching max data size: current size = ", 0), 0u) << warning;
    char limit[64];
    std::string tail = std::string(", limit = ") + memory_size_text(size, limit, sizeof limit) + "\n";
    ASSERT_GE(warning.size(), tail.size());
    EXPECT_EQ(warning.substr(warning.size() - tail.size()), tail) << warning;
}

TEST_F(MemoryCheck, AfterABurstTheSizeIsReadAgainWithin10ms)
{
    memory_baseline_set(1024);
    EXPECT_NE(check(), "");
    // However quick the commands that follow, 20 ms later the size is read
    // again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(check(), "");
}

TEST_F(MemoryCheck, TheStartupBaselineIsTheAvailableMemory)
{
    memory_baseline_read();
    memory_status status;
    memory_status_read(&status);
    // Both readings of MemAvailable agree within what other processes move
    // in between (a tenth of the total is generous).
    EXPECT_NEAR(static_cast<double>(memory_baseline()), static_cast<double>(status.availablePhysical),
                0.1 * static_cast<double>(status.totalPhysical));
    EXPECT_EQ(check(), "");
}

} // namespace
