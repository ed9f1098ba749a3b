/*
 * Answers a screen reader from the game's state at the moment it asks, keeping no copy, and passes
 * its actions on to the stage. event_catchable() decides both the description and whether a catch
 * is offered, so the two agree.
 */
#include "screen/access/anvil_accessible.h"

#include <cmath>

#include "game/game.h"
#include "screen/stage/anvil_stage.h"

namespace brassvale {

AnvilAccessible::AnvilAccessible(AnvilStage* stage)
    : QAccessibleWidget(stage, QAccessible::Button, QStringLiteral("Anvil")) {}

AnvilStage* AnvilAccessible::stage() const {
    // The cast holds because the constructor accepts nothing but an AnvilStage.
    return static_cast<AnvilStage*>(widget());
}

QString AnvilAccessible::catchAction() {
    return QStringLiteral("Catch");
}

QString AnvilAccessible::text(QAccessible::Text t) const {
    const Game& g = stage()->game();
    switch (t) {
        case QAccessible::Name:
            return QStringLiteral("Anvil");
        case QAccessible::Value: {
            // A combo of 1 or less reads as none. A combo of 12 with a multiplier of 1.5 reads
            // "combo 12, 1.50 times".
            QString v = g.combo > 1
                            ? QString::asprintf("combo %lld, %.2f times",
                                                static_cast<long long>(g.combo), g.combo_mult())
                            : QStringLiteral("no combo");
            // Rounded up, so the last 0.2 seconds read as 1 and not as 0 while Hot Iron still
            // runs.
            if (g.hot_iron_t > 0)
                v += QStringLiteral(", Hot Iron %1 seconds")
                         .arg(static_cast<long long>(std::ceil(g.hot_iron_t)));
            return v;
        }
        case QAccessible::Description:
            if (stage()->event_catchable())
                return g.pending_event == "gemvein"
                           ? QStringLiteral("A gem vein drifts by: catch it before it drifts away")
                           : QStringLiteral("A caravan passes: catch it for gold or double income");
            return QStringLiteral("Strike in rhythm as the ring closes on the anvil");
        default:
            return QAccessibleWidget::text(t);
    }
}

QStringList AnvilAccessible::actionNames() const {
    // Built anew on each call, since the catch comes and goes with the event. The base's own
    // actions are not listed, though doAction still hands them on.
    QStringList names{pressAction()};
    if (stage()->event_catchable()) names << catchAction();
    return names;
}

QString AnvilAccessible::localizedActionDescription(const QString& action) const {
    if (action == pressAction()) return QStringLiteral("Strikes the anvil");
    if (action == catchAction()) return QStringLiteral("Catches the passing event");
    return QAccessibleWidget::localizedActionDescription(action);
}

void AnvilAccessible::doAction(const QString& action) {
    if (action == pressAction())
        stage()->strike_anvil();
    else if (action == catchAction())
        stage()->catch_event();
    else
        QAccessibleWidget::doAction(action);
}

}  // namespace brassvale
