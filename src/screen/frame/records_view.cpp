// The records view, opened from the settings: the graph of income and all-time gold over the
// last day, week or month, the best values, the past delves, newest first, and every statistic.

#include "fmt/fmt.h"
#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/frame/records_graph.h"
#include "screen/text/text_util.h"
#include "screen/widgets/dialog_scroll.h"

namespace brassvale {

namespace {

// The three text sizes are handed to _label; the two button heights go into size_units and take
// effect once apply_units() runs.
constexpr double TITLE = 38;
constexpr double HEADING = 24;
constexpr double LINE = 15.5;
constexpr double SPAN_BUTTON_H = 54;
constexpr double CLOSE_BUTTON_H = 72;

// One name serves three uses: the button's text, its lowercased object name (span_week for "Week")
// and the spoken phrase "Records of the last week". Changing it changes all three.
struct Span {
    const char* name;
    int64_t seconds;
};
constexpr Span SPANS[] = {
    {"Day", RecordsGraph::DAY},
    {"Week", RecordsGraph::WEEK},
    {"Month", RecordsGraph::MONTH},
};

// A statistic with no entry yet reads as 0. The lookup uses find() because the game is const here
// and a missing key must not be added.
int64_t stat_of(const Game& game, std::string_view key) {
    const auto it = game.stats.find(key);
    return it == game.stats.end() ? 0 : it->second;
}

// The width behind int64_t differs by platform (long on some, long long on others), while %lld
// takes exactly a long long.
long long ll(int64_t v) {
    return static_cast<long long>(v);
}

}  // namespace

// Builds the whole dialog from the game's state at this moment. The texts are made once and do not
// follow later play; only the span buttons change anything while it is open.
void Main::_show_records() {
    const Game& g = game;
    // Read once, so that the graph and the ages of the past delves are measured from the same
    // moment.
    const int64_t now = trunc_to_int(game.host().unix_time());
    auto* inner = new QWidget;
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, 12, inner);
    Label* title = _label(QStringLiteral("Records"), TITLE, C_ACCENT, Qt::AlignCenter);
    title->set_bold(true);
    col->addWidget(title);

    // The span switch over the graph; the span chosen is lit.
    auto* graph = new RecordsGraph(_units, g.records.history, now);
    // The chosen span lives in Main, not in the dialog, so the view opens again on the span last
    // picked.
    graph->set_span(_records_span);
    auto* spans = new UnitBox(QBoxLayout::LeftToRight, _units, 10);
    std::vector<std::pair<Button*, int64_t>> span_buttons;
    for (const Span& s : SPANS) {
        auto* b = new Button(_units, QString::fromLatin1(s.name));
        b->setObjectName(QStringLiteral("span_") + QString::fromLatin1(s.name).toLower());
        // Both callbacks are asked when needed: selected compares with _records_span at that time,
        // so a click needs no update here.
        speak(b, [name = s.name] {
            return QStringLiteral("Records of the last %1")
                .arg(QString::fromLatin1(name).toLower());
        }).selected = [this, seconds = s.seconds] { return _records_span == seconds; };
        // Only stored here; the call to light() below applies it through apply_units().
        b->size_units.h = SPAN_BUTTON_H;
        // With the width ignored and an equal stretch, the buttons share the row evenly whatever
        // the length of their names.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        spans->addWidget(b, 1);
        span_buttons.emplace_back(b, s.seconds);
    }
    // Captures the finished list by value, because the click handlers keep a copy of this lambda
    // after the method has returned. It must therefore come after the loop that fills
    // span_buttons.
    auto light = [this, span_buttons] {
        for (auto [b, seconds] : span_buttons) {
            _style_button(b, seconds == _records_span ? C_ACCENT : C_PANEL, 22, 12);
            b->apply_units();
        }
    };
    light();
    for (auto [b, seconds] : span_buttons) {
        // _records_span is set first because light() reads it. A click on Week stores 604800,
        // gives the graph the same span, then fills Week with C_ACCENT and the other two with
        // C_PANEL.
        connect(b, &QAbstractButton::clicked, this, [this, graph, light, seconds = seconds] {
            _records_span = seconds;
            graph->set_span(seconds);
            light();
        });
    }
    col->addLayout(spans);
    col->addWidget(graph);
    speak(graph, [graph] { return graph->spoken_summary(); }).role = QAccessible::Chart;

    // Adds a heading and one centred, wrapping label for each text. An empty list would leave a
    // bare heading, so callers pass at least one line.
    auto lines = [this, col](const QString& heading, const std::vector<QString>& texts) {
        Label* h = _label(heading, HEADING, C_GOLD, Qt::AlignCenter);
        h->set_bold(true);
        col->addWidget(h);
        auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, 4);
        for (const QString& text : texts) {
            Label* l = _label(text, LINE, C_MUTED, Qt::AlignCenter);
            l->setWordWrap(true);
            box->addWidget(l);
        }
        col->addLayout(box);
    };

    const Records& r = g.records;
    // A fastest delve of 0 means none has been recorded, so only a value above 0 is shown as a
    // time.
    lines(QStringLiteral("Best"),
          {QString::asprintf("Best combo: %lld   Most gold per second: %s",
                             ll(stat_of(g, "best_combo")), Fmt::rate(r.best_gps).c_str()),
           QStringLiteral("Fastest delve: ") +
               (r.fastest_delve > 0 ? qstr(Fmt::duration(static_cast<double>(r.fastest_delve)))
                                    : QStringLiteral("none yet"))});

    std::vector<QString> delves;
    // Walked backwards to put the newest first, which relies on delves being stored oldest to
    // newest.
    for (auto it = r.delves.rbegin(); it != r.delves.rend(); ++it) {
        // Here a negative run marks an unknown length, and 0 is still printed as a duration,
        // unlike fastest_delve above.
        const QString run = it->run >= 0 ? qstr(Fmt::duration(static_cast<double>(it->run)))
                                         : QStringLiteral("unknown");
        // The %s of asprintf expects UTF-8, hence toUtf8() on the QString; the temporaries behind
        // the pointers last until the call has finished.
        delves.push_back(QString::asprintf("%s ago   Run %s   +%lld runestones   %s gold",
                                           Fmt::duration(static_cast<double>(now - it->at)).c_str(),
                                           run.toUtf8().constData(), ll(it->runes),
                                           Fmt::num(it->gold).c_str()));
    }
    if (delves.empty()) delves.push_back(QStringLiteral("No delves yet"));
    lines(QStringLiteral("Past delves"), delves);

    lines(QStringLiteral("Statistics"),
          {
              QString::asprintf("Taps: %lld   Perfect: %lld   Crits: %lld   Best combo: %lld",
                                ll(stat_of(g, "taps")), ll(stat_of(g, "perfects")),
                                ll(stat_of(g, "crits")), ll(stat_of(g, "best_combo"))),
              QString::asprintf("Contracts: %lld   Quests: %lld   Expeditions: %lld   Events: %lld",
                                ll(stat_of(g, "contracts")), ll(stat_of(g, "quests")),
                                ll(stat_of(g, "expeditions")), ll(stat_of(g, "events"))),
              QString::asprintf("Ingots smelted: %s   Play time: %s",
                                Fmt::num(static_cast<double>(stat_of(g, "ingots"))).c_str(),
                                Fmt::duration(g.play_time).c_str()),
              QString::asprintf("All-time gold: %s   Gems earned: %lld",
                                Fmt::num(g.all_time_gold).c_str(), ll(g.gems_earned)),
              QString::asprintf("Buildings bought: %lld   Masteries: %lld",
                                ll(stat_of(g, "buildings_bought")), ll(stat_of(g, "masteries"))),
              QString::asprintf("Delves: %lld   Runestones earned: %lld   Level: %lld",
                                ll(g.delves), ll(g.runestones_earned), ll(g.level)),
          });

    auto* close = new Button(_units, QStringLiteral("Close"));
    _style_button(close, C_PANEL, 24, 16);
    close->size_units.h = CLOSE_BUTTON_H;
    close->apply_units();
    connect(close, &QAbstractButton::clicked, this, [this] { _close_overlay(); });
    col->addWidget(close);
    // inner has no parent until it is handed over here, so an early return added above would have
    // to delete it.
    _open_overlay(new DialogScroll(_units, inner), close);
}

}  // namespace brassvale
