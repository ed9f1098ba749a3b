#pragma once
// What lies under a widget that paints only some of its pixels (a line of text over a card): the
// window's background and the cards it sits in, kept as a picture of the widget's size. With it
// the widget paints every one of its pixels itself and the toolkit may take it for opaque: a text
// that changes then repaints that widget alone, not the window's background, the cards under it
// and the walk down the window's whole tree to it.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <array>
#include <cstdint>

class QPainter;

namespace brassvale {

class WindowBackground;

class KeptBackdrop {
  public:
    // Brings the picture up to date with what lies under w now. False when that is not something
    // it can paint: under w must lie only the window's background (a WindowBackground), cards at
    // whole pixels (Panel) and plain containers that paint nothing, with no other widget under
    // it, on a screen of a whole pixel ratio. dpr is w's pixel ratio.
    bool refresh(const QWidget& w, qreal dpr);
    // Paints the picture within area (w's pixels); call only after refresh() said true.
    void paint(QPainter& p, const QRegion& area) const { paint_opaque(p, image_, area); }
    // The picture, of w's size in device pixels; null when refresh() said false.
    const QImage& picture() const { return image_; }
    // Copies an opaque picture of a widget's size in device pixels onto it within area.
    static void paint_opaque(QPainter& p, const QImage& picture, const QRegion& area);
    // How many times the picture was made (for tests).
    int made() const { return made_; }

  private:
    // One widget under w that paints: where w lies in it, and what its painting depends on.
    struct Layer {
        const QWidget* widget = nullptr;
        QRect place;  // w's rectangle, in the layer's pixels
        QSize size;
        const void* look = nullptr;
        double scale = 1;
        qint64 key = 0;
        bool operator==(const Layer&) const = default;
    };
    static constexpr int MAX_LAYERS = 12;
    using Layers = std::array<Layer, MAX_LAYERS>;
    // The layers under w from the window up, or false.
    bool layers_of(const QWidget& w, Layers& layers, int& count);

    // What each of w's ancestors is, found by its type once: a label repaints every frame, and
    // finding the type of five ancestors anew each time cost a quarter of its paint. An ancestor
    // is known while it is the same object at the same height (the pointer says so while the
    // object lives); what it paints is checked every time.
    enum class Kind : uint8_t { Window, Panel, Plain, ScrollArea, Other };
    struct Ancestor {
        QPointer<QWidget> widget;
        Kind kind = Kind::Other;
        const WindowBackground* background = nullptr;  // for the window
    };
    static constexpr int MAX_DEPTH = 24;
    std::array<Ancestor, MAX_DEPTH> ancestors_{};
    // The kind of the ancestor at that height, found again if it is another widget.
    const Ancestor& _ancestor(int height, const QWidget& widget);

    Layers layers_{};
    int count_ = 0;
    qreal dpr_ = 0;
    QImage image_;
    int made_ = 0;
};

}  // namespace brassvale
