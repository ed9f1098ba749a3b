// The game program itself, run as a separate process on the offscreen platform with a data
// directory of its own.
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <ctime>
#include <vector>

#include "app/game_program.h"
#include "platform/bus_fixtures.h"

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

TEST_F(GameProgram, TheWindowsPlaceIsKeptInTheConfigFolderNotInTheSave) {
    start_and_settle();
    process_.terminate();
    ASSERT_TRUE(process_.waitForFinished(10000));
    const QString placement = data_.path() + "/config/brassvale/window.ini";
    ASSERT_TRUE(QFileInfo::exists(placement));
    QFile ini(placement);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("geometry"));
    QFile save(save_file());
    ASSERT_TRUE(save.open(QIODevice::ReadOnly));
    EXPECT_FALSE(save.readAll().contains("geometry"));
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

// Sets one variable of the environment the process will start with.
void set_env(QProcess& process, const QString& name, const QString& value) {
    QProcessEnvironment env = process.processEnvironment();
    env.insert(name, value);
    process.setProcessEnvironment(env);
}

// Sends the signals to the running process one right after the other.
void send(QProcess& process, const std::vector<int>& signos) {
    for (int signo : signos)
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signo), 0);
}

// Starts a bare X server; its display name, or "" without Xvfb.
QString start_xvfb(QProcess& xvfb) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) return {};
    xvfb.start(program, {"-displayfd", "1", "-screen", "0", "540x960x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(10000) || !xvfb.waitForReadyRead(20000)) return {};
    return ":" + QString::fromUtf8(xvfb.readAllStandardOutput()).trimmed();
}

// A closed terminal (SIGHUP) saves as a logout does, and so does a desktop session's stop, which
// sends SIGTERM and SIGHUP back to back, in either order.
TEST_F(GameProgram, EveryTerminationSignalSavesInAnyOrder) {
    const std::vector<std::vector<int>> orders = {
        {SIGHUP}, {SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.size() == 1 ? order[0] : order[0] * 100 + order[1]);
        QFile::remove(save_file());
        start_and_settle();
        ASSERT_FALSE(QFileInfo::exists(save_file()));
        send(process_, order);
        ASSERT_TRUE(process_.waitForFinished(10000));
        EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process_.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(save_file()));
    }
}

// What a tool prints about the game's X display, or "" when it fails.
QString ask_x(QProcess& game, const QString& tool, const QStringList& args) {
    QProcess run;
    run.setProcessEnvironment(game.processEnvironment());
    run.start(tool, args);
    if (!run.waitForFinished(10000) || run.exitCode() != 0) return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

bool has_x_tools() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty();
}

// The window's icon as xprop prints it, once the game has put it up: it does so just after the
// first frame. "" when it never comes.
QString first_frame_icon(QProcess& game) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    QString window;
    if (!QTest::qWaitFor(
            [&] {
                window =
                    ask_x(game, xdotool,
                          {"search", "--onlyvisible", "--pid", QString::number(game.processId())})
                        .split('\n')
                        .front()
                        .trimmed();
                return !window.isEmpty();
            },
            20000))
        return {};
    QString icon;
    const bool came = QTest::qWaitFor(
        [&] {
            icon = ask_x(game, xprop, {"-id", window, "_NET_WM_ICON"});
            return icon.contains("Icon (");
        },
        20000);
    return came ? icon : QString();
}

// The toolkit ends the program itself when the X server goes away; the game saves on the way.
TEST_F(GameProgram, ALostDisplaySavesBeforeTheProgramEnds) {
    if (!has_x_tools()) GTEST_SKIP() << "needs xdotool and xprop";
    QProcess xvfb;
    const QString display = start_xvfb(xvfb);
    if (display.isEmpty()) GTEST_SKIP() << "needs Xvfb";
    set_env(process_, "QT_QPA_PLATFORM", "xcb");
    set_env(process_, "DISPLAY", display);
    start_and_settle();
    // Lost while the window is still being shown, the display takes the program down inside
    // the X library, before the toolkit hears of it; this is about a game already on screen.
    ASSERT_FALSE(first_frame_icon(process_).isEmpty()) << "the first frame never showed";
    ASSERT_FALSE(QFileInfo::exists(save_file()));
    xvfb.kill();
    xvfb.waitForFinished(10000);
    ASSERT_TRUE(process_.waitForFinished(20000));
    const QString err = QString::fromUtf8(process_.readAllStandardError());
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(save_file()));
    EXPECT_TRUE(err.contains("X11 connection broke")) << err.toStdString();
}

// The window icon is read once the first frame is up; the window carries it in every size.
TEST_F(GameProgram, TheWindowCarriesItsIconInEverySize) {
    if (!has_x_tools()) GTEST_SKIP() << "needs xdotool and xprop";
    QProcess xvfb;
    const QString display = start_xvfb(xvfb);
    if (display.isEmpty()) GTEST_SKIP() << "needs Xvfb";
    set_env(process_, "QT_QPA_PLATFORM", "xcb");
    set_env(process_, "DISPLAY", display);
    start_and_settle();
    const QString icon = first_frame_icon(process_);
    ASSERT_FALSE(icon.isEmpty()) << "no icon came";
    for (const char* size : {"32 x 32", "64 x 64", "128 x 128"})
        EXPECT_TRUE(icon.contains(QString::fromLatin1(size))) << size;
}

// CPU seconds the process has used so far.
double cpu_seconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / 100.0;
}

// OpenAL's null output mixes to catch up with a wall clock that jumped forward and never hears
// its stop request: closing the output spins for ever. The game still ends, and saved.
TEST_F(GameProgram, AnAudioOutputThatWillNotCloseDoesNotKeepTheGameRunning) {
    const QString faketime =
        QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1");
    if (!QFileInfo::exists(faketime)) GTEST_SKIP() << "needs libfaketime";
    const QString clock_file = data_.path() + "/clock";
    int years = 0;
    const auto jump_clock = [&](int more_years) {
        years += more_years;
        QFile f(clock_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("+%1d").arg(years * 365).toUtf8());
    };
    jump_clock(0);
    set_env(process_, "ALSOFT_DRIVERS", "null");
    set_env(process_, "LD_PRELOAD", faketime);
    set_env(process_, "FAKETIME_TIMESTAMP_FILE", clock_file);
    set_env(process_, "FAKETIME_NO_CACHE", "1");
    set_env(process_, "DONT_FAKE_MONOTONIC", "1");  // only the wall clock jumps
    set_env(process_, "ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    start_and_settle();
    // The output opens just after the first frame; once it is open, a jump of the clock sets
    // the mixer spinning, which shows as a core's worth of CPU time.
    bool spinning = false;
    for (int attempt = 0; attempt < 60 && !spinning; ++attempt) {
        jump_clock(10);
        const double before = cpu_seconds(process_.processId());
        QTest::qWait(500);
        spinning = cpu_seconds(process_.processId()) - before > 0.15;
    }
    ASSERT_TRUE(spinning) << "the audio output never opened";
    process_.terminate();
    ASSERT_TRUE(process_.waitForFinished(15000)) << "the game hung on the audio output";
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(save_file()));
}

// A session bus that takes the connection and never answers: the window still opens within a
// second or so, with keep-screen-on switched on, and the game still quits at once; on the X
// platform too, where the toolkit's accessibility bridge connects to the session bus itself.
TEST_F(GameProgram, ASessionBusThatNeverAnswersHoldsUpNeitherTheWindowNorTheQuit) {
    brassvale::testing::SilentBus silent;
    ASSERT_TRUE(silent.ok());
    QProcess xvfb;
    std::vector<std::pair<QString, QString>> platforms = {{"offscreen", ""}};
    if (const QString display = start_xvfb(xvfb); !display.isEmpty())
        platforms.emplace_back("xcb", display);
    for (const auto& [platform, display] : platforms) {
        SCOPED_TRACE(platform.toStdString());
        QDir().mkpath(QFileInfo(save_file()).path());
        {
            QFile save(save_file());
            ASSERT_TRUE(save.open(QIODevice::WriteOnly | QIODevice::Truncate));
            save.write(QStringLiteral("{\"v\": 3, \"settings\": {\"keep_awake\": true}, "
                                      "\"saved_at\": %1}")
                           .arg(static_cast<qint64>(std::time(nullptr)))
                           .toUtf8());
        }
        QProcessEnvironment env = process_.processEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        env.insert("DISPLAY", display);
        env.insert("DBUS_SESSION_BUS_ADDRESS", silent.address());
        env.insert("BRASSVALE_PROBE_STARTUP", "1");
        process_.setProcessEnvironment(env);
        process_.start(program_, {});
        ASSERT_TRUE(process_.waitForFinished(20000)) << "the first frame waited for the bus";
        EXPECT_EQ(process_.exitCode(), 0);
        const QString err = QString::fromUtf8(process_.readAllStandardError());
        EXPECT_TRUE(err.contains("first frame")) << err.toStdString();

        env.remove("BRASSVALE_PROBE_STARTUP");
        process_.setProcessEnvironment(env);
        start_and_settle();
        QTest::qWait(500);  // keep-awake is asked for after the first frame
        process_.terminate();
        ASSERT_TRUE(process_.waitForFinished(10000)) << "the quit waited for the bus";
        EXPECT_EQ(process_.exitCode(), 0);
    }
}

// A stale DISPLAY: the same one sentence as without a display, not the toolkit's advice to
// reinstall.
TEST_F(GameProgram, AnUnreachableDisplaySaysSoInOneSentence) {
    QString stale;
    for (int n = 77; n < 200 && stale.isEmpty(); ++n) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            stale = QStringLiteral(":%1").arg(n);
    }
    ASSERT_FALSE(stale.isEmpty());
    QProcessEnvironment env = process_.processEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.insert("DISPLAY", stale);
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
    EXPECT_FALSE(err.contains('\n')) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(save_file()));
}

// logind's notice that the machine is about to sleep: the game saves, as for any pause.
TEST_F(GameProgram, TheMachineGoingToSleepSavesTheGame) {
    brassvale::testing::PrivateBus system_bus;
    if (!system_bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection logind = system_bus.connect(QStringLiteral("logind"));
    ASSERT_TRUE(logind.isConnected());
    set_env(process_, "DBUS_SYSTEM_BUS_ADDRESS", system_bus.address());
    start_and_settle();
    ASSERT_FALSE(QFileInfo::exists(save_file()));
    // The game joins the bus after its first frame; tell it until it has heard.
    const auto announce = [&] {
        QDBusMessage m = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        m << true;
        logind.send(m);
        return QFileInfo::exists(save_file());
    };
    EXPECT_TRUE(QTest::qWaitFor(announce, 20000));
    EXPECT_EQ(process_.state(), QProcess::Running);
}

}  // namespace
