// Export save… and Import save… of the settings: the desktop's file dialogs, the confirmation
// before a save is replaced, and one sentence for each way it can end.

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <filesystem>

#include "screen/frame/main.h"

namespace brassvale {

namespace {

const QString UNREADABLE = QStringLiteral("That file is not a save the game can read.");
const QString FILTER = QStringLiteral("Brassvale saves (*.json);;All files (*)");

std::filesystem::path as_path(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

QString documents() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dir.isEmpty() ? QDir::homePath() : dir;
}

}  // namespace

void Main::_export_save() {
    const QString file = choose_export_file
                             ? choose_export_file()
                             : QFileDialog::getSaveFileName(
                                   this, QStringLiteral("Export save"),
                                   documents() + QStringLiteral("/brassvale-save.json"), FILTER);
    if (file.isEmpty()) return;
    if (game.export_save(as_path(file)))
        show_toast(QStringLiteral("Save exported"));
    else
        show_toast(QStringLiteral("The save could not be written there."));
}

void Main::_import_save() {
    const QString file = choose_import_file
                             ? choose_import_file()
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Import save"),
                                                            documents(), FILTER);
    if (file.isEmpty()) return;
    const std::filesystem::path path = as_path(file);
    // Checked before asking, so that a file that would not load asks nothing and changes
    // nothing.
    if (!Game::save_file_readable(path)) {
        show_toast(UNREADABLE);
        return;
    }
    _confirm(QStringLiteral("Load this save in place of your progress? Your progress now is kept "
                            "aside in the game's folder."),
             [this, path] {
                 switch (game.import_save(path)) {
                     case Game::Import::loaded:
                         // The loaded save brings its own settings; the welcome-back report,
                         // when it earned one, opened as the model changed.
                         _apply_settings();
                         _rebuild_list();
                         show_toast(QStringLiteral("Save imported"));
                         break;
                     case Game::Import::unreadable:
                         show_toast(UNREADABLE);
                         break;
                     case Game::Import::not_written:
                         show_toast(
                             QStringLiteral("The save could not be replaced, so nothing changed."));
                         break;
                 }
             });
}

}  // namespace brassvale
