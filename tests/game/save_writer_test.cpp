// The save writer's thread: the newest text always ends on the disk, waiting means every write
// has landed, and each write's trouble is reported back to the caller's thread.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/save_file.h"
#include "game/save_writer.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so the text compares byte for byte. A path that cannot be opened
// gives an empty string and no exception, so a save that was not written shows up as a failed
// comparison.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A write that the test holds at its start until it lets go, and that records what it wrote.
class HeldWrite {
  public:
    // The returned function runs on the writer's thread and keeps a bare pointer to this object,
    // so a HeldWrite must outlive its writer. The tests declare it first, and the writer is then
    // destroyed before it.
    SaveWriter::Write function() {
        return [this](const fs::path& path, std::string_view text) {
            std::unique_lock lock(mutex_);
            started_.push_back(std::string(text));
            changed_.notify_all();
            // Waiting gives the mutex back, which is what lets the test call started() and
            // let_go() meanwhile. The condition is checked before sleeping, so a let_go() that
            // came earlier is not missed.
            changed_.wait(lock, [this] { return open_; });
            return save_file::write_atomically(path, text).error;
        };
    }
    void wait_until_started(size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() >= n; });
    }
    void let_go() {
        std::lock_guard lock(mutex_);
        // The gate stays open from here on: later writes are recorded and pass straight through,
        // as "third" does in the first test.
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    bool open_ = false;
};

class SaveWriterTest : public ::testing::Test {
  protected:
    testing::FakeHost host;  // only for its private folder
    // Built from host.dir, so host has to be declared above it.
    fs::path path = host.dir / "brassvale.json";
};

TEST_F(SaveWriterTest, TheNewestTextIsWrittenAndOnlyTheOneWaitingIsDropped) {
    HeldWrite held;
    SaveWriter writer(held.function());
    writer.submit(path, "first", 1);
    held.wait_until_started(1);  // "first" is under way
    writer.submit(path, "second", 2);
    writer.submit(path, "third", 3);  // "second" had not begun: dropped
    held.let_go();
    writer.wait();
    EXPECT_EQ(held.started(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(read_file(path), "third");
}

TEST_F(SaveWriterTest, ManyQuickSavesEndWithTheLastOnTheDisk) {
    SaveWriter writer;
    for (int i = 0; i <= 200; ++i)
        writer.submit(path, "save " + std::to_string(i), i);
    writer.wait();
    EXPECT_EQ(read_file(path), "save 200");
    const auto outcome = writer.take_outcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->stamp, 200);
    EXPECT_EQ(outcome->error, 0);
    // One entry in the folder: the save itself, with no temporary file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(host.dir), fs::directory_iterator()), 1);
}

TEST_F(SaveWriterTest, WaitingReturnsOnlyOnceTheWriteHasLanded) {
    HeldWrite held;
    SaveWriter writer(held.function());
    writer.submit(path, "on quit", 7);
    held.wait_until_started(1);
    std::atomic<bool> returned{false};
    std::thread quitting([&] {
        writer.wait();
        returned = true;
    });
    // The pause gives a wait that ends too early time to show itself. A correct writer passes
    // however slowly the other thread starts, because the write is held until let_go().
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned) << "the wait ended while the write was still held";
    EXPECT_FALSE(fs::exists(path));
    held.let_go();
    quitting.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(read_file(path), "on quit");
}

TEST_F(SaveWriterTest, TheWriterEndsOnlyAfterTheWaitingTextIsWritten) {
    // Filled on the writer's thread without a lock, and read after the closing brace has destroyed
    // the writer and so ended its writes. Whether "a" is in it depends on whether that write had
    // begun when "b" came, so the checks look at the last entry.
    std::vector<std::string> written;
    {
        SaveWriter writer([&written](const fs::path& p, std::string_view text) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            written.push_back(std::string(text));
            return save_file::write_atomically(p, text).error;
        });
        writer.submit(path, "a", 1);
        writer.submit(path, "b", 2);
    }
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), "b");
    EXPECT_EQ(read_file(path), "b");
}

TEST_F(SaveWriterTest, EachOutcomeIsReportedOnceWithItsStamp) {
    int next_error = ENOSPC;
    SaveWriter writer([&next_error](const fs::path&, std::string_view) { return next_error; });
    EXPECT_FALSE(writer.take_outcome().has_value());
    writer.submit(path, "x", 10);
    writer.wait();
    auto outcome = writer.take_outcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->stamp, 10);
    EXPECT_EQ(outcome->error, ENOSPC);
    EXPECT_FALSE(writer.take_outcome().has_value());

    // Changed between writes: wait() has returned, so nothing on the writer's thread is reading
    // next_error through its reference.
    next_error = 0;
    writer.submit(path, "y", 20);
    writer.wait();
    outcome = writer.take_outcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->stamp, 20);
    EXPECT_EQ(outcome->error, 0);
}

TEST_F(SaveWriterTest, ARealFailureNamesItsError) {
    SaveWriter writer;
    // A regular file where the folder should be: nothing can be created under it.
    std::ofstream(host.dir / "not_a_folder") << "x";
    writer.submit(host.dir / "not_a_folder" / "brassvale.json", "x", 1);
    writer.wait();
    const auto outcome = writer.take_outcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->error, ENOTDIR);
}

}  // namespace
}  // namespace brassvale
