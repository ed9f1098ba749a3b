// Export and import of the save: the one save file copied out as it is, and a chosen file
// loaded in its place, the progress it replaces set aside as an unreadable save would be.
#include <filesystem>

#include "game/convert.h"
#include "game/game.h"
#include "game/save_file.h"

namespace brassvale {

bool Game::export_save(const std::filesystem::path& path) {
    save_game();
    // The save is written off the frame thread: the copy waits for it to land.
    finish_saving();
    const save_file::Contents contents = save_file::read_all(save_path());
    if (contents.status != save_file::Read::ok) return false;
    return static_cast<bool>(save_file::write_atomically(path, contents.text));
}

bool Game::save_file_readable(const std::filesystem::path& path) {
    const save_file::Contents contents = save_file::read_all(path);
    return contents.status == save_file::Read::ok && save_text_readable(contents.text);
}

Game::Import Game::import_save(const std::filesystem::path& path) {
    const save_file::Contents contents = save_file::read_all(path);
    if (contents.status != save_file::Read::ok || !save_text_readable(contents.text))
        return Import::unreadable;

    // The progress as it stands now is what is kept aside, so the player can go back to it;
    // no write may land after the file is moved.
    save_game();
    finish_saving();
    const std::filesystem::path own = save_path();
    std::error_code ec;
    if (std::filesystem::exists(own, ec) &&
        !save_file::set_aside(own, trunc_to_int(host_.unix_time())))
        return Import::not_written;
    // Should the copy fail, the game goes on as it was and its next save writes the file again.
    if (!save_file::write_atomically(own, contents.text)) return Import::not_written;

    _reset_to_start_state();
    _reset_run_state();
    load_game();
    if (contracts.empty()) contract_cooldown = 3.0;
    refresh_quests();
    // Saved at once: a second launch must not pay again for the time the file was away.
    save_game();
    finish_saving();
    contract_changed.fire();
    quests_changed.fire();
    return Import::loaded;
}

void Game::_reset_to_start_state() {
    gold = 0;
    lifetime_gold = 0;
    all_time_gold = 0;
    runestones = 0;
    runestones_earned = 0;
    rune_levels.clear();
    gems = 0;
    gems_earned = 0;
    hammers_owned = 1;
    artifact_levels.clear();
    xp = 0;
    level = 1;
    skill_points = 0;
    skill_levels.clear();
    achievements.clear();
    stats = blank_stats();
    delves = 0;
    play_time = 0;
    buy_amount = 1;
    settings = default_settings();
    last_save_unix = 0;
    pending_offline.reset();
    records = Records{};
    combo = 0;
    combo_timer = 0;
    hot_iron_t = 0;
    income_boost_t = 0;
    event_cooldown = 40.0;
    pending_event.clear();
    pending_event_t = 0;
    contracts.clear();
    contract_cooldown = 5.0;
    ore.clear();
    ingots.clear();
    smelt_off.clear();
    _ingot_frac.clear();
    _ingot_rates.clear();
    _ore_rates.clear();
    _smelt_cap = 0;
    _rates_sig = -1;
    quests = QuestBook{};
    expeditions.clear();
    _slow_t = 0;
    _autosave_t = 0;
    _records_t = 0;
}

}  // namespace brassvale
