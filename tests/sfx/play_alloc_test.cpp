// play runs on every tap, so it must not allocate. This file replaces the global allocation
// functions of the test program with counting ones (every plain form, so that new and delete
// stay paired under the sanitizers).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <nlohmann/json.hpp>

#include "sfx/sfx.h"

namespace {

std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// GCC sees free() inside an operator delete and takes it for a mismatch; here malloc and free
// are the pair, by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace brassvale {
namespace {

// Takes plays and drops them, as a device would after copying the samples once.
class QuietVoices final : public Voices {
  public:
    void load(int, std::span<const int16_t>) override {}
    void play(int voice, int sound, float, float) override { last = voice * 8 + sound; }
    void stop() override {}
    int last = -1;
};

TEST(SfxPlayAllocation, PlayAllocatesNothing) {
    nlohmann::json settings = {{"sound", true}, {"vibrate", true}};
    auto owned = std::make_unique<QuietVoices>();
    QuietVoices* voices = owned.get();
    brassvale::Sfx sfx(settings, std::move(owned));
    const long at_start = allocations.load();
    sfx.start();
    ASSERT_GT(allocations.load(), at_start) << "the counter sees the sound buffers being made";

    const long before = allocations.load();
    for (int i = 0; i < 100; ++i) {
        sfx.play("clink", -4, 0.9 + 0.006 * i);
        sfx.play("prestige", -2, 1.5);
        sfx.play("bell");
    }
    settings["sound"] = false;  // changes the value in place, before the count is read
    const long between = allocations.load();
    sfx.play("coin");
    EXPECT_EQ(between - before, 0);
    EXPECT_EQ(allocations.load() - between, 0) << "a switched-off play allocates nothing either";
    EXPECT_EQ(voices->last, 1 * 8 + 5) << "the last heard play was a fanfare on voice 1";
}

}  // namespace
}  // namespace brassvale
