#pragma once
// The anvil stage as a screen reader meets it: a button named "Anvil" whose value is the
// running combo, whose press strikes, and which offers a catch while an event drifts by.

#include <QAccessibleWidget>

namespace brassvale {

class AnvilStage;

class AnvilAccessible : public QAccessibleWidget {
  public:
    explicit AnvilAccessible(AnvilStage* stage);

    // The name of the action that catches the drifting event.
    static QString catchAction();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& action) const override;
    void doAction(const QString& action) override;

  private:
    AnvilStage* stage() const;
};

}  // namespace brassvale
