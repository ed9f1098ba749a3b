#pragma once
// Runs a task once, just after a window's first frame has been painted and shown: work the first
// frame does not need waits until the player already sees the game.

#include <QObject>
#include <functional>

class QWidget;

namespace brassvale {

class AfterFirstFrame : public QObject {
  public:
    // Owned by the window; deletes itself once the task has run.
    AfterFirstFrame(QWidget& window, std::function<void()> task);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    std::function<void()> task_;
};

}  // namespace brassvale
