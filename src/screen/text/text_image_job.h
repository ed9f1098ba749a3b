#pragma once
// A line of text drawn into its picture on a helper thread, with glyph masks of the thread's own:
// for a picture that a window's first frame shows, started while the rest of the window is
// built. Outlined glyphs are each stroked and filled once per position within a pixel, which for
// a sentence is most of the work of the screen's first frame.

#include <QSizeF>
#include <QString>
#include <cstdint>

#include "screen/text/text_image.h"

namespace brassvale {

class TextImageJob {
  public:
    TextImageJob() = default;
    TextImageJob(const TextImageJob&) = delete;
    TextImageJob& operator=(const TextImageJob&) = delete;
    ~TextImageJob();

    // Starts drawing text as TextImage::render would, after waiting for a job still running
    // (whose picture is dropped). False, with nothing started, when the look's font cannot be
    // given to another thread as the same font, or no thread can be had.
    bool start(const QString& text, QSizeF box_px, const TextLook& look, qreal dpr);
    // Waits for the job and moves its picture into `into` when it was drawn from exactly this
    // text, box, look and ratio; false (leaving `into` alone) otherwise or when none was started.
    bool take(TextImage& into, const QString& text, QSizeF box_px, const TextLook& look, qreal dpr);
    // Whether a job has been started and not taken.
    bool started() const { return started_; }

  private:
    void wait();
    bool same(const QString& text, QSizeF box_px, const TextLook& look, qreal dpr) const;

    uint64_t helper_ = 0;  // the helper thread drawing it; 0 for none
    bool started_ = false;
    // What the picture is drawn from; the thread makes its font from the description.
    QString text_;
    QSizeF box_;
    QString font_;
    TextLook look_;  // without its font or glyph masks
    qreal dpr_ = 1;
    TextImage picture_;  // the thread's, until it has ended
};

}  // namespace brassvale
