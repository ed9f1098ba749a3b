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

// How a write ended: error is 0 when the file was replaced, otherwise the system's error number
// of the step that failed (ENOSPC for a full disk, EROFS or EACCES for a folder that cannot be
// written, and so on).
struct Written {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Writes text to this process's temporary file beside path, flushes it to the disk and renames
// it over path, creating the directory when missing. On any failure the old file is left as it
// was and the temporary file is removed. Two processes never share a temporary file, so one
// cannot rename the other's half-written text into place.
Written write_atomically(const std::filesystem::path& path, std::string_view text);

// Renames path to "<name>.unreadable-<unix_time>" in the same directory and removes the
// oldest of those beyond the newest `keep`. False when it could not be moved.
bool set_aside(const std::filesystem::path& path, int64_t unix_time, size_t keep = 3);

// The name of the temporary file that write_atomically uses for path in this process:
// "<name>.tmp-<pid>" beside it.
std::filesystem::path temporary_for(const std::filesystem::path& path);

// Removes temporary files beside path that no running writer owns: this process's own, those
// of processes that have ended, and the single shared name older versions used. Another live
// process's file is left alone.
void remove_stale_temporaries(const std::filesystem::path& path);

}  // namespace brassvale::save_file
