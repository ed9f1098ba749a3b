// The sound library is opened when the sound starts, not with the program: until then nothing of
// it is loaded, and once it is every function the voices call has been found.

#include "sfx/openal_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "sfx/sfx.h"

namespace brassvale {
namespace {

bool library_loaded() {
    void* handle = dlopen("libopenal.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

[[noreturn]] void end_child(int code, const char* why = nullptr) {
    if (why != nullptr) std::fprintf(stderr, "%s\n", why);
    std::fflush(nullptr);
    std::_Exit(code);
}

// In a process of its own, so that no other test has started a sound before.
void start_sound() {
    if (library_loaded()) end_child(2, "loaded before the sound started");
    nlohmann::json settings = nlohmann::json::object();
    Sfx sfx(settings);
    if (library_loaded()) end_child(3, "loaded by making the player");
    sfx.start();
    if (!library_loaded()) end_child(4, "not loaded once the sound started");
    if (!sfx.audible()) end_child(5, "the null output did not open");
    sfx.shutdown();
    end_child(0);
}

TEST(OpenAlLibrary, ItIsLoadedWhenTheSoundStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* was = std::getenv("ALSOFT_DRIVERS");
    const std::string before = was != nullptr ? was : "";
    setenv("ALSOFT_DRIVERS", "null", 1);
    EXPECT_EXIT(start_sound(), ::testing::ExitedWithCode(0), "");
    if (was != nullptr)
        setenv("ALSOFT_DRIVERS", before.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
}

TEST(OpenAlLibrary, EveryFunctionIsFoundOnce) {
    const OpenAl* al = openal_library();
    ASSERT_NE(al, nullptr);
    EXPECT_EQ(openal_library(), al);
    // Every entry is a function of the library.
    const auto* entries = reinterpret_cast<void* const*>(al);
    for (size_t i = 0; i < sizeof(OpenAl) / sizeof(void*); ++i)
        EXPECT_NE(entries[i], nullptr) << i;
}

}  // namespace
}  // namespace brassvale
