// A contact sheet of pictures: every PNG of a folder as a thumbnail with its name under it, in
// rows, so that a reviewer sees all the screenshots at a glance.
// Usage: contact_sheet <folder> <out.png> [thumbnail height in pixels, default 320]

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int GAP = 16;
constexpr int LABEL_H = 22;
constexpr int SHEET_W = 2400;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: contact_sheet <folder> <out.png> [thumbnail height]\n");
        return 2;
    }
    // Must be set before the application object is made, which is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number gives 0 and so ends up at 32.
    const int thumb_h = argc > 3 ? std::max(32, std::atoi(argv[3])) : 320;
    const QFileInfoList files =
        QDir(QString::fromLocal8Bit(argv[1])).entryInfoList({"*.png"}, QDir::Files, QDir::Name);

    struct Cell {
        QImage image;
        QString name;
        QPoint at;
    };
    // Positions are worked out first, because the sheet's height is known only after the last
    // picture is placed.
    std::vector<Cell> cells;
    int x = GAP, y = GAP, row_h = 0;
    for (const QFileInfo& f : files) {
        // Leaves out a sheet from an earlier run in the same folder. Absolute paths are compared,
        // as either argument may be relative.
        if (f.absoluteFilePath() == QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath())
            continue;
        QImage img(f.absoluteFilePath());
        if (img.isNull()) continue;
        img = img.scaledToHeight(thumb_h, Qt::SmoothTransformation);
        if (img.width() > SHEET_W - 2 * GAP)
            img = img.scaledToWidth(SHEET_W - 2 * GAP, Qt::SmoothTransformation);
        // Starts a new row when the picture and its gap do not fit. Thumbnails 180 wide go 12 to a
        // row. The width cap above means a picture fits at the start of a row.
        if (x + img.width() + GAP > SHEET_W) {
            x = GAP;
            y += row_h + LABEL_H + GAP;
            row_h = 0;
        }
        cells.push_back({img, f.completeBaseName(), {x, y}});
        x += img.width() + GAP;
        row_h = std::max(row_h, img.height());
    }
    // Adds the last row, which no wrap has counted. With no pictures the sheet is 54 pixels high.
    QImage sheet(SHEET_W, y + row_h + LABEL_H + GAP, QImage::Format_RGB32);
    sheet.fill(QColor(18, 13, 10));
    QPainter p(&sheet);
    p.setPen(QColor(242, 232, 214));
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    for (const Cell& c : cells) {
        p.drawImage(c.at, c.image);
        p.drawText(QRect(c.at.x(), c.at.y() + c.image.height() + 2, c.image.width(), LABEL_H),
                   Qt::AlignLeft | Qt::AlignVCenter, c.name);
    }
    p.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu pictures in %s\n", cells.size(), argv[2]);
    return 0;
}
