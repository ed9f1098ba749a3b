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

void name_changed(QObject* w) {
    // Without a listener the event would only be thrown away, after a look-up.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(w, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace brassvale
