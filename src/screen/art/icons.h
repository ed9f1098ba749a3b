#pragma once
// The game's pictures, by name, from the embedded art. Each is decoded when first asked for, so
// the start decodes only what the first screen shows, and that on a helper thread while the
// screen is being built. A name whose image is missing stays absent and every picture asking for
// it stays empty.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace brassvale {

class Icons {
  public:
    Icons() = default;
    ~Icons();
    Icons(const Icons&) = delete;
    Icons& operator=(const Icons&) = delete;

    // Every image name the screen uses, in loading order, each once.
    static std::vector<std::string> names();

    // Finds every name in ":/art" (or another folder, for tests) as "<name>.png" or
    // "<name>.jpg". Nothing is decoded yet.
    void load(const QString& folder = QStringLiteral(":/art"));

    // A picture wanted soon: at its own size (an empty `cover`), or as covering(name, cover)
    // will ask for it.
    struct Wanted {
        std::string name;
        QSize cover;
    };
    // Starts decoding these pictures on a helper thread, in this order, while the caller goes
    // on. icon() and covering() then take a picture already decoded, wait for the one being
    // decoded, and decode one not reached yet themselves. Names not found are skipped; a
    // picture asked for at another size than expected is decoded again.
    void prefetch(const std::vector<Wanted>& pictures);

    // The image of that name, decoded at its own size on the first call; null when it is
    // missing or cannot be read. The pointer stays valid for the life of this object.
    const QPixmap* icon(std::string_view name) const;

    // The image of that name at the smallest size that covers `want` keeping its shape, as
    // icon(name)->scaled(want, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation) gives,
    // but read straight at that size when the full image was not needed yet (a JPEG decodes at
    // a fraction of its size far faster, and the full size is never held). Null when missing.
    QPixmap covering(std::string_view name, QSize want) const;

    // How many of the names were found.
    size_t size() const { return icons_.size(); }

  private:
    struct Entry {
        QString path;
        std::optional<QPixmap> pixmap;  // empty until first asked for; null when unreadable
    };
    struct Job {
        enum State { WAITING, READING, READ, TAKEN };
        std::string name;
        QString path;
        QSize cover;
        State state = WAITING;
        QImage image;
    };

    static QImage _read(const QString& path, QSize cover);
    void _run_jobs();
    void _stop_helper() const;
    // The prefetched image of (name, cover), waiting while the helper decodes it; nothing when
    // no job holds it or the helper has not reached it yet (the caller decodes it then).
    std::optional<QImage> _take(std::string_view name, QSize cover) const;

    // Mutable: decoding on demand does not change what the pictures are.
    mutable std::map<std::string, Entry, std::less<>> icons_;

    // The helper's queue: the helper and the screen's thread share only these.
    mutable std::mutex jobs_mutex_;
    mutable std::condition_variable job_read_;
    mutable std::vector<Job> jobs_;
    mutable bool stopping_ = false;
    mutable std::thread helper_;
};

}  // namespace brassvale
