// Feeds arbitrary bytes to the loader as a save file, then saves, loads that save again and
// saves once more. Whatever the input, loading must not crash, and the game's own save must
// load back whole: the second save is the first one, byte for byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "game/game.h"

namespace {

namespace fs = std::filesystem;

// A fixed clock and a private data directory, removed when the run ends.
class FuzzHost : public brassvale::Host {
  public:
    FuzzHost() {
        // tmpfs where there is one: every save is flushed to the disk.
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "brassvale-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
    }
    ~FuzzHost() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

    double unix_time() override { return 1767225600.5; }
    brassvale::LocalTime local_time() override { return {2026, 1, 1, 0, 0, 0, 4}; }
    int utc_offset_minutes() override { return 0; }
    fs::path data_dir() override { return dir_; }

    fs::path save_file() const { return dir_ / brassvale::Game::SAVE_FILE; }

    // Empties the directory between inputs.
    void clear() const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_, ec))
            fs::remove_all(entry, ec);
    }

    size_t file_count() const {
        std::error_code ec;
        size_t n = 0;
        for (auto it = fs::directory_iterator(dir_, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            ++n;
        }
        return n;
    }

  private:
    fs::path dir_;
};

FuzzHost& host() {
    static FuzzHost instance;
    return instance;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Loads the save of the data directory into a model in its start-up state and saves it again;
// the text it wrote.
std::string load_and_save() {
    brassvale::Game game(host());
    game._reset_run_state();
    game.load_game();
    game.save_game();
    game.finish_saving();
    if (!fs::is_regular_file(host().save_file())) std::abort();  // the save must be written
    return read_file(host().save_file());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHost& h = host();
    h.clear();
    {
        std::ofstream out(h.save_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const std::string first = load_and_save();
    const size_t files = h.file_count();  // the save, and the input if it was set aside
    const std::string second = load_and_save();
    if (second != first) std::abort();          // our own save did not load back whole
    if (h.file_count() != files) std::abort();  // nor was it set aside, nor a temporary left

    h.clear();
    return 0;
}
