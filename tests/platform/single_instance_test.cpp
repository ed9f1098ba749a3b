// One game per save: two guards on one real data folder, the second in a thread of its own so
// that the first can answer it from this thread's event loop.
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <thread>

namespace brassvale {
namespace {

// Gives each test a temporary folder of its own. The data folder is a subfolder that does not
// exist yet, so tests that place a lock or a file there by hand decide first what stands under
// that name.
class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
    std::filesystem::path folder() const {
        return std::filesystem::path(QFile::encodeName(temp_.path()).toStdString()) / "brassvale";
    }
    // Claims `folder` from another thread while this one runs the event loop.
    SingleInstance::Claim claim_from_another_thread(const std::filesystem::path& dir) {
        // The flag is set after the claim is stored, and the thread is joined before the claim is
        // read, so the claim itself needs no lock.
        std::atomic<bool> done = false;
        SingleInstance::Claim claim{};
        std::thread other([&] {
            SingleInstance second(dir);
            claim = second.claim();
            done = true;
        });
        // Waiting must run the event loop: the first guard answers from it, and a plain join here
        // would leave the second without a reply.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
        other.join();
        return claim;
    }

    QTemporaryDir temp_;
};

TEST_F(SingleInstanceTest, TheFirstHoldsTheFolderAndALaterOneHandsOverToIt) {
    SingleInstance first(folder());
    int raised = 0;
    first.on_raise_requested([&] { ++raised; });
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Ours);
    EXPECT_TRUE(QFileInfo(first.lock_path()).isFile());
    EXPECT_TRUE(first.listening());

    EXPECT_EQ(claim_from_another_thread(folder()), SingleInstance::Claim::HandedOver);
    // The callback has run on this thread, inside the wait above, so the count can be read
    // directly.
    EXPECT_EQ(raised, 1);
    // A second handover shows that the first guard goes on listening after it has answered once.
    EXPECT_EQ(claim_from_another_thread(folder()), SingleInstance::Claim::HandedOver);
    EXPECT_EQ(raised, 2);
    // Still held by the first.
    EXPECT_TRUE(QFileInfo(first.lock_path()).isFile());
}

TEST_F(SingleInstanceTest, TheLockGoesWithItsHolder) {
    {
        SingleInstance first(folder());
        ASSERT_EQ(first.claim(), SingleInstance::Claim::Ours);
    }
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(folder().c_str()) + "/brassvale.lock"));
    SingleInstance next(folder());
    EXPECT_EQ(next.claim(), SingleInstance::Claim::Ours);
}

TEST_F(SingleInstanceTest, AHolderThatDoesNotAnswerIsReportedAsHeldElsewhere) {
    SingleInstance probe(folder());
    // The lock file can only be made in a folder that exists, and building a guard is not relied
    // on to make it.
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder().c_str())));
    QLockFile held(probe.lock_path());
    // The lock is held by a plain QLockFile with nobody listening on the socket, so the claim
    // finds a live holder but gets no answer.
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_EQ(probe.claim(), SingleInstance::Claim::HeldElsewhere);
    EXPECT_FALSE(probe.listening());
}

TEST_F(SingleInstanceTest, EachFolderHasItsOwnSocket) {
    SingleInstance a(folder()), b(folder() / "other"), a_again(folder() / "." / "");
    EXPECT_NE(a.socket_name(), b.socket_name());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(a.socket_name().rfind("brassvale-" + std::to_string(getuid()) + "-", 0), 0u);

    ASSERT_EQ(a.claim(), SingleInstance::Claim::Ours);
    // The second folder lies inside the first, and still each is claimed separately.
    ASSERT_EQ(b.claim(), SingleInstance::Claim::Ours);
    EXPECT_TRUE(b.listening());
}

TEST_F(SingleInstanceTest, ALockNamingAProcessThatIsGoneIsTakenOver) {
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder().c_str())));
    SingleInstance next(folder());
    // As a killed game leaves it: its process id, which no process has now.
    QFile lock(next.lock_path());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The layout QLockFile reads: process id, application name and host name, a line each. The
    // host must be this one, since a process id says nothing about another machine.
    lock.write("2147483646\nbrassvale\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_EQ(next.claim(), SingleInstance::Claim::Ours);
    EXPECT_TRUE(next.listening());
}

TEST_F(SingleInstanceTest, AnEmptyLockLeftByACrashIsTakenOverOnceItIsOld) {
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder().c_str())));
    SingleInstance next(folder());
    QFile lock(next.lock_path());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // The file time can only be set on an open file. ReadWrite opens it without emptying it, and
    // the time is set last, a minute back, so that no later write renews it.
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
    lock.close();
    EXPECT_EQ(next.claim(), SingleInstance::Claim::Ours);
}

TEST_F(SingleInstanceTest, AnEmptyLockJustMadeIsLeftToItsMaker) {
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder().c_str())));
    SingleInstance next(folder());
    QFile lock(next.lock_path());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // An empty lock names no process to look for, so its age decides: this one may belong to a
    // game that has made the file but not yet written to it.
    EXPECT_EQ(next.claim(), SingleInstance::Claim::HeldElsewhere);
    EXPECT_TRUE(QFileInfo::exists(next.lock_path()));
}

TEST_F(SingleInstanceTest, AFolderThatCannotHoldALockRunsUnguarded) {
    // The data folder's name taken by a file: nothing can be made inside it, even by root.
    QFile in_the_way(QFile::decodeName(folder().c_str()));
    // The temporary folder above it exists, so this makes a plain file exactly where the data
    // folder would go.
    ASSERT_TRUE(in_the_way.open(QIODevice::WriteOnly));
    in_the_way.close();
    SingleInstance guard(folder());
    // The failure has its own result, apart from HeldElsewhere, so a caller can tell a folder that
    // cannot be locked from one in use.
    EXPECT_EQ(guard.claim(), SingleInstance::Claim::Unguarded);
    EXPECT_FALSE(guard.listening());
}

TEST(BringToFront, ShowsAndRestoresAMinimizedWindow) {
    QWidget window;
    window.resize(200, 300);
    window.showMinimized();
    // Makes sure the window really was minimized, or the last check would pass without anything
    // having been restored.
    ASSERT_TRUE(window.isMinimized());
    bring_to_front(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

}  // namespace
}  // namespace brassvale
