#pragma once
// The back request: the handheld back key, and Escape on a desktop keyboard. It goes to the
// screen, which closes a dialog or asks for a second press before leaving; the key never closes
// the window by itself.

#include <QObject>

#include <functional>

namespace brassvale {

class BackKey : public QObject {
    Q_OBJECT

  public:
    // Watches every key press of the application and calls `on_back` for each back request.
    explicit BackKey(std::function<void()> on_back, QObject* parent = nullptr);
    ~BackKey() override;

    // Whether a key, as Qt names it, is a back request.
    static bool is_back(int key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> on_back_;
};

}  // namespace brassvale
