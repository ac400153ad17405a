/*
 * Turns the program's arguments into a CommandLine. getopt_long works on a copy of the arguments;
 * each option is checked for its value and may be given once. The command is chosen next: help or
 * version if asked, else the one command option, else Play. Then every other option must be one
 * that command takes, and at most one operand is allowed, as the folder of --check-world or
 * --balance. Each mistake ends the reading with a CommandLine that holds only a one-line message.
 * NO_COLOR is applied last, only to a command line without mistakes.
 */
#include "app/CommandLine.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

namespace wayfarers {

// The text --help prints. It is written out by hand, not built from OPTIONS, so an option added
// there must be added here too.
const char* const HELP_TEXT =
    "Usage: wayfarers [--world DIR] [--seed N] [--no-delays] [--no-colour]\n"
    "                 [--hotseat] [--plain] [--idle-minutes N] [--no-maintenance]\n"
    "                 [--wait] [--no-record]\n"
    "       wayfarers --new-world DIR\n"
    "       wayfarers --replay FILE [--no-colour]\n"
    "       wayfarers --chronicle DIR [--world DIR]\n"
    "       wayfarers --check-world [DIR]\n"
    "       wayfarers --balance [DIR] [--seed N] [--duels N]\n"
    "Plays one player's day in the world in the current directory (or DIR).\n"
    "\n"
    "Options:\n"
    "  --world DIR          play the world in DIR instead of the current directory\n"
    "  --seed N             use a fixed random seed (to reproduce a game)\n"
    "  --no-delays          timed pauses end at once (key waits still wait)\n"
    "  --no-colour          draw in the terminal's own colours (as NO_COLOR=1 does)\n"
    "  --hotseat            one player's day after another, at one keyboard\n"
    "  --plain              plain lines of text in and out, for a screen reader or a\n"
    "                       script; input and output may be pipes (see the README)\n"
    "  --idle-minutes N     end a run that has waited N minutes for a key, as a\n"
    "                       hang-up does (the screen warns a minute before)\n"
    "  --no-maintenance     the maintenance digit at the title is an ordinary key\n"
    "  --wait               when another game is running in the world, watch it and\n"
    "                       start when it has ended (Ctrl-C leaves)\n"
    "  --no-record          do not record the run (recordings are kept in the\n"
    "                       world's records folder)\n"
    "  --replay FILE        replay a recorded run in the terminal: space pauses,\n"
    "                       + and - change the speed, q stops\n"
    "  --chronicle DIR      write DIR/index.html: the world's recorded runs, to play\n"
    "                       in a web browser\n"
    "  --new-world DIR      make a new world in DIR from the sample world\n"
    "  --check-world [DIR]  check every file of the world in DIR (or here)\n"
    "  --balance [DIR]      win rates of a standard character of levels 0 to 15\n"
    "                       against every enemy of the world in DIR (or here)\n"
    "  --duels N            with --balance: duels per enemy and level (1000)\n"
    "  -h, --help           show this text\n"
    "  -V, --version        show the version\n"
    "\n"
    "Exit status:\n"
    "  0  the run ended as the game ends one (sleep, midnight, the cheat stop,\n"
    "     a wrong password, the idle limit)\n"
    "  1  the world cannot be played or made (or another game is running in it),\n"
    "     or a file to replay is not a whole recording\n"
    "  2  a mistaken command line\n"
    "  3  no terminal to play at, or its input ended\n"
    "  4  the program failed (the day could not be saved, say)\n"
    "\n"
    "Examples:\n"
    "  wayfarers --new-world ~/ourworld\n"
    "  wayfarers --world ~/ourworld --hotseat\n"
    "  wayfarers --check-world ~/ourworld\n";

namespace {

// The options' codes; the short options are their own letters.
enum Option : int {
    OPTION_HELP = 'h',
    OPTION_VERSION = 'V',
    // The long-only codes start above every char value, so they never clash with 'h', 'V' or the
    // '?' and ':' that getopt_long returns.
    OPTION_WORLD = 256,
    OPTION_SEED,
    OPTION_NO_DELAYS,
    OPTION_NO_COLOUR,
    OPTION_HOTSEAT,
    OPTION_PLAIN,
    OPTION_NO_RECORD,
    OPTION_NEW_WORLD,
    OPTION_CHECK_WORLD,
    OPTION_BALANCE,
    OPTION_DUELS,
    OPTION_IDLE_MINUTES,
    OPTION_NO_MAINTENANCE,
    OPTION_WAIT,
    OPTION_REPLAY,
    OPTION_CHRONICLE,
};

// getopt_long reads entries up to the first one whose name is null. "no-colour" and "no-color"
// share one code, so either spelling sets the same field, and giving both counts as giving it
// twice.
constexpr std::array<option, 21> OPTIONS = {{
    {"help", no_argument, nullptr, OPTION_HELP},
    {"version", no_argument, nullptr, OPTION_VERSION},
    {"world", required_argument, nullptr, OPTION_WORLD},
    {"seed", required_argument, nullptr, OPTION_SEED},
    {"no-delays", no_argument, nullptr, OPTION_NO_DELAYS},
    {"no-colour", no_argument, nullptr, OPTION_NO_COLOUR},
    {"no-color", no_argument, nullptr, OPTION_NO_COLOUR},
    {"hotseat", no_argument, nullptr, OPTION_HOTSEAT},
    {"plain", no_argument, nullptr, OPTION_PLAIN},
    {"no-record", no_argument, nullptr, OPTION_NO_RECORD},
    {"new-world", required_argument, nullptr, OPTION_NEW_WORLD},
    {"check-world", no_argument, nullptr, OPTION_CHECK_WORLD},
    {"balance", no_argument, nullptr, OPTION_BALANCE},
    {"duels", required_argument, nullptr, OPTION_DUELS},
    {"idle-minutes", required_argument, nullptr, OPTION_IDLE_MINUTES},
    {"no-maintenance", no_argument, nullptr, OPTION_NO_MAINTENANCE},
    {"wait", no_argument, nullptr, OPTION_WAIT},
    {"replay", required_argument, nullptr, OPTION_REPLAY},
    {"chronicle", required_argument, nullptr, OPTION_CHRONICLE},
    {nullptr, 0, nullptr, 0},
    {nullptr, 0, nullptr, 0},
}};

// ':' first: a missing value is told apart from an unknown option.
constexpr const char* SHORT_OPTIONS = ":hV";

// The range --duels accepts; a value is checked as a uint64_t before it is narrowed to int.
constexpr int FEWEST_DUELS = 1;
constexpr int MOST_DUELS = 1000000;
// The longest idle limit: a day. Fractions of a minute are allowed (0.5 is thirty seconds).
constexpr double MOST_IDLE_MINUTES = 24 * 60;

// Gives the first name in OPTIONS with the code, so OPTION_NO_COLOUR is always named
// "--no-colour", even when typed as --no-color. A code with no entry gives "?".
std::string optionName(int code) {
    if (code == OPTION_HELP) return "--help";
    if (code == OPTION_VERSION) return "--version";
    for (const option& o : OPTIONS) {
        if (o.name != nullptr && o.val == code) return std::string("--") + o.name;
    }
    return "?";
}

// A number of minutes such as 15 or 0.5: digits, at most one point; nothing else.
std::optional<double> minutes(std::string_view text) {
    // The character filter rejects the signs, exponents, spaces, "inf" and "nan" that from_chars
    // alone could take. from_chars must then use all the text: "1.2.3" passes the filter but stops
    // after "1.2" and is rejected. ".5" gives 0.5, while "." fails.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// from_chars takes no sign or space for an unsigned value and reports a value above 2^64-1 as out
// of range; each of these, a partly read text and an empty text give nullopt.
std::optional<uint64_t> wholeNumber(std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The options each command takes besides its own.
bool takes(Command command, int code) {
    // Only the options outside the command-choosing ones are asked about here; readCommandLine
    // skips those, and help and version are never in the list.
    switch (command) {
        case Command::Play:
            return code == OPTION_WORLD || code == OPTION_SEED || code == OPTION_NO_DELAYS ||
                   code == OPTION_NO_COLOUR || code == OPTION_HOTSEAT || code == OPTION_PLAIN ||
                   code == OPTION_IDLE_MINUTES || code == OPTION_NO_MAINTENANCE || code == OPTION_WAIT ||
                   code == OPTION_NO_RECORD;
        case Command::CheckWorld:
        case Command::Chronicle:
            return code == OPTION_WORLD;
        case Command::Balance:
            return code == OPTION_WORLD || code == OPTION_SEED || code == OPTION_DUELS;
        case Command::Replay:
            return code == OPTION_NO_COLOUR;
        case Command::NewWorld:
        case Command::Help:
        case Command::Version:
            return false;
    }
    // Reached only by a value outside the enum.
    return false;
}

// Maps the five options that choose a command; help and version are decided apart, and every other
// code gives nullopt.
std::optional<Command> commandOf(int code) {
    switch (code) {
        case OPTION_NEW_WORLD:
            return Command::NewWorld;
        case OPTION_CHECK_WORLD:
            return Command::CheckWorld;
        case OPTION_BALANCE:
            return Command::Balance;
        case OPTION_REPLAY:
            return Command::Replay;
        case OPTION_CHRONICLE:
            return Command::Chronicle;
        default:
            return std::nullopt;
    }
}

// All other fields keep their defaults; the caller sees the mistake in the mistake field.
CommandLine mistaken(std::string line) {
    CommandLine result;
    result.mistake = std::move(line);
    return result;
}

}  // namespace

CommandLine readCommandLine(int argc, char* const* argv, const char* noColorVariable) {
    CommandLine result;
    // getopt_long reorders what it is given: it gets a copy, and starts afresh each time.
    std::vector<char*> arguments(argv, argv + argc);
    // getopt_long expects argv[argc] to be null, as it is in a real argv.
    arguments.push_back(nullptr);
    ::optind = 0;
    ::opterr = 0;

    // given catches repeats; optionsGiven keeps the order typed, except that the command option is
    // moved to the front.
    std::set<int> given;
    std::vector<int> optionsGiven;
    std::optional<Command> command;
    bool help = false;
    bool version = false;
    int code = 0;
    while ((code = ::getopt_long(argc, arguments.data(), SHORT_OPTIONS, OPTIONS.data(), nullptr)) != -1) {
        // Here either an unknown option or a shortened name that fits several options. optopt is
        // set only for a short option; for a long one the text is the argument just read. The name
        // is cut at '=', so "--no=1" is judged by "--no", which starts several names, and the
        // message lists them all.
        if (code == '?') {
            const std::string typed = ::optopt != 0 ? std::string("-") + static_cast<char>(::optopt)
                                                    : std::string(arguments[static_cast<std::size_t>(::optind - 1)]);
            const std::string name = typed.substr(0, typed.find('='));
            std::string alike;  // the options a shortened name could be
            for (const option& o : OPTIONS) {
                if (o.name != nullptr && name.size() > 2 && std::string_view(o.name).starts_with(name.substr(2)))
                    alike += (alike.empty() ? "" : ", ") + std::string("--") + o.name;
            }
            // Two or more names share the prefix; one or none makes it an unknown option.
            if (alike.find(',') != std::string::npos) return mistaken("'" + name + "' could be " + alike);
            return mistaken("unknown option '" + name + "'");
        }
        // Returned because SHORT_OPTIONS starts with ':'; optopt holds the code of the option that
        // lacked its value.
        if (code == ':') return mistaken(optionName(::optopt) + " needs a value");
        const std::string name = optionName(code);
        // insert fails for a code already seen, including the other spelling of --no-colour.
        if (!given.insert(code).second) return mistaken(name + " is given twice");
        // optarg is null for options that take no value; those see an empty view.
        const std::string_view value = ::optarg != nullptr ? ::optarg : "";
        switch (code) {
            case OPTION_HELP:
                help = true;
                break;
            case OPTION_VERSION:
                version = true;
                break;
            case OPTION_WORLD:
                if (value.empty()) return mistaken("--world needs a folder");
                result.world = value;
                break;
            case OPTION_SEED:
                // Stores the parsed seed and tests it: a text that is not a whole number leaves
                // nullopt and gives the mistake.
                if (!(result.seed = wholeNumber(value))) {
                    return mistaken("--seed needs a whole number from 0 to " +
                                    std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" +
                                    std::string(value) + "'");
                }
                break;
            case OPTION_DUELS: {
                const std::optional<uint64_t> duels = wholeNumber(value);
                // Compared as uint64_t, so a huge value such as 5000000000 is refused instead of
                // wrapping in the cast below.
                if (!duels || *duels < FEWEST_DUELS || *duels > MOST_DUELS) {
                    return mistaken("--duels needs a number from " + std::to_string(FEWEST_DUELS) + " to " +
                                    std::to_string(MOST_DUELS) + ", not '" + std::string(value) + "'");
                }
                result.duels = static_cast<int>(*duels);
                break;
            }
            case OPTION_IDLE_MINUTES: {
                const std::optional<double> limit = minutes(value);
                // The limit must lie in (0, 1440]: "0" and "0.0" are refused, "0.5" and "1440" are
                // kept, and "1440.5" is refused.
                if (!limit || *limit <= 0 || *limit > MOST_IDLE_MINUTES) {
                    return mistaken("--idle-minutes needs a number of minutes above 0 and at most 1440, not '" +
                                    std::string(value) + "'");
                }
                result.idleMinutes = limit;
                break;
            }
            case OPTION_NO_DELAYS:
                result.noDelays = true;
                break;
            case OPTION_NO_MAINTENANCE:
                result.noMaintenance = true;
                break;
            case OPTION_WAIT:
                result.wait = true;
                break;
            case OPTION_NO_COLOUR:
                result.noColour = true;
                break;
            case OPTION_HOTSEAT:
                result.hotseat = true;
                break;
            case OPTION_PLAIN:
                result.plain = true;
                break;
            case OPTION_NO_RECORD:
                result.record = false;
                break;
            case OPTION_NEW_WORLD:
                if (value.empty()) return mistaken("--new-world needs a folder");
                result.newWorld = value;
                break;
            case OPTION_REPLAY:
                if (value.empty()) return mistaken("--replay needs a file");
                result.replayFile = value;
                break;
            case OPTION_CHRONICLE:
                if (value.empty()) return mistaken("--chronicle needs a folder");
                result.chronicle = value;
                break;
            default:
                break;
        }
        // The command option goes to the front, so front() names it in every later message. A
        // second command option is refused in a message that names the first.
        if (const std::optional<Command> asked = commandOf(code)) {
            if (command) return mistaken(name + " cannot be used with " + optionName(optionsGiven.front()));
            command = asked;
            optionsGiven.insert(optionsGiven.begin(), code);
        } else if (code != OPTION_HELP && code != OPTION_VERSION) {
            optionsGiven.push_back(code);
        }
    }
    // Help wins over version, and either wins over the mistakes checked below, but not over those
    // already found in the loop.
    if (help || version) {
        result.command = help ? Command::Help : Command::Version;
        return result;
    }
    result.command = command.value_or(Command::Play);

    // The command option itself is skipped through commandOf. For Play the only option left
    // outside takes() is --duels, hence that message.
    for (int asked : optionsGiven) {
        if (commandOf(asked) || takes(result.command, asked)) continue;
        if (result.command == Command::Play) return mistaken(optionName(asked) + " is used only with --balance");
        // Here the command is not Play, so front() is its command option.
        return mistaken(optionName(asked) + " cannot be used with " + optionName(optionsGiven.front()));
    }

    // What is left is not an option: the folder of --check-world and --balance, nothing else.
    const int operands = argc - ::optind;
    if (operands > 0) {
        const std::string first = arguments[static_cast<std::size_t>(::optind)];
        const bool takesAFolder = result.command == Command::CheckWorld || result.command == Command::Balance;
        if (!takesAFolder) {
            return mistaken("unexpected argument '" + first + "'" +
                            (result.command == Command::Play ? " (a world is given with --world DIR)" : ""));
        }
        // The second operand is the one named, and the command option is named as taking one
        // folder.
        if (operands > 1) {
            return mistaken("unexpected argument '" + std::string(arguments[static_cast<std::size_t>(::optind + 1)]) +
                            "' (" + optionName(optionsGiven.front()) + " takes one folder)");
        }
        // A folder given both as an operand and with --world is refused, not chosen between.
        if (given.count(OPTION_WORLD) != 0) return mistaken("the folder is given twice: '" + first + "' and --world");
        result.world = first;
    }

    // Any non-empty NO_COLOR value turns colour off, "0" included; an empty one does not.
    if (noColorVariable != nullptr && noColorVariable[0] != '\0') result.noColour = true;
    return result;
}

}  // namespace wayfarers
