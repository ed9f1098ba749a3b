#include "screen/text/text_image_job.h"

#include <QFont>
#include <utility>

#include "screen/text/glyph_masks.h"
#include "screen/text/helper_threads.h"

namespace brassvale {

namespace {

// The font a description makes. Made anew on each thread: a QFont shared with another thread
// would have its loaded font filled in from both.
QFont font_from(const QString& description) {
    QFont f;
    f.fromString(description);
    return f;
}

}  // namespace

TextImageJob::~TextImageJob() {
    wait();
}

void TextImageJob::wait() {
    helper_threads::join(helper_);
    helper_ = 0;
}

bool TextImageJob::start(const QString& text, QSizeF box_px, const TextLook& look, qreal dpr) {
    wait();
    started_ = false;
    const QString font = look.font.toString();
    if (font_from(font) != look.font) return false;
    text_ = text;
    box_ = box_px;
    font_ = font;
    look_ = look;
    look_.font = QFont();
    look_.glyphs = nullptr;
    dpr_ = dpr;
    helper_ = helper_threads::start([this, text, box_px, font, look = look_, dpr]() mutable {
        GlyphMasks glyphs;
        look.font = font_from(font);
        look.glyphs = &glyphs;
        picture_.render(text, box_px, look, dpr);
        // What the masks left in the picture means nothing to the screen's own masks.
        picture_.forget_glyphs();
    });
    if (helper_ == 0) return false;
    started_ = true;
    return true;
}

bool TextImageJob::same(const QString& text, QSizeF box_px, const TextLook& look, qreal dpr) const {
    return text == text_ && box_px == box_ && dpr == dpr_ && look.font.toString() == font_ &&
           look.color == look_.color && look.outline == look_.outline &&
           look.outline_px == look_.outline_px && look.centered == look_.centered &&
           look.cut == look_.cut;
}

bool TextImageJob::take(TextImage& into, const QString& text, QSizeF box_px, const TextLook& look,
                        qreal dpr) {
    wait();
    if (!started_) return false;
    started_ = false;
    if (!same(text, box_px, look, dpr)) return false;
    into = std::move(picture_);
    picture_ = TextImage();
    return true;
}

}  // namespace brassvale
