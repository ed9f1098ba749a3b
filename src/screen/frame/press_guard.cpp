/*
 * Keeps a ring of timed snapshots of where the visible buttons stood and checks mouse presses on
 * those buttons against it. note_places has to run before the rows change, while the old buttons
 * still have their positions; scrolled then shifts the stored rectangles along with the list.
 * eventFilter asks allows, which lets a press through when every snapshot younger than SETTLE_MS
 * agrees on the button at that point, or when there is no such snapshot.
 */
#include "screen/frame/press_guard.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace brassvale {

PressGuard::PressGuard(QWidget* viewport, std::function<qint64()> clock_ms, QObject* parent)
    : QObject(parent), viewport_(viewport), clock_ms_(std::move(clock_ms)) {}

// The snapshots are kept, because allows compares the rebuilt rows with them; forget is what drops
// those.
void PressGuard::unwatch_all() {
    buttons_.clear();
}

void PressGuard::watch(QWidget* row) {
    if (auto* b = qobject_cast<QAbstractButton*>(row)) {
        b->installEventFilter(this);
        buttons_.emplace_back(b);
    }
    // findChildren looks only below the row, so a row that is itself a button is handled above.
    for (QAbstractButton* b : row->findChildren<QAbstractButton*>()) {
        b->installEventFilter(this);
        buttons_.emplace_back(b);
    }
}

void PressGuard::note_places() {
    // The slots are reused in a circle, so the oldest snapshot is overwritten.
    Seen& s = seen_[next_];
    next_ = (next_ + 1) % SEEN_KEPT;
    s.at = clock_ms_();
    s.used = true;
    s.places.clear();
    for (const QPointer<QAbstractButton>& b : buttons_) {
        if (!b || !b->isVisible()) continue;
        s.places.push_back(
            {QRect(b->mapTo(viewport_, QPoint(0, 0)), b->size()), b->objectName(), b.data()});
    }
}

void PressGuard::scrolled(int dy) {
    for (Seen& s : seen_)
        for (Place& p : s.places)
            p.rect.translate(0, dy);
}

void PressGuard::forget() {
    for (Seen& s : seen_)
        s.used = false;
}

bool PressGuard::allows(const QAbstractButton* button, QPoint at) const {
    const qint64 now = clock_ms_();
    const QString& name = button->objectName();
    for (const Seen& s : seen_) {
        // A snapshot taken at 1000 ms counts for presses up to 1349 ms and is ignored from 1350 ms
        // on.
        if (!s.used || now - s.at >= SETTLE_MS) continue;
        const Place* there = nullptr;
        for (const Place& p : s.places) {
            if (p.rect.contains(at)) {
                there = &p;
                break;
            }
        }
        // Nothing pressable was there, or something else: this button arrived since.
        if (!there) return false;
        // Names still match after a rebuild has destroyed the old button; a nameless button has to
        // be the very same object.
        const bool same = name.isEmpty() ? there->button == button : there->name == name;
        if (!same) return false;
    }
    return true;
}

bool PressGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The second press of a quick pair arrives as a double click, so both types are checked.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    auto* button = static_cast<QAbstractButton*>(watched);
    const QPoint at =
        button->mapTo(viewport_, static_cast<QMouseEvent*>(event)->position().toPoint());
    if (allows(button, at)) return QObject::eventFilter(watched, event);
    // Taken here, the press never reaches the button: no click, and no refusal either.
    event->accept();
    return true;
}

}  // namespace brassvale
