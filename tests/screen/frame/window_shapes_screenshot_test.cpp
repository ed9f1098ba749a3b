// Pictures of every tab in a hold deep into a long run, in the window shapes players use: phones
// from 16:9 to 20:9, the game's own window, and landscape desktop monitors laid out in two
// columns. Compared with their references (screenshot.h).

#include "screen/support/main_fixture.h"
#include "support/late_game.h"

namespace brassvale::testing {
namespace {

constexpr QSize SHAPES[] = {{480, 960},  {540, 960},   {1080, 2400},
                            {1366, 768}, {1920, 1080}, {2560, 1440}};

std::string shape_name(const ::testing::TestParamInfo<QSize>& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

class WindowShapeScreenshotTest : public MainFixture,
                                  public ::testing::WithParamInterface<QSize> {};

TEST_P(WindowShapeScreenshotTest, EveryTabInALateGame) {
    make_late_game(game);
    const QSize shape = GetParam();
    Main& m = open(shape.width(), shape.height());
    for (int tab = 0; tab < Main::TAB_COUNT; ++tab) {
        click(m.tab_button(tab));
        frames(13, 1.0 / 60);
        advance_ms(200);
        std::string name(Main::TAB_NAMES[static_cast<size_t>(tab)]);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        shoot("shape_" + shape_name({shape, 0}) + "_" + name + ".png", shape);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeScreenshotTest, ::testing::ValuesIn(SHAPES),
                         shape_name);

}  // namespace
}  // namespace brassvale::testing
