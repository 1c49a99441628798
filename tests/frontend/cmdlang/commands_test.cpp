// The command table.
#include "frontend/cmdlang/control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Checks the command table as data, without running a command. The rows end at one whose name is
// null, and cp_find_command finds a row by name. One test fixes the number of rows, some positions
// and help texts, and that no name occurs twice; the other checks argument limits and which rows
// carry a handler.
TEST(CommandTable, RowsInOrderWithTheirTexts)
{
    int rows = 0;
    while (cp_command_table[rows].name)
        rows++;
    EXPECT_EQ(rows, 104);
    EXPECT_STREQ(cp_command_table[0].name, "let");
    EXPECT_STREQ(cp_command_table[87].name, "while");
    EXPECT_STREQ(cp_command_table[103].name, "inventory");

    struct {
        const char* name;
        const char* help;
    } texts[] = {
        { "psd", "vector ... : Create a power spetral density plot with FFT." },
        { "remcirc", ": Remove current citcuit." },
        { "codemodel", "library library ... : Loads the orvane librarys." },
        { "tf", "[.tran line args] : Do a transient analysis." },
        { "deftype", "spec name pat ... : Redefine vector and plot types.\n" },
        { "quit", ": Quit %s." },
    };
    // The texts are compared character for character, including the newline that ends the one for
    // deftype and the %s left unfilled in the one for quit.
    for (const auto& t : texts) {
        const command_entry* row = cp_find_command(t.name);
        ASSERT_NE(row, nullptr) << t.name;
        EXPECT_STREQ(row->helpText, t.help);
    }
    std::set<std::string> names;
    // insert gives false in second for a name already in the set, which exposes a duplicate row.
    for (int i = 0; i < rows; i++)
        EXPECT_TRUE(names.insert(cp_command_table[i].name).second) << cp_command_table[i].name;
}

TEST(CommandTable, ArgumentLimitsAndHandlers)
{
    const command_entry* shift = cp_find_command("shift");
    EXPECT_EQ(shift->minArgs, 0);
    EXPECT_EQ(shift->maxArgs, 2);
    const command_entry* plot = cp_find_command("plot");
    EXPECT_NE(plot->handler, nullptr);  // forwards to the graphics library
    EXPECT_EQ(plot->minArgs, 1);
    EXPECT_NE(plot->argumentFunction, nullptr);
    EXPECT_EQ(plot->helpWord, 0x1001u);
    EXPECT_EQ(plot->masks[0], 0x4200u);
    for (const char* built : { "set", "unset", "shift", "strcmp", "alias", "unalias", "history", "echo", "shell",
                               "rehash", "cdump", "quit", "source" })
        EXPECT_NE(cp_find_command(built)->handler, nullptr) << built;
    // Control keywords have rows but a null handler, so code that calls through the table must
    // test the handler first.
    for (const char* keyword : { "while", "repeat", "dowhile", "foreach", "if", "else", "end", "break", "continue",
                                 "label", "goto" })
        EXPECT_EQ(cp_find_command(keyword)->handler, nullptr) << keyword;
    // An unknown name gives null, so a caller must check the row before using it.
    EXPECT_EQ(cp_find_command("nosuch"), nullptr);
}

} // namespace
