// The toolkit's floor for the CPU measurement: a bare window of the game's size whose frame
// loop repaints a 540 x 300 area (the anvil stage's share) every frame, and nothing else.
// tools/measure_cpu.sh runs it beside the game.

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/frame_loop.h"
#include "platform/startup_probe.h"

namespace {

constexpr int WINDOW_W = 540;
constexpr int WINDOW_H = 960;
constexpr QRect STAGE(0, 120, 540, 300);

class BareWindow : public QWidget {
  public:
    int frame = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(18, 13, 10));
        // Something that really changes each frame, so no paint can be skipped.
        p.fillRect(STAGE, QColor::fromHsv(frame % 360, 120, 90));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(WINDOW_W, WINDOW_H);
    brassvale::FrameLoop loop;
    loop.add_step([&window](double) {
        ++window.frame;
        window.update(STAGE);
    });
    // As the game does: asked to, it reports its first frame and ends (the start-up readings).
    brassvale::StartupProbe::install_if_asked(window);
    window.show();
    if (QScreen* screen = window.windowHandle()->screen()) loop.set_rate(screen->refreshRate());
    loop.start();
    return app.exec();
}
