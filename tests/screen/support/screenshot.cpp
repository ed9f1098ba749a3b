/*
 * Decides whether a rendered picture still looks like the one kept for it in the source tree.
 * expect_matches_reference drives the work: it saves the full picture, shrinks a copy with
 * reference_sized, then either stores that copy as the reference or has compare_images measure it
 * against the stored one. A mismatch leaves the reduced copy and, when the sizes agree, a diff
 * image to look at. pixels_differing stands apart as an exact count with no tolerance.
 */
#include "screen/support/screenshot.h"

#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <cstdlib>

namespace brassvale::testing {

int pixels_differing(const QImage& a, const QImage& b) {
    // Not a count, so a test that expects 0 fails on a size mismatch too.
    if (a.size() != b.size()) return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++differ;
    return differ;
}

Comparison compare_images(const QImage& actual, const QImage& reference, Tolerance t) {
    Comparison c;
    c.same_size = actual.size() == reference.size();
    // Pictures of other sizes cannot be lined up: total stays 0, diff stays null, and matches()
    // fails on same_size.
    if (!c.same_size) return c;
    // One 32-bit layout for both lets the loop read raw scan lines as QRgb, whatever format came
    // in.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    c.diff = QImage(r.size(), QImage::Format_ARGB32);
    c.total = static_cast<long>(r.width()) * r.height();
    for (int y = 0; y < r.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pr = reinterpret_cast<const QRgb*>(r.constScanLine(y));
        auto* pd = reinterpret_cast<QRgb*>(c.diff.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            // The worst channel decides, alpha included: at the default tolerance of 12, a pixel
            // 12 apart in red still matches and one 13 apart counts as differing.
            const int d = std::max(
                {std::abs(qRed(pa[x]) - qRed(pr[x])), std::abs(qGreen(pa[x]) - qGreen(pr[x])),
                 std::abs(qBlue(pa[x]) - qBlue(pr[x])), std::abs(qAlpha(pa[x]) - qAlpha(pr[x]))});
            if (d > t.channel) {
                ++c.differing;
                pd[x] = qRgb(255, 0, 0);
            } else {
                pd[x] = qRgb(qRed(pr[x]) / 3, qGreen(pr[x]) / 3, qBlue(pr[x]) / 3);
            }
        }
    }
    return c;
}

QImage reference_sized(const QImage& image) {
    // A 540 x 960 picture passes unchanged; one of 1080 x 1920 becomes 720 x 1280.
    if (std::max(image.width(), image.height()) <= REFERENCE_MAX_SIDE) return image;
    return image.scaled(REFERENCE_MAX_SIDE, REFERENCE_MAX_SIDE, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

std::filesystem::path screenshot_dir() {
    std::filesystem::path dir = std::filesystem::path(BRASSVALE_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path reference_dir() {
    return std::filesystem::path(BRASSVALE_SOURCE_DIR) / "tests" / "screen" / "reference";
}

namespace {

QString qpath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

}  // namespace

void expect_matches_reference(const QImage& image, const std::string& name, Tolerance t) {
    ASSERT_FALSE(image.isNull()) << name;
    ASSERT_TRUE(image.save(qpath(screenshot_dir() / name))) << name;
    const QImage shot = reference_sized(image).convertToFormat(QImage::Format_ARGB32);
    const std::filesystem::path ref_path = reference_dir() / name;
    const char* update = std::getenv("BRASSVALE_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(reference_dir());
        // Kept only when it differs, so an unchanged picture leaves its file (and git) alone.
        const QImage old(qpath(ref_path));
        // The same tolerance applies here, so a change small enough to pass the comparison does
        // not rewrite the reference.
        if (old.isNull() || !compare_images(shot, old, t).matches(t)) {
            ASSERT_TRUE(shot.save(qpath(ref_path))) << name;
        }
        return;
    }
    const QImage ref(qpath(ref_path));
    ASSERT_FALSE(ref.isNull()) << "no reference picture " << ref_path
                               << "; after a deliberate change run ./dev screenshots";
    const Comparison c = compare_images(shot, ref, t);
    // A 540 x 960 picture has 518400 pixels; the default fraction of 5e-5 allows 25.92 of them, so
    // 25 differing pixels match and 26 fail.
    if (c.matches(t)) return;
    const std::filesystem::path failed = screenshot_dir() / "failed";
    std::filesystem::create_directories(failed);
    shot.save(qpath(failed / name));
    // deeper_confirm.png gives deeper_confirm-diff.png.
    if (c.same_size) c.diff.save(qpath(failed / (name.substr(0, name.rfind('.')) + "-diff.png")));
    ADD_FAILURE() << name << " differs from its reference: "
                  << (c.same_size ? std::to_string(c.differing) + " of " + std::to_string(c.total) +
                                        " pixels"
                                  : std::string("another size"))
                  << "; see " << failed << " (after a deliberate change run ./dev screenshots)";
}

}  // namespace brassvale::testing
