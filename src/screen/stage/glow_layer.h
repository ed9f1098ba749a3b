#pragma once
// The stage's backdrop and ring with the glow of a strike already laid over them, kept as one
// picture while the glow holds its strength. A frame then copies its rectangles from it rather
// than copying the canvas and filling the glow over every rectangle it repaints (the sparks'
// box, the hammer, the tally): only where the ring moved is the glow laid again, and the whole
// picture only when the glow steps.
//
// The glow is laid pixel for pixel as a painter fills a translucent colour over an opaque
// picture, so the stage looks the same either way.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>

namespace brassvale {

class GlowLayer {
  public:
    // Whether the layer can stand in for a canvas at dpr device pixels per pixel: an opaque
    // canvas on a screen of whole device pixels, where the glow covers whole pixels.
    static bool fits(const QImage& canvas, qreal dpr);

    // Makes the layer hold `canvas` under the premultiplied glow `pixel`: laid again
    // everywhere when the glow or the canvas's size changed or `whole` is set, else only within
    // `changed` (device pixels), where the canvas changed since the layer last followed it.
    void follow(const QImage& canvas, uint32_t pixel, const QRegion& changed, bool whole);
    // Lets the layer go: the stage shows no glow, or one it cannot stand in for.
    void forget() { pixel_ = 0; }

    // Whether the layer holds the canvas under this glow.
    bool holds(uint32_t pixel) const { return pixel != 0 && pixel_ == pixel; }
    const QImage& image() const { return image_; }
    // Times the glow was laid over the whole picture (for tests).
    int laid_whole() const { return laid_whole_; }

  private:
    void _lay(const QImage& canvas, QRect part);

    QImage image_;
    uint32_t pixel_ = 0;  // the glow the picture holds; 0 for none
    int laid_whole_ = 0;
};

}  // namespace brassvale
