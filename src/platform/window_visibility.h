#pragma once
// Tells whether a window can be seen: not when it is hidden, minimised or unmapped (its
// contents are not exposed), and on X11 not when other windows cover it entirely. Reports each
// change, so the frame loop can stop painting what nobody sees.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

namespace brassvale {

class WindowVisibility : public QObject, public QAbstractNativeEventFilter {
  public:
    using Notify = std::function<void(bool visible)>;

    // Watches window (which must exist, see QWidget::windowHandle()); notify is called with the
    // new value each time it changes, never with the same one twice.
    WindowVisibility(QWindow* window, Notify notify, QObject* parent = nullptr);
    ~WindowVisibility() override;

    bool visible() const { return visible_; }
    // Whether the window is covered entirely, as the display server last said.
    bool obscured() const { return obscured_; }

    // The one rule: seen when shown, not minimised, exposed and not covered.
    static bool seen(bool exposed, QWindow::Visibility visibility, bool obscured);

    // The display server's word that the window is covered entirely or not (X11).
    void set_obscured(bool obscured);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    void update();
    void watch_x11_visibility();

    QPointer<QWindow> window_;
    Notify notify_;
    bool visible_ = false;
    bool obscured_ = false;
    unsigned x11_window_ = 0;  // the window's X11 id, once it asks for visibility notices
};

}  // namespace brassvale
