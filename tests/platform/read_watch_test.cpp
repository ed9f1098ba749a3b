#include "platform/read_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <memory>
#include <string>

namespace brassvale {
namespace {

class ReadWatchTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0); }
    void TearDown() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void put(const std::string& bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Everything the pipe holds now.
    std::string take() {
        std::string out;
        char buf[64];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, static_cast<size_t>(n));
        return out;
    }
    int fds[2] = {-1, -1};
    QObject context;
};

TEST_F(ReadWatchTest, WhatArrivesIsReadOnTheContextsThreadEachTime) {
    std::string got;
    int calls = 0;
    QThread* ran_on = nullptr;
    ReadWatch watch(fds[0], &context, [&] {
        ++calls;
        ran_on = QThread::currentThread();
        got += take();
    });
    EXPECT_TRUE(watch.on_own_thread());
    put("ab");
    // Nothing runs until the event loop does.
    QThread::msleep(20);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got == "ab"; }, 2000));
    EXPECT_EQ(ran_on, context.thread());
    // Watched again once read: a later write is read too.
    const int after_first = calls;
    put("c");
    ASSERT_TRUE(QTest::qWaitFor([&] { return got == "abc"; }, 2000));
    EXPECT_EQ(calls, after_first + 1);
}

TEST_F(ReadWatchTest, WhatIsLeftUnreadIsReportedAgain) {
    int calls = 0;
    std::string got;
    ReadWatch watch(fds[0], &context, [&] {
        // The first call leaves the byte where it is.
        if (++calls > 1) got += take();
    });
    put("x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return got == "x"; }, 2000));
    EXPECT_EQ(calls, 2);
}

TEST_F(ReadWatchTest, NoCallComesAfterTheWatchIsGone) {
    int calls = 0;
    auto watch = std::make_unique<ReadWatch>(fds[0], &context, [&] { ++calls; });
    put("x");
    // The watching thread has long seen the byte and asked for a call, still waiting in the
    // event loop.
    QThread::msleep(50);
    watch.reset();
    QTest::qWait(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(ReadWatchTest, AWatchMayEndItselfFromItsCall) {
    int calls = 0;
    std::unique_ptr<ReadWatch> watch;
    watch = std::make_unique<ReadWatch>(fds[0], &context, [&] {
        ++calls;
        watch.reset();  // the byte stays unread: a watch that lived on would be called again
    });
    put("x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch == nullptr; }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace brassvale
