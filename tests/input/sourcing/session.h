// Runs of the program for the sourcing tests: a fresh HOME, working and
// temporary directory per test, commands piped into -p -n, and helpers to
// read the output without its prompts.
#pragma once

#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

class SourcingProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    std::string temp = dir.sub("tmp");
    EnvList env = { { "HOME", home }, { "TMPDIR", temp } };

    ProgramResult run(const std::vector<std::string>& args, const std::string& input)
    {
        return run_program(ZARNELL_C_PATH, args, input, env, work);
    }
    // Commands piped into a pipe-mode session without init files.
    ProgramResult pipe(const std::string& input) { return run({ "-p", "-n" }, input); }
    // A deck file written into the working directory; its path.
    std::string deck(const std::string& name, const std::string& text) { return dir.write("work/" + name, text); }
    std::string fixture(const std::string& name) { return std::string(ZN_TEST_DECKS) + "/input/" + name; }
    // True when the temporary directory holds nothing.
    bool temp_empty() const { return std::filesystem::is_empty(temp); }
};

// The output with the "zarnell N -> " prompts taken out.
inline std::string without_prompts(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t at = text.find("zarnell ", i);
        if (at == std::string::npos) {
            out += text.substr(i);
            break;
        }
        size_t p = at + 8;
        size_t digits = p;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            p++;
        if (p > digits && text.compare(p, 4, " -> ") == 0) {
            out += text.substr(i, at - i);
            i = p + 4;
        } else {
            out += text.substr(i, p - i);
            i = p;
        }
    }
    return out;
}

// True when the texts appear in the output in this order.
inline ::testing::AssertionResult in_order(const std::string& output, const std::vector<std::string>& texts)
{
    size_t at = 0;
    for (const std::string& t : texts) {
        size_t found = output.find(t, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order: \"" << t << "\" in:\n" << output;
        at = found + t.size();
    }
    return ::testing::AssertionSuccess();
}
