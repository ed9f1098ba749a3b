#include "screen/access/accessibility.h"

#include <QAccessible>
#include <QString>

#include "screen/access/anvil_accessible.h"
#include "screen/access/map_accessible.h"
#include "screen/access/spoken_accessible.h"
#include "screen/frame/records_graph.h"
#include "screen/stage/anvil_stage.h"
#include "screen/tabs/map_view.h"
#include "screen/widgets/bar.h"
#include "screen/widgets/button.h"
#include "screen/widgets/label.h"
#include "screen/widgets/toast_view.h"
#include "screen/widgets/toggle_switch.h"

namespace brassvale {

namespace {

// Asked with each class name of an object, most derived first; answers for the kit's own
// classes, so their interface is the same whenever it was first asked for.
QAccessibleInterface* screen_accessible(const QString& class_name, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    const auto is = [&class_name](const QMetaObject& mo) {
        return class_name == QLatin1String(mo.className());
    };
    if (is(AnvilStage::staticMetaObject)) return new AnvilAccessible(static_cast<AnvilStage*>(w));
    if (is(MapView::staticMetaObject)) return new MapAccessible(static_cast<MapView*>(w));
    if (is(Button::staticMetaObject) || is(ToggleSwitch::staticMetaObject) ||
        is(Label::staticMetaObject) || is(Bar::staticMetaObject) ||
        is(ToastView::staticMetaObject) || is(RecordsGraph::staticMetaObject))
        return new SpokenAccessible(w);
    return nullptr;
}

}  // namespace

void install_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(screen_accessible);
        return true;
    }();
    (void)installed;
}

}  // namespace brassvale
