#pragma once
// The game's only screen: the header with the currencies and the level, the anvil stage, the
// bar of six tabs and the scrolling list of the current tab, with the dialog overlay and the
// toast line above them. It changes the game only through the model's operations.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fmt/fmt.h"
#include "fmt/rising_num.h"
#include "game/game.h"
#include "screen/art/icons.h"
#include "screen/frame/children_first.h"
#include "screen/widgets/bar.h"
#include "screen/widgets/button.h"
#include "screen/widgets/dim_layer.h"
#include "screen/widgets/label.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "screen/widgets/panel.h"
#include "screen/widgets/panel_look.h"
#include "screen/widgets/picture.h"
#include "screen/widgets/toast_view.h"
#include "screen/widgets/unit_box.h"
#include "screen/widgets/window_background.h"

class QAbstractButton;
class QKeyEvent;
class QScrollArea;
class QSequentialAnimationGroup;
class QVBoxLayout;
class QHBoxLayout;

namespace brassvale {

// Whether the game runs on a handheld, whose back button is a key of its own.
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
inline constexpr bool HANDHELD = true;
#else
inline constexpr bool HANDHELD = false;
#endif

class AnvilStage;
class HoldAnimation;
class PressGuard;
class Sfx;
class Vibrator;

// The standard list row of _row_frame: the card, its row, the icon and the text column.
struct RowFrame {
    Panel* card = nullptr;
    UnitBox* row = nullptr;
    Picture* icon = nullptr;
    UnitBox* column = nullptr;
};

class Main : public QWidget, public WindowBackground {
    Q_OBJECT
  public:
    enum Tab { FORGE, UPGRADES, GUILD, MAP, SMITH, DEEPER };
    static constexpr int TAB_COUNT = 6;
    static constexpr std::array<std::string_view, TAB_COUNT> TAB_NAMES = {
        "FORGE", "UPGRADE", "GUILD", "MAP", "SMITH", "DEEPER"};
    // Seconds between refreshes of the rows, badge dots and goal line.
    static constexpr double REFRESH_EVERY = 0.2;
    // Seconds in which a second back request quits.
    static constexpr double BACK_WINDOW = 2.0;
    // The toast after a first back request. A desktop's back key is Escape, which the toast
    // names there.
    static constexpr const char* EXIT_HINT =
        HANDHELD ? "Press back again to exit" : "Press back (Esc) again to exit";
    static constexpr size_t TOAST_QUEUE_MAX = 3;
    static constexpr int TOAST_FADE_IN_MS = 120;
    static constexpr int TOAST_HOLD_MS = 1700;
    static constexpr int TOAST_HOLD_BUSY_MS = 1100;  // when others wait behind it
    static constexpr int TOAST_FADE_OUT_MS = 300;
    static constexpr double MIN_SAFE_INSET = 12;
    static constexpr double SIDE_INSET = 12;
    static constexpr double STAGE_HEIGHT = 300;
    static constexpr double TAB_HEIGHT = 54;
    static constexpr double DIALOG_WIDTH = 480;
    static constexpr double TOAST_WIDTH = 460;
    static constexpr double TOAST_LIFT = 18;
    // A window wider than this many times its height is laid out in two columns: the header and
    // the stage on the left, the tabs and the list on the right.
    static constexpr double WIDE_RATIO = 1.2;
    // The list's column there: as wide as the list of the game's own 540 x 960 window.
    static constexpr double WIDE_LIST_W = 651;
    // In the wide layout the stage's pieces grow with its room, up to this many times their
    // size: one step up for every STAGE_ZOOM_H units of height and STAGE_ZOOM_W of width.
    static constexpr double STAGE_ZOOM_MAX = 1.6;
    static constexpr double STAGE_ZOOM_H = 600;
    static constexpr double STAGE_ZOOM_W = 900;

    Main(Game& game, Sfx& sfx, Vibrator& vibrator, QWidget* parent = nullptr);
    ~Main() override;

    // Builds the screen; once, after the model and the sound player have started.
    void start();
    // Once per frame, after the model's tick.
    void tick(double delta);
    // Brings every text, row and picture up to date at once, after a time without frames (the
    // window was not to be seen).
    void refresh_all();
    // Whether the window can be seen. Unseen, nothing is painted (an animation that runs on,
    // such as a toast's, draws nothing); seen again, everything is brought up to date and
    // painted once.
    void set_seen(bool seen);
    // The handheld back button (Escape on a desktop, delivered by the platform's BackKey).
    void on_back_requested();
    void show_toast(const QString& msg);
    void show_toast(const std::string& msg);
    // The display's safe area in window pixels; a null rect means the whole window.
    void set_safe_area(QRect safe_px);

    // Called by _apply_settings with the "keep_awake" setting; the platform keeps the display
    // on while it is true.
    std::function<void(bool)> keep_awake_changed;
    // The file to export the save to and the file to import one from, or "" when the player
    // changed their mind. The desktop's file dialogs unless replaced (tests choose real files).
    std::function<QString()> choose_export_file;
    std::function<QString()> choose_import_file;

    bool started() const { return _started; }
    bool dialog_open() const;
    // Whether a toast is on screen (its fade sequence running).
    bool toast_showing() const;
    // The pieces that tests and the platform look at.
    AnvilStage* stage() const { return _stage; }
    // The forge's picture behind everything, which the stage has painted behind itself too.
    void paint_background(QPainter& p, const QRegion& area) override;
    qint64 background_key() const override { return _bg_scaled.cacheKey(); }
    QWidget* overlay() const { return _overlay; }
    DimLayer* dim_layer() const { return _dim; }
    Panel* dialog_panel() const { return _dialog; }
    ToastView* toast_view() const { return _toast; }
    QScrollArea* list_scroll() const { return _scroll; }
    QWidget* list_content() const { return _list; }
    Button* tab_button(int i) const { return _tab_buttons.at(static_cast<size_t>(i)); }
    Button* settings_button() const { return _settings_button; }
    const LayoutUnits& units() const { return _units; }
    // The anvil stage's own unit: the screen's, made larger in the wide layout.
    const LayoutUnits& stage_units() const { return _stage_units; }
    // Whether the screen is laid out in two columns.
    bool wide_layout() const { return _wide; }
    QSize sizeHint() const override;

    // ---- list management -------------------------------------------------------------------
    // Builds the current tab's rows anew, keeping the scroll position as far as it still fits.
    void _rebuild_list();
    // Runs every row updater: the rows rewrite their changing texts, bars and looks.
    void _refresh_rows();
    void _set_tab(int i);
    // The model's changed signal: rebuilds lists whose rows come and go, refreshes the others.
    void _on_changed();
    // The current tab's button lit, the others plain.
    void _update_tab_styles();
    // A dot on every other tab where something can be done now.
    void _update_tab_dots();
    // Appends a row to the list; rows registered by it go to _rows.
    void _add_row(QWidget* row);
    // The rows of each tab, in order; _tab_rows holds them by tab, and a test may swap one.
    std::array<std::function<void()>, TAB_COUNT> _tab_rows;
    void _build_forge_rows();
    // Building rows of the FORGE list that its first frame shows at the default window size.
    static constexpr size_t FIRST_FRAME_BUILDINGS = 3;
    void _build_upgrade_rows();
    void _build_guild_rows();
    void _build_map_rows();
    void _build_smith_rows();
    void _build_deeper_rows();
    // "Achievements  7/48  (+14% income)".
    QString _achievements_title() const;

    // ---- shared pieces ---------------------------------------------------------------------
    // The picture of that name, or null when it is missing.
    const QPixmap* _icon(std::string_view name) const;
    // A square picture of that name, size units a side; empty but in place when missing.
    Picture* _tex(std::string_view name, double size);
    Label* _label(const QString& text, double size, Rgba color = C_TEXT,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // Gives a label the dark outline of texts over pictures, size units wide.
    Label* _outline(Label* label, double size = 5);
    Bar* _bar(Rgba color, double height = 8);
    // An empty gap of w units across.
    QWidget* _spacer(double w);
    // A flat panel look: fill, rounded corners and an optional border.
    Look _flat(Rgba color, double radius = 14, std::optional<Rgba> border = std::nullopt,
               double border_w = 0);
    // The same look, made once per set of arguments and shared by every row that asks for it.
    Look _flat_shared(Rgba color, double radius = 14, std::optional<Rgba> border = std::nullopt,
                      double border_w = 0, double margin_x = 14);
    // A button's looks in one colour: lighter under the pointer, darker while pressed.
    void _style_button(Button* b, Rgba color, double size = 22, double radius = 14);
    // The standard row: a card with the icon on the left and a text column beside it.
    RowFrame _row_frame(std::string_view icon_name, double icon_size = 92);
    // A buy button of w units: two lines, the action and the price.
    Button* _buy_button(double w = 136);
    // The affordable look (a border in the currency's colour) or the plain one.
    void _set_buy_style(Button* b, bool affordable, Rgba color = C_GOLD);
    // A wrapped explanatory text in the muted colour.
    Label* _desc(const QString& text);
    // A section title in the accent colour, outlined, with its icon when given.
    QWidget* _section(const QString& title, std::string_view icon_name = "");
    // A card holding one wrapped text.
    Panel* _info_card(const QString& text);
    // The press feedback: a quick shrink that springs back.
    void _pulse(QWidget* c);
    // A refused press: the "nope" sound, and the refusal shown on the pressed button (if it is
    // still there) for a player who has the sound off.
    void _refuse(Button* pressed);
    // main_button: the one Enter presses.
    void _open_overlay(QWidget* content, QAbstractButton* main_button = nullptr);
    void _close_overlay();
    void _confirm(const QString& text, std::function<void()> on_yes);

    // ---- FORGE and UPGRADE tabs (tabs/forge_tab.cpp, tabs/upgrade_tab.cpp) ------------------
    QWidget* _build_smelting_card();
    QWidget* _build_buy_amount();
    QWidget* _build_building_row(const BuildingDef& b);
    QWidget* _build_milestone_row(const BuildingDef& b);
    QWidget* _build_global_row(const GlobalUpgradeDef& u);
    // The small drawn ingot of a metal, a square of side size.
    QWidget* _ingot_chip(const MetalDef& m, double size = 30);
    // "I" to "XII", held within that range.
    static QString _roman(int64_t n);

    // ---- GUILD tab (tabs/guild_tab.cpp) ---------------------------------------------------
    QWidget* _build_contract_card(const std::shared_ptr<Contract>& c);
    QWidget* _build_scribe_card();
    QWidget* _build_quest_group(std::string_view kind);  // "daily" or "weekly"
    QWidget* _build_achievements();

    // ---- MAP tab (tabs/map_tab.cpp) -------------------------------------------------------
    QWidget* _build_map();
    QWidget* _build_expedition_card(const ExpeditionDef& e);
    // The expedition chosen on the map; not saved.
    std::string _map_sel = "seam";

    // ---- SMITH and DEEPER tabs (tabs/smith_tab.cpp, tabs/deeper_tab.cpp) -------------------
    QWidget* _build_level_card();
    QWidget* _build_hammer_row();
    QWidget* _build_artifact_row(const ArtifactDef& a);
    QWidget* _build_skill_row(const SkillDef& s);
    QWidget* _build_prestige_card();
    QWidget* _build_perk_row(const RunePerkDef& pk);

    // ---- dialogs ---------------------------------------------------------------------------
    void _show_offline(const OfflineReport& info);
    void _show_settings();
    QWidget* _toggle_row(const QString& text, const std::string& key);
    // "Numbers" and the three notations, each shown by an example written in it.
    QWidget* _notation_row();
    void _apply_settings();
    // The records view: the graph of income and all-time gold, past delves, the best values
    // and every statistic (frame/records_view.cpp).
    void _show_records();
    // Export save… and Import save… (frame/save_transfer.cpp).
    void _export_save();
    void _import_save();
    // The span the records graph shows; kept while the game runs.
    int64_t _records_span = 86400;

    // ---- state -----------------------------------------------------------------------------
    int _tab = FORGE;
    Icons _icons;
    std::vector<std::function<void()>> _rows;  // row updaters, in registration order
    double _refresh_t = 0;
    std::deque<QString> _toast_queue;  // waiting texts, oldest first
    double _back_t = 0;
    double _safe_top = MIN_SAFE_INSET;
    double _safe_bottom = MIN_SAFE_INSET;
    // Panel looks shared between rows, keyed by their arguments.
    std::map<std::array<double, 12>, Look> _style_cache;

    Game& game;
    Sfx& sfx;
    Vibrator& vibrator;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void _load_icons();
    void _compute_safe_area();
    void _connect_signals();
    void _build_header();
    void _build_hero();
    void _build_tabs();
    void _build_list();
    // Drag scrolling and the press guard of the list (frame/list_input.cpp).
    void _build_list_input();
    // After a rebuild: the scroll position as the press guard knows it, and the scroller.
    void _list_input_rebuilt();
    void _build_overlay();
    void _update_header();
    // The header's readouts as a screen reader reads them.
    void _speak_header();
    void _layout_overlay();
    void _layout_toast();
    // Whether what lies under the toast is the list alone, standing still.
    bool _toast_over_still_list() const;
    void _build_toast_animation();
    void _show_toast_now(const QString& msg);
    void _on_toast_done();
    void _apply_units();
    void _clear_list();
    void _retire(QWidget* w);
    void _restore_scroll(int value);
    // Lays the list's rows out now for the viewport's width.
    void _lay_out_list();
    // One column or two, for the window's shape; then the stage's zoom for its room.
    void _arrange();
    void _fit_stage_zoom();
    // The row at the top of the list's viewport and how far into it the list is scrolled, in
    // units; kept across a resize. No row when the list shows its top.
    struct ListAnchor {
        int row = -1;
        double offset = 0;
    };
    ListAnchor _list_anchor() const;
    void _scroll_to(const ListAnchor& anchor);
    void _after_start_dialogs();
    // The keyboard: Space and Enter strike, 1 to 6 choose a tab, Enter answers a dialog.
    bool _on_key(int key);

    LayoutUnits _units;
    LayoutUnits _stage_units;
    double _stage_zoom = 1;
    bool _started = false;
    // Whether the window has painted its first frame; before it, the list builds only the rows
    // that frame can show, and _after_first_paint adds the others just after it.
    bool _painted = false;
    std::function<void()> _after_first_paint;
    int _list_builds = 0;  // rises with every rebuild of the list
    bool _wide = false;
    QRect _safe_px;
    QPixmap _bg_scaled;  // the background image scaled to the window
    std::function<void()> _scroll_bar_styler;

    QWidget* _column = nullptr;
    UnitBox* _column_box = nullptr;
    // The header and the stage; the tab bar and the list. One above the other in a portrait
    // window, side by side in a wide one.
    QWidget* _left_column = nullptr;
    UnitBox* _left_box = nullptr;
    QWidget* _right_column = nullptr;
    UnitBox* _right_box = nullptr;
    Panel* _header = nullptr;
    AnvilStage* _stage = nullptr;
    QWidget* _tab_bar = nullptr;
    std::array<Button*, TAB_COUNT> _tab_buttons{};
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    UnitBox* _list_box = nullptr;
    QWidget* _overlay = nullptr;
    DimLayer* _dim = nullptr;
    Panel* _dialog = nullptr;
    UnitBox* _dialog_box = nullptr;
    QWidget* _dialog_content = nullptr;
    ToastView* _toast = nullptr;
    QSequentialAnimationGroup* _toast_anim = nullptr;
    HoldAnimation* _toast_hold = nullptr;
    QWidget* _graveyard = nullptr;  // removed widgets wait here for their deferred deletion
    QPointer<QAbstractButton> _dialog_main;
    PressGuard* _press_guard = nullptr;
    bool _rebuilding = false;
    int _scroll_seen = 0;  // the list's scroll position as last seen

    // Header texts rewritten every frame.
    Picture* _gold_icon = nullptr;
    Label* _gold_label = nullptr;
    Label* _rate_label = nullptr;
    Label* _boost_label = nullptr;
    Label* _gems_label = nullptr;
    Label* _runes_label = nullptr;
    Label* _level_label = nullptr;
    Bar* _xp_bar = nullptr;
    Button* _settings_button = nullptr;
    // The numbers the header's texts show, so that an unchanged one is not formatted again.
    struct HeaderShown {
        std::optional<Fmt::Notation> notation;
        double gold = -1, gps = -1;
        int64_t gems = -1, runestones = -1, level = -1, skill_points = -1;
        double xp_needed = 0;  // to the next level from the level shown
    };
    HeaderShown _header_shown;
    Fmt::RisingNum _gold_text;

    // Late: the widgets under the screen refer to _units and _icons and go before them.
    ChildrenFirst _children_first{this};
    // Last: the model's handlers that call into this screen, disconnected before anything of it
    // goes.
    std::vector<ScopedConnection> _connections;
};

}  // namespace brassvale
