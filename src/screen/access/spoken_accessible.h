#pragma once
// How the widget kit's buttons, switches, texts and bars meet a screen reader: the role of
// their kind, the name and value their Spoken texts give (or, without them, the text they
// show), and a press that clicks at once. A bar also reports its value as a number.

#include <QAccessibleWidget>

namespace brassvale {

class SpokenAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SpokenAccessible(QWidget* w);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // A bar's value, 0 to 100; read-only.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

  private:
    // The role of the widget's kind.
    QAccessible::Role kind_role() const;
    // The text the widget shows, on one line.
    QString shown_text() const;
};

}  // namespace brassvale
