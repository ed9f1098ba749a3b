// The screen's helper threads: each is waited for on its own or with all the others, and a
// thread waited for already is not waited for again.

#include "screen/text/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace brassvale {
namespace {

TEST(HelperThreads, EachIsWaitedForAloneOrWithTheRest) {
    std::atomic<int> done{0};
    const auto slow = [&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++done;
    };
    const uint64_t first = helper_threads::start(slow);
    const uint64_t second = helper_threads::start(slow);
    const uint64_t third = helper_threads::start(slow);
    ASSERT_NE(first, 0u);
    EXPECT_NE(first, second);
    helper_threads::join(second);
    EXPECT_GE(done.load(), 1);
    helper_threads::join_all();
    EXPECT_EQ(done.load(), 3);
    // Waited for already: nothing to wait for.
    helper_threads::join(first);
    helper_threads::join(third);
    helper_threads::join(0);
    helper_threads::join_all();
    EXPECT_EQ(done.load(), 3);
}

}  // namespace
}  // namespace brassvale
