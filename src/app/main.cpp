// The entry point: reads the command line, builds the platform and plays one run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "authoring/BalanceSimulator.h"
#include "game/Game.h"
#include "game/RunEnd.h"
#include "run/RunEnding.h"
#include "run/WorldStateFile.h"
#include "authoring/WorldChecker.h"
#include "platform/TextOutput.h"
#include "platform/SystemDevices.h"
#include "platform/Terminal.h"
#include "platform/WorldLock.h"

namespace {

constexpr int EXIT_UNPLAYABLE = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INPUT_CLOSED = wayfarers::INPUT_CLOSED_STATUS;  // no terminal to play at, or its input ended
constexpr int EXIT_FAILED = 4;  // the program failed; the terminal is given back first

const char* const USAGE =
    "Usage: wayfarers [options]\n"
    "Plays one player's day in the world in the current directory.\n"
    "\n"
    "Options:\n"
    "  --world DIR    play the world in DIR instead of the current directory\n"
    "  --seed N       use a fixed random seed (to reproduce a game)\n"
    "  --no-delays    timed pauses end at once (key waits still wait)\n"
    "  --check-world [DIR]  check every file of the world in DIR (or here) and report each fault\n"
    "  --balance [DIR] [--seed N] [--duels N]\n"
    "                 fight a standard character of levels 0, 2, 5, 10 and 15 against every\n"
    "                 enemy of the world in DIR (or here), N duels each (1000), and show the\n"
    "                 win rates\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version\n";

struct Options {
    std::filesystem::path world = ".";
    std::optional<uint64_t> seed;
    bool noDelays = false;
};

std::optional<uint64_t> parseSeed(std::string_view text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

int usageError(const std::string& message) {
    wayfarers::standardError() << "wayfarers: " << message << "\n" << USAGE;
    return EXIT_USAGE;
}

// `--balance [DIR] [--seed N] [--duels N]`, the arguments after the option.
int balanceCommand(int argc, char** argv) {
    wayfarers::BalanceSettings settings;
    std::filesystem::path root = ".";
    bool rootGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--seed" || argument == "--duels") {
            if (i + 1 >= argc) return usageError(std::string(argument) + " needs a value");
            const std::string_view value = argv[++i];
            const std::optional<uint64_t> number = parseSeed(value);
            if (!number)
                return usageError(std::string(argument) + " needs a whole number, not \"" + std::string(value) + "\"");
            if (argument == "--seed") {
                settings.seed = *number;
            } else if (*number < 1 || *number > 1000000) {
                return usageError("--duels needs a number from 1 to 1000000");
            } else {
                settings.duels = static_cast<int>(*number);
            }
        } else if (!rootGiven && !argument.starts_with("--")) {
            root = argument;
            rootGiven = true;
        } else {
            return usageError("--balance takes a folder, --seed N and --duels N, not \"" + std::string(argument) +
                              "\"");
        }
    }
    return wayfarers::runBalance(root, settings, wayfarers::standardOutput());
}

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wayfarers;
    if (argc >= 2 && std::string_view(argv[1]) == "--check-world") {
        if (argc > 3) return usageError("--check-world takes at most one folder");
        return runWorldCheck(argc == 3 ? argv[2] : ".", standardOutput());
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--balance") return balanceCommand(argc, argv);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            standardOutput() << USAGE;
            return 0;
        }
        if (argument == "--version" || argument == "-V") {
            standardOutput() << "wayfarers " << WAYFARERS_VERSION << "\n";
            return 0;
        }
        if (argument == "--no-delays") {
            options.noDelays = true;
        } else if (argument == "--world" || argument == "--seed") {
            if (i + 1 >= argc) return usageError(std::string(argument) + " needs a value");
            const std::string_view value = argv[++i];
            if (argument == "--world") {
                options.world = value;
            } else if (!(options.seed = parseSeed(value))) {
                return usageError("--seed needs a whole number, not \"" + std::string(value) + "\"");
            }
        } else {
            return usageError("unknown option \"" + std::string(argument) + "\"");
        }
    }

    std::error_code error;
    if (!std::filesystem::is_directory(options.world, error)) {
        standardError() << "wayfarers: the world folder " << options.world << " does not exist\n";
        return EXIT_UNPLAYABLE;
    }
    // No terminal to play at, or no world to play: said before the terminal is taken over.
    if (std::string notConnected; !Terminal::connected(notConnected)) {
        standardError() << notConnected << "\n";
        return EXIT_INPUT_CLOSED;
    }
    WorldFiles files(options.world);
    if (const auto missing = missingWorldMessage(files)) {
        standardError() << *missing << "\n";
        return EXIT_UNPLAYABLE;
    }
    WorldLock lock;
    if (!lock.acquire(options.world)) {
        if (lock.failure().empty()) {
            standardError() << "wayfarers: another game is running in this world; try again when it has ended\n";
        } else {
            standardError() << "wayfarers: the world folder cannot be locked, so it is not played: " << lock.failure()
                            << "\n";
        }
        return EXIT_UNPLAYABLE;
    }

    Screen screen;
    Terminal terminal(screen);
    SystemClock clock(options.noDelays);
    clock.setBeforeSleep(&Terminal::renderHook, &terminal);
    SeededRandom random(options.seed ? *options.seed : clockSeed());
    Platform platform{screen, terminal, clock, random, files};
    Game game(platform);

    std::string startError;
    if (!terminal.start(startError)) {
        standardError() << startError << "\n";
        return EXIT_INPUT_CLOSED;
    }
    try {
        const int status = playRun(game);
        terminal.render();
        terminal.stop();
        standardOutput() << terminal.finalWords();
        standardOutput().flush();
        return status;
    } catch (const WorldUnplayable& unplayable) {
        terminal.stop();
        standardError() << "wayfarers: " << unplayable.message << "\n";
        return EXIT_UNPLAYABLE;
    } catch (const WorldNotSaved& failure) {
        terminal.stop();
        standardError() << "wayfarers: the day could not be saved: " << failure.reason << "\n";
        return EXIT_FAILED;
    } catch (const InputClosedAfterSave&) {
        terminal.stop();
        standardError() << "wayfarers: the input ended after the day was saved\n";
        return EXIT_INPUT_CLOSED;
    } catch (const InputClosed&) {
        terminal.stop();
        standardError() << "wayfarers: the input ended; the run stopped without saving\n";
        return EXIT_INPUT_CLOSED;
    } catch (const std::exception& failure) {
        terminal.stop();
        standardError() << "wayfarers: the run stopped after an error: " << failure.what() << "\n";
        return EXIT_FAILED;
    } catch (...) {
        terminal.stop();
        standardError() << "wayfarers: the run stopped after an unknown error\n";
        return EXIT_FAILED;
    }
}
