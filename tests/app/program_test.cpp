// The game program itself, run as a separate process on the offscreen platform with a data
// directory of its own.
#include <QFileInfo>
#include <QRegularExpression>

#include "app/game_program.h"

namespace {

TEST_F(GameProgram, TerminationSignalSavesTheGameAndEndsIt) {
    start_and_settle();
    ASSERT_FALSE(QFileInfo::exists(save_file()));
    process_.terminate();  // SIGTERM, as a logout or a shutdown sends it
    ASSERT_TRUE(process_.waitForFinished(10000));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(save_file()));
}

TEST_F(GameProgram, StartupProbeReportsTheFirstFrameAndQuitsWithoutSaving) {
    QProcessEnvironment env = process_.processEnvironment();
    env.insert("BRASSVALE_PROBE_STARTUP", "1");
    process_.setProcessEnvironment(env);
    process_.start(program_, {});
    ASSERT_TRUE(process_.waitForFinished(20000));
    EXPECT_EQ(process_.exitCode(), 0);
    const QString err = QString::fromUtf8(process_.readAllStandardError());
    EXPECT_TRUE(err.contains(QRegularExpression("first frame painted \\d+ ms after start")))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(save_file()));
}

TEST_F(GameProgram, WithoutADisplayItSaysSoInOneSentence) {
    QProcessEnvironment env = process_.processEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process_.setProcessEnvironment(env);
    process_.start(program_, {});
    ASSERT_TRUE(process_.waitForFinished(10000));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 1);
    const QString err = QString::fromUtf8(process_.readAllStandardError()).trimmed();
    EXPECT_TRUE(
        err.startsWith("There is no display to open the game window on; run it under "
                       "Xvfb with: xvfb-run"))
        << err.toStdString();
    EXPECT_FALSE(err.contains('\n'));
}

}  // namespace
