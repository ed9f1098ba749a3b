#pragma once
// The program's arguments. The game takes no options: --version and --help answer and end the
// program, anything else is refused in one line with the usage error status.

#include <string>
#include <vector>

namespace brassvale {

// What main() does with its arguments: start the game, or print a text and end with a status.
struct CommandLineAnswer {
    bool run_game = false;
    int status = 0;
    std::string out{};  // for standard output
    std::string err{};  // for standard error
};

// The status of a refused command line, as command-line programs use it.
constexpr int USAGE_ERROR_STATUS = 2;

// `args` are the arguments after the program's name; `save_path` is where the save lives, for
// the help text.
CommandLineAnswer read_command_line(const std::vector<std::string>& args,
                                    const std::string& save_path);

// The same for main()'s own argc and argv.
CommandLineAnswer read_command_line(int argc, char** argv, const std::string& save_path);

}  // namespace brassvale
