// One game per save, with real processes: a second start on the same data folder leaves the
// save alone and ends, the first runs on and saves its own progress; a killed game's lock is
// taken over.
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "app/game_program.h"

namespace {

TEST_F(GameProgram, ASecondStartBringsTheFirstForwardAndLeavesTheSaveAlone) {
    start_and_settle();
    run_second();
    EXPECT_EQ(second_.exitCode(), 0);
    EXPECT_EQ(second_.readAllStandardOutput().toStdString(),
              "Brassvale is already running; its window has been brought to the front.\n");
    EXPECT_FALSE(QFileInfo::exists(save_file()));

    // The first copy is still the one playing, and its save is the one written.
    ASSERT_EQ(process_.state(), QProcess::Running);
    process_.terminate();
    ASSERT_TRUE(process_.waitForFinished(10000));
    EXPECT_EQ(process_.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(save_file()));
    // The lock goes with the game.
    EXPECT_FALSE(QFileInfo::exists(data_folder() + "/brassvale.lock"));
}

TEST_F(GameProgram, AStartOnASaveHeldByACopyThatDoesNotAnswerSaysSoAndEnds) {
    // Held by this test process, which listens on no socket.
    ASSERT_TRUE(QDir().mkpath(data_folder()));
    QLockFile held(data_folder() + "/brassvale.lock");
    ASSERT_TRUE(held.tryLock(0));
    QFile save(save_file());
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    ASSERT_GT(save.write("{\"v\": 3, \"gold\": 1234}"), 0);
    save.close();

    run_second();
    EXPECT_EQ(second_.exitCode(), 1);
    // One sentence on a line of its own (the toolkit may have said something before it).
    const QString err = QString::fromUtf8(second_.readAllStandardError());
    EXPECT_TRUE(err.endsWith('\n'));
    EXPECT_EQ(err.trimmed().split('\n').last(),
              "Brassvale is already running with the save in " + data_folder() +
                  "; switch to that window or close it before starting the game again.");
    EXPECT_EQ(err.count("Brassvale"), 1) << err.toStdString();
    ASSERT_TRUE(save.open(QIODevice::ReadOnly));
    EXPECT_EQ(save.readAll(), "{\"v\": 3, \"gold\": 1234}");
}

TEST_F(GameProgram, TheLockOfAKilledGameIsTakenOver) {
    start_and_settle();
    process_.kill();  // SIGKILL: no save, no unlocking
    ASSERT_TRUE(process_.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(data_folder() + "/brassvale.lock"));

    start_and_settle();
    process_.terminate();
    ASSERT_TRUE(process_.waitForFinished(10000));
    EXPECT_EQ(process_.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(save_file()));
}

}  // namespace
