// The frame of the screen: building it, the per-frame work, the safe area, window resizing,
// the background and the back request.

#include "screen/frame/main.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <cmath>

#include "game/convert.h"
#include "screen/access/accessibility.h"
#include "screen/art/art_resources.h"
#include "screen/frame/press_guard.h"
#include "screen/stage/anvil_stage.h"
#include "screen/widgets/paint_bands.h"
#include "sfx/sfx.h"

namespace brassvale {

namespace {

// Between the header, the stage, the tab bar and the list, and between the two columns.
constexpr double COLUMN_GAP = 10;

}  // namespace

Main::Main(Game& game_, Sfx& sfx_, Vibrator& vibrator_, QWidget* parent)
    : QWidget(parent), game(game_), sfx(sfx_), vibrator(vibrator_) {
    _tab_rows = {[this] { _build_forge_rows(); }, [this] { _build_upgrade_rows(); },
                 [this] { _build_guild_rows(); }, [this] { _build_map_rows(); },
                 [this] { _build_smith_rows(); }, [this] { _build_deeper_rows(); }};
    if (height() > 0) _units.set_window_height(height());
    _stage_units = _units;
    // Before any widget is made, so that each meets a screen reader with its own interface.
    install_accessibility();
    // The background covers every pixel, so Qt need not clear beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Main::~Main() = default;

QSize Main::sizeHint() const {
    return {540, 960};
}

void Main::start() {
    if (_started) return;
    load_art_resources();
    _load_icons();
    _units.set_window_height(height() > 0 ? height() : sizeHint().height());
    _stage_units = _units;
    _compute_safe_area();

    _graveyard = new QWidget(this);
    _graveyard->hide();
    _column = new QWidget(this);
    _column_box = new UnitBox(QBoxLayout::TopToBottom, _units, COLUMN_GAP, _column);
    _left_column = new QWidget;
    _left_box = new UnitBox(QBoxLayout::TopToBottom, _units, COLUMN_GAP, _left_column);
    _right_column = new QWidget;
    _right_box = new UnitBox(QBoxLayout::TopToBottom, _units, COLUMN_GAP, _right_column);
    _column_box->addWidget(_left_column);
    _column_box->addWidget(_right_column, 1);
    _build_header();
    _build_hero();
    _build_tabs();
    _build_list();
    _build_overlay();
    _started = true;
    _arrange();
    _column->setGeometry(rect());
    // Built after the window may already be showing: children of a shown widget start hidden.
    _column->show();
    // From now on each new size of the stage sets its zoom.
    _stage->installEventFilter(this);
    _fit_stage_zoom();
    _compute_safe_area();

    _update_tab_styles();
    _rebuild_list();
    _press_guard->forget();
    _update_header();
    _connect_signals();
    _apply_settings();
    _after_start_dialogs();
}

void Main::_build_hero() {
    _stage = new AnvilStage(game, sfx, vibrator, _icons, _stage_units);
    _stage->_update_hammer_sprite();
    _stage->_update_goal();
    _left_box->addWidget(_stage);
}

void Main::_after_start_dialogs() {
    if (!game.pending_offline) return;
    const OfflineReport report = *game.pending_offline;
    game.pending_offline.reset();
    _show_offline(report);
}

void Main::_connect_signals() {
    // Scoped: the handlers go with this screen, so a model that outlives it (tests build several
    // screens on one model) never calls into a screen that is gone.
    const auto keep = [this](Connection c) { _connections.emplace_back(std::move(c)); };
    keep(game.changed.connect([this] { _on_changed(); }));
    // Strikes and events reach the stage in the order the model emits them.
    _stage->connect_signals();
    keep(game.toast.connect([this](const std::string& m) { show_toast(m); }));
    keep(game.achievement_unlocked.connect([this](const std::string& name) {
        sfx.play("prestige", -6, 1.3);
        show_toast(QString::asprintf("Achievement: %s  (+2%% income, +5 gems)", name.c_str()));
    }));
    keep(game.level_up.connect([this](int64_t level) {
        sfx.play("prestige", -4, 1.1);
        show_toast(QString::asprintf("Level %lld!  +1 skill point", static_cast<long long>(level)));
    }));
    keep(game.contract_changed.connect([this] {
        if (_tab == GUILD) _rebuild_list();
    }));
    keep(game.quests_changed.connect([this] {
        if (_tab == GUILD) _rebuild_list();
    }));
    keep(game.expedition_returned.connect([this](const std::string& name) {
        sfx.play("prestige", -4, 1.2);
        show_toast(QString::asprintf("%s: your crew is back! Collect on the MAP.", name.c_str()));
        if (_tab == MAP) _rebuild_list();
    }));
}

void Main::tick(double delta) {
    if (!_started) return;
    _update_header();
    _stage->tick(delta);
    // The income-boost text beside the rate.
    if (game.income_boost_t > 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "x2 income %llds",
                      static_cast<long long>(ceil_to_int(game.income_boost_t)));
        _boost_label->set_text_utf8(buf);
        if (_boost_label->isHidden()) _boost_label->show();
    } else if (!_boost_label->isHidden()) {
        _boost_label->hide();
    }
    // A little slack, so that frames of 1/60 s refresh on the twelfth and not the thirteenth.
    _refresh_t += delta;
    if (_refresh_t >= REFRESH_EVERY - 1e-9) {
        _refresh_t = 0;
        _refresh_rows();
        _update_tab_dots();
        _stage->_update_goal();
    }
    if (_back_t > 0) _back_t -= delta;
}

void Main::refresh_all() {
    if (!_started) return;
    _refresh_t = 0;
    _update_header();
    _refresh_rows();
    _update_tab_dots();
    _stage->_update_goal();
    update();
}

void Main::set_seen(bool seen) {
    setUpdatesEnabled(seen);
    if (seen) refresh_all();
}

void Main::on_back_requested() {
    if (dialog_open()) {
        _close_overlay();
        return;
    }
    if (_back_t > 0) {
        game.save_game();
        game.host().quit();
        return;
    }
    _back_t = BACK_WINDOW;
    show_toast(QString::fromUtf8(EXIT_HINT));
}

void Main::keyPressEvent(QKeyEvent* e) {
    // A held key repeats: one strike or choice per press.
    if (!e->isAutoRepeat() && _on_key(e->key())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool Main::_on_key(int key) {
    if (!_started) return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (dialog_open()) {
        // Nothing under the dialog takes keys; Enter answers it as its main button would.
        if (enter && _dialog_main) _dialog_main->click();
        return enter || key == Qt::Key_Space || (key >= Qt::Key_1 && key <= Qt::Key_6);
    }
    if (enter || key == Qt::Key_Space) {
        _stage->strike_anvil();
        return true;
    }
    if (key >= Qt::Key_1 && key < Qt::Key_1 + TAB_COUNT) {
        // As a press on the tab's button.
        _tab_buttons[static_cast<size_t>(key - Qt::Key_1)]->click();
        return true;
    }
    return false;
}

void Main::_load_icons() {
    _icons.load();
    // What the first frame shows decodes on a helper thread while the screen is built: the
    // header's currencies, the hammer, the FORGE rows, the anvil and the background.
    std::vector<Icons::Wanted> soon;
    for (std::string_view name : std::initializer_list<std::string_view>{
             "c_gold", "c_gem", "c_runestone", game.hammer().icon})
        soon.push_back({std::string(name), {}});
    for (const BuildingDef& b : Game::BUILDINGS)
        soon.push_back({std::string(b.icon), {}});
    soon.push_back({"hero_anvil", {}});
    if (!size().isEmpty()) soon.push_back({"bg_forge", size() * devicePixelRatioF()});
    _icons.prefetch(soon);
}

void Main::set_safe_area(QRect safe_px) {
    _safe_px = safe_px;
    _compute_safe_area();
    _layout_toast();
}

void Main::_compute_safe_area() {
    const int h = height();
    double top = 0;
    double bottom = 0;
    if (h > 0 && _safe_px.height() > 0 && _safe_px.height() < h) {
        top = _units.units(_safe_px.top());
        bottom = _units.units(h - (_safe_px.top() + _safe_px.height()));
    }
    _safe_top = std::max(top, MIN_SAFE_INSET);
    _safe_bottom = std::max(bottom, MIN_SAFE_INSET);
    if (_column_box) _column_box->set_unit_margins(SIDE_INSET, _safe_top, SIDE_INSET, _safe_bottom);
}

void Main::resizeEvent(QResizeEvent*) {
    // The list keeps showing the same row at its top, whatever the new shape.
    const ListAnchor anchor = _started ? _list_anchor() : ListAnchor{};
    const double was = _units.px_per_unit();
    _units.set_window_height(height());
    if (_started && std::abs(_units.px_per_unit() - was) > 1e-9) _apply_units();
    _compute_safe_area();
    if (!_started) return;
    // The rows move with the window's shape; the player sees that happen.
    _press_guard->forget();
    _arrange();
    _column->setGeometry(rect());
    _layout_overlay();
    _layout_toast();
    _scroll_to(anchor);
}

void Main::_apply_units() {
    // Every piece keeps its sizes in units; this turns them into pixels for the new height.
    apply_units_tree(this);
    _stage_units = _units.zoomed(_stage_zoom);
    _stage->apply_units();
    if (_scroll_bar_styler) _scroll_bar_styler();
    _compute_safe_area();
}

void Main::paintEvent(QPaintEvent* e) {
    if (!_painted) {
        _painted = true;
        // Queued: the first frame reaches the screen before the rest of the list is built.
        if (_after_first_paint)
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> task = std::move(_after_first_paint);
                _after_first_paint = nullptr;
                if (task) task();
            });
    }
    QPainter p(this);
    paint_background(p, e->region());
}

void Main::paint_background(QPainter& p, const QRegion& area) {
    // The background covers the window, keeping its aspect, centred. Read once per size,
    // straight at that size: the full picture is never held.
    const qreal dpr = devicePixelRatioF();
    const QSize want = size() * dpr;
    if (_bg_scaled.isNull() || _bg_scaled.size().expandedTo(want) != _bg_scaled.size() ||
        (_bg_scaled.width() != want.width() && _bg_scaled.height() != want.height())) {
        _bg_scaled = _icons.covering("bg_forge", want);
        _bg_scaled.setDevicePixelRatio(dpr);
    }
    const QSizeF s = _bg_scaled.deviceIndependentSize();
    const QPointF at((width() - s.width()) / 2, (height() - s.height()) / 2);
    p.save();
    paint_in_bands(area, dpr, [&](QRect band) {
        if (_bg_scaled.isNull()) {
            p.fillRect(band, qcolor(C_BG));
        } else {
            // Clipped rather than cut from the picture, so that every pixel comes out as a
            // paint of the whole picture makes it.
            p.setClipRect(band);
            p.drawPixmap(at, _bg_scaled);
        }
    });
    p.restore();
}

bool Main::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _dialog && e->type() == QEvent::LayoutRequest) _layout_overlay();
    if (watched == _stage && e->type() == QEvent::Resize) _fit_stage_zoom();
    return QWidget::eventFilter(watched, e);
}

}  // namespace brassvale
