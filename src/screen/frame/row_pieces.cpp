// The shared pieces every tab builds its rows from: pictures, texts, bars, panel looks, buttons
// with their buy looks, the standard row, section titles, info cards and the press pulse.

#include <QPropertyAnimation>

#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/widgets/gap.h"
#include "screen/widgets/ingot_chip.h"
#include "screen/widgets/reduce_motion.h"
#include "sfx/sfx.h"

namespace brassvale {

namespace {

constexpr double DESC_SIZE = 18;
constexpr double INFO_SIZE = 20;
constexpr double SECTION_SIZE = 26;
constexpr double SECTION_ICON = 34;
constexpr double BUY_BUTTON_H = 88;
// A pulse starts at 0.94 of full size and takes 150 ms to come back.
constexpr int PULSE_MS = 150;
constexpr double PULSE_FROM = 0.94;

// One numeral per mastery threshold.
constexpr std::array<const char*, Game::MILESTONES.size()> ROMAN = {
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

}  // namespace

// Null when the name has no picture or the picture cannot be read. The pixmap belongs to _icons,
// so the pointer must not be kept past a reload of the icons.
const QPixmap* Main::_icon(std::string_view name) const {
    return _icons.icon(name);
}

// Like the other makers here, it returns a widget without a parent. Adding it to a widget's layout
// gives it an owner; until then it is the caller's to delete.
Picture* Main::_tex(std::string_view name, double size) {
    return new Picture(_units, _icon(name), size);
}

Label* Main::_label(const QString& text, double size, Rgba color, Qt::Alignment align) {
    return new Label(_units, text, size, color, align);
}

// Returns the label it was given, so the call can be wrapped around _label() as _section does.
Label* Main::_outline(Label* label, double size) {
    label->set_outline(size);
    return label;
}

Bar* Main::_bar(Rgba color, double height) {
    return new Bar(_units, color, height);
}

QWidget* Main::_spacer(double w) {
    return new Gap(_units, w, 0);
}

// Makes a new look on every call; _flat_shared is the one that reuses looks.
Look Main::_flat(Rgba color, double radius, std::optional<Rgba> border, double border_w) {
    return std::make_shared<const PanelLook>(PanelLook{color, radius, border, border_w, 14, 10});
}

// Returns one look for each distinct set of arguments, so restyling many buttons allocates only
// for new combinations. Every argument is part of the key; a new one must join it, or looks that
// differ would share an entry. The vertical margin is fixed at 10 and needs no place there.
Look Main::_flat_shared(Rgba color, double radius, std::optional<Rgba> border, double border_w,
                        double margin_x) {
    // With no border, b is a default colour, so the key also carries 1 or 0 for whether there is
    // one. Without that flag, no border and a border of the default colour would give the same
    // key.
    const Rgba b = border.value_or(Rgba{});
    const std::array<double, 12> key = {
        color.r, color.g, color.b, color.a, radius,   border ? 1.0 : 0.0,
        b.r,     b.g,     b.b,     b.a,     border_w, margin_x};
    auto it = _style_cache.find(key);
    if (it == _style_cache.end())
        it = _style_cache
                 .emplace(key, std::make_shared<const PanelLook>(
                                   PanelLook{color, radius, border, border_w, margin_x, 10}))
                 .first;
    return it->second;
}

// The looks are given in the order normal, hover, pressed, disabled. It leaves buy_look alone, so
// _set_buy_style will not notice that its look was replaced.
void Main::_style_button(Button* b, Rgba color, double size, double radius) {
    b->set_looks(_flat_shared(color, radius), _flat_shared(lightened(color, 0.08), radius),
                 _flat_shared(darkened(color, 0.15), radius), _flat_shared(C_DISABLED, radius));
    b->set_text_colors(C_TEXT, C_MUTED);
    b->set_font_size(size);
}

// The caller fills column with the row's texts; its stretch of 1 gives it the width the icon
// leaves.
RowFrame Main::_row_frame(std::string_view icon_name, double icon_size) {
    RowFrame f;
    f.card = new Panel(_units, _flat_shared(C_PANEL, 14));
    f.row = new UnitBox(QBoxLayout::LeftToRight, _units, 14, f.card);
    f.icon = _tex(icon_name, icon_size);
    f.row->addWidget(f.icon, 0, Qt::AlignVCenter);
    f.column = new UnitBox(QBoxLayout::TopToBottom, _units, 4);
    f.row->addLayout(f.column, 1);
    return f;
}

// buy_look is still empty on the new button, so the first _set_buy_style always paints it.
Button* Main::_buy_button(double w) {
    auto* b = new Button(_units);
    _style_button(b, C_PANEL_DARK);
    b->size_units.w = w;
    b->size_units.h = BUY_BUTTON_H;
    b->apply_units();
    return b;
}

// buy_look has two layers: the outer one is empty until the first styling, the inner one is empty
// for unaffordable and holds the border colour for affordable. It lets repeated calls with nothing
// new return early.
void Main::_set_buy_style(Button* b, bool affordable, Rgba color) {
    const std::optional<Rgba> wanted = affordable ? std::optional<Rgba>(color) : std::nullopt;
    if (b->buy_look) {
        const std::optional<Rgba>& had = *b->buy_look;
        // Both must agree on having a colour before the channels are compared. Two unaffordable
        // states match at !wanted, so neither empty optional is dereferenced.
        const bool same = had.has_value() == wanted.has_value() &&
                          (!wanted || (had->r == wanted->r && had->g == wanted->g &&
                                       had->b == wanted->b && had->a == wanted->a));
        if (same) return;
    }
    // Read before the assignment below, after which it would always be true. The first styling is
    // thus not announced as a change of name.
    const bool had_look = b->buy_look.has_value();
    b->buy_look = wanted;
    // The weight tells it too, for eyes that cannot tell the border's colour.
    b->set_light_text(!affordable);
    // Its spoken name ends in whether it is affordable.
    if (had_look) name_changed(b);
    if (affordable) {
        b->set_normal_look(_flat_shared(C_PANEL_DARK, 14, color, 3));
        b->set_hover_look(_flat_shared(lightened(C_PANEL_DARK, 0.05), 14, color, 3));
        b->set_text_color(C_TEXT);
    } else {
        // One look for normal and hover, so an unaffordable button does not light up under the
        // pointer.
        const Look plain = _flat_shared(C_PANEL_DARK, 14);
        b->set_normal_look(plain);
        b->set_hover_look(plain);
        b->set_text_color(C_MUTED);
    }
}

Label* Main::_desc(const QString& text) {
    Label* l = _label(text, DESC_SIZE, C_MUTED);
    l->setWordWrap(true);
    return l;
}

// An empty icon_name leaves the picture out, and the title, with its stretch of 1, takes the full
// width.
QWidget* Main::_section(const QString& title, std::string_view icon_name) {
    auto* w = new QWidget;
    auto* box = new UnitBox(QBoxLayout::LeftToRight, _units, 10, w);
    box->set_unit_margins(4, 8, 0, 0);
    if (!icon_name.empty()) box->addWidget(_tex(icon_name, SECTION_ICON), 0, Qt::AlignVCenter);
    Label* text = _outline(_label(title, SECTION_SIZE, C_ACCENT));
    text->set_bold(true);
    text->set_cut(true);
    box->addWidget(text, 1);
    return w;
}

Panel* Main::_info_card(const QString& text) {
    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, 0, card);
    box->set_unit_margins(0, 8, 0, 8);
    Label* l = _label(text, INFO_SIZE, C_MUTED);
    l->setWordWrap(true);
    box->addWidget(l);
    return card;
}

// Each widget keeps a single animation, made at its first pulse and found again by its name. Null,
// a widget without a "scale" property and reduced motion all leave the widget as it is.
void Main::_pulse(QWidget* c) {
    // Buttons and panels draw themselves at their "scale"; the pulse springs it back to 1.
    if (!c || c->metaObject()->indexOfProperty("scale") < 0) return;
    if (reduce_motion(game.settings)) return;
    // Direct children only, so that a panel does not pick up the animation of a button inside it.
    auto* anim =
        c->findChild<QPropertyAnimation*>(QStringLiteral("pulse"), Qt::FindDirectChildrenOnly);
    if (!anim) {
        anim = new QPropertyAnimation(c, "scale", c);
        anim->setObjectName(QStringLiteral("pulse"));
        anim->setDuration(PULSE_MS);
        anim->setStartValue(PULSE_FROM);
        anim->setEndValue(1.0);
        // OutBack runs slightly past the end value before settling, which gives the spring.
        anim->setEasingCurve(QEasingCurve::OutBack);
    }
    // start() does nothing on an animation already running, so a quick second press has to stop it
    // first to begin again from 0.94.
    anim->stop();
    c->setProperty("scale", PULSE_FROM);
    anim->start();
}

// The sound plays even when there is no button to show the refusal on.
void Main::_refuse(Button* pressed) {
    sfx.play("nope");
    if (pressed) pressed->refuse();
}

QWidget* Main::_ingot_chip(const MetalDef& m, double size) {
    return new IngotChip(_units, m.color, size);
}

// Clamps n to the table, so 0 gives "I", 4 gives "IV" and 13 gives "XII". ROMAN takes its length
// from MILESTONES, so a threshold added there needs a numeral too, or its slot holds a null
// pointer.
QString Main::_roman(int64_t n) {
    const int64_t last = static_cast<int64_t>(ROMAN.size());
    const int64_t i = n < 1 ? 1 : (n > last ? last : n);
    return QString::fromLatin1(ROMAN[static_cast<size_t>(i - 1)]);
}

}  // namespace brassvale
