/*
 * Reads, replaces and sets aside the save through POSIX calls, reporting failures in return
 * values. A write goes to a temporary file beside the save and is renamed over it; loading clears
 * leftover temporaries, reads the file and moves it aside if it cannot be used. The functions
 * share no state but the file names: what temporary_for and set_aside build,
 * remove_stale_temporaries and prune_aside must recognise. Clearing must not overlap a write by
 * the same process, whose temporary counts as stale; load_game waits for the writer first.
 */
#include "game/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace brassvale::save_file {

namespace fs = std::filesystem;

namespace {

// A real save is a few kilobytes; anything this big is not one.
constexpr off_t MAX_SAVE_BYTES = 64 << 20;

// Owns one descriptor, so early returns close it. Copying is barred because two owners would close
// the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the last buffered writes made it.
    bool close() {
        // Gives up the number before closing, so the destructor cannot close it again even when
        // this close reports an error.
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// A write may take only part of the text: if 4096 of 10000 bytes go out, the loop goes on with
// 5904. On false, errno still holds the cause for the caller.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string aside_prefix(const fs::path& path) {
    return path.filename().string() + ".unreadable-";
}

// The (time, serial) of a set-aside name, or nothing for other names.
std::optional<std::pair<int64_t, int64_t>> aside_order(std::string_view name,
                                                       std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    std::pair<int64_t, int64_t> order{0, 0};
    const char* end = name.data() + name.size();
    // With the prefix gone, "1700-2" gives (1700, 2) and plain "1700" gives (1700, 0), so the
    // first file of a second sorts before its serials. Comparing numbers also puts serial 10 after
    // 2, which name order would not.
    auto [p, ec] = std::from_chars(name.data(), end, order.first);
    if (ec != std::errc{}) return std::nullopt;
    if (p != end) {
        if (*p != '-') return std::nullopt;
        auto [q, ec2] = std::from_chars(p + 1, end, order.second);
        if (ec2 != std::errc{} || q != end) return std::nullopt;
    }
    return order;
}

void prune_aside(const fs::path& path, size_t keep) {
    const std::string prefix = aside_prefix(path);
    std::vector<std::pair<std::pair<int64_t, int64_t>, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const auto order = aside_order(name, prefix)) found.emplace_back(*order, it->path());
    }
    if (found.size() <= keep) return;
    std::sort(found.begin(), found.end());
    // Oldest first: with 5 found and keep at 3, indices 0 and 1 go. remove_all is used because
    // what was set aside may be a directory.
    for (size_t i = 0; i + keep < found.size(); ++i)
        fs::remove_all(found[i].second, ec);
}

}  // namespace

// Staying in the save's directory keeps the rename within one file system, and the process id
// keeps two running games off each other's file.
fs::path temporary_for(const fs::path& path) {
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    return tmp;
}

void remove_stale_temporaries(const fs::path& path) {
    const std::string legacy = path.filename().string() + ".tmp";
    const std::string prefix = legacy + "-";
    const pid_t self = ::getpid();
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool stale = name == legacy;
        if (!stale && name.starts_with(prefix)) {
            pid_t pid = 0;
            const char* first = name.data() + prefix.size();
            const char* last = name.data() + name.size();
            const auto [p, err] = std::from_chars(first, last, pid);
            // kill gives 0 and negative ids a wider meaning than one process, so they must not
            // reach it.
            if (err != std::errc{} || p != last || pid <= 0) continue;
            // Signal 0 only asks whether the process is there.
            stale = pid == self || (::kill(pid, 0) != 0 && errno == ESRCH);
        }
        // Kept apart from ec, which the loop tests: one failed removal must not end the scan.
        std::error_code ignored;
        if (stale && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

Contents read_all(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (!fs::exists(status)) return {Read::missing, {}};
    // Checked before opening, since opening a pipe for reading could block.
    if (!fs::is_regular_file(status)) return {Read::unreadable, {}};

    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // Asks again about the opened file itself, as the path may have changed since the first check.
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > MAX_SAVE_BYTES) {
        return {Read::unreadable, {}};
    }
    Contents out{Read::ok, {}};
    out.text.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        // The size from fstat only reserves space; the end of the file is where read returns 0.
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {Read::unreadable, {}};
        }
        if (n == 0) break;
        if (out.text.size() + static_cast<size_t>(n) > static_cast<size_t>(MAX_SAVE_BYTES)) {
            return {Read::unreadable, {}};  // it grew while we read
        }
        out.text.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

Written write_atomically(const fs::path& path, std::string_view text) {
    std::error_code ec;
    // An error here is not checked: if the directory is missing, the open below fails and gives
    // the reason.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = temporary_for(path);

    // The error number of a step that just failed; never 0, which would read as success.
    const auto failure = [] { return errno != 0 ? errno : EIO; };
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return {failure()};
    // The data must be on the disk before the rename makes it the save: otherwise a power
    // loss could leave a renamed but empty file. The first failing step names the trouble.
    int error = 0;
    // A failed write skips fsync, so errno still belongs to the step that failed.
    if (!write_all(fd.get(), text) || ::fsync(fd.get()) != 0) error = failure();
    if (!fd.close() && error == 0) error = failure();
    if (error == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) error = failure();
    // The old save is untouched at this point. The error is already stored, so unlink may change
    // errno.
    if (error != 0) ::unlink(tmp.c_str());
    return {error};
}

bool set_aside(const fs::path& path, int64_t unix_time, size_t keep) {
    const fs::path dir = path.parent_path();
    const std::string base = aside_prefix(path) + std::to_string(unix_time);
    fs::path target = dir / base;
    std::error_code ec;
    // A rename would replace an existing target, so a free name is sought: the base, then "-1" up
    // to "-1000". symlink_status makes a dangling link count as taken.
    for (int serial = 1; fs::symlink_status(target, ec).type() != fs::file_type::not_found;
         ++serial) {
        if (serial > 1000) return false;
        target = dir / (base + "-" + std::to_string(serial));
    }
    if (::rename(path.c_str(), target.c_str()) != 0) return false;
    // Runs after the rename, so the file just moved counts towards keep.
    prune_aside(path, keep);
    return true;
}

}  // namespace brassvale::save_file
