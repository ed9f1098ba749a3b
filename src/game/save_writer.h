#pragma once
// Writes the save file on a thread of its own, so that a frame never waits for the disk. The
// text is made on the main thread and handed over whole; the writer keeps only the newest text
// waiting and writes in the order it was given, so an older save never lands over a newer one.
// It touches nothing of the model: what it reports is taken on the caller's thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brassvale {

// How one write ended.
struct SaveOutcome {
    int64_t stamp = 0;  // as handed in with the text
    int error = 0;      // 0 when the file was replaced, otherwise the system's error number
};

class SaveWriter {
  public:
    // Writes text to path; 0 or the error number. The game's is save_file::write_atomically.
    using Write = std::function<int(const std::filesystem::path&, std::string_view)>;

    SaveWriter();
    explicit SaveWriter(Write write);
    // Finishes the write under way and the one waiting, then ends the thread.
    ~SaveWriter();

    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Hands text over to be written to path and returns at once. A text still waiting, not yet
    // begun, is dropped for this newer one.
    void submit(std::filesystem::path path, std::string text, int64_t stamp);

    // Blocks until every text handed over has been written or has failed.
    void wait() const;

    // The outcome of the latest write finished since the last call, if any.
    std::optional<SaveOutcome> take_outcome();

  private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace brassvale
