#include "screen/access/spoken.h"

#include <QWidget>

namespace brassvale {

Spoken::Spoken(QWidget* owner, Text name_text) : QObject(owner), name(std::move(name_text)) {
    setObjectName(QStringLiteral("spoken"));
}

Spoken* Spoken::of(const QObject* w) {
    return w ? w->findChild<Spoken*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

Spoken& speak(QWidget* w, Spoken::Text name) {
    if (Spoken* had = Spoken::of(w)) {
        had->name = std::move(name);
        return *had;
    }
    return *new Spoken(w, std::move(name));
}

QString affordability(bool affordable) {
    return affordable ? QStringLiteral(", affordable") : QStringLiteral(", not affordable");
}

namespace {

// Whether a screen reader listens, as the platform last said. Asking it each time walks from the
// application to its platform's accessibility: a readout announcing its new text every frame
// asked that 60 times a second.
class ReaderListens : public QAccessible::ActivationObserver {
  public:
    ReaderListens() : active_(QAccessible::isActive()) {
        QAccessible::installActivationObserver(this);
    }
    ~ReaderListens() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override { active_ = active; }
    bool active() const { return active_; }

  private:
    bool active_;
};

bool reader_listens() {
    static ReaderListens listens;
    return listens.active();
}

}  // namespace

void name_changed(QObject* w) {
    // Without a listener the event would only be thrown away, after a look-up.
    if (!reader_listens()) return;
    QAccessibleEvent event(w, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace brassvale
