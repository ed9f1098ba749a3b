#include "screen/art/art_resources.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>

#include <algorithm>

// Q_INIT_RESOURCE declares the generated registration function at global scope, so it must be
// used outside any namespace. The art is linked in a static library, where nothing registers it
// by itself.
static void init_art_qrc() {
    Q_INIT_RESOURCE(art);
}

namespace brassvale {

namespace {

// Resources and fonts are registered once per process, as Qt keeps them process-wide.
struct ArtState {
    bool images = false;
    bool fonts = false;
    QString family;
};

ArtState& art_state() {
    static ArtState state;
    return state;
}

// Registers an embedded font file. An uncompressed resource is handed over where the program
// holds it, for as long as it runs: read as a file, its megabyte and a half would be copied onto
// the heap and every page of it touched.
int add_font(const QString& path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
        resource.data() != nullptr) {
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                    static_cast<qsizetype>(resource.size())));
    }
    return QFontDatabase::addApplicationFont(path);
}

}  // namespace

QString art_path(std::string_view name) {
    const auto it = std::find_if(ART_IMAGES.begin(), ART_IMAGES.end(),
                                 [name](const ArtImage& a) { return a.name == name; });
    const std::string_view suffix = it == ART_IMAGES.end() ? ".png" : it->suffix;
    return QStringLiteral(":/art/") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
           QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

void load_art_resources() {
    ArtState& state = art_state();
    if (!state.images) {
        init_art_qrc();
        state.images = true;
    }
    // The font database belongs to the GUI application; without one, try again on a later call.
    if (state.fonts || QGuiApplication::instance() == nullptr) return;
    state.fonts = true;
    for (std::string_view file : ART_FONT_FILES) {
        const int id =
            add_font(QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())));
        if (id < 0 || !state.family.isEmpty()) continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) state.family = families.front();
    }
}

QString art_font_family() {
    return art_state().family;
}

}  // namespace brassvale
