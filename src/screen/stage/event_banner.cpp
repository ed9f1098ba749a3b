/*
 * Renders a framed panel with an icon and two lines of text into an image once, then moves that
 * image across the stage. show() draws the panel and starts three animations in sequence, which
 * write x through the Qt property. freeze() copies the moving position into the shown state and
 * returns the area to repaint, and paint() draws from that state. After show(), freeze() has to
 * run before paint(), because the image is already the new one while the shown position is still
 * the old one.
 */
#include "screen/stage/event_banner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <algorithm>
#include <cmath>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"

namespace brassvale {

namespace {

constexpr double PAD_X = 16;      // units inside the border, left and right
constexpr double PAD_Y = 8;       // units inside the border, top and bottom
constexpr double GAP = 14;        // units between the icon and the texts
constexpr double RADIUS = 14;     // units
constexpr double BORDER = 2;      // units
constexpr double STAGE_ROOM = 8;  // units kept free on either side of the widest banner

}  // namespace

EventBanner::EventBanner(QObject* parent)
    : QObject(parent),
      run_(new QSequentialAnimationGroup(this)),
      slide_in_(new QPropertyAnimation(this, "x")),
      hold_(new QPropertyAnimation(this, "x")),
      slide_out_(new QPropertyAnimation(this, "x")) {
    // OutBack overshoots its end value, so the banner runs a little past the middle and settles
    // back.
    slide_in_->setEasingCurve(QEasingCurve::OutBack);
    slide_in_->setDuration(SLIDE_IN_MS);
    // The hold is a standing animation rather than a pause, so the banner keeps to the same
    // clock as everything else on the stage.
    hold_->setDuration(HOLD_MS);
    slide_out_->setEasingCurve(QEasingCurve::InQuad);
    slide_out_->setDuration(SLIDE_OUT_MS);
    // The group takes ownership of the three animations, which were created without a parent, and
    // plays them in the order they are added.
    run_->addAnimation(slide_in_);
    run_->addAnimation(hold_);
    run_->addAnimation(slide_out_);
}

void EventBanner::show(const QPixmap* icon, const QString& title, const QString& sub, Rgba color,
                       QSizeF stage, const QFont& title_font, const QFont& sub_font,
                       const LayoutUnits& units, qreal dpr) {
    title_ = title;
    sub_ = sub;
    color_ = color;
    // Stopped before the new values are set, so the old run cannot move x in between.
    run_->stop();
    // Lets freeze() notice a new panel even when x equals the last shown one.
    ++version_;
    draw_panel(icon, title_font, sub_font, std::max(MIN_WIDTH, stage.width() - 2 * STAGE_ROOM),
               units, dpr);
    // On a stage 1000 units wide, a banner of 420 starts at -440, holds at 290 and ends at 1020,
    // fully outside at both ends.
    const double start = -EDGE_GAP - size_.width();
    const double middle = (stage.width() - size_.width()) / 2;
    const double end = stage.width() + EDGE_GAP;
    x_ = start;
    y_ = stage.height() - TOP_FROM_BOTTOM;
    slide_in_->setStartValue(start);
    slide_in_->setEndValue(middle);
    hold_->setStartValue(middle);
    hold_->setEndValue(middle);
    slide_out_->setStartValue(middle);
    slide_out_->setEndValue(end);
    run_->start();
}

bool EventBanner::running() const {
    return run_->state() == QAbstractAnimation::Running;
}

void EventBanner::draw_panel(const QPixmap* icon, const QFont& title_font, const QFont& sub_font,
                             double max_width, const LayoutUnits& units, qreal dpr) {
    const QFontMetricsF title_m(title_font);
    const QFontMetricsF sub_m(sub_font);
    const double px_per_unit = units.pxf(1);
    // What the widest banner leaves for text, in pixels as the font metrics measure: 984 units
    // less 32, 54 and 14 leaves 884. Longer lines end in an ellipsis.
    const double text_room = units.pxf(max_width - 2 * PAD_X - ICON - GAP);
    const QString title = title_m.elidedText(title_, Qt::ElideRight, text_room);
    const QString sub = sub_m.elidedText(sub_, Qt::ElideRight, text_room);
    const double text_w = std::max(title_m.horizontalAdvance(title), sub_m.horizontalAdvance(sub));
    const double text_h = title_m.height() + sub_m.height();

    // Text widths are pixels and go back to units here. Text of 400 units gives 500; text of 200
    // would give 300 and is raised to 420.
    const double w = std::max(MIN_WIDTH, 2 * PAD_X + ICON + GAP + text_w / px_per_unit);
    const double h = std::max(ICON, text_h / px_per_unit) + 2 * PAD_Y;
    size_ = QSizeF(w, h);

    const QSizeF px(units.pxf(w), units.pxf(h));
    const QSize device(static_cast<int>(std::ceil(px.width() * dpr)),
                       static_cast<int>(std::ceil(px.height() * dpr)));
    if (image_.size() != device || image_.devicePixelRatio() != dpr) {
        image_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr);
    }
    // Needed for a new image, whose pixels start undefined, and for a reused one, whose corners
    // would keep the old panel.
    image_.fill(Qt::transparent);

    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double border = units.pxf(BORDER);
    // The pen straddles the outline, so half its width is kept free on each side to stop the
    // image's edge cutting it.
    const QRectF panel(border / 2, border / 2, px.width() - border, px.height() - border);
    p.setPen(QPen(qcolor(color_), border));
    p.setBrush(qcolor(C_PANEL_DARK));
    p.drawRoundedRect(panel, units.pxf(RADIUS), units.pxf(RADIUS));

    const QRectF icon_box(units.pxf(PAD_X), (px.height() - units.pxf(ICON)) / 2, units.pxf(ICON),
                          units.pxf(ICON));
    if (icon != nullptr && !icon->isNull()) {
        // Fitted in device pixels to stay sharp: at a dpr of 2 and one pixel per unit, a 200 by
        // 100 icon becomes 108 by 54 and is shown centred as 54 by 27.
        const QSize fit = icon->size().scaled(icon_box.size().toSize() * dpr, Qt::KeepAspectRatio);
        const QSizeF shown(fit.width() / dpr, fit.height() / dpr);
        const QRectF target(icon_box.center() - QPointF(shown.width() / 2, shown.height() / 2),
                            shown);
        p.drawPixmap(target, *icon, QRectF(icon->rect()));
    }

    const double text_x = units.pxf(PAD_X + ICON + GAP);
    const double top = (px.height() - text_h) / 2;
    p.setFont(title_font);
    p.setPen(qcolor(color_));
    // drawText() takes the baseline, hence the ascent added to each line's top.
    p.drawText(QPointF(text_x, top + title_m.ascent()), title);
    p.setFont(sub_font);
    p.setPen(qcolor(C_TEXT));
    p.drawText(QPointF(text_x, top + title_m.height() + sub_m.ascent()), sub);
}

QRect EventBanner::freeze(const LayoutUnits& units) {
    const bool showing = running() && !image_.isNull();
    // While hidden, changes of x or version do not matter. The end of the run does count as a
    // change, so the banner's last area gets repainted.
    if (showing == shown_running_ && (!showing || (x_ == shown_x_ && version_ == shown_version_)))
        return {};
    shown_running_ = showing;
    shown_x_ = x_;
    shown_version_ = version_;
    QRect covers;
    if (showing) {
        const QPointF at(std::round(units.pxf(x_)), std::round(units.pxf(y_)));
        covers = QRectF(at, image_.deviceIndependentSize()).toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    return shown_.move_to(covers);
}

void EventBanner::paint(QPainter& painter, const LayoutUnits& units) const {
    if (!shown_running_ || image_.isNull()) return;
    // Rounded just as in freeze(), so the image stays inside the area given for repainting.
    painter.drawImage(QPointF(std::round(units.pxf(shown_x_)), std::round(units.pxf(y_))), image_);
}

}  // namespace brassvale
