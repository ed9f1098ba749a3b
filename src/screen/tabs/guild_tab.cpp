// The GUILD tab: a card per contract on the board and the scribe card while a slot is free,
// the daily and weekly quest groups with their reset countdowns, and the list of achievements.

#include <cmath>
#include <cstdio>
#include <string>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/text/text_util.h"
#include "sfx/sfx.h"

namespace brassvale {

namespace {

constexpr double CARD_BORDER = 2;
constexpr double TITLE_SIZE = 22;
constexpr double LINE_SIZE = 18;
constexpr double CONTRACT_CHIP = 26;
constexpr double TIME_BAR_H = 6;
constexpr double CARD_BUTTON_H = 64;
constexpr double SKIP_W = 120;
constexpr double QUEST_TEXT_SIZE = 20;
constexpr double QUEST_BAR_H = 6;
constexpr double QUEST_BUTTON_W = 164;
constexpr double QUEST_BUTTON_FONT = 20;
constexpr double MARK_SIZE = 22;
constexpr double ACH_NAME_SIZE = 18;
constexpr double ACH_DESC_SIZE = 16;
// A record loaded without its starting time is drawn as if it had this many seconds.
constexpr double DEFAULT_MAX_TIME = 480;
constexpr int64_t DAY = 86400;

// Seconds to the next local midnight, or for the weekly quests to the next Monday 00:00.
int64_t quests_reset_in(const LocalTime& now, bool weekly) {
    // Seconds since midnight taken from a full day: 23:59:30 is 86370, so 30 are left. Midnight
    // itself gives the whole 86400, never 0.
    int64_t left = DAY - (now.hour * 3600 + now.minute * 60 + now.second);
    if (weekly) {
        // Counts the midnights up to Monday, with Monday as weekday 1. Wednesday is 3, so (8 - 3)
        // % 7 gives 5. Sunday gives 1 whether the clock numbers it 0 or 7.
        int64_t d = ((8 - now.weekday) % 7 + 7) % 7;
        if (d == 0) d = 7;  // a Monday: a whole week to go
        // The first of the d midnights is already in left, so only d - 1 whole days are added. On
        // a Wednesday that is four, Thursday to Sunday.
        left += (d - 1) * DAY;
    }
    return left;
}

}  // namespace

// Lays out the whole tab from the game state of this moment. Which cards exist is settled here;
// the callbacks that the builders push to _rows later change only texts, bars and button styles
// inside those cards.
void Main::_build_guild_rows() {
    _add_row(_section(QStringLiteral("Contract board"), "g_contract"));
    for (const std::shared_ptr<Contract>& c : game.contracts)
        if (c) _add_row(_build_contract_card(c));
    // One scribe card stands for all the free slots, however many there are, because there is a
    // single cooldown to show.
    if (static_cast<int64_t>(game.contracts.size()) < Game::CONTRACT_SLOTS)
        _add_row(_build_scribe_card());
    _add_row(_section(QStringLiteral("Daily quests"), "g_trophy"));
    _add_row(_build_quest_group("daily"));
    _add_row(_section(QStringLiteral("Weekly quests"), "c_runestone"));
    _add_row(_build_quest_group("weekly"));
    _add_row(_section(_achievements_title(), "g_trophy"));
    _add_row(_build_achievements());
}
// ---- contract board -------------------------------------------------------------------------

QWidget* Main::_build_contract_card(const std::shared_ptr<Contract>& c) {
    // The lookup is made even when the contract names no metal. A result with an empty id means
    // there is no catalogue row, and the card then falls back to gold and draws no chip.
    const MetalDef& metal = game.metal(c->metal);
    const bool wants_ingots = !c->metal.empty();
    const bool known_metal = wants_ingots && !metal.id.empty();
    // The same colour marks the card's border, its time bar and the DELIVER button once the
    // contract can be fulfilled.
    const Rgba edge = known_metal ? metal.color : C_GOLD;
    // The metal's name as the need line says it; an id the catalogue lacks is shown as it is.
    const std::string metal_name = lowercase(known_metal ? metal.name : std::string_view(c->metal));

    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14, edge, CARD_BORDER));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, 6, card);

    // This label is also the source of the spoken names of both buttons, which read its text back
    // instead of building the sentence again.
    Label* title = _label(QString::asprintf("%s wants %lld %s", c->client.c_str(),
                                            static_cast<long long>(c->qty), c->goods.c_str()),
                          TITLE_SIZE);
    title->set_bold(true);
    title->setWordWrap(true);
    box->addWidget(title);

    auto* need_line = new UnitBox(QBoxLayout::LeftToRight, _units, 8);
    if (known_metal) need_line->addWidget(_ingot_chip(metal, CONTRACT_CHIP), 0, Qt::AlignVCenter);
    // Left empty because its text depends on the stock of ingots and the time left; the refresh
    // callback at the end of this method fills it.
    Label* need = _label(QString(), LINE_SIZE);
    need->setWordWrap(true);
    need_line->addWidget(need, 1);
    box->addLayout(need_line);

    // Written once, as the refresh callback does not touch it. A reward that changed during the
    // card's life would need a rebuild to show.
    Label* pays =
        _label(QString::asprintf("Pays %s gold + %lld gems + XP.", Fmt::num(c->reward_gold).c_str(),
                                 static_cast<long long>(c->reward_gems)),
               LINE_SIZE, C_GOLD);
    pays->setWordWrap(true);
    box->addWidget(pays);
    Bar* time_bar = _bar(edge, TIME_BAR_H);
    box->addWidget(time_bar);

    auto* buttons = new UnitBox(QBoxLayout::LeftToRight, _units, 10);
    auto* skip = new Button(_units, QStringLiteral("Skip"));
    _style_button(skip, C_PANEL_DARK, 20);
    skip->set_text_colors(C_MUTED, C_MUTED);
    skip->size_units.w = SKIP_W;
    skip->size_units.h = CARD_BUTTON_H;
    skip->apply_units();
    auto* deliver = new Button(_units, QStringLiteral("DELIVER"));
    _style_button(deliver, C_PANEL_DARK);
    deliver->size_units.h = CARD_BUTTON_H;
    deliver->apply_units();
    buttons->addWidget(skip);
    buttons->addWidget(deliver, 1);
    box->addLayout(buttons);

    speak(skip, [title] { return QStringLiteral("Skip: ") + title->text(); });
    // Readiness is asked of the game when the text is wanted, so it follows the stock without a
    // refresh. Holding c by value keeps the contract alive as long as the button can be spoken.
    speak(deliver, [this, c, title] {
        return QStringLiteral("Deliver: %1, pays %2 gold and %3 gems")
                   .arg(title->text(), QString::fromStdString(Fmt::num(c->reward_gold)))
                   .arg(c->reward_gems) +
               (game.can_fulfil(c) ? QStringLiteral(", ready")
                                   : QStringLiteral(", materials missing"));
    });
    speak(time_bar, [] { return QStringLiteral("Time left"); });

    // Both presses change the board, which rebuilds the tab inside the call.
    connect(skip, &QAbstractButton::clicked, this, [this, c] {
        game.skip_contract(c);
        sfx.play("clink", -6, 0.8);
    });
    connect(deliver, &QAbstractButton::clicked, this, [this, c, deliver] {
        // Only the refused path touches the button. After a successful delivery the tab has been
        // rebuilt, so the lines below use nothing but c and members of the window.
        if (!game.fulfil(c)) {
            _refuse(deliver);
            return;
        }
        sfx.play("prestige", -3, 1.4);
        // The contract has left the board by now; the shared pointer held by this lambda is what
        // keeps its reward readable.
        show_toast(QString::asprintf("Contract delivered!  +%s gold, +%lld gems",
                                     Fmt::num(c->reward_gold).c_str(),
                                     static_cast<long long>(c->reward_gems)));
    });

    // The callback holds plain pointers to the card's widgets, so it must not run once the card is
    // gone: entries in _rows have to be dropped together with the widgets they update.
    _rows.push_back([this, c, wants_ingots, metal_name, edge, need, time_bar, deliver] {
        const double t = c->time;
        std::string text = "Materials: " + Fmt::num(c->cost) + " gold";
        if (wants_ingots) {
            char buf[96];
            // The write is bounded, so a very long metal name is cut at the end of the buffer. For
            // 12 ingots of iron with 7 in stock the piece reads " + 12 iron ingots (have 7)".
            std::snprintf(buf, sizeof buf, " + %lld %s ingots (have %lld)",
                          static_cast<long long>(c->ingots), metal_name.c_str(),
                          static_cast<long long>(game.ingots_of(c->metal)));
            text += buf;
        }
        text += ".  Due in " + Fmt::duration(t);
        need->set_text_utf8(text);
        // The bar takes a percentage. With 120 seconds left and no recorded maximum it shows 120 /
        // 480 * 100 = 25; the fallback also keeps the division away from zero.
        const double max_time = c->max_time > 0 ? c->max_time : DEFAULT_MAX_TIME;
        time_bar->set_value(t / max_time * 100);
        // Asked again at each refresh, since gold and ingots can change while the card stays on
        // screen.
        _set_buy_style(deliver, game.can_fulfil(c), edge);
    });
    return card;
}

QWidget* Main::_build_scribe_card() {
    auto* card = new Panel(_units, _flat_shared(C_PANEL_DARK, 14));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, 0, card);
    box->set_unit_margins(0, 6, 0, 6);
    Label* text = _label(QString(), LINE_SIZE, C_MUTED);
    text->setWordWrap(true);
    box->addWidget(text);
    _rows.push_back([this, text] {
        // A cooldown below zero counts as zero. Rounding up makes 0.4 seconds read as 1, so the
        // text reaches zero only when the wait is really over.
        const double wait = std::ceil(std::max(game.contract_cooldown, 0.0));
        text->set_text_utf8("The guild scribe is writing the next order…  " + Fmt::duration(wait));
    });
    return card;
}

// ---- quests ---------------------------------------------------------------------------------

QWidget* Main::_build_quest_group(std::string_view kind) {
    // The kind selects both the list and the length of the countdown. Any word other than the two
    // known ones gives a card without quests and with the daily countdown.
    const bool weekly = kind == "weekly";
    QuestList quests;
    if (kind == "daily") quests = game.quests.daily;
    if (weekly) quests = game.quests.weekly;

    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, 12, card);
    Label* reset = _label(QString(), LINE_SIZE, C_MUTED);
    // Counts down every second: the card keeps its layout while the text fits.
    reset->keep_size();
    box->addWidget(reset, 0, Qt::AlignLeft);

    // Each callback below keeps its own shared pointer to the quest, so a card still on screen
    // stays valid after the game has replaced its quests.
    for (const std::shared_ptr<Quest>& q : quests) {
        if (!q) continue;
        auto* row = new UnitBox(QBoxLayout::LeftToRight, _units, 12);
        auto* column = new UnitBox(QBoxLayout::TopToBottom, _units, 4);
        Label* text = _label(QString::fromStdString(q->text), QUEST_TEXT_SIZE);
        text->setWordWrap(true);
        column->addWidget(text);
        Label* progress = _label(QString(), LINE_SIZE, C_MUTED);
        progress->keep_size();
        column->addWidget(progress, 0, Qt::AlignLeft);
        Bar* bar = _bar(C_GEM, QUEST_BAR_H);
        column->addWidget(bar);
        row->addLayout(column, 1);
        Button* claim = _buy_button(QUEST_BUTTON_W);
        claim->set_font_size(QUEST_BUTTON_FONT);
        row->addWidget(claim, 0, Qt::AlignVCenter);
        box->addLayout(row);

        speak(bar, [text] { return text->text(); });
        // Claimed is tested before done, so a quest already paid out is not announced as ready to
        // claim. The runestone part is spoken only when there is one to win.
        speak(claim, [this, q] {
            QString s = QStringLiteral("Quest: %1, %2 gems")
                            .arg(QString::fromStdString(q->text))
                            .arg(q->gems);
            if (q->runes > 0) s += QStringLiteral(" and %1 runestone").arg(q->runes);
            if (q->claimed) return s + QStringLiteral(", claimed");
            return s + (game.quest_done(*q) ? QStringLiteral(", done: claim")
                                            : QStringLiteral(", not done yet"));
        });
        connect(claim, &QAbstractButton::clicked, this, [this, q, claim] {
            // The game's answer decides, not the look of the button, so a press on an unfinished
            // or already claimed quest ends in the refusal.
            if (!game.claim_quest(q)) {
                _refuse(claim);
                return;
            }
            sfx.play("prestige", -3, 1.3);
            // Starts as an empty string so that the toast can print it in either case; without
            // runestones it adds nothing.
            char runes[48] = "";
            if (q->runes > 0)
                std::snprintf(runes, sizeof runes, "  +%lld runestone",
                              static_cast<long long>(q->runes));
            show_toast(QString::asprintf("Quest complete!  +%lld gems%s",
                                         static_cast<long long>(q->gems), runes));
        });

        _rows.push_back([this, q, progress, bar, claim] {
            const int64_t n = game.quest_progress(*q);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s / %s", Fmt::num(static_cast<double>(n)).c_str(),
                          Fmt::num(static_cast<double>(q->n)).c_str());
            progress->set_text_utf8(buf);
            // Progress 3 of 12 gives 25. A target of zero or less is shown as a full bar, which
            // also avoids dividing by zero.
            bar->set_value(q->n > 0 ? static_cast<double>(n) / static_cast<double>(q->n) * 100
                                    : 100);
            // Returns before the done test below, otherwise a claimed quest that still counts as
            // done would offer CLAIM again. The progress text and bar are already up to date here.
            if (q->claimed) {
                claim->set_text_utf8("DONE");
                _set_buy_style(claim, false);
                return;
            }
            char reward[48];
            // snprintf returns the length in bytes, not characters: "5 ◆" is 5 bytes in UTF-8, as
            // the diamond takes three. That length is where the runestone part is appended.
            int len =
                std::snprintf(reward, sizeof reward, "%lld ◆", static_cast<long long>(q->gems));
            // The returned length can exceed the buffer when text was cut, and is negative on an
            // error. Both are ruled out first, so the remaining size cannot wrap around.
            if (q->runes > 0 && len > 0 && static_cast<size_t>(len) < sizeof reward)
                std::snprintf(reward + len, sizeof reward - static_cast<size_t>(len), " +%lld ◈",
                              static_cast<long long>(q->runes));
            const bool done = game.quest_done(*q);
            if (done) {
                // buf is large enough for this: 6 bytes for the first line, at most 47 of reward
                // and the closing zero make 54 of 64.
                std::snprintf(buf, sizeof buf, "CLAIM\n%s", reward);
                claim->set_text_utf8(buf);
            } else {
                claim->set_text_utf8(reward);
            }
            _set_buy_style(claim, done, C_GEM);
        });
    }

    // The countdown only informs: the model draws the new quests when the date moves on.
    _rows.push_back([this, reset, weekly] {
        // The host's clock is read afresh each time instead of counting down a stored value, so a
        // change of the local time shows at the next refresh.
        const int64_t left = quests_reset_in(game.host().local_time(), weekly);
        reset->set_text_utf8("New quests in " + Fmt::duration(static_cast<double>(left)));
    });
    return card;
}

// ---- achievements ---------------------------------------------------------------------------

QWidget* Main::_build_achievements() {
    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, 6, card);
    // No callback is pushed for this card, so stars and progress figures are those of the moment
    // it was built and move on only with a rebuild.
    for (const AchievementDef& a : Game::ACHIEVEMENTS) {
        const bool unlocked = game.achievements.find(a.id) != game.achievements.end();
        auto* line = new UnitBox(QBoxLayout::LeftToRight, _units, 8);
        Label* mark = _label(unlocked ? QStringLiteral("★") : QStringLiteral("☆"), MARK_SIZE,
                             unlocked ? C_GOLD : C_DISABLED);
        // The star is only a symbol, so its meaning is given in words for speech.
        speak(mark, [unlocked] {
            return unlocked ? QStringLiteral("Earned") : QStringLiteral("Not yet earned");
        });
        line->addWidget(mark);
        Label* name = _label(qstr(a.name), ACH_NAME_SIZE, unlocked ? C_TEXT : C_MUTED);
        name->set_bold(unlocked);
        name->set_cut(true);
        // Stretch 4 here against 6 for the description shares the width left beside the star about
        // 40 to 60, which lines up the columns from row to row.
        line->addWidget(name, 4);
        QString desc = qstr(a.desc);
        // Only a locked achievement shows how far the player is, for example "(3/10)"; for an
        // earned one the figures would say nothing new.
        if (!unlocked)
            desc += QStringLiteral("  (%1/%2)")
                        .arg(QString::fromStdString(Fmt::num(game.stat_value(a.stat))),
                             QString::fromStdString(Fmt::num(a.n)));
        Label* what = _label(desc, ACH_DESC_SIZE, C_MUTED, Qt::AlignRight | Qt::AlignVCenter);
        what->set_cut(true);
        line->addWidget(what, 6);
        box->addLayout(line);
    }
    return card;
}

}  // namespace brassvale
