#pragma once
// The part of the window that no notch, rounded corner or system bar covers, in the window's
// pixels. Where Qt reports no such margins (desktops, Qt before 6.9) it is the null rect, which
// the screen reads as "the whole window" and answers with its minimum insets.

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace brassvale {

QRect safe_area_px(const QWidget& window);

// Hands the window's safe area to `apply` whenever it may have changed: when the window is
// shown and whenever it is resized.
class SafeAreaFeed : public QObject {
    Q_OBJECT

  public:
    SafeAreaFeed(QWidget& window, std::function<void(QRect)> apply);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    std::function<void(QRect)> apply_;
};

}  // namespace brassvale
