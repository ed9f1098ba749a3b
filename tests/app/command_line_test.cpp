// The program's arguments, through the real program: --version and --help answer without a
// window or a save, anything else is refused in one line with status 2.
#include <QDir>
#include <QFileInfo>

#include "app/game_program.h"
#include "brassvale_version.h"

namespace {

TEST_F(GameProgram, VersionPrintsTheProjectVersionAndEnds) {
    run_second({"--version"});
    EXPECT_EQ(second_.exitCode(), 0);
    EXPECT_EQ(second_.readAllStandardOutput().toStdString(), "Brassvale " BRASSVALE_VERSION "\n");
    EXPECT_TRUE(second_.readAllStandardError().isEmpty());
    // The settings dialog shows the major and minor of the same version.
    EXPECT_STREQ(BRASSVALE_VERSION_SHORT, "1.2");
    // Searching from position 0 only makes this a prefix test: a match gives 0, anything else
    // npos. The added dot ends the minor number, so a short version of 1.2 fits 1.2.0 but not
    // 1.20.0.
    EXPECT_EQ(std::string(BRASSVALE_VERSION).rfind(BRASSVALE_VERSION_SHORT ".", 0), 0u);
    // The folder would lie in this test's own fresh temporary directory, so finding it would mean
    // this run had created it.
    EXPECT_FALSE(QFileInfo::exists(data_folder()));
}

TEST_F(GameProgram, HelpSaysThereAreNoOptionsAndWhereTheSaveLives) {
    run_second({"--help"});
    EXPECT_EQ(second_.exitCode(), 0);
    const QString out = QString::fromUtf8(second_.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith("Usage: brassvale\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("It takes no options")) << out.toStdString();
    // The newline pins the end of the path, which has to follow the XDG_DATA_HOME set by the
    // fixture.
    EXPECT_TRUE(out.contains("Progress is saved in " + save_file() + "\n")) << out.toStdString();
    EXPECT_TRUE(second_.readAllStandardError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data_folder()));
}

TEST_F(GameProgram, AnyOtherArgumentIsRefusedInOneLineWithStatusTwo) {
    // With two arguments, named holds the one the message must quote: --version followed by --help
    // is refused over --help, while -platform is refused itself, before its value.
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"-platform", "offscreen"}, "unknown option '-platform'"},
        {{"save.json"}, "unexpected argument 'save.json'"},
        {{"--version", "--help"}, "unknown option '--help'"},
        {{"--help", "extra"}, "unexpected argument 'extra'"},
        {{""}, "unexpected argument ''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        run_second(c.args);
        EXPECT_EQ(second_.exitCode(), 2);
        EXPECT_TRUE(second_.readAllStandardOutput().isEmpty());
        const QString err = QString::fromUtf8(second_.readAllStandardError());
        EXPECT_TRUE(err.startsWith(QStringLiteral("brassvale: ") + c.named)) << err.toStdString();
        EXPECT_TRUE(err.endsWith("(see brassvale --help)\n")) << err.toStdString();
        // Together with the ending checked above, a single newline means the whole message is one
        // line.
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    }
    // All the cases share one data directory, so a single look after the loop covers every run.
    EXPECT_FALSE(QFileInfo::exists(data_folder()));
}

}  // namespace
