#pragma once
// Pictures that every frame reads or writes across many of their rows, laid in memory that the
// system may back with large pages (2 MiB on a PC).
//
// A quiet frame lays the ring over a few hundred rows of the stage's backdrop. In small pages
// each two rows of it are a page of their own, and the first touch of each in a frame costs the
// processor a walk of the page tables (the other programs of the machine have long since pushed
// them out): those walks, not the pixels, were most of the ring's time. In one large page the
// whole picture is one entry. The pictures are laid one after another in the same large pages,
// so that a few of them take a page or two between them rather than one each.

#include <QImage>
#include <QSize>

namespace brassvale {

// An image of size and format, its pixels not yet set, in memory that may be backed by large
// pages; an ordinary image where the system gives none, or for formats of other than 32 bits a
// pixel. Either way its rows are laid out as QImage lays them out itself, and it starts on a
// cache line of its own.
QImage large_page_image(QSize size, QImage::Format format);

// A copy of image (pixels and pixel ratio) in such memory.
QImage large_page_copy(const QImage& image);

}  // namespace brassvale
