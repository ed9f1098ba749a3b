#pragma once
// The rhythm ring around the anvil: the rim, whose band is the perfect zone, and the ring that
// closes in on it once per strike cycle.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

namespace brassvale {

inline constexpr double RING_R = 112;       // radius of the rim, in units
inline constexpr double RING_TRAVEL = 150;  // units the moving ring travels per strike cycle
inline constexpr int RING_SEGMENTS = 72;

// The moving ring: its radius in units and its alpha.
struct MovingRing {
    double radius = RING_R;
    double alpha = 0;
};

// The moving ring at strike phase p (0 to 1) with strike window w. For the first w / 2 of the
// cycle it shrinks inside the rim and fades out; then it restarts outside and closes in.
MovingRing moving_ring(double phase, double window);

// The stage's backdrop with the moving ring drawn on it: the band's coverage comes from each
// pixel's distance to the circle (a true circle, finer than RING_SEGMENTS straight pieces) and is
// laid over the backdrop in place. The ring turns about a fixed centre, so each pixel's distance
// from it is worked out once per size and kept as a table of the canvas's shape: a frame visits,
// row by row, only the runs of pixels the last ring or the new one may cover (found from the
// two radii, not tested pixel by pixel), four neighbours at a time, putting the last ring's back
// from the backdrop and laying the new one on, each pixel once. The stage then copies the canvas
// where it changed, or has the ring laid straight into the window's buffer instead. Qt's
// antialiased polygons cost several times as much for a band this thin and long, and an opaque
// canvas is copied without blending.
class RingCanvas {
  public:
    // Starts again from backdrop (device pixels, premultiplied or opaque 32-bit): the canvas
    // shows it with no ring. The backdrop must outlive its use here.
    void reset(const QImage& backdrop);
    // Whether the canvas was started from this very backdrop, unchanged since.
    bool holds(const QImage& backdrop) const;
    // Goes over to another backdrop of the same size that differs from the one held only within
    // `differs` (device pixels): only that part is copied, and the ring is taken away. A backdrop
    // of another size starts the canvas again.
    void switch_backdrop(const QImage& backdrop, QRect differs);
    // The farthest any ring will reach from the centre, in device pixels: the distances are
    // worked out that far at once, rather than again whenever a ring grows past them.
    void reserve(double reach) { reserve_ = reach; }
    // Another image the pixels the ring changes are written into as well, as they are written
    // on the canvas: the canvas's top left lies at `at` in it (device pixels), and all of the
    // canvas must lie within it.
    struct Mirror {
        uchar* bits = nullptr;
        qsizetype stride = 0;  // bytes per row
        QPoint at;
    };
    // Where a ring is laid when there is another image: on the canvas as well, or into that
    // image alone. Laid into it alone, the canvas is left as it was, and is brought up to date
    // by the next laying on it (or any other change to it): a frame that shows only the ring
    // then writes one image, not two.
    enum class Into { canvas_too, mirror_alone };
    // Lays a band `width` wide centred on the circle of `radius` about center (pixels) over the
    // backdrop, in color, in place of the last ring; with also, into that image too (or alone).
    void render(QPointF center, double radius, double width, QColor color,
                const Mirror* also = nullptr, Into into = Into::canvas_too);
    // Takes the last ring away; with also, from that image too (or from it alone).
    void clear_ring(const Mirror* also = nullptr, Into into = Into::canvas_too);

    // A picture that lies over the ring, at whole device pixels (premultiplied 32-bit). Pictures
    // that do not move (the anvil and the hammer at rest, the goal line) are laid on the canvas
    // itself, so that a frame in which only the ring moves copies the canvas and draws none of
    // them: where the ring passes under one, the canvas shows the picture over the ring as
    // painting it after the ring would.
    struct Cover {
        const QImage* image = nullptr;
        QPoint at;  // device pixels
    };
    static constexpr int MAX_COVERS = 3;
    using Covers = std::array<Cover, MAX_COVERS>;  // in painting order; unused ones null
    // The pictures over the ring from now on. Only where one differs from before (another
    // picture, changed, or moved) is the canvas composed again. Call it again whenever a
    // picture changes: the canvas keeps none of them, only what they made. A new backdrop
    // takes all of them away.
    // Returns the device pixels of the canvas that changed for it.
    QRect set_cover(const Covers& covers);
    // Whether any picture lies over the ring.
    bool covered() const { return covered_; }
    // How often part of the canvas was composed again for its pictures.
    int covers_composed() const { return covers_composed_; }

    // The canvas, as of its last laying: after rings laid into another image alone it still
    // shows the ring before them, until the next laying on it.
    const QImage& image() const { return image_; }
    // Whether rings were laid into another image alone since the canvas's last laying.
    bool canvas_behind() const { return canvas_behind_; }
    // The device pixels that hold the last ring.
    QRect drawn() const { return drawn_; }
    // How often the pixels' distances were worked out: once per size and centre.
    int distance_tables_built() const { return tables_built_; }

  private:
    void build_distances(int cx, int cy, double reach);
    bool distances_fit(int cx, int cy, double outer) const;
    // Visits every pixel whose distance from the centre lies in [from, to] (and a few more),
    // row by row: each shows the ring as now laid (none, with an edge of 0) over the backdrop,
    // and the pictures over both.
    void paint_band(float from, float to);
    // Columns i to last of a row below the centre and of its mirror above it, right of the
    // centre's column and mirrored left of it; d is the row of the distance table.
    struct Row;
    // w is the canvas's width.
    template <bool Cover, bool Also>
    void paint_quads(const std::array<Row, 2>& rows, const float* d, int i, int last, int w);
    // The canvas's rows, with the pictures' (Cover) and into the mirror too (Also): where the
    // pixels of the canvas, the backdrop, the pictures and the mirror lie.
    struct Band;
    template <bool Cover, bool Also>
    void paint_rows(const Band& band, float from, float to);
    // Lays the ring as last laid again, after part of the canvas was put back under it.
    void lay_again();
    // Brings the canvas up to the ring as last laid, after rings laid into another image alone.
    void catch_up();
    // Before a ring is laid or taken away: laid into the mirror alone, the canvas keeps the band
    // it shows; laid on the canvas, the canvas first catches up.
    void before_laying(bool mirror_alone);
    // The band [from, to] laid in place of the band [was_from, was_to] (none when had is false):
    // as one band when the two meet, or else as two.
    void paint_over(bool had, float was_from, float was_to, float from, float to);
    // The pictures' part of the canvas composed again within area: the backdrop with them on,
    // and with alone_too them alone; without, the backdrop is taken to be in place already.
    void compose_cover(const Covers& covers, QRect area, bool alone_too);
    // Takes the pictures away, the backdrop copied back where they lay.
    void drop_cover();
    // Copies part (device pixels, within both) of one image of the canvas's size into another.
    static void copy_part(QImage& to, const QImage& from, QRect part);

    const QImage* backdrop_ = nullptr;
    qint64 backdrop_key_ = 0;
    QImage image_;
    QRect drawn_;  // rows and columns that hold the last ring

    // The distance table, for a canvas size and centre: each pixel's distance from the centre,
    // worked out within table_reach_ of it.
    QSize table_size_;
    int cx_ = 0, cy_ = 0;
    double table_reach_ = 0;
    double reserve_ = 0;
    std::vector<float> distance_;  // a quarter about the centre, by row
    int table_rows_ = 0, table_columns_ = 0;
    int tables_built_ = 0;
    // The distances between which the last ring lies (none when ring_ is false), and how it
    // was laid: its radius, the coverage at its middle and its shades by coverage.
    bool ring_ = false;
    float ring_from_ = 0, ring_to_ = 0;
    std::array<QRgb, 256> shade_{};
    float ring_fr_ = 0, ring_edge_ = 0;
    const Mirror* mirror_ = nullptr;  // during render only
    bool mirror_alone_ = false;       // and whether the canvas is left out
    // While the canvas is behind: the band of the ring it shows (none when canvas_ring_ is false).
    bool canvas_behind_ = false;
    bool canvas_ring_ = false;
    float canvas_from_ = 0, canvas_to_ = 0;

    // The pictures over the ring: where each lay, and what it was (its cache key).
    struct Laid {
        QRect rect;
        qint64 key = 0;
    };
    std::array<Laid, MAX_COVERS> laid_{};
    bool covered_ = false;
    // Whether composed_ and top_ are up to date for the backdrop, but for stale_: the part of a
    // new look of the backdrop under the pictures, which they have yet to be laid on again.
    bool cover_fresh_ = false;
    QRect stale_;
    QImage composed_;  // the backdrop with the pictures on: what the canvas shows with no ring
    QImage top_;       // the pictures alone, over transparency
    int covers_composed_ = 0;
};

// The rim drawn once into an image for a given band, colour and size; drawn again only when one
// of them changes.
class RimImage {
  public:
    // Draws the rim of radius and band width (pixels) in color, centred on center (pixels).
    // Returns the device pixels it may have touched.
    QRect draw(QPainter& painter, QPointF center, double radius, double width, QColor color,
               qreal dpr);

  private:
    QImage image_;
    double radius_ = -1, width_ = -1;
    QColor color_;
    qreal dpr_ = 0;
};

}  // namespace brassvale
