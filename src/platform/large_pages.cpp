#include "platform/large_pages.h"

#include <QColorSpace>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace brassvale {

namespace {

#if defined(__linux__)
constexpr size_t LARGE_PAGE = size_t{2} << 20;
constexpr size_t ALIGN = 64;  // each image starts on a cache line of its own

// Memory of whole large pages, starting on a large page's edge (only memory laid out so can be
// given large pages), that images are laid into one after another: the stage's few pictures
// share one or two large pages rather than taking one each. A block goes back to the system
// with its last image, except the one images are being laid into, which starts over.
struct Block {
    std::byte* start;
    size_t size;
    size_t used = 0;
    int images = 0;
};

std::mutex blocks_mutex;   // the last copy of an image may go on any thread
Block* current = nullptr;  // the block new images go into

// A block of at least size bytes; null when there is no memory. Pages no image reaches are
// never touched, and take no memory where the system gives no large pages.
Block* map_block(size_t size) {
    const size_t rounded = (size + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
    void* raw = mmap(nullptr, rounded + LARGE_PAGE, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (at + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
    // The mapping is one large page longer than needed: what lies before the edge and after
    // the rounded size goes back.
    if (start > at) munmap(raw, start - at);
    if (const size_t tail = LARGE_PAGE - (start - at); tail > 0)
        munmap(reinterpret_cast<void*>(start + rounded), tail);
    // Only a hint: a system that keeps large pages for those who ask gives them here.
    madvise(reinterpret_cast<void*>(start), rounded, MADV_HUGEPAGE);
    return new Block{reinterpret_cast<std::byte*>(start), rounded};
}

void unmap_block(Block* block) {
    munmap(block->start, block->size);
    delete block;
}

// Room for bytes in the current block, or in a new one; the block is returned with it.
std::pair<std::byte*, Block*> take(size_t bytes) {
    const size_t room = (bytes + ALIGN - 1) / ALIGN * ALIGN;
    const std::lock_guard lock(blocks_mutex);
    if (current == nullptr || current->size - current->used < room) {
        Block* block = map_block(room);
        if (block == nullptr) return {nullptr, nullptr};
        if (current != nullptr && current->images == 0) unmap_block(current);
        current = block;
    }
    std::byte* at = current->start + current->used;
    current->used += room;
    ++current->images;
    return {at, current};
}

void give_back(void* info) {
    auto* block = static_cast<Block*>(info);
    const std::lock_guard lock(blocks_mutex);
    if (--block->images > 0) return;
    if (block == current)
        block->used = 0;
    else
        unmap_block(block);
}
#endif

}  // namespace

QImage large_page_image(QSize size, QImage::Format format) {
#if defined(__linux__)
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return QImage(size, format);
    // A 32-bit row is always whole 4-byte pixels, as QImage lays it out.
    const auto bytes_per_line = static_cast<size_t>(size.width()) * 4;
    const auto rows = static_cast<size_t>(size.height());
    if (bytes_per_line > static_cast<size_t>(std::numeric_limits<int>::max()) / rows)
        return QImage(size, format);  // too large for any image: QImage says so
    const auto [pixels, block] = take(bytes_per_line * rows);
    if (pixels == nullptr) return QImage(size, format);
    return QImage(reinterpret_cast<uchar*>(pixels), size.width(), size.height(),
                  static_cast<qsizetype>(bytes_per_line), format, give_back, block);
#else
    return QImage(size, format);
#endif
}

QImage large_page_copy(const QImage& image) {
    QImage copy = large_page_image(image.size(), image.format());
    if (copy.isNull() || copy.bytesPerLine() != image.bytesPerLine() ||
        copy.sizeInBytes() != image.sizeInBytes())
        return image.copy();
    std::memcpy(copy.bits(), image.constBits(), static_cast<size_t>(image.sizeInBytes()));
    copy.setDevicePixelRatio(image.devicePixelRatio());
    copy.setColorSpace(image.colorSpace());
    return copy;
}

}  // namespace brassvale
