#pragma once
// The records graph: the income and the all-time gold over the last day, week or month, each in
// a band of its own on a scale of powers of ten, drawn in the forge's colours.

#include <QWidget>
#include <cstdint>
#include <vector>

#include "game/records.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

class QPainter;

namespace brassvale {

class RecordsGraph : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    // The spans the graph can show, in seconds.
    static constexpr int64_t DAY = 86400;
    static constexpr int64_t WEEK = 7 * DAY;
    static constexpr int64_t MONTH = 30 * DAY;
    static constexpr double HEIGHT = 520;  // units

    RecordsGraph(const LayoutUnits& units, std::vector<RecordPoint> history, int64_t now,
                 QWidget* parent = nullptr);
    void set_span(int64_t seconds);
    int64_t span() const { return span_; }
    // The samples drawn for the span: those within it and the last one before it.
    size_t points_shown() const { return last_ - first_; }
    // What a screen reader says of it: "Over the last day: gold per second 1.23K, all-time gold
    // 45.6M", or that nothing is noted yet.
    QString spoken_summary() const;
    void apply_units() override;
    bool hasHeightForWidth() const override { return false; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void pick_points();
    void paint_band(QPainter& p, const QRectF& area, double RecordPoint::*value,
                    const QString& title, const QColor& color) const;

    const LayoutUnits& units_;
    std::vector<RecordPoint> history_;
    int64_t now_;
    int64_t span_ = DAY;
    size_t first_ = 0;  // the samples drawn, [first_, last_)
    size_t last_ = 0;
};

}  // namespace brassvale
