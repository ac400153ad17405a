// The entry point: reads the command line, builds the platform and plays one run.
#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Chronicle.h"
#include "app/CommandLine.h"
#include "app/Replay.h"
#include "authoring/BalanceSimulator.h"
#include "authoring/NewWorld.h"
#include "game/Colours.h"
#include "game/Game.h"
#include "game/RunEnd.h"
#include "run/RunEnding.h"
#include "run/TurnWait.h"
#include "run/TurnWatch.h"
#include "run/WorldStateFile.h"
#include "authoring/WorldChecker.h"
#include "platform/Departure.h"
#include "platform/TextOutput.h"
#include "platform/Display.h"
#include "platform/PlainTerminal.h"
#include "platform/RecordingFile.h"
#include "platform/ScreenRecorder.h"
#include "platform/SystemDevices.h"
#include "platform/Terminal.h"
#include "platform/WorldLock.h"

namespace {

constexpr int EXIT_UNPLAYABLE = 1;
constexpr int EXIT_INPUT_CLOSED = wayfarers::INPUT_CLOSED_STATUS;  // no terminal to play at, or its input ended
constexpr int EXIT_FAILED = 4;  // the program failed; the terminal is given back first
constexpr double SECONDS_PER_MINUTE = 60;

int usageError(const std::string& mistake) {
    wayfarers::standardError() << "wayfarers: " << mistake << "\nTry 'wayfarers --help'.\n";
    return wayfarers::EXIT_USAGE;
}

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A folder installed with the game (`installed`, relative to the program's own folder) first,
// then the one in the checkout that a program still in its build folder was built from.
std::vector<std::filesystem::path> besideTheProgram(const char* installed, const char* checkout) {
    std::vector<std::filesystem::path> places;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) places.push_back((program.parent_path() / installed).lexically_normal());
    places.emplace_back(checkout);
    return places;
}

// Where --new-world finds the sample world.
std::vector<std::filesystem::path> sampleWorlds() {
    return besideTheProgram(WAYFARERS_INSTALLED_WORLD, WAYFARERS_CHECKOUT_WORLD);
}

// Where --chronicle finds the asciinema-player web component: only in the folder that
// WAYFARERS_ASCIINEMA_PLAYER names when it is set; otherwise installed with the game, or in the
// checkout.
std::vector<std::filesystem::path> playerFolders() {
    if (const char* named = std::getenv("WAYFARERS_ASCIINEMA_PLAYER"); named != nullptr && named[0] != '\0') {
        return {named};
    }
    return besideTheProgram(WAYFARERS_INSTALLED_PLAYER, WAYFARERS_CHECKOUT_PLAYER);
}

// Ends the program for a run that stopped with the display still taken over: the display is
// given back first, then the reason is said on standard error.
int stopped(wayfarers::Display& terminal, int status, const std::string& reason) {
    terminal.stop();
    wayfarers::standardError() << (reason.starts_with("wayfarers: ") ? "" : "wayfarers: ") << reason << "\n";
    return status;
}

// A run's recording, when the run is recorded: its file in the world's records folder, the
// recorder, and the keyboard that records the screen at each key wait. Its events are timed by a
// clock of their own, in real time, whatever --no-delays does to the game's pauses.
struct RunRecording {
    RunRecording(const std::filesystem::path& world, std::time_t start, wayfarers::Display& terminal,
                 const wayfarers::Screen& screen)
        : file(world, start),
          recorder(file, clock, start),
          keys(terminal, screen, recorder, [&terminal] { terminal.render(); }) {}
    wayfarers::SystemClock clock;
    wayfarers::RecordingFile file;
    wayfarers::ScreenRecorder recorder;
    wayfarers::RecordedKeyboard keys;
};

// Where the screen is drawn before the clock sleeps: the terminal, and the run's recording.
struct Drawing {
    wayfarers::Display& terminal;
    const wayfarers::Screen& screen;
    RunRecording* recording = nullptr;
};

void drawBeforeSleep(void* context) {
    const Drawing& drawing = *static_cast<const Drawing*>(context);
    drawing.terminal.render();
    if (drawing.recording != nullptr) drawing.recording->recorder.draw(drawing.screen);
}

// The run's last screen in its recording, and how the run ended when the game did not say.
void recordTheEnd(const Drawing& drawing, std::string_view how = {}) {
    if (drawing.recording == nullptr) return;
    drawing.recording->recorder.draw(drawing.screen);
    if (!how.empty()) drawing.recording->recorder.ended(how);
}

// One line on standard error when the player went (a hang-up, an interrupt, a termination, the idle
// limit) rather than the run ending on its own: how, and whether the day was kept.
void tellDeparture(bool daySaved) {
    using namespace wayfarers;
    const char* how = nullptr;
    switch (departure()) {
        case Departure::None:
            return;
        case Departure::ConnectionLost:
            how = leavingSignal() == SIGHUP ? "the terminal hung up" : "the input ended";
            break;
        case Departure::Interrupted:
            how = "interrupted";
            break;
        case Departure::Terminated:
            how = "terminated";
            break;
        case Departure::Idle:
            how = "no key was pressed for too long";
            break;
    }
    standardError() << "wayfarers: " << how
                    << (daySaved ? "; the day so far is saved\n" : "; the run stopped without saving\n");
}

// The exit status of one run of the game, or nothing when the run ended as the game ends one
// (for the next player's turn); the program's end has been said when there is a status. A player
// who went (a hang-up, Ctrl-C, the idle limit) ends the program.
std::optional<int> playOneRun(wayfarers::Game& game, const Drawing& drawing, bool hotseat) {
    using namespace wayfarers;
    Display& terminal = drawing.terminal;
    try {
        const int status = playRun(game);
        recordTheEnd(drawing);
        if (hotseat && status == 0 && departure() == Departure::None) return std::nullopt;
        terminal.render();
        terminal.stop();
        standardOutput() << terminal.finalWords();
        standardOutput().flush();
        tellDeparture(game.world.dayUnderWay);
        return status;
    } catch (const WorldUnplayable& unplayable) {
        recordTheEnd(drawing, "the world could not be played");
        return stopped(terminal, EXIT_UNPLAYABLE, unplayable.message);
    } catch (const WorldNotSaved& failure) {
        recordTheEnd(drawing, "the day could not be saved");
        return stopped(terminal, EXIT_FAILED, "the day could not be saved: " + failure.reason);
    } catch (const std::exception& failure) {
        recordTheEnd(drawing, "an error");
        return stopped(terminal, EXIT_FAILED, std::string("the run stopped after an error: ") + failure.what());
    } catch (...) {
        recordTheEnd(drawing, "an error");
        return stopped(terminal, EXIT_FAILED, "the run stopped after an unknown error");
    }
}

// Says once, when the program ends (after the terminal is given back), that a run's recording
// could not be written in full. The runs themselves went on.
class RecordingFailure {
public:
    RecordingFailure() = default;
    RecordingFailure(const RecordingFailure&) = delete;
    RecordingFailure& operator=(const RecordingFailure&) = delete;
    ~RecordingFailure() { say(); }
    void say() {
        if (first_.empty()) return;
        wayfarers::standardError() << "wayfarers: the run was not recorded in full: " << first_ << "\n";
        first_.clear();
    }
    void note(const std::string& failure) {
        if (first_.empty()) first_ = failure;
    }

private:
    std::string first_;
};

// Between two players' turns: the last words stay on the screen with the question below them.
// True for Enter (the next player's run), false for q.
bool nextPlayerComes(wayfarers::Screen& screen, wayfarers::Display& terminal) {
    using namespace wayfarers;
    screen.setTextWindow(1, SCREEN_ROWS);
    screen.locate(SCREEN_ROWS, 1);
    screen.setColour(COLOUR_WHITE);
    screen.print("Next player: press Enter (q to stop)");
    while (true) {
        const int key = terminal.wait();
        if (key == KEY_CODE_ENTER) return true;
        if (key == 'q' || key == 'Q') return false;
    }
}

// Locks the world for this run: nothing when it is held, else the exit status once the program's
// end has been said. With --wait a world that another game holds is waited for, full screen,
// watching the turn being played.
std::optional<int> lockTheWorld(const wayfarers::CommandLine& line, const wayfarers::WorldFiles& files,
                                wayfarers::Screen& screen, wayfarers::Display& terminal, wayfarers::WorldLock& lock) {
    using namespace wayfarers;
    if (!lock.acquire(files)) {
        if (!lock.failure().empty()) {
            return stopped(terminal, EXIT_UNPLAYABLE,
                           "the world folder cannot be locked, so it is not played: " + lock.failure());
        }
        if (!line.wait) {
            return stopped(terminal, EXIT_UNPLAYABLE,
                           "another game is running in this world; try again when it has ended");
        }
        std::string startError;
        if (!terminal.start(startError)) {
            standardError() << startError << "\n";
            return EXIT_INPUT_CLOSED;
        }
        try {
            // The full screen shows the turn being played; the plain mode, the notice alone.
            TurnWatch watch(line.world);
            if (!waitForTurn(terminal, screen, lock, files, line.plain ? nullptr : &watch)) {
                return stopped(terminal, EXIT_UNPLAYABLE,
                               "the world folder cannot be locked, so it is not played: " + lock.failure());
            }
        } catch (const PlayerGone& gone) {
            terminal.stop();
            standardError() << "wayfarers: "
                            << (gone.how == Departure::ConnectionLost ? "the connection was lost"
                                : gone.how == Departure::Terminated   ? "terminated"
                                                                      : "interrupted")
                            << " while waiting for the world; nothing was played\n";
            endByLeavingSignal();
            return EXIT_INPUT_CLOSED;
        }
    }
    lock.markTurnStart(std::time(nullptr));
    return std::nullopt;
}

// Plays the world: one run, or with --hotseat one run after another until the group stops.
int playDays(const wayfarers::CommandLine& line) {
    using namespace wayfarers;
    std::error_code error;
    if (!std::filesystem::is_directory(line.world, error)) {
        standardError() << "wayfarers: the world folder " << line.world << " does not exist\n";
        return EXIT_UNPLAYABLE;
    }
    // No terminal to play at, or no world to play: said before the terminal is taken over. The
    // plain mode needs no terminal: its input and output may be pipes.
    if (std::string notConnected; !line.plain && !Terminal::connected(notConnected)) {
        standardError() << notConnected << "\n";
        return EXIT_INPUT_CLOSED;
    }
    RecordingFailure recordingFailure;  // said after the terminal is given back
    Screen screen;
    std::unique_ptr<Display> display;
    if (line.plain) {
        display = std::make_unique<PlainTerminal>(screen);
    } else {
        auto fullScreen = std::make_unique<Terminal>(screen);
        fullScreen->setColourless(line.noColour);
        display = std::move(fullScreen);
    }
    Display& terminal = *display;
    if (line.idleMinutes) terminal.setIdleLimit(*line.idleMinutes * SECONDS_PER_MINUTE);
    SystemClock clock(line.noDelays);
    Drawing drawing{terminal, screen};
    clock.setBeforeSleep(&drawBeforeSleep, &drawing);
    SeededRandom random(line.seed ? *line.seed : clockSeed());
    std::string lastWords;
    while (true) {
        {
            // Each run is a whole run of the program's rules: the world looked at and locked
            // afresh, and a new game that keeps nothing of the one before.
            // The world folder is opened once a run: the run reads and writes the folder it
            // opened, whatever happens to its name meanwhile.
            WorldFiles files(line.world);
            if (!files.opened()) {
                return stopped(terminal, EXIT_UNPLAYABLE, "the world folder cannot be opened: " + files.openFailure());
            }
            if (const auto missing = missingWorldMessage(files)) return stopped(terminal, EXIT_UNPLAYABLE, *missing);
            WorldLock lock;
            if (const std::optional<int> status = lockTheWorld(line, files, screen, terminal, lock)) return *status;
            std::string startError;
            if (!terminal.start(startError)) {
                standardError() << startError << "\n";
                return EXIT_INPUT_CLOSED;
            }
            screen.reset();
            // Each run has a recording of its own.
            std::optional<RunRecording> recording;
            if (line.record) recording.emplace(line.world, std::time(nullptr), terminal, screen);
            drawing.recording = recording ? &*recording : nullptr;
            RunNotes noNotes;
            Keyboard& keys = recording ? static_cast<Keyboard&>(recording->keys) : terminal;
            RunNotes& notes = recording ? static_cast<RunNotes&>(recording->recorder) : noNotes;
            Platform platform{screen, keys, clock, random, files, notes};
            Game game(platform);
            game.world.maintenanceDigitOff = line.noMaintenance;
            const std::optional<int> status = playOneRun(game, drawing, line.hotseat);
            drawing.recording = nullptr;
            if (recording) {
                recording->file.close();
                recordingFailure.note(recording->file.failure());
            }
            if (status) {
                // Ctrl-C and SIGTERM end the program by their signal, once all is said.
                recordingFailure.say();
                endByLeavingSignal();
                return *status;
            }
            terminal.render();
            lastWords = terminal.finalWords();
        }
        // The world is free while the next player comes to the keyboard.
        bool another = false;
        try {
            another = nextPlayerComes(screen, terminal);
        } catch (const PlayerGone& gone) {
            terminal.stop();
            standardOutput() << lastWords;
            standardOutput().flush();
            tellDeparture(true);
            endByLeavingSignal();
            return gone.how == Departure::Idle ? 0 : EXIT_INPUT_CLOSED;
        }
        if (!another) {
            terminal.stop();
            standardOutput() << lastWords;
            standardOutput().flush();
            return 0;
        }
    }
}

}  // namespace

// The command the command line asks for; its exit status.
static int runCommand(int argc, char** argv) {
    using namespace wayfarers;
    const CommandLine line = readCommandLine(argc, argv, std::getenv("NO_COLOR"));
    if (line.mistake) return usageError(*line.mistake);
    switch (line.command) {
        case Command::Help:
            standardOutput() << HELP_TEXT;
            return 0;
        case Command::Version:
            standardOutput() << "wayfarers " << WAYFARERS_VERSION << "\n";
            return 0;
        case Command::CheckWorld:
            return runWorldCheck(line.world, standardOutput());
        case Command::Balance: {
            BalanceSettings settings;
            if (line.seed) settings.seed = *line.seed;
            if (line.duels) settings.duels = *line.duels;
            return runBalance(line.world, settings, standardOutput());
        }
        case Command::NewWorld:
            return makeNewWorld(sampleWorlds(), line.newWorld, standardOutput(), standardError());
        case Command::Replay:
            return replayCommand(line.replayFile, line.noColour);
        case Command::Chronicle:
            return chronicleCommand(line.world, line.chronicle, playerFolders(), WAYFARERS_PLAYER_VERSION,
                                    standardOutput(), standardError());
        case Command::Play:
            break;
    }
    return playDays(line);
}

int main(int argc, char** argv) {
    // No error ends the program uncaught (the system out of memory, say): it is said in one line.
    // A run's own errors are caught within it, where the terminal is given back first.
    try {
        return runCommand(argc, argv);
    } catch (const std::exception& failure) {
        wayfarers::standardError() << "wayfarers: stopped after an error: " << failure.what() << "\n";
        return EXIT_FAILED;
    }
}
