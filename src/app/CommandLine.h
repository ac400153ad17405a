// The command line: what the program is asked to do, read with the system's getopt_long.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace wayfarers {

// The exit status of a mistaken command line.
constexpr int EXIT_USAGE = 2;

enum class Command {
    Play,        // play a day (or, with --hotseat, one day after another)
    Help,        // --help
    Version,     // --version
    CheckWorld,  // --check-world [DIR]
    Balance,     // --balance [DIR]
    NewWorld,    // --new-world DIR
    Replay,      // --replay FILE
    Chronicle,   // --chronicle DIR
};

struct CommandLine {
    Command command = Command::Play;
    std::filesystem::path world = ".";  // the world played or checked
    std::filesystem::path newWorld;     // where --new-world makes one
    std::filesystem::path replayFile;   // the recording --replay plays
    std::filesystem::path chronicle;    // where --chronicle writes its page
    std::optional<uint64_t> seed;
    std::optional<int> duels;  // --balance only
    bool noDelays = false;
    bool noColour = false;  // --no-colour, or NO_COLOR set to anything but an empty text
    bool hotseat = false;
    bool plain = false;  // plain lines of text in and out instead of the full screen
    // --idle-minutes: a key wait that lasts this long ends the run (the day so far saved once a
    // character has logged in); none when not given.
    std::optional<double> idleMinutes;
    bool noMaintenance = false;  // --no-maintenance: the maintenance digit is an ordinary key
    bool wait = false;           // --wait: a world that another game holds is waited for
    bool record = true;          // each run recorded in the world's records folder, unless --no-record
    // A mistaken command line: one line naming the mistake (without the program's name), in
    // which case nothing else here counts.
    std::optional<std::string> mistake;
};

// Reads the command line. `noColorVariable` is the NO_COLOR environment variable (null when it is
// not set). Reordering of arguments is left to getopt_long; "--" ends the options.
CommandLine readCommandLine(int argc, char* const* argv, const char* noColorVariable);

// The text of --help.
extern const char* const HELP_TEXT;

}  // namespace wayfarers
