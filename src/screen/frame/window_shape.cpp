// The screen's shape: one column in a portrait window, two side by side in a wide one, the
// stage's zoom for its room, and the list's place kept across a resize.

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "screen/frame/main.h"
#include "screen/stage/anvil_stage.h"

namespace brassvale {

void Main::_arrange() {
    const bool wide = width() > WIDE_RATIO * height();
    _wide = wide;
    _column_box->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Portrait: the list takes the height left under the stage. Wide: the list's column is as
    // wide as its rows want, and the header and the stage take the rest.
    _column_box->setStretchFactor(_left_column, wide ? 1 : 0);
    _column_box->setStretchFactor(_right_column, wide ? 0 : 1);
    _left_column->setSizePolicy(wide ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                                QSizePolicy::Preferred);
    _right_column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (wide) {
        _right_column->setFixedWidth(_units.px(WIDE_LIST_W));
    } else {
        _right_column->setMinimumWidth(0);
        _right_column->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    _stage->set_fill_height(wide);
    _left_box->setStretchFactor(_stage, wide ? 1 : 0);
    _column_box->activate();
}

void Main::_fit_stage_zoom() {
    double zoom = 1;
    if (_wide) {
        // The stage's room in the screen's units, at zoom 1.
        const double h = _units.units(_stage->height());
        const double w = _units.units(_stage->width());
        zoom = std::clamp(std::min(h / STAGE_ZOOM_H, w / STAGE_ZOOM_W), 1.0, STAGE_ZOOM_MAX);
    }
    if (std::abs(zoom - _stage_zoom) < 1e-9 &&
        std::abs(_stage_units.px_per_unit() - _units.px_per_unit() * zoom) < 1e-12)
        return;
    _stage_zoom = zoom;
    _stage_units = _units.zoomed(zoom);
    _stage->apply_units();
}

Main::ListAnchor Main::_list_anchor() const {
    const int value = _scroll->verticalScrollBar()->value();
    if (value <= 0) return {};
    for (int i = 0; i < _list_box->count(); ++i) {
        const QWidget* w = _list_box->itemAt(i)->widget();
        if (!w || w->isHidden()) continue;
        if (w->geometry().bottom() >= value) return {i, _units.units(value - w->y())};
    }
    return {};
}

void Main::_scroll_to(const ListAnchor& anchor) {
    if (anchor.row < 0 || anchor.row >= _list_box->count()) return;
    _list_box->activate();
    _lay_out_list();
    const QWidget* w = _list_box->itemAt(anchor.row)->widget();
    if (!w) return;
    QScrollBar* bar = _scroll->verticalScrollBar();
    bar->setValue(std::min(w->y() + _units.px(anchor.offset), bar->maximum()));
}

}  // namespace brassvale
