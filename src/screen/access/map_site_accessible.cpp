/*
 * Answers for one map site, which has no widget of its own: its name, place and checked state are
 * worked out from the map view on each call. The view is held through a QPointer and tested before
 * use, so an interface that outlives it gives empty answers and reports itself invalid. A press
 * goes to the view's on_pick.
 */
#include "screen/access/map_site_accessible.h"

#include <QWidget>
#include <QWindow>

#include "fmt/fmt.h"

namespace brassvale {

MapSiteAccessible::MapSiteAccessible(MapView* view, const ExpeditionDef& site)
    : view_(view), site_(site) {}

bool MapSiteAccessible::isValid() const {
    return !view_.isNull();
}

QWindow* MapSiteAccessible::window() const {
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MapSiteAccessible::parent() const {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QString MapSiteAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !view_) return {};
    // The length is passed along, so the name needs no terminating zero.
    const QString name =
        QString::fromUtf8(site_.name.data(), static_cast<qsizetype>(site_.name.size()));
    switch (view_->site_look(site_).state) {
        case MapView::SiteState::back:
            return name + QStringLiteral(", crew back, ready to collect");
        case MapView::SiteState::out: {
            const Game& g = view_->game();
            const auto run = g.expedition_running(site_.id);
            // The site's state and its run are asked for separately; when no run is found, the
            // time left counts as 0.
            const double left = run ? g.expedition_left(*run) : 0;
            return name + QStringLiteral(", crew out, back in ") +
                   QString::fromStdString(Fmt::duration(left));
        }
        case MapView::SiteState::available:
            return name + QStringLiteral(", open");
        case MapView::SiteState::locked:
            return name + QStringLiteral(", unlocks at level %1").arg(site_.level);
    }
    return name;
}

QRect MapSiteAccessible::rect() const {
    if (!view_) return {};
    // The square around the site's centre, in screen coordinates. toAlignedRect rounds outwards: a
    // radius of 10 about x = 100.5 spans 90.5 to 110.5 and becomes 90 to 111, so no part is cut
    // off.
    const double r = view_->units().pxf(MapView::PICK_RADIUS);
    const QPointF c = view_->mapToGlobal(view_->site_point(site_));
    return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).toAlignedRect();
}

QAccessible::Role MapSiteAccessible::role() const {
    // Goes with the checkable state below: the site whose id the view has selected is the checked
    // one.
    return QAccessible::RadioButton;
}

QAccessible::State MapSiteAccessible::state() const {
    QAccessible::State st;
    if (!view_) {
        st.invalid = true;
        return st;
    }
    st.checkable = true;
    st.checked = view_->selected() == site_.id;
    st.invisible = !view_->isVisible();
    return st;
}

void* MapSiteAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The cast must come before the pointer turns into void*. With two base classes the action
    // part lies at another address than the object's start, and the caller casts the result
    // straight back to the action interface.
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
}

QStringList MapSiteAccessible::actionNames() const {
    return {pressAction()};
}

// Does nothing for other actions, for a view that is gone or when no on_pick is set.
void MapSiteAccessible::doAction(const QString& action) {
    // As a tap on the site: the tab shows its expedition, rebuilding the map with it.
    if (action == pressAction() && view_ && view_->on_pick) view_->on_pick(site_.id);
}

}  // namespace brassvale
