/*
 * Draws the expedition map and reports which site was pressed. Each paint lays the ground bands,
 * the dashed route and then the sites, reading their state from the game, so a plain repaint shows
 * a crew that has come back. A press runs from event() to site_at() and on to the on_pick
 * callback; it shares site_point() with the drawing, which keeps the press areas on the discs.
 * Scaled pictures and outlined labels are cached per site and brought up to date during painting.
 */
#include "screen/tabs/map_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "screen/tabs/map_icons.h"

namespace brassvale {

namespace {

constexpr Rgba EARTH{0.24, 0.17, 0.12, 0.93};
constexpr double EARTH_DARKEN = 0.12;  // per band, downward
constexpr double SEAM_SLOPE = 10;      // units at the right edge, times sin(1.7 i)
constexpr Rgba SEAM{0, 0, 0, 0.3};
constexpr double SEAM_W = 2;
constexpr Rgba ROUTE{0.95, 0.85, 0.6, 0.5};
constexpr double ROUTE_W = 3;
constexpr double ROUTE_DASH = 10;
constexpr Rgba HALO{1, 0.9, 0.5, 0.18};
constexpr Rgba DISC{0.08, 0.06, 0.05, 0.95};
constexpr double RING_W = 3;
constexpr double ARC_W = 4;
constexpr double CORNER_TEXT = 14;
constexpr double CORNER_INSET = 12;
constexpr double HOLD_BASELINE = 24;
constexpr double LABEL_SIZE = 15;
constexpr double LABEL_OUTLINE = 4;
constexpr Rgba LABEL_OUTLINE_COLOR{0, 0, 0, 0.85};
constexpr double CARD_RADIUS = 14;

// Each colour channel of a picture times factor, its alpha kept.
QPixmap shaded(const QPixmap& picture, double factor) {
    // The loop reads each pixel as one 32-bit value, which this format guarantees. Its channels
    // are already multiplied by alpha, so a factor up to 1 keeps them within alpha, as the format
    // requires.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            auto f = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
            line[x] = qRgba(f(qRed(px)), f(qGreen(px)), f(qBlue(px)), qAlpha(px));
        }
    }
    QPixmap out = QPixmap::fromImage(image);
    // Gives the copy the same logical size as the source, so the two can be swapped when drawing.
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}

}  // namespace

MapView::MapView(const Game& game, const Icons& icons, const LayoutUnits& units,
                 std::string selected, QWidget* parent)
    : QWidget(parent), game_(game), icons_(icons), units_(units), selected_(std::move(selected)) {
    // Without this attribute Qt does not deliver touch events to the widget, and event() would see
    // only mouse events.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    apply_units();
}

void MapView::apply_units() {
    // The height follows the layout units while the width is left to the layout, so this has to
    // run again whenever the units change.
    setFixedHeight(units_.px(HEIGHT));
    update();
}

QPointF MapView::site_point(const ExpeditionDef& e) const {
    // The catalogue stores positions as fractions of the widget: x = 0.25 on a map 800 pixels wide
    // is 200. Sites therefore move with a resize.
    return {width() * e.x, height() * e.y};
}

MapView::SiteLook MapView::site_look(const ExpeditionDef& e) const {
    // Starts as a locked site, and the branches below change only what differs. A running trip is
    // tested before the level, so a crew on its way is shown in any case.
    SiteLook look{SiteState::locked, C_MUTED, {}, C_TEXT, false};
    if (const auto run = game_.expedition_running(e.id)) {
        const double left = game_.expedition_left(*run);
        look.state = left <= 0 ? SiteState::back : SiteState::out;
        look.ring = left <= 0 ? C_GEM : C_XP;
        // The finished share of the trip: 30 of 120 seconds left gives 0.75. The clamp holds an
        // overdue trip, whose time left is negative, at a full circle.
        look.arc = e.secs > 0 ? std::clamp(1 - left / e.secs, 0.0, 1.0) : 1.0;
        look.arc_shown = true;
    } else if (game_.level >= e.level) {
        look.state = SiteState::available;
        look.ring = C_GOLD;
    }
    // The length is passed along because a string_view need not end in a zero byte.
    const QString name = QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size()));
    if (look.state == SiteState::locked) {
        look.label = QStringLiteral("%1  (Lv %2)").arg(name).arg(e.level);
        look.label_color = C_MUTED;
        look.shaded = true;
    } else {
        look.label = name;
    }
    return look;
}

const ExpeditionDef* MapView::site_at(QPointF pos) const {
    for (const ExpeditionDef& e : Game::EXPEDITIONS) {
        const QPointF d = pos - site_point(e);
        // The distance is turned into layout units before the comparison, so the press area scales
        // with the map. Where two areas overlap, the earlier site in the catalogue wins.
        if (units_.units(std::hypot(d.x(), d.y())) < PICK_RADIUS) return &e;
    }
    return nullptr;
}

// ---- presses --------------------------------------------------------------------------------

bool MapView::event(QEvent* event) {
    // A pick rebuilds the list, this map with it: one press of an event is enough.
    bool picked = false;
    const bool pointer = presses_.take(event, [this, &picked](QPointF pos) {
        if (picked) return;
        picked = true;
        press(pos);
    });
    // Everything that is not a press must go on to QWidget::event, which dispatches painting and
    // resizing among others.
    return pointer ? event->isAccepted() : QWidget::event(event);
}

void MapView::press(QPointF pos) {
    const ExpeditionDef* e = site_at(pos);
    // Presses on bare ground do nothing, and calling an unset std::function would throw. The
    // callback may replace this map, so nothing of it is used afterwards.
    if (e && on_pick) on_pick(e->id);
}

// ---- drawing --------------------------------------------------------------------------------

void MapView::resizeEvent(QResizeEvent*) {
    // Forgets the size of the cached pictures, so the next paint scales them again.
    pictures_px_ = 0;
}

void MapView::scale_pictures() {
    const int side = units_.px(PICTURE_SIDE);
    // Called at each paint, so the usual case has to end here; the costly smooth scaling runs only
    // after a change of size.
    if (side == pictures_px_) return;
    pictures_px_ = side;
    const qreal dpr = devicePixelRatioF();
    for (size_t i = 0; i < SITES; ++i) {
        const QPixmap* picture = icons_.icon(map_icon(Game::EXPEDITIONS[i].id));
        if (!picture || picture->isNull()) {
            // Empty pixmaps replace whatever was cached for the site, and paint_site() then draws
            // the disc without a picture.
            pictures_[i] = shaded_[i] = QPixmap();
            continue;
        }
        // Scaled to device pixels and then marked with the ratio: a side of 60 at ratio 2 gives
        // 120 real pixels drawn 60 wide, which stays sharp.
        pictures_[i] =
            picture->scaled(QSize(side, side) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pictures_[i].setDevicePixelRatio(dpr);
        shaded_[i] = shaded(pictures_[i], LOCKED_SHADE);
    }
}

const QImage& MapView::label_image(size_t i, const QString& text, Rgba color) {
    const QFont font = unit_font(units_, LABEL_SIZE, true);
    const QRgb rgb = qcolor(color).rgba();
    // The font size is shared by all labels, so a change clears every remembered text, and each
    // label is drawn again when next asked for.
    if (font.pixelSize() != label_px_) {
        label_px_ = font.pixelSize();
        label_texts_ = {};
    }
    LabelImage& l = labels_[i];
    if (l.image.isNull() || label_texts_[i] != text || l.color != rgb) {
        // Stroking the glyph outlines is the dearest part of the map, so each label is drawn
        // once into an image, centred on x = 0 with its baseline at y = 0, until it changes.
        const double w = QFontMetricsF(font).horizontalAdvance(text);
        QPainterPath path;
        path.addText(-w / 2, 0, font, text);
        // The pen is centred on the glyph edge, so only half its width lies outside. A margin of
        // the full width leaves room for the smoothed edge as well.
        const double o = units_.pxf(LABEL_OUTLINE);
        const QRectF box = path.boundingRect().adjusted(-o, -o, o, o);
        const qreal dpr = devicePixelRatioF();
        // toSize() rounds to the nearest pixel, so 100.4 becomes 100; the extra pixel keeps the
        // last column and row from being cut off.
        l.image =
            QImage((box.size() * dpr).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        l.image.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, so it has to be cleared before anything is blended
        // onto it.
        l.image.fill(Qt::transparent);
        QPainter p(&l.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-box.topLeft());
        QPen outline(qcolor(LABEL_OUTLINE_COLOR), o);
        outline.setJoinStyle(Qt::RoundJoin);
        // The outline goes first, so that the fill covers its inner half and the letters keep
        // their full weight.
        p.strokePath(path, outline);
        p.fillPath(path, qcolor(color));
        l.offset = box.topLeft();
        l.color = rgb;
        label_texts_[i] = text;
    }
    return l.image;
}

void MapView::paintEvent(QPaintEvent*) {
    // Must come before the sites are drawn, as paint_site() takes the cached pictures as they are.
    scale_pictures();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), units_.pxf(CARD_RADIUS), units_.pxf(CARD_RADIUS));
    // Set before any painting, so that the ground and everything on it end at the rounded corners.
    p.setClipPath(card);
    paint_ground(p, w, h);
    paint_route(p);
    // Without a clock the time stays 0 and the halo stands still.
    const double t = clock_ms ? static_cast<double>(clock_ms()) / 1000.0 : 0.0;
    for (size_t i = 0; i < SITES; ++i)
        paint_site(p, i, Game::EXPEDITIONS[i], t);
}

void MapView::paint_ground(QPainter& p, double w, double h) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < BANDS; ++i) {
        const double top = h * i / BANDS;
        // One unit of overlap, so no seam of the background shows between bands.
        p.fillRect(QRectF(0, top, w, h / BANDS + units_.pxf(1)),
                   qcolor(darkened(EARTH, EARTH_DARKEN * i)));
    }
    p.setPen(QPen(qcolor(SEAM), units_.pxf(SEAM_W)));
    for (int i = 0; i < BANDS; ++i) {
        const double top = h * i / BANDS;
        // The right end rises or falls with the index: band 0 is level, band 1 drops 10 *
        // sin(1.7), about 9.9 units, and band 2 rises about 2.6.
        p.drawLine(QLineF(0, top, w, top + units_.pxf(SEAM_SLOPE * std::sin(1.7 * i))));
    }
    p.setFont(unit_font(units_, CORNER_TEXT, true));
    p.setPen(qcolor(C_MUTED));
    p.drawText(QPointF(units_.pxf(CORNER_INSET), units_.pxf(HOLD_BASELINE)),
               QStringLiteral("THE HOLD"));
    p.drawText(QPointF(units_.pxf(CORNER_INSET), h - units_.pxf(CORNER_INSET)),
               QStringLiteral("THE DEEP"));
}

void MapView::paint_route(QPainter& p) {
    QPen pen(qcolor(ROUTE), units_.pxf(ROUTE_W));
    // Other caps would extend each dash by half a pen width at both ends and eat into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    // Dash lengths are in pen widths: 10-unit dashes with 10-unit gaps.
    pen.setDashPattern({ROUTE_DASH / ROUTE_W, ROUTE_DASH / ROUTE_W});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    std::array<QPointF, SITES + 1> route;
    // The route enters at the middle of the top edge and then visits the sites in catalogue order,
    // so reordering the catalogue redraws the path.
    route[0] = QPointF(width() * 0.5, 0);
    for (size_t i = 0; i < SITES; ++i)
        route[i + 1] = site_point(Game::EXPEDITIONS[i]);
    // One polyline, so the dashes run on through the sites.
    p.drawPolyline(route.data(), static_cast<int>(route.size()));
}

void MapView::paint_site(QPainter& p, size_t i, const ExpeditionDef& e, double t) {
    const QPointF c = site_point(e);
    const SiteLook look = site_look(e);
    p.setPen(Qt::NoPen);
    if (e.id == selected_) {
        // The radius swings 2 units either way, once in about 1.6 seconds (2 pi / 4).
        const double r = units_.pxf(HALO_RADIUS + 2 * std::sin(4 * t));
        p.setBrush(qcolor(HALO));
        p.drawEllipse(c, r, r);
    }
    const double disc = units_.pxf(DISC_RADIUS);
    p.setBrush(qcolor(DISC));
    p.drawEllipse(c, disc, disc);

    const QPixmap& picture = look.shaded ? shaded_[i] : pictures_[i];
    if (!picture.isNull()) {
        // The logical size is needed here; on a screen with ratio 2 the raw pixel size would be
        // twice as large and push the picture off centre.
        const QSizeF s = picture.deviceIndependentSize();
        p.drawPixmap(QPointF(c.x() - s.width() / 2, c.y() - s.height() / 2), picture);
    }

    // The ring and the arc are drawn through a fixed number of points.
    std::array<QPointF, CIRCLE_POINTS> points;
    for (int k = 0; k < CIRCLE_POINTS; ++k) {
        // Divided by the full count, so the last point stops one step short of the first;
        // drawPolygon closes the gap.
        const double a = 2 * std::numbers::pi * k / CIRCLE_POINTS;
        points[static_cast<size_t>(k)] = c + QPointF(disc * std::cos(a), disc * std::sin(a));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qcolor(look.ring), units_.pxf(RING_W)));
    p.drawPolygon(points.data(), CIRCLE_POINTS);
    if (look.arc_shown && look.arc > 0) {
        const double r = units_.pxf(ARC_RADIUS);
        const double sweep = 2 * std::numbers::pi * look.arc;
        for (int k = 0; k < CIRCLE_POINTS; ++k) {
            // From the top, clockwise on screen (y grows downward).
            const double a = -std::numbers::pi / 2 + sweep * k / (CIRCLE_POINTS - 1);
            points[static_cast<size_t>(k)] = c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        QPen arc(qcolor(C_GEM), units_.pxf(ARC_W));
        arc.setCapStyle(Qt::RoundCap);
        arc.setJoinStyle(Qt::RoundJoin);
        p.setPen(arc);
        p.drawPolyline(points.data(), CIRCLE_POINTS);
    }

    // Has to run before the offset is read in the next line, because drawing the label anew also
    // sets labels_[i].offset.
    const QImage& label = label_image(i, look.label, look.label_color);
    p.drawImage(c + QPointF(0, units_.pxf(LABEL_DROP)) + labels_[i].offset, label);
}

}  // namespace brassvale
