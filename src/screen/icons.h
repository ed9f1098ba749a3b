#pragma once
// The game's pictures, by name, from the embedded art. Each is decoded when first asked for, so
// the start decodes only what the first screen shows. A name whose image is missing stays absent
// and every picture asking for it stays empty.

#include <QPixmap>
#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brassvale {

class Icons {
  public:
    // Every image name the screen uses, in loading order, each once.
    static std::vector<std::string> names();

    // Finds every name in ":/art" (or another folder, for tests) as "<name>.png" or
    // "<name>.jpg". Nothing is decoded yet.
    void load(const QString& folder = QStringLiteral(":/art"));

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
    // Mutable: decoding on demand does not change what the pictures are.
    mutable std::map<std::string, Entry, std::less<>> icons_;
};

}  // namespace brassvale
