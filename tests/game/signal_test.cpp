// The model's signals: connecting and disconnecting while a signal runs, and the handles that
// connect returns. Run under the address sanitizer, these catch a handler that is moved or freed
// while it runs.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/signal.h"

namespace brassvale {
namespace {

TEST(Signal, AHandlerThatConnectsAnotherStillReadsItsOwnCapture) {
    Signal<int> signal;
    std::vector<int> seen;
    struct Scene {
        Signal<int>& signal;
        std::vector<int>& seen;
    } scene{signal, seen};
    // A pointer and an int: small enough to live inside the std::function itself, so moving the
    // function would move the capture out from under the running handler.
    const int mine = 7;
    signal.connect([s = &scene, mine](int v) {
        for (int k = 0; k < 8; ++k)
            s->signal.connect([out = &s->seen](int w) { out->push_back(100 + w); });
        s->seen.push_back(mine + v);
    });
    signal.fire(1);
    // Those connected during the run wait for the next one.
    EXPECT_EQ(seen, (std::vector<int>{8}));
    EXPECT_EQ(signal.handler_count(), 9u);
    seen.clear();
    signal.fire(2);
    // The first handler connects eight more, for the run after this one.
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(signal.handler_count(), 17u);
    EXPECT_EQ(seen[0], 9);
    for (size_t k = 1; k <= 8; ++k)
        EXPECT_EQ(seen[k], 102);
}

TEST(Signal, AHandlerCanDisconnectItselfAndLaterOnesWhileRunning) {
    Signal<> signal;
    std::vector<std::string> seen;
    Connection self;
    Connection later;
    const std::string name = "first";
    self = signal.connect([&, name] {
        self.disconnect();
        later.disconnect();
        seen.push_back(name);  // its own capture, after disconnecting itself
    });
    signal.connect([&] { seen.push_back("second"); });
    later = signal.connect([&] { seen.push_back("third"); });
    signal.fire();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(self.connected());
    EXPECT_FALSE(later.connected());
    EXPECT_EQ(signal.handler_count(), 1u);
    seen.clear();
    signal.fire();
    EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
}

TEST(Signal, DiscardingTheHandleKeepsTheHandlerConnected) {
    Signal<int> signal;
    int sum = 0;
    signal.connect([&sum](int v) { sum += v; });
    {
        Connection copy = signal.connect([&sum](int v) { sum += 10 * v; });
        EXPECT_TRUE(copy.connected());
    }
    signal.fire(1);
    EXPECT_EQ(sum, 11);
    EXPECT_EQ(signal.handler_count(), 2u);
}

TEST(Signal, AScopedConnectionDisconnectsWhenItGoes) {
    Signal<int> signal;
    int sum = 0;
    signal.connect([&sum](int v) { sum += v; });
    {
        ScopedConnection scoped = signal.connect([&sum](int v) { sum += 10 * v; });
        EXPECT_TRUE(scoped.connected());
        signal.fire(1);
        EXPECT_EQ(sum, 11);
        // Moving hands the connection over; the moved-from handle owns nothing.
        ScopedConnection moved = std::move(scoped);
        EXPECT_FALSE(scoped.connected());  // NOLINT(bugprone-use-after-move)
        EXPECT_TRUE(moved.connected());
    }
    signal.fire(1);
    EXPECT_EQ(sum, 12);
    EXPECT_EQ(signal.handler_count(), 1u);

    // Released, it stays connected after the handle is gone.
    Connection kept;
    {
        ScopedConnection scoped = signal.connect([&sum](int v) { sum += 100 * v; });
        kept = scoped.release();
    }
    signal.fire(1);
    EXPECT_EQ(sum, 113);
    EXPECT_TRUE(kept.connected());
}

TEST(Signal, AScopedConnectionCanGoWhileItsHandlerRuns) {
    Signal<> signal;
    std::vector<int> seen;
    auto owner = std::make_unique<std::optional<ScopedConnection>>();
    const int mine = 5;
    owner->emplace(signal.connect([&owner, &seen, mine] {
        owner->reset();  // the handle that owns this very handler
        seen.push_back(mine);
    }));
    signal.connect([&seen] { seen.push_back(6); });
    signal.fire();
    signal.fire();
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 6}));
}

TEST(Signal, HandlesThatOutliveTheirSignalAreHarmless) {
    Connection plain;
    ScopedConnection scoped;
    {
        Signal<> signal;
        plain = signal.connect([] {});
        scoped = signal.connect([] {});
        EXPECT_TRUE(plain.connected());
    }
    EXPECT_FALSE(plain.connected());
    EXPECT_FALSE(scoped.connected());
    plain.disconnect();
    scoped.disconnect();
}

TEST(Signal, ANestedRunSkipsWhatTheOuterRunConnected) {
    Signal<int> signal;
    std::vector<int> seen;
    signal.connect([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            signal.connect([&](int d) { seen.push_back(100 + d); });
            signal.fire(1);
        }
    });
    signal.fire(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    seen.clear();
    signal.fire(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 102}));
}

TEST(Signal, DisconnectingTwiceOrAnEmptyHandleDoesNothing) {
    Signal<> signal;
    int runs = 0;
    Connection c = signal.connect([&runs] { ++runs; });
    Connection copy = c;
    c.disconnect();
    c.disconnect();
    copy.disconnect();
    Connection{}.disconnect();
    signal.fire();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(signal.handler_count(), 0u);
    // A handler connected after a disconnect is not taken for the old one.
    Connection fresh = signal.connect([&runs] { ++runs; });
    copy.disconnect();
    signal.fire();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fresh.connected());
}

}  // namespace
}  // namespace brassvale
