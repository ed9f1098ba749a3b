/*
 * Serves several kinds of widget with one class, telling them apart by casts on object(). An
 * attached Spoken is asked first for role, name and value, and what the widget itself holds fills
 * the gaps. The Spoken is looked up on each call, so one attached after this interface was made
 * still counts. Presses end in the button's click(), and bars alone offer the value interface.
 */
#include "screen/access/spoken_accessible.h"

#include <QAbstractButton>
#include <QLabel>
#include <cmath>

#include "screen/access/spoken.h"
#include "screen/widgets/bar.h"
#include "screen/widgets/toast_view.h"

namespace brassvale {

namespace {

const Bar* as_bar(const QObject* o) {
    return qobject_cast<const Bar*>(o);
}

}  // namespace

SpokenAccessible::SpokenAccessible(QWidget* w) : QAccessibleWidget(w) {}

// The role used when no Spoken sets one. A button that can be checked reports as a check box, and
// a kind not listed here keeps the base's role.
QAccessible::Role SpokenAccessible::kind_role() const {
    if (const auto* b = qobject_cast<const QAbstractButton*>(object()))
        return b->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    if (as_bar(object())) return QAccessible::ProgressBar;
    if (qobject_cast<const QLabel*>(object())) return QAccessible::StaticText;
    if (qobject_cast<const ToastView*>(object())) return QAccessible::AlertMessage;
    return QAccessibleWidget::role();
}

QAccessible::Role SpokenAccessible::role() const {
    const Spoken* s = Spoken::of(object());
    return s && s->role ? *s->role : kind_role();
}

QString SpokenAccessible::shown_text() const {
    QString shown;
    if (const auto* b = qobject_cast<const QAbstractButton*>(object()))
        shown = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(object()))
        shown = l->text();
    else if (const auto* t = qobject_cast<const ToastView*>(object()))
        shown = t->message();
    // A button's two lines, an action and a price, read as one phrase.
    shown.replace(QLatin1Char('\n'), QLatin1String(", "));
    // "Buy\n50 gold" reads as "Buy, 50 gold". A widget of no listed kind gives an empty text.
    return shown;
}

QString SpokenAccessible::text(QAccessible::Text t) const {
    const Spoken* s = Spoken::of(object());
    switch (t) {
        case QAccessible::Name: {
            // The order is the Spoken name, then the widget's accessibleName, then the text it
            // shows. A Spoken name wins even when it returns an empty string.
            if (s && s->name) return s->name();
            const QString own = widget()->accessibleName();
            return own.isEmpty() ? shown_text() : own;
        }
        case QAccessible::Value:
            if (s && s->value) return s->value();
            // Rounded to a whole percent: 41.6 reads "42%".
            if (const Bar* bar = as_bar(object()))
                return QStringLiteral("%1%").arg(std::lround(bar->value()));
            return {};
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessible::State SpokenAccessible::state() const {
    // The base fills in the general state first; the rest only adds to it or overrides it.
    QAccessible::State st = QAccessibleWidget::state();
    const Spoken* s = Spoken::of(object());
    if (s && s->selected) {
        // A choice among options or a switch is checked; a tab is selected.
        const QAccessible::Role r = role();
        if (r == QAccessible::RadioButton || r == QAccessible::CheckBox) {
            st.checkable = true;
            st.checked = s->selected();
        } else {
            st.selectable = true;
            st.selected = s->selected();
        }
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(object())) {
        // Comes after the Spoken's answer on purpose of order: for a checkable button, isChecked()
        // replaces whatever selected() said.
        if (b->isCheckable()) {
            st.checkable = true;
            st.checked = b->isChecked();
        }
        st.pressed = b->isDown();
    }
    if (as_bar(object())) st.readOnly = true;
    return st;
}

void* SpokenAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Other widgets fall through to the base, so a reader is not offered a number they do not
    // have.
    if (t == QAccessible::ValueInterface && as_bar(object()))
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList SpokenAccessible::actionNames() const {
    const auto* b = qobject_cast<const QAbstractButton*>(object());
    // A disabled button lists neither press nor toggle, matching doAction, which does not click
    // it.
    if (!b || !b->isEnabled()) return QAccessibleWidget::actionNames();
    QStringList names{pressAction()};
    // Toggle is a second name for the same act: doAction answers both with one click().
    if (b->isCheckable()) names << toggleAction();
    return names;
}

void SpokenAccessible::doAction(const QString& action) {
    auto* b = qobject_cast<QAbstractButton*>(object());
    if (b && b->isEnabled() && (action == pressAction() || action == toggleAction())) {
        // At once, as a pointer's press and release would: the reader hears the result.
        b->click();
        return;
    }
    QAccessibleWidget::doAction(action);
}

QVariant SpokenAccessible::currentValue() const {
    // Gives the bar's value unrounded, unlike the spoken text: 41.6 stays 41.6. Without a bar the
    // QVariant is invalid.
    const Bar* bar = as_bar(object());
    return bar ? QVariant(bar->value()) : QVariant();
}

QVariant SpokenAccessible::maximumValue() const {
    // The range is fixed at 0 to 100, on the same percent scale as the spoken value.
    return 100.0;
}

QVariant SpokenAccessible::minimumValue() const {
    return 0.0;
}

QVariant SpokenAccessible::minimumStepSize() const {
    return 0.0;
}

}  // namespace brassvale
