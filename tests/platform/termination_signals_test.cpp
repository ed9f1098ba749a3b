#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <vector>

#include "game/game.h"
#include "platform/lifecycle.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

// Stands in for whatever handler was there before ours.
volatile sig_atomic_t earlier_handler_calls = 0;
extern "C" void earlier_handler(int) {
    earlier_handler_calls = earlier_handler_calls + 1;
}

TEST(TerminationSignals, EachSignalArrivesInTheEventLoopWithItsNumber) {
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        std::vector<int> seen;
        TerminationSignals watcher([&](int s) { seen.push_back(s); });
        ASSERT_TRUE(watcher.installed());
        ASSERT_EQ(std::raise(signo), 0);
        // Nothing runs inside the handler itself: the request waits for the event loop.
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 2000)) << signo;
        EXPECT_EQ(seen, std::vector<int>{signo});
    }
}

TEST(TerminationSignals, EarlierHandlersComeBackAfterwards) {
    struct sigaction mine {};
    mine.sa_handler = earlier_handler;
    sigemptyset(&mine.sa_mask);
    struct sigaction before_term {
    }, before_int{}, before_hup{};
    ASSERT_EQ(sigaction(SIGTERM, &mine, &before_term), 0);
    ASSERT_EQ(sigaction(SIGINT, &mine, &before_int), 0);
    ASSERT_EQ(sigaction(SIGHUP, &mine, &before_hup), 0);
    {
        TerminationSignals watcher([](int) {});
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(now.sa_handler, earlier_handler);
    }
    earlier_handler_calls = 0;
    std::raise(SIGTERM);
    std::raise(SIGINT);
    std::raise(SIGHUP);
    EXPECT_EQ(earlier_handler_calls, 3);
    sigaction(SIGTERM, &before_term, nullptr);
    sigaction(SIGINT, &before_int, nullptr);
    sigaction(SIGHUP, &before_hup, nullptr);
}

TEST(TerminationSignals, ASecondSignalOfTheSameKindIsNoLongerCaught) {
    // The first one asks politely; after it the default action is back, so a game that no
    // longer answers can still be stopped.
    TerminationSignals watcher([](int) {});
    std::raise(SIGTERM);
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL);  // Ctrl-C has not been used yet
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL);  // nor has the terminal closed
    QTest::qWait(10);
}

TEST(TerminationSignals, TerminatingTheGameSavesItBeforeItQuits) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    testing::FakeHost host;
    Game game(host);
    game.start();
    game.gold = 777;
    LifecycleBridge bridge(nullptr, [&](Lifecycle e) { game.on_lifecycle(e); });
    TerminationSignals watcher([&](int) { bridge.request_close(); });
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.quit_calls > 0; }, 2000));
    EXPECT_EQ(host.quit_calls, 1);
    ASSERT_TRUE(std::filesystem::exists(host.save_file()));
    EXPECT_NE(host.read_save().find("777"), std::string::npos);
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

}  // namespace
}  // namespace brassvale
