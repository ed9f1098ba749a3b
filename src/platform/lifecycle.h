#pragma once
// Turns the application's state changes and the window's close request into the game's
// lifecycle notices: inactive is a focus loss, active a focus gain, suspended or hidden a pause,
// and coming back from there a resume. While the game has switched quitting by itself off, the
// window's close request does not close it but reaches the game, which saves and then quits.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "game/game.h"

namespace brassvale {

class LifecycleBridge : public QObject {
    Q_OBJECT

  public:
    using Notify = std::function<void(Lifecycle)>;

    // Listens to the application's state and to close requests of `window` (may be null).
    LifecycleBridge(QWidget* window, Notify notify, QObject* parent = nullptr);

    // The notices for a change of the application's state to `state`, in order.
    void on_state_changed(Qt::ApplicationState state);

    // A request to close the game from outside the window (a termination signal, a logout):
    // handled like the window's own close request.
    void request_close();

    // The machine is about to sleep (true) or has woken (false): a pause before and a resume
    // after, whatever the window's state, so that the time asleep is paid for. Repeats do nothing.
    void on_sleep(bool sleeping);

    // True between a pause and the resume after it.
    bool paused() const { return paused_; }
    // True between the notice of a sleep and that of the wake.
    bool asleep() const { return asleep_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window_;
    Notify notify_;
    Qt::ApplicationState state_;
    bool paused_ = false;
    bool asleep_ = false;
};

}  // namespace brassvale
