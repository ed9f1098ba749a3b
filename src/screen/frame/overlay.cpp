// The dialog overlay: the dim layer that closes a dialog when pressed, the centred panel that
// holds it, and the yes/no confirmation.

#include <QScrollArea>
#include <QScrollBar>

#include "screen/frame/main.h"

namespace brassvale {

namespace {

constexpr double DIALOG_RADIUS = 22;
constexpr double DIALOG_BORDER = 2;
constexpr double DIALOG_MARGIN_X = 24;
constexpr double DIALOG_MARGIN_Y = 18;  // added to the look's own 10
constexpr double CONFIRM_TEXT = 26;
constexpr double CONFIRM_BUTTON_H = 76;
constexpr double CONFIRM_BUTTON_FONT = 24;

}  // namespace

void Main::_build_overlay() {
    _overlay = new QWidget(this);
    _dim = new DimLayer(_overlay);
    connect(_dim, &DimLayer::pressed, this, [this] { _close_overlay(); });
    _dialog = new Panel(
        _units, _flat_shared(C_PANEL_DARK, DIALOG_RADIUS, C_ACCENT, DIALOG_BORDER, DIALOG_MARGIN_X),
        _overlay);
    _dialog_box = new UnitBox(QBoxLayout::TopToBottom, _units, 0, _dialog);
    _dialog_box->set_unit_margins(0, DIALOG_MARGIN_Y, 0, DIALOG_MARGIN_Y);
    _dialog->installEventFilter(this);
    _overlay->hide();

    _toast = new ToastView(_units, _flat_shared(C_PANEL_DARK, 16, C_ACCENT, 2, 22), this);
    _toast->hide();
    _toast->set_backdrop_check([this] { return _toast_over_still_list(); });
    // The list moving under a fading toast (a drag, a flick gliding on, a jump to a row).
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, _toast,
            &ToastView::forget_backdrop);
    _build_toast_animation();
}

bool Main::dialog_open() const {
    return _overlay && !_overlay->isHidden();
}

void Main::_open_overlay(QWidget* content, QAbstractButton* main_button) {
    // One dialog at a time: a new one replaces the old.
    if (_dialog_content) _retire(_dialog_content);
    _dialog_content = content;
    _dialog_main = main_button;
    if (_toast) _toast->forget_backdrop();
    _dialog_box->addWidget(content);
    content->show();
    _overlay->show();
    _overlay->raise();
    // The toast stays readable above dialogs.
    _toast->raise();
    _layout_overlay();
}

void Main::_close_overlay() {
    if (!_overlay) return;
    _overlay->hide();
    if (_toast) _toast->forget_backdrop();
    if (_dialog_content) _retire(_dialog_content);
    _dialog_content = nullptr;
    _dialog_main = nullptr;
}

void Main::_layout_overlay() {
    if (!_overlay) return;
    _overlay->setGeometry(rect());
    _dim->setGeometry(_overlay->rect());
    if (!_dialog_content) return;
    const int w = std::min(_units.px(DIALOG_WIDTH), width() - 2 * _units.px(SIDE_INSET));
    int h = _dialog->heightForWidth(w);
    if (h < 0) h = _dialog->sizeHint().height();
    h = std::min(h, height());
    // The panel grows equally up and down from the centre of the screen.
    _dialog->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void Main::_confirm(const QString& text, std::function<void()> on_yes) {
    auto* box = new QWidget;
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, 26, box);
    Label* question = _label(text, CONFIRM_TEXT, C_TEXT, Qt::AlignCenter);
    question->setWordWrap(true);
    col->addWidget(question);
    auto* buttons = new UnitBox(QBoxLayout::LeftToRight, _units, 16);
    auto* cancel = new Button(_units, QStringLiteral("Cancel"));
    auto* yes = new Button(_units, QStringLiteral("Yes"));
    for (auto [b, color] : {std::pair{cancel, C_PANEL}, std::pair{yes, C_ACCENT}}) {
        _style_button(b, color, CONFIRM_BUTTON_FONT, 16);
        b->size_units.h = CONFIRM_BUTTON_H;
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->apply_units();
        buttons->addWidget(b, 1);
    }
    col->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, [this] { _close_overlay(); });
    connect(yes, &QAbstractButton::clicked, this, [this, on_yes = std::move(on_yes)] {
        // The dialog is closed first, so that on_yes may open another.
        const std::function<void()> run = on_yes;
        _close_overlay();
        if (run) run();
    });
    _open_overlay(box, yes);
}

}  // namespace brassvale
