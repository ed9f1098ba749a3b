#include "platform/command_line.h"

#include "brassvale_version.h"

namespace brassvale {

namespace {

// An argument as it may be shown on one line of a terminal: control characters become '?'.
std::string shown(const std::string& arg) {
    std::string s = arg;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return s;
}

}  // namespace

CommandLineAnswer read_command_line(const std::vector<std::string>& args,
                                    const std::string& save_path) {
    if (args.empty()) return {.run_game = true};
    if (args.size() == 1 && args[0] == "--version")
        return {.out = "Brassvale " BRASSVALE_VERSION "\n"};
    if (args.size() == 1 && args[0] == "--help") {
        return {.out =
                    "Usage: brassvale\n"
                    "Brassvale, an idle game about a dwarven forge. It takes no options: start "
                    "it and play.\n"
                    "Progress is saved in " +
                    save_path +
                    "\n"
                    "\n"
                    "  --help     show this text and end\n"
                    "  --version  show the version and end\n"};
    }
    // Name the first argument that is not understood; a known option with more after it is
    // refused for what follows it.
    const bool known = args[0] == "--version" || args[0] == "--help";
    const std::string& bad = known ? args[1] : args[0];
    const bool looks_like_option = bad.size() > 1 && bad[0] == '-';
    return {.status = USAGE_ERROR_STATUS,
            .err = std::string("brassvale: ") +
                   (looks_like_option ? "unknown option" : "unexpected argument") + " '" +
                   shown(bad) + "'; the game takes no options (see brassvale --help)\n"};
}

CommandLineAnswer read_command_line(int argc, char** argv, const std::string& save_path) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return read_command_line(args, save_path);
}

}  // namespace brassvale
