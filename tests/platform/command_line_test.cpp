// The program's arguments as read_command_line answers them.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include "brassvale_version.h"

namespace brassvale {
namespace {

const std::string SAVE = "/home/player/.local/share/brassvale/brassvale.json";

TEST(CommandLine, NoArgumentsRunTheGame) {
    const CommandLineAnswer a = read_command_line({}, SAVE);
    EXPECT_TRUE(a.run_game);
    EXPECT_TRUE(a.out.empty());
    EXPECT_TRUE(a.err.empty());
}

TEST(CommandLine, VersionAndHelpAnswerOnStandardOutput) {
    const CommandLineAnswer version = read_command_line({"--version"}, SAVE);
    EXPECT_FALSE(version.run_game);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Brassvale " BRASSVALE_VERSION "\n");
    EXPECT_TRUE(version.err.empty());

    const CommandLineAnswer help = read_command_line({"--help"}, SAVE);
    EXPECT_FALSE(help.run_game);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("It takes no options"), std::string::npos) << help.out;
    // The newline in the searched text requires the save path to end its line in the help.
    EXPECT_NE(help.out.find("Progress is saved in " + SAVE + "\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_TRUE(help.err.empty());
}

TEST(CommandLine, AnythingElseIsOneLineOnStandardErrorWithTheUsageStatus) {
    // Each row holds the arguments and the start of the expected error; the loop adds the ending
    // they share. An option is answered only when it stands alone: with "--version" and "x" in
    // either order the error names 'x', and a doubled "--help" is itself refused.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--bogus"}, "brassvale: unknown option '--bogus'"},
        {{"-"}, "brassvale: unexpected argument '-'"},
        {{"--version", "x"}, "brassvale: unexpected argument 'x'"},
        {{"x", "--version"}, "brassvale: unexpected argument 'x'"},
        {{"--help", "--help"}, "brassvale: unknown option '--help'"},
        // A control character would break the one line, or a terminal.
        {{"a\nb\x1b[2J"}, "brassvale: unexpected argument 'a?b?[2J'"},
    };
    for (const auto& c : cases) {
        const CommandLineAnswer a = read_command_line(c.args, SAVE);
        EXPECT_FALSE(a.run_game);
        EXPECT_EQ(a.status, USAGE_ERROR_STATUS);
        // The line above compares only with the constant, so this one pins its number: changing
        // the constant fails here.
        EXPECT_EQ(USAGE_ERROR_STATUS, 2);
        EXPECT_TRUE(a.out.empty());
        // Comparing the whole text also proves that the message is one line. In the last row the
        // newline and the escape character each become one '?', while the printable "[2J" stays.
        EXPECT_EQ(a.err, c.err + "; the game takes no options (see brassvale --help)\n");
    }
}

TEST(CommandLine, MainsArgumentsLeaveOutTheProgramName) {
    // Writable arrays, because argv holds char* and a string literal does not convert to that.
    char prog[] = "brassvale", version[] = "--version";
    char* with[] = {prog, version, nullptr};
    // The count of 2 includes the program name and leaves out the closing null, so "--version" is
    // the only argument read.
    EXPECT_EQ(read_command_line(2, with, SAVE).out, "Brassvale " BRASSVALE_VERSION "\n");
    char* without[] = {prog, nullptr};
    EXPECT_TRUE(read_command_line(1, without, SAVE).run_game);
}

}  // namespace
}  // namespace brassvale
