// The MAP tab: the drawn map of the depths with its five expedition sites, and under it the
// card of the chosen site, whose one button sends a crew, tells the time left or collects.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/stage/anvil_stage.h"
#include "screen/tabs/map_view.h"
#include "screen/text/text_util.h"
#include "sfx/sfx.h"

namespace brassvale {

namespace {

constexpr double CARD_BORDER = 2;
constexpr double CARD_GAP = 8;
constexpr double NAME_SIZE = 26;
constexpr double LINE_SIZE = 18;
constexpr double SUPPLY_CHIP = 24;
constexpr double PROGRESS_H = 8;
constexpr double ACTION_H = 76;

// "Brings back: gold (60s of income), 1-2 gems, 10 copper ingots, 4 tin ingots."
std::string rewards_text(const Game& game, const ExpeditionDef& e) {
    const ExpeditionReward& r = e.reward;
    char buf[160];
    // The seconds of income are cut to a whole number, so 60.9 reads as 60. The gems are always
    // written as a range, even when both ends are equal.
    std::snprintf(buf, sizeof buf, "Brings back: gold (%llds of income), %lld-%lld gems",
                  static_cast<long long>(trunc_to_int(r.gold_s)), static_cast<long long>(r.gems.lo),
                  static_cast<long long>(r.gems.hi));
    std::string text = buf;
    // buf is reused for each piece and its content appended to text at once, so the sentence may
    // grow beyond the buffer while a single piece may not.
    for (const auto& [metal_id, n] : r.ingots) {
        std::snprintf(buf, sizeof buf, ", %lld %s ingots", static_cast<long long>(n),
                      lowercase(game.metal(metal_id).name).c_str());
        text += buf;
    }
    // A runestone range takes precedence over a chance, and the two are never shown together. A
    // range from 0 to 1 still counts, because the upper end is tested. With neither, runestones
    // are not mentioned.
    if (r.runes.hi > 0) {
        std::snprintf(buf, sizeof buf, ", %lld-%lld runestones", static_cast<long long>(r.runes.lo),
                      static_cast<long long>(r.runes.hi));
        text += buf;
    } else if (r.rune_chance > 0) {
        // A chance of 0.25 becomes 25 here; the doubled percent sign prints one.
        std::snprintf(buf, sizeof buf, ", %lld%% chance of a runestone",
                      static_cast<long long>(trunc_to_int(r.rune_chance * 100)));
        text += buf;
    }
    text += ".";
    return text;
}

}  // namespace

// Map and card both start from _map_sel, so they agree on the chosen site as long as they are
// built together. That is why a pick rebuilds the list instead of changing one of them.
void Main::_build_map_rows() {
    _add_row(_build_map());
    _add_row(_build_expedition_card(game.expedition(_map_sel)));
}
QWidget* Main::_build_map() {
    // The map takes the selection as its own string, so a later change of _map_sel does not move
    // the halo of a map already built.
    auto* map = new MapView(game, _icons, _units, _map_sel);
    // The stage's clock: one program clock for everything that moves on screen.
    map->clock_ms = [this] { return _stage->clock_ms(); };
    // The id is copied into _map_sel before the rebuild, which replaces the very map that is
    // calling. The rebuild therefore comes last, with nothing of the map used after it.
    map->on_pick = [this](std::string_view id) {
        _map_sel = std::string(id);
        sfx.play("clink", -8, 1.1);
        _rebuild_list();
    };
    // The halo, rings and arcs follow the clock and the crews five times a second.
    _rows.push_back([map] { map->update(); });
    return map;
}

QWidget* Main::_build_expedition_card(const ExpeditionDef& e) {
    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14, C_GOLD, CARD_BORDER));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, CARD_GAP, card);

    auto* head = new UnitBox(QBoxLayout::LeftToRight, _units, 10);
    Label* name = _outline(_label(qstr(e.name), NAME_SIZE, C_GOLD), 3);
    name->set_bold(true);
    Label* crew = _label(QString(), LINE_SIZE, C_MUTED, Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(name, 1);
    head->addWidget(crew);
    box->addLayout(head);

    box->addWidget(_desc(qstr(e.desc)));
    Label* trip =
        _label(QString::asprintf("Trip: %s.  Unlocks at level %lld.", Fmt::duration(e.secs).c_str(),
                                 static_cast<long long>(e.level)),
               LINE_SIZE, C_MUTED);
    trip->setWordWrap(true);
    box->addWidget(trip);

    auto* supplies = new UnitBox(QBoxLayout::LeftToRight, _units, 6);
    supplies->addWidget(_label(QStringLiteral("Supplies:"), LINE_SIZE, C_MUTED));
    // Beside each metal, what the player holds of it, as the contract cards show it.
    std::vector<std::pair<std::string_view, Label*>> held;
    // The catalogue is the outer loop, so the metals appear in its order whatever the order of the
    // supplies. A supply whose id is not in the catalogue gets no entry.
    for (const MetalDef& m : Game::METALS) {
        for (const auto& [metal_id, n] : e.supplies.ingots) {
            if (metal_id != m.id) continue;
            supplies->addWidget(_spacer(4));
            supplies->addWidget(_ingot_chip(m, SUPPLY_CHIP), 0, Qt::AlignVCenter);
            Label* count = _label(
                QString::asprintf("%lld %s", static_cast<long long>(n), lowercase(m.name).c_str()),
                LINE_SIZE, m.color);
            count->set_bold(true);
            supplies->addWidget(count);
            Label* have = _label(QString(), LINE_SIZE, C_MUTED);
            supplies->addWidget(have);
            // Pairs each label with its metal, so the refresh can update the stock without walking
            // the supplies again.
            held.emplace_back(m.id, have);
        }
    }
    supplies->addWidget(_spacer(4));
    // Stays empty until the refresh, because the game works out the gold price of the supplies
    // anew each time.
    Label* gold = _label(QString(), LINE_SIZE, C_GOLD);
    gold->set_bold(true);
    supplies->addWidget(gold);
    supplies->addStretch(1);
    box->addLayout(supplies);

    box->addWidget(_desc(QString::fromStdString(rewards_text(game, e))));
    Bar* progress = _bar(C_GEM, PROGRESS_H);
    box->addWidget(progress);
    auto* action = new Button(_units);
    _style_button(action, C_PANEL_DARK);
    action->size_units.h = ACTION_H;
    action->apply_units();
    box->addWidget(action);

    // e is a row of the catalogue, which outlives every card.
    const ExpeditionDef* ep = &e;
    speak(progress, [] { return QStringLiteral("Trip"); });
    speak(action, [this, ep, action] {
        // The button tells what a press does; the site's name tells where.
        QString s = action->text() + QStringLiteral(", ") + qstr(ep->name);
        // Supplies are mentioned only when nothing else stands in the way: no trip running here,
        // the level reached and a crew free. Otherwise the button's own text already gives the
        // reason.
        if (!game.expedition_running(ep->id) && game.level >= ep->level &&
            static_cast<int64_t>(game.expeditions.size()) < game.crew_slots())
            s += game.can_send(*ep) ? QStringLiteral(", supplies ready")
                                    : QStringLiteral(", supplies missing");
        return s;
    });
    connect(action, &QAbstractButton::clicked, this, [this, ep, action] {
        const ExpeditionDef& x = *ep;
        // One button serves both ends of a trip: a running expedition is claimed, otherwise a crew
        // is sent. An empty message means nothing was collected; the send branch is then not tried
        // and control falls to the refusal.
        if (const auto run = game.expedition_running(x.id)) {
            const std::string msg = game.claim_expedition(run);
            if (!msg.empty()) {
                sfx.play("prestige", -2, 1.2);
                show_toast(QString::asprintf("%s: %s", std::string(x.name).c_str(), msg.c_str()));
                return;
            }
        } else if (game.send_expedition(x)) {
            sfx.play("buy", 0, 1);
            show_toast(
                QString::asprintf("Your crew sets off for the %s.", std::string(x.name).c_str()));
            return;
        }
        // Reached by a claim that brought nothing and by a crew that could not be sent.
        _refuse(action);
    });

    // held is captured by value, since the local list ends with this method while the labels in it
    // live on in the card.
    _rows.push_back([this, ep, crew, gold, held, progress, action] {
        const ExpeditionDef& x = *ep;
        char buf[64];
        const auto out = static_cast<int64_t>(game.expeditions.size());
        const int64_t crews = game.crew_slots();
        std::snprintf(buf, sizeof buf, "Crew %lld/%lld out", static_cast<long long>(out),
                      static_cast<long long>(crews));
        crew->set_text_utf8(buf);
        for (const auto& [metal_id, have] : held) {
            std::snprintf(buf, sizeof buf, "(have %lld)",
                          static_cast<long long>(game.ingots_of(metal_id)));
            have->set_text_utf8(buf);
        }
        const double g = game.expedition_supply_gold(x);
        gold->set_text_utf8(g > 0 ? Fmt::num(g) + " gold" : std::string());

        const auto run = game.expedition_running(x.id);
        // isHidden() equals the running state exactly when the two disagree: hidden during a trip,
        // or shown without one. The bar is thus switched only on a change, not at each refresh.
        if (progress->isHidden() == static_cast<bool>(run)) progress->setVisible(bool(run));
        if (run) {
            const double left = game.expedition_left(*run);
            // With 90 of 360 seconds left the bar stands at 75. A trip without a length counts as
            // complete.
            progress->set_value(x.secs > 0 ? (1 - left / x.secs) * 100 : 100);
            // A running trip is handled before the level and crew tests, so it can be collected
            // even while all crews are out.
            if (left <= 0) {
                action->set_text_utf8("COLLECT");
                _set_buy_style(action, true, C_GEM);
            } else {
                action->set_text_utf8("Back in " + Fmt::duration(left));
                _set_buy_style(action, false);
            }
        } else if (game.level < x.level) {
            // The level comes before the crew count, so a locked site names its level even when no
            // crew is free.
            std::snprintf(buf, sizeof buf, "Reach level %lld", static_cast<long long>(x.level));
            action->set_text_utf8(buf);
            _set_buy_style(action, false);
        } else if (out >= crews) {
            action->set_text_utf8("All crews are out");
            _set_buy_style(action, false);
        } else {
            action->set_text_utf8("SEND CREW");
            // Missing supplies change only the style; the wording stays, and the amounts held are
            // listed above the button.
            _set_buy_style(action, game.can_send(x), C_GOLD);
        }
    });
    return card;
}

}  // namespace brassvale
