#pragma once
// What a screen reader is told about a widget beyond what the widget shows: its name, its
// value and its role. The texts are worked out only when the reader asks, from the game as it
// is then, so the rows' refreshes never format or store a word of them. Attached to its widget
// as a child object, it lives and dies with the widget.

#include <QAccessible>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace brassvale {

class Spoken : public QObject {
    Q_OBJECT
  public:
    using Text = std::function<QString()>;

    Spoken(QWidget* owner, Text name);

    // What the widget is and does now: "Buy 10 Prospector, 1.56M gold, affordable".
    Text name;
    // Its current value, when it has one apart from its name; empty for none.
    Text value;
    // The role to report instead of the one its kind of widget has.
    std::optional<QAccessible::Role> role;
    // For a tab, whether it is the current one; for a choice or a switch, whether it is on.
    std::function<bool()> selected;

    // The spoken texts attached to w, or null.
    static Spoken* of(const QObject* w);
};

// Attaches a spoken name to w and returns it, for a value or a role to be added.
Spoken& speak(QWidget* w, Spoken::Text name);

// ", affordable" or ", not affordable": the ending of a buy button's name.
QString affordability(bool affordable);

// Tells a listening screen reader that w's name changed; nothing when none listens.
void name_changed(QObject* w);

}  // namespace brassvale
