#pragma once
// The game program itself, run as separate processes on the offscreen platform with a data
// directory of their own.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class GameProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = QStringLiteral(BRASSVALE_TEST_OUTPUT_DIR "/brassvale");
        if (!QFileInfo(program_).isExecutable()) GTEST_SKIP() << "the game program is not built";
        ASSERT_TRUE(data_.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", data_.path());
        // The window's place is kept in the configuration folder: one of the test's own.
        env.insert("XDG_CONFIG_HOME", data_.path() + "/config");
        env.remove("BRASSVALE_PROBE_STARTUP");
        process_.setProcessEnvironment(env);
    }
    void TearDown() override {
        for (QProcess* p : {&process_, &second_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
    QString data_folder() const { return data_.path() + "/brassvale"; }
    QString save_file() const { return data_folder() + "/brassvale.json"; }
    // Starts the game and waits until it has taken over SIGTERM, which it does once the
    // window and the lifecycle wiring stand.
    void start_and_settle() {
        process_.start(program_, {});
        ASSERT_TRUE(process_.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catches_sigterm(process_.processId()); }, 30000));
        ASSERT_EQ(process_.state(), QProcess::Running);
    }
    // Runs the program to its end in the second process, with the first one's environment.
    void run_second(const QStringList& args = {}) {
        second_.setProcessEnvironment(process_.processEnvironment());
        second_.start(program_, args);
        ASSERT_TRUE(second_.waitForFinished(20000));
        ASSERT_EQ(second_.exitStatus(), QProcess::NormalExit);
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
    QProcess second_;
};
