// The game program itself, run as a separate process on the offscreen platform with a data
// directory of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

class GameProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = QStringLiteral(BRASSVALE_TEST_OUTPUT_DIR "/brassvale");
        if (!QFileInfo(program_).isExecutable()) GTEST_SKIP() << "the game program is not built";
        ASSERT_TRUE(data_.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", data_.path());
        env.remove("BRASSVALE_PROBE_STARTUP");
        process_.setProcessEnvironment(env);
    }
    void TearDown() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QString save_file() const { return data_.path() + "/brassvale/brassvale.json"; }
    // Starts the game and waits until it has taken over SIGTERM, which it does once the
    // window and the lifecycle wiring stand.
    void start_and_settle() {
        process_.start(program_, {});
        ASSERT_TRUE(process_.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catches_sigterm(process_.processId()); }, 30000));
        ASSERT_EQ(process_.state(), QProcess::Running);
    }
    // Whether the kernel lists a handler of the process for SIGTERM.
    static bool catches_sigterm(qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("SigCgt:")) continue;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1;
        }
        return false;
    }

    QString program_;
    QTemporaryDir data_;
    QProcess process_;
};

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
