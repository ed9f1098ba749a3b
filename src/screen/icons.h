#pragma once
// The game's pictures, loaded once by name from the embedded art. A name whose image is
// missing stays absent and every picture asking for it stays empty.

#include <QPixmap>
#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brassvale {

class Icons {
  public:
    // Every image name the screen uses, in loading order, each once.
    static std::vector<std::string> names();

    // Loads every name from ":/art/<name>.png" (or another folder, for tests).
    void load(const QString& folder = QStringLiteral(":/art"));

    // The image of that name, or null when it is missing.
    const QPixmap* icon(std::string_view name) const;

    size_t size() const { return icons_.size(); }

  private:
    std::map<std::string, QPixmap, std::less<>> icons_;
};

}  // namespace brassvale
