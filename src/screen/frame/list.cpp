// The scrolling list of the current tab: rebuilding it, refreshing its rows and keeping the
// scroll position across rebuilds.

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "game/convert.h"
#include "screen/frame/main.h"
#include "screen/frame/press_guard.h"
#include "screen/stage/anvil_stage.h"
#include "screen/text/text_util.h"

namespace brassvale {

namespace {

constexpr double ROW_GAP = 10;
constexpr double SCROLL_BAR_W = 6;

}  // namespace

void Main::_build_list() {
    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->setAttribute(Qt::WA_TranslucentBackground);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setStyleSheet(QString());
    _list = new QWidget;
    _list->setAutoFillBackground(false);
    _list_box = new UnitBox(QBoxLayout::TopToBottom, _units, ROW_GAP, _list);
    _list_box->addStretch(1);
    _scroll->setWidget(_list);
    // The scroll area fills its widget by default; the forge shows through between the rows.
    _list->setAutoFillBackground(false);
    _scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    _right_box->addWidget(_scroll, 1);
    // A slim bar in the forge's colours; rebuilt only when the window height changes.
    auto style_bar = [this] {
        const int w = _units.px(SCROLL_BAR_W);
        _scroll->verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:vertical{background:transparent;width:%1px;margin:0;}"
                           "QScrollBar::handle:vertical{background:rgba(233,133,41,150);"
                           "border-radius:%2px;min-height:%3px;}"
                           "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                           "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
                .arg(w)
                .arg(w / 2)
                .arg(_units.px(40)));
    };
    style_bar();
    _scroll_bar_styler = style_bar;
    _build_list_input();
}

void Main::_add_row(QWidget* row) {
    // Rows go before the closing stretch, which keeps short lists at the top.
    _list_box->insertWidget(_list_box->count() - 1, row);
    _press_guard->watch(row);
    // Shown now rather than when the event loop gets to it, so the list lays out at once. Before
    // the window shows, a row waits for it: showing it now would lay it out for a width it does
    // not have, and the window shows it with itself.
    if (isVisible()) row->show();
}

void Main::_retire(QWidget* w) {
    // A row may be removed from inside its own button's press handler, so it is only hidden and
    // parked here now, and deleted once control is back in the event loop.
    w->hide();
    w->setParent(_graveyard);
    w->deleteLater();
}

void Main::_clear_list() {
    ++_list_builds;
    _after_first_paint = nullptr;
    _rows.clear();
    _press_guard->unwatch_all();
    while (_list_box->count() > 1) {
        QLayoutItem* item = _list_box->takeAt(0);
        if (QWidget* w = item->widget()) _retire(w);
        delete item;
    }
}

void Main::_rebuild_list() {
    const int scroll = _scroll->verticalScrollBar()->value();
    const bool outer = !_rebuilding;
    if (outer) _press_guard->note_places();
    _rebuilding = true;
    // A new list under a fading toast.
    if (_toast) _toast->forget_backdrop();
    _clear_list();
    if (_tab >= 0 && _tab < TAB_COUNT) {
        const auto& build = _tab_rows[static_cast<size_t>(_tab)];
        if (build) build();
    }
    _refresh_rows();
    _restore_scroll(scroll);
    if (!outer) return;
    _rebuilding = false;
    _list_input_rebuilt();
}

void Main::_restore_scroll(int value) {
    // Lay the new rows out now, so that the scroll range is that of the new list; the value is
    // then limited to it.
    _lay_out_list();
    QScrollBar* bar = _scroll->verticalScrollBar();
    bar->setValue(std::min(value, bar->maximum()));
}

void Main::_lay_out_list() {
    const int w = _scroll->viewport()->width();
    const int content = _list_box->hasHeightForWidth() ? _list_box->totalHeightForWidth(w)
                                                       : _list_box->totalSizeHint().height();
    _list->resize(w, std::max(content, _scroll->viewport()->height()));
}

void Main::_refresh_rows() {
    // What the rows showed until now, for presses that come before the player sees the change.
    if (!_rebuilding) _press_guard->note_places();
    // Indexed, so that an updater whose call rebuilds the list cannot break the loop.
    for (size_t i = 0; i < _rows.size(); ++i)
        _rows[i]();
}

void Main::_on_changed() {
    if (_tab == UPGRADES || _tab == GUILD || _tab == MAP)
        _rebuild_list();
    else
        _refresh_rows();
    _stage->_update_hammer_sprite();
    if (game.pending_offline && !dialog_open()) {
        const OfflineReport report = *game.pending_offline;
        game.pending_offline.reset();
        _show_offline(report);
    }
}

QString Main::_achievements_title() const {
    const int64_t n = game.achievement_count();
    const int64_t pct = round_to_int(static_cast<double>(n) * Game::ACHIEVEMENT_BONUS * 100);
    return QString::asprintf("Achievements  %lld/%lld  (+%lld%% income)", static_cast<long long>(n),
                             static_cast<long long>(Game::ACHIEVEMENTS.size()),
                             static_cast<long long>(pct));
}

}  // namespace brassvale
