#pragma once
// The save file on disk: whole-file reading, a replacement that a crash cannot tear, and
// setting an unreadable file aside so that no new game ever overwrites the player's progress.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace brassvale::save_file {

enum class Read { missing, unreadable, ok };

struct Contents {
    Read status = Read::missing;
    std::string text;
};

// The whole file. A path that exists but is no regular file, cannot be opened or read, or is
// far larger than any save, is unreadable.
Contents read_all(const std::filesystem::path& path);

// Writes text to a temporary file beside path, flushes it to the disk and renames it over
// path, creating the directory when missing. On any failure the old file is left as it was,
// the temporary file is removed and the result is false.
bool write_atomically(const std::filesystem::path& path, std::string_view text);

// Renames path to "<name>.unreadable-<unix_time>" in the same directory and removes the
// oldest of those beyond the newest `keep`. False when it could not be moved.
bool set_aside(const std::filesystem::path& path, int64_t unix_time, size_t keep = 3);

// The name of the temporary file that write_atomically uses for path.
std::filesystem::path temporary_for(const std::filesystem::path& path);

}  // namespace brassvale::save_file
