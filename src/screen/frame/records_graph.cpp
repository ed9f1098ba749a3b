/*
 * Draws two stacked bands over one time axis, each with its own logarithmic scale, from a single
 * sorted history. pick_points turns the span into the half-open index range first_ to last_, and
 * both the painting and the spoken summary read only that range, so it has to run again whenever
 * span_ changes. The history must be in ascending time order, since the range is found by binary
 * search.
 */
#include "screen/frame/records_graph.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "fmt/fmt.h"
#include "screen/text/text_util.h"
#include "screen/widgets/palette.h"

namespace brassvale {

namespace {

constexpr double BAND_GAP = 18;
constexpr double TITLE_H = 34;
constexpr double AXIS_W = 78;  // room for the scale's texts on the left
constexpr double TIME_H = 30;  // room for the times under the lower band
constexpr double TEXT = 17;
constexpr double TITLE_TEXT = 19;
constexpr double LINE_W = 3;
constexpr int MAX_SCALE_LINES = 4;
constexpr double RADIUS = 14;

constexpr Rgba GRID{0.95, 0.91, 0.84, 0.10};
constexpr Rgba BAND_FILL{0.05, 0.035, 0.03, 0.55};

// Amounts below 1 sit on the bottom line of the scale: a log scale has no place for 0.
double log_of(double v) {
    return std::log10(std::max(v, 1.0));
}

// "24h ago", "3d ago".
QString age_text(int64_t seconds) {
    if (seconds == 0) return QStringLiteral("now");
    // Division drops the remainder, so 5400 seconds reads as "1h ago".
    if (seconds < RecordsGraph::WEEK)
        return QString::asprintf("%lldh ago", static_cast<long long>(seconds / 3600));
    return QString::asprintf("%lldd ago", static_cast<long long>(seconds / 86400));
}

}  // namespace

RecordsGraph::RecordsGraph(const LayoutUnits& units, std::vector<RecordPoint> history, int64_t now,
                           QWidget* parent)
    : QWidget(parent), units_(units), history_(std::move(history)), now_(now) {
    // The bands are translucent with rounded corners, so Qt must paint what lies behind them
    // before each repaint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pick_points();
    apply_units();
}

void RecordsGraph::set_span(int64_t seconds) {
    if (seconds == span_) return;
    span_ = seconds;
    pick_points();
    update();
}

// The height is fixed in pixels derived from the units, so this has to be called again when the
// size of a unit changes.
void RecordsGraph::apply_units() {
    setFixedHeight(units_.px(HEIGHT));
    update();
}

// With samples at 100, 200, 300 and 400, now 400 and a span of 150, the start is 250: the search
// finds index 2, first_ steps back to 1 and last_ becomes 4. If all samples are older than the
// span, the newest alone remains; an empty history gives 0 and 0.
void RecordsGraph::pick_points() {
    const int64_t start = now_ - span_;
    const auto within = std::lower_bound(history_.begin(), history_.end(), start,
                                         [](const RecordPoint& p, int64_t t) { return p.t < t; });
    // The sample just before the span carries the lines in from the left edge.
    first_ = static_cast<size_t>(within - history_.begin());
    if (first_ > 0) --first_;
    // Samples later than now_ are left out, while one exactly at now_ is kept.
    const auto end = std::upper_bound(history_.begin(), history_.end(), now_,
                                      [](int64_t t, const RecordPoint& p) { return t < p.t; });
    last_ = std::max(first_, static_cast<size_t>(end - history_.begin()));
}

QString RecordsGraph::spoken_summary() const {
    const QString span = span_ == DAY    ? QStringLiteral("day")
                         : span_ == WEEK ? QStringLiteral("week")
                                         : QStringLiteral("month");
    if (points_shown() == 0)
        return QStringLiteral("Records of the last %1: nothing noted yet").arg(span);
    // last_ is one past the end of the range, so the newest sample is the one before it.
    const RecordPoint& newest = history_[last_ - 1];
    return QStringLiteral("Records of the last %1: gold per second %2, all-time gold %3")
        .arg(span, qstr(Fmt::rate(newest.gps)), qstr(Fmt::num(newest.gold)));
}

void RecordsGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double gap = units_.pxf(BAND_GAP);
    const double time_h = units_.pxf(TIME_H);
    // The bands share what the gap and the time row leave: at one pixel per unit, a height of 400
    // gives (400 - 18 - 30) / 2 = 176 each, and the lower band ends at 370, just above the 30 for
    // the times.
    const double band_h = (height() - gap - time_h) / 2;
    const QRectF upper(0, 0, width(), band_h);
    const QRectF lower(0, band_h + gap, width(), band_h);
    paint_band(p, upper, &RecordPoint::gps, QStringLiteral("Gold per second"), qcolor(C_GOLD));
    paint_band(p, lower, &RecordPoint::gold, QStringLiteral("All-time gold"), qcolor(C_ACCENT));

    // The times under the lower band: the span's start, its middle and now.
    p.setFont(unit_font(units_, TEXT));
    p.setPen(qcolor(C_MUTED));
    const double left = units_.pxf(AXIS_W);
    const double w = width() - left - units_.pxf(10);
    const QRectF times(left, lower.bottom(), w, time_h);
    p.drawText(times, Qt::AlignLeft | Qt::AlignVCenter, age_text(span_));
    p.drawText(times, Qt::AlignHCenter | Qt::AlignVCenter, age_text(span_ / 2));
    p.drawText(times, Qt::AlignRight | Qt::AlignVCenter, age_text(0));
}

// The member pointer chooses which field of the samples is drawn, so both bands run through the
// same code. The order of the steps is the stacking order: background, texts, grid, shaded area,
// line, end dot.
void RecordsGraph::paint_band(QPainter& p, const QRectF& area, double RecordPoint::*value,
                              const QString& title, const QColor& color) const {
    const double r = units_.pxf(RADIUS);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(BAND_FILL));
    p.drawRoundedRect(area, r, r);

    const double pad = units_.pxf(10);
    const QRectF head(area.left() + pad * 1.5, area.top(), area.width() - pad * 3,
                      units_.pxf(TITLE_H));
    p.setFont(unit_font(units_, TITLE_TEXT, true));
    p.setPen(qcolor(C_MUTED));
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, title);

    const QRectF plot(area.left() + units_.pxf(AXIS_W), area.top() + units_.pxf(TITLE_H),
                      area.width() - units_.pxf(AXIS_W) - pad * 1.5,
                      area.height() - units_.pxf(TITLE_H) - pad);
    // Everything below reads the newest sample and the extremes of the range, so an empty range
    // must leave here.
    if (points_shown() == 0) {
        p.setFont(unit_font(units_, TEXT));
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("Nothing noted yet"));
        return;
    }

    // The newest value, in the line's colour, beside the title.
    const double newest = history_[last_ - 1].*value;
    p.setPen(color);
    p.setFont(unit_font(units_, TITLE_TEXT, true));
    p.drawText(head, Qt::AlignRight | Qt::AlignVCenter, qstr(Fmt::num(newest)));

    // The scale: whole powers of ten around the values shown.
    double lo = INFINITY, hi = -INFINITY;
    for (size_t i = first_; i < last_; ++i) {
        lo = std::min(lo, log_of(history_[i].*value));
        hi = std::max(hi, log_of(history_[i].*value));
    }
    // Values from 250 to 42000 have logs of about 2.4 and 4.6, which widen to 2 and 5: a scale
    // from 100 to 100000. When all values are exactly 1000 both ends would be 3, so the top is
    // raised to 4; without that the divisions by hi - lo below would be by zero.
    lo = std::floor(lo);
    hi = std::max(std::ceil(hi), lo + 1);
    const double decades = hi - lo;
    // Rounded up to whole decades, so the labels stay powers of ten. Nine decades give a step of 3
    // and lines at 0, 3, 6 and 9 above the bottom; ten decades give the same step, and the top
    // edge then has no line of its own.
    const double step = std::ceil(decades / MAX_SCALE_LINES);
    auto y_of = [&](double v) {
        return plot.bottom() - (log_of(v) - lo) / (hi - lo) * plot.height();
    };
    const int64_t start = now_ - span_;
    auto x_of = [&](int64_t t) {
        // The sample from before the span has a negative fraction, which the clamp puts on the
        // left edge at its own value.
        const double f = static_cast<double>(t - start) / static_cast<double>(span_);
        return plot.left() + std::clamp(f, 0.0, 1.0) * plot.width();
    };

    p.setFont(unit_font(units_, TEXT));
    // The small slack keeps the line at hi itself from being lost to rounding.
    for (double d = lo; d <= hi + 1e-9; d += step) {
        const double y = plot.bottom() - (d - lo) / (hi - lo) * plot.height();
        p.setPen(QPen(qcolor(GRID), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(qcolor(C_MUTED));
        // The label box is 24 units high and centred on its grid line, and ends 10 units short of
        // the plot.
        const QRectF label(area.left(), y - units_.pxf(12), units_.pxf(AXIS_W) - pad,
                           units_.pxf(24));
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, qstr(Fmt::num(std::pow(10.0, d))));
    }

    QPainterPath line;
    for (size_t i = first_; i < last_; ++i) {
        const QPointF pt(x_of(history_[i].t), y_of(history_[i].*value));
        if (i == first_)
            line.moveTo(pt);
        else
            line.lineTo(pt);
    }
    // A lone sample is a dot at its place.
    if (last_ - first_ == 1) line.lineTo(line.currentPosition() + QPointF(0.01, 0));

    // The area is the line's path, taken down to the bottom edge under its last point and back
    // along it to below its first.
    QPainterPath fill = line;
    fill.lineTo(line.currentPosition().x(), plot.bottom());
    fill.lineTo(line.elementAt(0).x, plot.bottom());
    fill.closeSubpath();
    // The gradient spans the whole plot and not just the filled shape, so a line that runs low has
    // only the faint part of the shade beneath it.
    QLinearGradient shade(0, plot.top(), 0, plot.bottom());
    QColor top = color;
    top.setAlphaF(0.35f);
    QColor bottom = color;
    bottom.setAlphaF(0.02f);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(fill);

    // Without clearing the brush, drawPath would fill the open line as if its ends were joined.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, units_.pxf(LINE_W), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // The path ends at the newest sample, so the dot marks the value written beside the title.
    const QPointF end = line.currentPosition();
    p.drawEllipse(end, units_.pxf(5), units_.pxf(5));
}

}  // namespace brassvale
