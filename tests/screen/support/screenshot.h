#pragma once
// Screenshots that can fail: each picture is written to <build dir>/screenshots/ and compared with
// its reference in tests/screen/reference/. The offscreen raster and the embedded font draw the
// same pixels on every Debian 12 machine, so the tolerance only absorbs rounding in antialiased
// edges. On a difference, the picture and a diff image go to <build dir>/screenshots/failed/.
// BRASSVALE_UPDATE_REFERENCES=1 (./dev screenshots) writes the references instead.

#include <QImage>
#include <filesystem>
#include <string>

namespace brassvale::testing {

// How far two pictures may differ and still match.
struct Tolerance {
    int channel = 12;              // a pixel differs when a channel is further apart than this
    double pixel_fraction = 5e-5;  // the share of pixels that may differ
};

struct Comparison {
    bool same_size = false;
    long differing = 0;  // pixels that differ
    long total = 0;
    QImage diff;  // the reference dimmed, differing pixels in red
    bool matches(const Tolerance& t) const {
        return same_size && static_cast<double>(differing) <= t.pixel_fraction * total;
    }
};

// Pixels whose colours are not exactly alike, or -1 when the sizes differ.
int pixels_differing(const QImage& a, const QImage& b);

// Compares two pictures pixel by pixel.
Comparison compare_images(const QImage& actual, const QImage& reference, Tolerance t = {});

// Large pictures are kept at a reduced size (at most this many pixels on the long side), so the
// repository stays small; both sides of a comparison are reduced alike.
constexpr int REFERENCE_MAX_SIDE = 1280;
QImage reference_sized(const QImage& image);

std::filesystem::path screenshot_dir();
std::filesystem::path reference_dir();

// Writes the screenshot and checks it against its reference (a gtest failure when it differs or
// has no reference yet).
void expect_matches_reference(const QImage& image, const std::string& name, Tolerance t = {});

}  // namespace brassvale::testing
