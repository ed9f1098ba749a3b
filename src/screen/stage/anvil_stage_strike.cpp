// Strike feedback on the anvil stage: sound, vibration, the hammer's swing, the anvil's squash
// and glow, sparks, the tally of ordinary strikes and the texts that float on their own.
#include <QPropertyAnimation>
#include <algorithm>
#include <cctype>

#include "fmt/fmt.h"
#include "game/game.h"
#include "platform/vibrator.h"
#include "screen/stage/anvil_stage.h"
#include "screen/stage/anvil_stage_layout.h"
#include "screen/text/text_util.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "screen/widgets/reduce_motion.h"
#include "sfx/sfx.h"

namespace brassvale {

using namespace stage;

namespace {

// With reduced motion: a handful of sparks, and texts that drift a little and fade soon.
constexpr int CALM_SPARKS = 6;
constexpr double CALM_RISE = 16;
constexpr int CALM_MS = 450;

}  // namespace

void AnvilStage::_on_tapped(double amount, bool crit) {
    const QSizeF stage = _stage_units();
    const QPointF pos = last_press_.value_or(QPointF(stage.width() / 2, stage.height() / 2));

    const double combo = static_cast<double>(std::min<int64_t>(game_.combo, 50));
    const double pitch = 0.9 + 0.2 * rng.randf() + combo * 0.006;
    if (crit)
        sfx_.play("crit", 0, pitch);
    else
        sfx_.play("clink", -4, pitch);
    if (game_.setting("vibrate")) vibrator_.vibrate(crit ? 30 : 12);

    const bool calm = reduce_motion(game_.settings);
    if (!calm) {
        _swing_hammer();
        // Squash and glow; a later strike restarts both.
        squash_->stop();
        anvil_scale_->set_value(crit ? QPointF(1.07, 0.92) : QPointF(1.04, 0.96));
        squash_->setStartValue(anvil_scale_->value());
        squash_->start();
    }
    glow_fade_->stop();
    glow_->set_value(crit ? 0.22 : 0.08);
    glow_fade_->setStartValue(glow_->value());
    glow_fade_->start();
    // As the next frame would: a strike that only holds a long combo's glow changes no pixel
    // of it.
    _keep_combo_glow();

    const int sparks = calm ? CALM_SPARKS : crit ? 48 : game_.hot_iron_t > 0 ? 28 : 20;
    sparks_.restart(_ring_center() - QPointF(0, SPARKS_ABOVE_RING), sparks);

    if (crit)
        _float_text(pos, QStringLiteral("CRIT  +") + qstr(Fmt::num(amount)), 30, C_RUNE);
    else
        _add_to_tally(amount);
    // Shown from the next paint on, with where it all was repainted too.
    _show_pieces();
}

void AnvilStage::_swing_hammer() {
    swing_->stop();
    hammer_rotation_->set_value(HAMMER_HIT);
    swing_->start();
}

void AnvilStage::_add_to_tally(double amount) {
    if (tally_ == nullptr) {
        const QSizeF stage = _stage_units();
        tally_ = &_take_float();
        tally_amount_ = 0;
        tally_->show(QString(),
                     QRectF(stage.width() / 2 - TALLY_W / 2, TALLY_TOP, TALLY_W, TALLY_H),
                     _outlined(30, C_GOLD), units_, _dpr());
    }
    tally_amount_ += amount;
    tally_->set_text(QStringLiteral("+") + qstr(Fmt::num(tally_amount_)), _outlined(30, C_GOLD),
                     units_, _dpr());
    // Every ordinary strike restarts the wait.
    tally_t_ = 0.7;
    if (!reduce_motion(game_.settings)) tally_->pulse(1.18, 120);
}

void AnvilStage::_release_tally() {
    if (tally_ == nullptr) return;
    if (reduce_motion(game_.settings))
        tally_->rise_and_fade(CALM_RISE, CALM_MS, 0, CALM_MS);
    else
        tally_->rise_and_fade(60, 600, 100, 600);
    tally_ = nullptr;
}

void AnvilStage::_float_text(QPointF pos, const QString& text, int size, Rgba color, double rise) {
    const QSizeF stage = _stage_units();
    double left = pos.x() - FLOAT_W / 2 + rng.randf_range(-FLOAT_JITTER, FLOAT_JITTER);
    // The right limit first, so that a stage too narrow for both keeps the left one.
    left = std::max(FLOAT_MIN_LEFT, std::min(left, stage.width() - FLOAT_RIGHT_ROOM));
    FloatText& f = _take_float();
    f.show(text, QRectF(left, pos.y() - 30, FLOAT_W, FLOAT_H), _outlined(size, color), units_,
           _dpr());
    if (reduce_motion(game_.settings))
        f.rise_and_fade(std::min(rise, CALM_RISE), CALM_MS, 0, CALM_MS);
    else
        f.rise_and_fade(rise, 800, 250, 800);
}

namespace {

// The texts a strike shows, by size and outline, and the characters they are written with:
// the tally and a critical strike's amount in any notation, the combo's readout, a perfect
// strike's word.
struct StrikeText {
    int size;
    double outline;
    QString chars;
};

QString amount_chars() {
    QString chars = QStringLiteral("+-.0123456789eCRIT");
    for (const std::string_view suffix : Fmt::SUFFIX)
        for (const char c : suffix)
            if (!chars.contains(QLatin1Char(c))) chars += QLatin1Char(c);
    return chars;
}

const std::array<StrikeText, 3>& strike_texts() {
    static const std::array<StrikeText, 3> texts = {{
        {30, AnvilStage::TEXT_OUTLINE, amount_chars()},
        {COMBO_FONT, COMBO_OUTLINE, QStringLiteral("COMBO x.0123456789")},
        {22, AnvilStage::TEXT_OUTLINE, QStringLiteral("PERFECT!")},
    }};
    return texts;
}

// Masks made in a frame: each costs about a tenth of a millisecond.
constexpr int GLYPHS_PER_FRAME = 8;

}  // namespace

void AnvilStage::_prepare_glyphs(double delta) {
    // Not at once: the window's first frames finish building what they do not show.
    if (glyphs_wait_ > 0) {
        glyphs_wait_ -= delta;
        return;
    }
    const double unit = units_.pxf(1);
    const qreal dpr = _dpr();
    if (unit != glyphs_prepared_unit_ || dpr != glyphs_prepared_dpr_) {
        // Another size of font: its masks are all to be made.
        glyphs_prepared_ = 0;
        glyphs_prepared_unit_ = unit;
        glyphs_prepared_dpr_ = dpr;
    }
    const auto& texts = strike_texts();
    int budget = GLYPHS_PER_FRAME;
    while (glyphs_prepared_ < texts.size() && budget > 0) {
        const StrikeText& t = texts[glyphs_prepared_];
        const TextLook look = _outlined(t.size, C_TEXT, t.outline);
        if (!glyphs_.prepare(look.font, dpr, look.outline_px, t.chars, budget)) return;
        ++glyphs_prepared_;
    }
}

FloatText& AnvilStage::_take_float() {
    // A faded text is used again and moves to the end, so the list stays oldest first.
    const auto free = std::find_if(floats_.begin(), floats_.end(), [this](const auto& f) {
        return !f->live() && f.get() != tally_;
    });
    if (free != floats_.end()) {
        std::rotate(free, free + 1, floats_.end());
        return *floats_.back();
    }
    floats_.push_back(std::make_unique<FloatText>(this));
    return *floats_.back();
}

void AnvilStage::_on_perfect(const std::string& ingot) {
    QString text = QStringLiteral("PERFECT!");
    Rgba color = PERFECT_TEXT;
    if (!ingot.empty() && game_.metal_index(ingot) >= 0) {
        const MetalDef& m = game_.metal(ingot);
        std::string name(m.name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        text += QStringLiteral("  +1 ") + qstr(name) + QStringLiteral(" ingot");
        color = lightened(m.color, 0.3);
    }
    _float_text(_ring_center() + QPointF(0, 20), text, 22, color, 35);
    sfx_.play("coin", -6, 1.6);
    if (glow_->value() < 0.14) glow_->set_value(0.14);
    _show_pieces();
}

QString AnvilStage::tally_text() const {
    return tally_ != nullptr ? tally_->text() : QString();
}

std::vector<AnvilStage::FloatView> AnvilStage::floating_texts() const {
    std::vector<FloatView> out;
    for (const auto& f : floats_) {
        if (!f->live()) continue;
        out.push_back(
            {f->text(), f->color(), f->box(), f->opacity(), f->scale(), f.get() == tally_});
    }
    return out;
}

void AnvilStage::connect_signals() {
    connections_.clear();
    connections_.emplace_back(
        game_.tapped.connect([this](double amount, bool crit) { _on_tapped(amount, crit); }));
    connections_.emplace_back(
        game_.perfect_strike.connect([this](const std::string& ingot) { _on_perfect(ingot); }));
    connections_.emplace_back(
        game_.event_started.connect([this](const std::string& kind) { _on_event_started(kind); }));
    connections_.emplace_back(
        game_.event_ended.connect([this](const std::string& kind) { _on_event_ended(kind); }));
}

}  // namespace brassvale
