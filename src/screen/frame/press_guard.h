#pragma once
// Presses on the list act only on what the player saw under the pointer. When the rows are
// rebuilt or move, a button that has just taken the place of another ignores a press there for
// a moment: otherwise a quick second press on a row that was bought out, skipped or delivered
// lands on whatever slid under the pointer. A button that stays where it was, or its like in a
// rebuilt list (the same action, named alike), keeps answering at once.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace brassvale {

class PressGuard : public QObject {
    Q_OBJECT
  public:
    // Milliseconds a button must have been in its place before a press on it acts.
    static constexpr qint64 SETTLE_MS = 350;

    // viewport: the list's visible area, in whose pixels places are kept; clock_ms: a monotonic
    // clock in milliseconds.
    PressGuard(QWidget* viewport, std::function<qint64()> clock_ms, QObject* parent = nullptr);

    // The buttons of a row added to the list; each press on them is checked from now on.
    void watch(QWidget* row);
    // The list's rows are gone: their buttons are no longer watched.
    void unwatch_all();
    // Before the rows change: notes where each button is on screen now.
    void note_places();
    // The player moved the list dy pixels down: what they saw moved with it.
    void scrolled(int dy);
    // Forgets what was seen: a new tab, or a new window size.
    void forget();
    // Whether a press at a point of the viewport on this button acts.
    bool allows(const QAbstractButton* button, QPoint at) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Place {
        QRect rect;    // viewport pixels
        QString name;  // the button's object name: what it acts on; empty when it has none
        QPointer<const QAbstractButton> button;
    };
    struct Seen {
        qint64 at = 0;
        bool used = false;
        std::vector<Place> places;
    };
    // Enough for presses and refreshes within SETTLE_MS at any sensible rate.
    static constexpr size_t SEEN_KEPT = 16;

    QWidget* viewport_;
    std::function<qint64()> clock_ms_;
    std::vector<QPointer<QAbstractButton>> buttons_;
    std::array<Seen, SEEN_KEPT> seen_;
    size_t next_ = 0;
};

}  // namespace brassvale
