#pragma once
// The outlines of many glyphs of a font, loaded in one pass. Each QRawFont::pathForGlyph call
// sets the font's face to its design size and back, which has a hinted TrueType font run its
// set-up program again: about a third of a million instructions a glyph, more than rasterising
// the glyph costs. Loaded together, the glyphs share one set-up.

#include <QPainterPath>
#include <QRawFont>
#include <QtGlobal>
#include <span>
#include <vector>

namespace brassvale {

// The outline of each glyph, as raw.pathForGlyph(glyph) would give it, in the same order.
std::vector<QPainterPath> glyph_outlines(const QRawFont& raw, std::span<const quint32> glyphs);

}  // namespace brassvale
