// The game program: builds the model, the sound player and the screen, and wires them to the
// desktop: the frame loop, the lifecycle notices, the back key, termination signals and the
// screen-saver inhibit.

#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "game/game.h"
#include "platform/after_first_frame.h"
#include "platform/back_key.h"
#include "platform/bus_opener.h"
#include "platform/command_line.h"
#include "platform/desktop_identity.h"
#include "platform/display_check.h"
#include "platform/font_configuration.h"
#include "platform/frame_animation_driver.h"
#include "platform/frame_loop.h"
#include "platform/lifecycle.h"
#include "platform/qt_host.h"
#include "platform/safe_area.h"
#include "platform/save_on_exit.h"
#include "platform/screen_saver_inhibitor.h"
#include "platform/session_bus_check.h"
#include "platform/single_instance.h"
#include "platform/sleep_watch.h"
#include "platform/startup_probe.h"
#include "platform/termination_signals.h"
#include "platform/vibrator.h"
#include "platform/window_placement.h"
#include "platform/window_visibility.h"
#include "screen/art/art_resources.h"
#include "screen/frame/main.h"
#include "screen/text/helper_threads.h"
#include "sfx/sfx.h"

namespace {

// A portrait phone's shape; the window may be resized and the screen follows its height.
constexpr int WINDOW_W = 540;
constexpr int WINDOW_H = 960;
constexpr int MIN_W = 270;
constexpr int MIN_H = 480;

}  // namespace

int main(int argc, char** argv) {
    using namespace brassvale;
    // The game takes no options; --version and --help answer without opening a window.
    if (argc > 1) {
        QtHost::set_application_names();
        const CommandLineAnswer answer =
            read_command_line(argc, argv, (QtHost().data_dir() / Game::SAVE_FILE).string());
        std::fputs(answer.out.c_str(), stdout);
        std::fputs(answer.err.c_str(), stderr);
        return answer.status;
    }
    const DisplayEnv display = current_display_env(argc, argv);
    DisplayCheck display_check(display);
    if (!display_available(display) || !display_check.reachable()) {
        std::fprintf(stderr, "%s\n", no_display_message(argv[0]).c_str());
        return 1;
    }

    SessionBusCheck session_bus;
    std::thread font_configuration = read_font_configuration();
    QApplication app(argc, argv);
    display_check.release();  // the toolkit holds its own connection now
    QtHost::set_application_names();
    set_desktop_identity();
    if (font_configuration.joinable()) font_configuration.join();
    load_art_resources();

    QtHost host;
    // Held until the program ends, after the last save; a second copy ends here.
    std::optional<SingleInstance> instance(std::in_place, host.data_dir());
    if (const std::optional<int> status = instance->claim_or_explain()) return *status;
    Game game(host);
    game.start();
    // Before the first widget text: the toolkit's accessibility bridge connects to the session
    // bus then, and would wait for a bus that never answers.
    session_bus.settle();
    // The toolkit ends the process itself when the display goes away; save on the way out.
    SaveOnExit save_on_exit([&game] {
        game.save_game();
        game.finish_saving();
        // No helper may still be drawing while exit() destroys the toolkit's statics.
        helper_threads::join_all();
    });
    // Started after the first frame (below): opening the audio device takes longer than the
    // sounds take to make, and nothing plays before the player can touch the game.
    Sfx sfx(game.settings);
    DesktopVibrator vibrator;

    Main main(game, sfx, vibrator);
    main.setWindowTitle(QStringLiteral("Brassvale"));
    main.setMinimumSize(MIN_W, MIN_H);
    // Where the player left the window, or the game's size as far as the screen allows.
    const WindowPlacement placement(WindowPlacement::default_path());
    placement.restore(main, QSize(WINDOW_W, WINDOW_H), QSize(MIN_W, MIN_H));
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&placement, &main] { placement.save(main); });
    ScreenSaverInhibitor keep_awake;
    main.keep_awake_changed = [&keep_awake](bool on) { keep_awake.set_inhibited(on); };
    main.start();
    instance->on_raise_requested([&main] { bring_to_front(main); });

    LifecycleBridge lifecycle(&main, [&game](Lifecycle e) { game.on_lifecycle(e); });
    SleepWatch sleep([&lifecycle](bool sleeping) { lifecycle.on_sleep(sleeping); });
    BackKey back([&main] { main.on_back_requested(); });
    TerminationSignals terminate([&lifecycle](int) { lifecycle.request_close(); });
#ifndef QT_NO_SESSIONMANAGER
    // A desktop session that is ending asks first; the game saves and waits for the close. It
    // keeps no session of its own to restore, and takes no -session argument at the next login.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&game](QSessionManager& s) {
        s.setRestartHint(QSessionManager::RestartNever);
        game.save_game();
        game.finish_saving();
    });
#endif

    FrameLoop loop;
    // The screen's animations step with its frames, just before it reads them.
    FrameAnimationDriver animations;
    animations.install();
    loop.add_step([&game](double d) { game.tick(d); });
    loop.add_step([&animations](double d) { animations.on_frame(d); }, FrameLoop::When::Visible);
    loop.add_step([&main](double d) { main.tick(d); }, FrameLoop::When::Visible);

    new SafeAreaFeed(main, [&main](QRect safe) { main.set_safe_area(safe); });
    new AfterFirstFrame(main, [&sfx, &keep_awake, &sleep] {
        set_window_icon();
        sfx.start();
        keep_awake.start();
        sleep.start();
    });
    // Installed after, so that it sees the first paint first and its time leaves out the sound.
    StartupProbe::install_if_asked(main);
    main.show();

    QWindow* window = main.windowHandle();
    auto follow_screen = [&loop](QScreen* screen) {
        if (screen) loop.set_rate(screen->refreshRate());
    };
    follow_screen(window->screen());
    QObject::connect(window, &QWindow::screenChanged, &loop, follow_screen);
    // Unseen, only the model ticks, at a slow beat; seen again, the whole screen catches up.
    WindowVisibility seen(window, [&loop, &main](bool visible) {
        loop.set_visible(visible);
        main.set_seen(visible);
    });
    loop.set_visible(seen.visible());
    loop.start();

    const int status = app.exec();
    loop.stop();
    // The last save is on the disk before anything else is let go.
    game.finish_saving();
    const bool audio_closed = sfx.shutdown();
    if (!audio_closed || BusOpener::helpers_out() > 0) {
        // The audio output would not close, or a bus has not answered yet; nothing is left to
        // keep, so end without waiting on either in the libraries' own clean-up at exit.
        instance.reset();  // the next start finds the save free
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
