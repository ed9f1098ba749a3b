// Contact sheet of the game's art: every icon on the panel colour at 92 and 34 units, the anvil
// stage with a hammer at rest and mid-strike, and the background under a mock of the screen.
// Usage: art_sheet <out.png> [pixels per unit, default 1]

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "screen/art/art_resources.h"

namespace {

using brassvale::ART_IMAGES;
using brassvale::art_path;

// The screen's palette, as far as the sheet needs it.
const QColor C_BG = QColor::fromRgbF(0.07f, 0.05f, 0.04f, 1.0f);
// The panel colours are slightly transparent, so what was painted beneath them tints them.
const QColor C_PANEL = QColor::fromRgbF(0.16f, 0.12f, 0.1f, 0.92f);
const QColor C_PANEL_DARK = QColor::fromRgbF(0.1f, 0.075f, 0.06f, 0.94f);
const QColor C_ACCENT = QColor::fromRgbF(0.91f, 0.52f, 0.16f, 1.0f);
const QColor C_GOLD = QColor::fromRgbF(0.96f, 0.77f, 0.32f, 1.0f);
const QColor C_GEM = QColor::fromRgbF(0.35f, 0.9f, 0.55f, 1.0f);
const QColor C_RUNE = QColor::fromRgbF(0.7f, 0.52f, 0.95f, 1.0f);
const QColor C_XP = QColor::fromRgbF(0.35f, 0.7f, 0.95f, 1.0f);
const QColor C_TEXT = QColor::fromRgbF(0.95f, 0.91f, 0.84f, 1.0f);
const QColor C_MUTED = QColor::fromRgbF(0.7f, 0.64f, 0.56f, 1.0f);

// Stage geometry of the anvil and hammer, in units from the stage's centre.
constexpr double STAGE_W = 651, STAGE_H = 300;  // a 9:16 screen less its margins
constexpr double RING_R = 112;
// Angles in radians, about 14 and -60 degrees. A positive angle turns clockwise on the screen, so
// the rest pose leans away from the anvil and the hit swings left towards it.
constexpr double HAMMER_REST = 0.25, HAMMER_HIT = -1.05;

// Layout of the sheet, in units.
constexpr double MARGIN = 24;
constexpr int COLUMNS = 5;
constexpr double CELL_W = 244, CELL_H = 122, GAP = 12;

// Reads the picture anew on each call and returns a null image when it cannot be loaded. The
// drawing helpers skip null images, and main counts them.
QImage picture(std::string_view name) {
    return QImage(art_path(name));
}

// Draws an image fitted inside box, keeping its aspect, centred, as the screen's pictures are.
void draw_fitted(QPainter& p, const QImage& img, const QRectF& box) {
    // A null image has zero width and height, which would be divisors below.
    if (img.isNull()) return;
    // The smaller ratio keeps both sides inside. A 200 x 100 image in a 92 x 92 box gets 0.46,
    // becomes 92 x 46 and leaves 23 units free above and below.
    const double k = std::min(box.width() / img.width(), box.height() / img.height());
    const QSizeF size(img.width() * k, img.height() * k);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                        size.width(), size.height());
    p.drawImage(target, img);
}

// Draws an image scaled to cover box, keeping its aspect, centred and clipped.
void draw_covering(QPainter& p, const QImage& img, const QRectF& box) {
    if (img.isNull()) return;
    // The larger ratio leaves no gap. A 100 x 200 image over a 300 x 200 box gets 3, becomes 300 x
    // 600 and loses 200 units at the top and at the bottom.
    const double k = std::max(box.width() / img.width(), box.height() / img.height());
    const QSizeF size(img.width() * k, img.height() * k);
    p.save();
    // Intersecting keeps the caller's clip. draw_stage passes a box 1200 units high, and replacing
    // its clip would let the background spill over the rest of the sheet.
    p.setClipRect(box, Qt::IntersectClip);
    p.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                       size.width(), size.height()),
                img);
    p.restore();
}

// Sizes are in painter units, so the scale set in main enlarges the text too. They are rounded to
// whole units and kept at 1 or more, since QFont refuses a pixel size of zero. The font and pen
// stay set on the painter afterwards.
void text(QPainter& p, const QRectF& box, const QString& s, double size, const QColor& color,
          bool bold = false, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    QFont f(brassvale::art_font_family());
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, flags, s);
}

void panel(QPainter& p, const QRectF& r, const QColor& fill, double radius = 14,
           const QColor& border = Qt::transparent, double border_w = 0) {
    // Without a border the pen must be NoPen, because Qt draws a pen of width 0 as a line one
    // pixel wide.
    p.setPen(border_w > 0 ? QPen(border, border_w) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// One icon card: the picture at 92 units as in a list row, at 34 as in a section heading.
void draw_icon_cell(QPainter& p, const QPointF& at, std::string_view name) {
    const QImage img = picture(name);
    panel(p, QRectF(at, QSizeF(CELL_W, CELL_H)), C_PANEL);
    draw_fitted(p, img, QRectF(at + QPointF(14, 15), QSizeF(92, 92)));
    draw_fitted(p, img, QRectF(at + QPointF(120, 15), QSizeF(34, 34)));
    // The second small copy sits on a dark tile with a 4-unit rim, to compare the icon on both
    // panel colours.
    panel(p, QRectF(at + QPointF(164, 11), QSizeF(42, 42)), C_PANEL_DARK, 8);
    draw_fitted(p, img, QRectF(at + QPointF(168, 15), QSizeF(34, 34)));
    // The length is passed along because a string_view need not end in a zero byte.
    const QString label = img.isNull() ? QString::fromUtf8(name.data(), name.size()) + " (missing)"
                                       : QString::fromUtf8(name.data(), name.size());
    // Names such as b_copper_mine have no spaces to break at, so the label may wrap at any
    // character within its 120 units.
    text(p, QRectF(at + QPointF(118, 60), QSizeF(CELL_W - 124, 50)), label, 14,
         img.isNull() ? C_ACCENT : C_MUTED, false,
         Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere);
}

// The anvil stage as the screen lays it out: background, rim, anvil and one hammer.
void draw_stage(QPainter& p, const QRectF& stage, std::string_view hammer, double rotation,
                bool perfect) {
    // The matching restore drops both the clip and the hammer's rotation. It comes before the
    // dashed outline, which would otherwise be turned and lose its outer half to the clip.
    p.save();
    p.setClipRect(stage);
    // The background covers the whole screen, not the stage: show the part behind the stage
    // of a 1200-unit-high screen, whose column starts 12 units in and the stage about 110 down.
    draw_covering(p, picture("bg_forge"),
                  QRectF(stage.left() - 12, stage.top() - 110, stage.width() + 24, 1200));
    const QPointF c = stage.center();
    const QPointF ring = c + QPointF(0, 18);
    QColor rim = perfect ? C_GOLD : QColor::fromRgbF(0.85f, 0.55f, 0.25f);
    rim.setAlphaF(perfect ? 0.55f : 0.22f);
    // The line is 18 units wide and centred on the radius, so the rim covers 103 to 121 units from
    // the ring's centre.
    p.setPen(QPen(rim, 150 * 0.12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring, RING_R, RING_R);
    draw_fitted(p, picture("hero_anvil"), QRectF(c.x() - 130, c.y() - 125, 260, 260));
    const QRectF hbox(c.x() + 110, c.y() - 135, 130, 180);
    // The hammer turns about the middle of its box's bottom edge. The pivot is moved to the
    // origin, the rotation applied and the pivot moved back, so that point stays in place at any
    // angle.
    const QPointF pivot(hbox.center().x(), hbox.bottom());
    p.translate(pivot);
    p.rotate(rotation * 180.0 / M_PI);
    p.translate(-pivot);
    draw_fitted(p, picture(hammer), hbox);
    p.restore();
    p.setPen(QPen(C_MUTED, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(stage);
}

// The map's sites as the Map tab draws them: a dark disc, the picture at 56 units, a ring in the
// site's state colour; a locked site's picture has its colours multiplied by 0.35.
void draw_map_sites(QPainter& p, const QPointF& at) {
    const std::string_view sites[] = {"b_copper_mine", "e_caravan", "b_mithril_vault",
                                      "b_dragonfire_furnace", "b_deep_delve"};
    // The first row shows the sites open, the second the same sites locked, 100 units lower.
    for (int locked = 0; locked < 2; ++locked) {
        for (int i = 0; i < 5; ++i) {
            const QPointF c = at + QPointF(50 + i * 110, 50 + locked * 100);
            // The loop below reads each pixel as a QRgb with plain alpha, which needs this format.
            // A null image stays null and has no rows to visit.
            QImage img = picture(sites[i]).convertToFormat(QImage::Format_ARGB32);
            if (locked) {
                for (int y = 0; y < img.height(); ++y) {
                    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
                    // Integer arithmetic rounds down, so a channel of 200 becomes 70 and 255
                    // becomes 89. Alpha is kept, so the outline of the picture does not change.
                    for (int x = 0; x < img.width(); ++x)
                        row[x] = qRgba(qRed(row[x]) * 35 / 100, qGreen(row[x]) * 35 / 100,
                                       qBlue(row[x]) * 35 / 100, qAlpha(row[x]));
                }
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgbF(0.08f, 0.06f, 0.05f, 0.95f));
            p.drawEllipse(c, 36, 36);
            draw_fitted(p, img, QRectF(c.x() - 28, c.y() - 28, 56, 56));
            // The ring goes on last: the corners of a 56-unit picture lie about 39.6 units from
            // the centre, beyond the disc's radius of 36, and could otherwise cover it.
            p.setPen(QPen(locked ? C_MUTED : C_GOLD, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 36, 36);
        }
    }
}

// The background under a mock of the screen's column, to judge how text reads over it.
void draw_screen_mock(QPainter& p, const QRectF& screen) {
    draw_covering(p, picture("bg_forge"), screen);
    // With the 900-unit mock this is 0.75. Every length, radius and font size below is multiplied
    // by it, so the mock keeps its proportions at another height.
    const double k = screen.height() / 1200.0;  // mock units to sheet units
    const double x = screen.left() + 12 * k, w = screen.width() - 24 * k;
    // y runs down the column: each block is drawn at y, then y moves on by its height plus any
    // gap.
    double y = screen.top() + 12 * k;
    panel(p, QRectF(x, y, w, 96 * k), C_PANEL_DARK, 14 * k);
    draw_fitted(p, picture("c_gold"), QRectF(x + 10 * k, y + 8 * k, 40 * k, 40 * k));
    text(p, QRectF(x + 58 * k, y + 6 * k, w, 40 * k), "1.25M", 34 * k, C_GOLD, true);
    text(p, QRectF(x + 58 * k, y + 44 * k, w, 20 * k), "3.4K / s", 17 * k, C_MUTED);
    draw_fitted(p, picture("c_gem"), QRectF(x + 10 * k, y + 66 * k, 24 * k, 24 * k));
    text(p, QRectF(x + 38 * k, y + 66 * k, w, 24 * k), "42", 18 * k, C_GEM, true);
    draw_fitted(p, picture("c_runestone"), QRectF(x + 90 * k, y + 66 * k, 24 * k, 24 * k));
    text(p, QRectF(x + 118 * k, y + 66 * k, w, 24 * k), "7", 18 * k, C_RUNE, true);
    text(p, QRectF(x, y + 60 * k, w - 12 * k, 30 * k), "Lv 12", 18 * k, C_XP, true,
         Qt::AlignRight | Qt::AlignVCenter);
    y += 96 * k;
    const QRectF stage(x, y, w, 300 * k);
    const QPointF c = stage.center();
    draw_fitted(p, picture("hero_anvil"),
                QRectF(c.x() - 130 * k, c.y() - 125 * k, 260 * k, 260 * k));
    text(p, QRectF(stage.left(), stage.bottom() - 34 * k, stage.width(), 20 * k),
         "Tap the anvil as the ring meets its rim!", 15 * k, C_TEXT, false, Qt::AlignCenter);
    y += 300 * k;
    const double tab_w = w / 6;
    const char* tabs[] = {"FORGE", "UPGRADE", "GUILD", "MAP", "SMITH", "DEEPER"};
    for (int i = 0; i < 6; ++i) {
        const QRectF b(x + i * tab_w + 2 * k, y, tab_w - 4 * k, 54 * k);
        panel(p, b, i == 0 ? C_ACCENT : C_PANEL, 12 * k);
        text(p, b, tabs[i], 15 * k, C_TEXT, true, Qt::AlignCenter);
    }
    // 54 units of tab and a gap of 10.
    y += 64 * k;
    const char* rows[][3] = {
        {"b_prospector", "Prospector", "A stout dwarf with a pickaxe."},
        {"b_copper_mine", "Copper Mine", "Timber-braced tunnels full of copper."},
        {"b_smelter", "Smelter", "Turns raw ore into shining ingots."},
        {"b_iron_forge", "Iron Forge", "Iron pits and a coal seam feed it."},
        {"b_rune_anvil", "Rune Anvil", "Only titanium chisels cut its runes."},
        {"b_mithril_vault", "Mithril Vault", "The door weighs nine tons."}};
    for (const auto& row : rows) {
        // Stops before a row that would cross the bottom edge. In mock units the rows start at 472
        // and follow every 120, so the sixth ends at 1184 and all six fit into 1200.
        if (y + 112 * k > screen.bottom()) break;
        panel(p, QRectF(x, y, w, 112 * k), C_PANEL, 14 * k);
        draw_fitted(p, picture(row[0]), QRectF(x + 12 * k, y + 10 * k, 92 * k, 92 * k));
        text(p, QRectF(x + 116 * k, y + 14 * k, w, 26 * k), row[1], 22 * k, C_TEXT, true);
        text(p, QRectF(x + 116 * k, y + 46 * k, w, 22 * k), row[2], 16 * k, C_MUTED);
        y += 120 * k;
    }
    p.setPen(QPen(C_MUTED, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(screen);
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments are checked before the application object exists, so a wrong call is reported
    // without a display. Status 2 means wrong usage; 1 means a missing picture or an unwritable
    // file.
    if (argc < 2) {
        std::fprintf(stderr, "usage: art_sheet <out.png> [pixels per unit]\n");
        return 2;
    }
    const double scale = argc > 2 ? std::atof(argv[2]) : 1.0;
    // atof returns 0 for text that is not a number, which this refuses. The negated form refuses
    // NaN as well, and both bounds are exclusive.
    if (!(scale > 0.1 && scale < 8)) {
        std::fprintf(stderr, "art_sheet: the scale must lie between 0.1 and 8\n");
        return 2;
    }
    // Qt needs the application object before fonts are used, and the art is loaded before the
    // first picture or font family is asked for.
    QGuiApplication app(argc, argv);
    brassvale::load_art_resources();

    const double grid_w = COLUMNS * CELL_W + (COLUMNS - 1) * GAP;
    // Counts square pictures except the anvil. The drawing loop below must use the same test, or
    // the grid's height will not match its cells.
    int icons = 0;
    for (const auto& art : ART_IMAGES)
        icons += art.width == art.height && art.name != "hero_anvil";
    // Rounds up, so 11 icons take 3 rows of 5.
    const int grid_rows = (icons + COLUMNS - 1) / COLUMNS;
    const double grid_h = grid_rows * CELL_H + (grid_rows - 1) * GAP;
    const double mock_h = 900, mock_w = mock_h * 9 / 16;
    // The right-hand column needs 600 + 50 + 120 + 220 = 990 units, more than the mock's 900. The
    // map panel ends at 980 of them.
    const double lower_h = std::max(mock_h, 2 * STAGE_H + 50 + 120 + 220);  // stages, font, map
    // The width follows the icon grid alone: 1268 units plus margins. The stages beside the mock
    // reach to about 1211, so with four columns they would be cut off.
    const QSizeF sheet(2 * MARGIN + grid_w, MARGIN + 50 + grid_h + 40 + lower_h + MARGIN);

    // Rounded up so that a fraction of a pixel at the edge is not lost.
    QImage out(QSize(static_cast<int>(std::ceil(sheet.width() * scale)),
                     static_cast<int>(std::ceil(sheet.height() * scale))),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(C_BG);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on coordinates are in units, and only this scale turns them into pixels.
    p.scale(scale, scale);

    text(p, QRectF(MARGIN, MARGIN, grid_w, 36), "Brassvale art: icons at 92 and 34 units", 26,
         C_ACCENT, true);
    int missing = 0;
    int i = 0;
    for (const auto& art : ART_IMAGES) {
        if (art.width != art.height || art.name == "hero_anvil") continue;
        // i counts drawn cells only, so skipped pictures leave no holes. Cell 7 falls in column 2
        // of row 1, at x = 24 + 2 * 256 = 536 and y = 74 + 134 = 208.
        const QPointF at(MARGIN + (i % COLUMNS) * (CELL_W + GAP),
                         MARGIN + 50 + (i / COLUMNS) * (CELL_H + GAP));
        draw_icon_cell(p, at, art.name);
        ++i;
    }
    // Checks the whole list again, because the grid leaves out the anvil and pictures that are not
    // square.
    for (const auto& art : ART_IMAGES)
        missing += picture(art.name).isNull();

    const double lower_y = MARGIN + 50 + grid_h + 40;
    draw_screen_mock(p, QRectF(MARGIN, lower_y, mock_w, mock_h));
    const double sx = MARGIN + mock_w + 30;
    draw_stage(p, QRectF(sx, lower_y, STAGE_W, STAGE_H), "h_stone", HAMMER_REST, false);
    draw_stage(p, QRectF(sx, lower_y + STAGE_H + 20, STAGE_W, STAGE_H), "h_starfall", HAMMER_HIT,
               true);
    const double ty = lower_y + 2 * STAGE_H + 50;
    text(p, QRectF(sx, ty, STAGE_W, 30), "Font: " + brassvale::art_font_family(), 20, C_MUTED);
    const QString glyphs = QString::fromUtf8("◆ 120  ◈ 7  ● ○ ★ ☆ ⚙ …  Lv 12 · x2 income");
    text(p, QRectF(sx, ty + 34, STAGE_W, 34), glyphs, 24, C_TEXT);
    text(p, QRectF(sx, ty + 70, STAGE_W, 34), glyphs, 24, C_GOLD, true);
    panel(p, QRectF(sx, ty + 120, STAGE_W, 210), QColor::fromRgbF(0.2f, 0.14f, 0.1f, 1.0f));
    draw_map_sites(p, QPointF(sx + 20, ty + 125));
    // Painting must be finished before the image is saved.
    p.end();

    if (!out.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "art_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("Contact sheet: %s (%d x %d px)%s\n", argv[1], out.width(), out.height(),
                missing ? ", some pictures are missing" : "");
    // The sheet is written even when pictures are missing, but the status still tells a calling
    // script.
    return missing ? 1 : 0;
}
