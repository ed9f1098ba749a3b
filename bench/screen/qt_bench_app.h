#pragma once
// The Qt application that screen benchmarks need, made once on first use: on the offscreen
// raster unless another platform is named, so benchmarks run without a display.

#include <QApplication>

#include <cstdlib>

namespace brassvale::bench {

inline QApplication& qt_app() {
    static int argc = 1;
    static char name[] = "brassvale_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);  // lives until the program ends
    }();
    return *app;
}

}  // namespace brassvale::bench
