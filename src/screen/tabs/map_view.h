#pragma once
// The map of the depths on the MAP tab: bands of earth darkening downward, the dashed route
// from the hold through the five expedition sites, and at each site a disc with its picture, a
// ring in the colour of its state and a progress arc while a crew is out. Drawn from the model
// on every repaint; a press on a site picks it.

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/game.h"
#include "screen/art/icons.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "screen/widgets/press_filter.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class MapView : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    static constexpr double HEIGHT = 470;
    static constexpr double PICK_RADIUS = 52;  // presses nearer than this pick a site
    static constexpr double DISC_RADIUS = 36;
    static constexpr double HALO_RADIUS = 44;
    static constexpr double ARC_RADIUS = 41;
    static constexpr double PICTURE_SIDE = 56;
    static constexpr double LABEL_DROP = 56;  // from the site point down to the label's baseline
    static constexpr double LOCKED_SHADE = 0.35;
    static constexpr int CIRCLE_POINTS = 48;
    static constexpr int BANDS = 6;

    enum class SiteState { back, out, available, locked };

    // How a site is drawn now.
    struct SiteLook {
        SiteState state;
        Rgba ring;
        QString label;
        Rgba label_color;
        bool shaded;     // picture darkened: the level is too low
        double arc = 0;  // share of the trip done, 0 to 1; drawn only while a crew is out
        bool arc_shown = false;
    };

    MapView(const Game& game, const Icons& icons, const LayoutUnits& units, std::string selected,
            QWidget* parent = nullptr);

    // Milliseconds since the program started; the halo breathes with it.
    std::function<qint64()> clock_ms;
    // Called with the id of a site that was pressed.
    std::function<void(std::string_view)> on_pick;

    const std::string& selected() const { return selected_; }
    const Game& game() const { return game_; }
    const LayoutUnits& units() const { return units_; }
    SiteLook site_look(const ExpeditionDef& e) const;
    // A site's centre in the widget's pixels.
    QPointF site_point(const ExpeditionDef& e) const;
    // The site a press at pos (pixels) picks, or null.
    const ExpeditionDef* site_at(QPointF pos) const;

    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* event) override;

  private:
    void press(QPointF pos);
    PressFilter presses_;
    void paint_ground(QPainter& p, double w, double h);
    void paint_route(QPainter& p);
    void paint_site(QPainter& p, size_t i, const ExpeditionDef& e, double t);
    void scale_pictures();
    const QImage& label_image(size_t i, const QString& text, Rgba color);

    const Game& game_;
    const Icons& icons_;
    const LayoutUnits& units_;
    std::string selected_;

    static constexpr size_t SITES = std::tuple_size_v<decltype(Game::EXPEDITIONS)>;
    // Pictures scaled to the disc, plain and shaded, remade when the size changes.
    std::array<QPixmap, SITES> pictures_;
    std::array<QPixmap, SITES> shaded_;
    int pictures_px_ = 0;
    // The outlined labels, remade when their text, colour or the font size changes.
    struct LabelImage {
        QImage image;
        QPointF offset;  // of the image's top-left from the label's centred baseline
        QRgb color = 0;
    };
    std::array<LabelImage, SITES> labels_;
    std::array<QString, SITES> label_texts_;
    int label_px_ = 0;
};

}  // namespace brassvale
