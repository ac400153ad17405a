// A whole game in memory for tests: the headless game over a temporary world folder that is
// removed afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/HeadlessGame.h"

namespace wayfarers::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Passes the game's key requests on to the keyboard in use.
class KeyboardInUse final : public Keyboard {
public:
    std::optional<int> poll() override { return device->poll(); }
    int wait() override { return device->wait(); }
    void typedLineBegins(bool unseen) override { device->typedLineBegins(unseen); }
    Keyboard* device = nullptr;
};

// Passes the game's clock readings and pauses on to the clock in use.
class ClockInUse final : public Clock {
public:
    double seconds() override { return device->seconds(); }
    void sleepUntil(double when) override { device->sleepUntil(when); }
    Clock* device = nullptr;
};

// The folders of a world's layout (core, core/clans, core/loc and foe), made in an empty folder:
// the game writes its files into a world's folders but never makes one.
struct WorldLayout {
    explicit WorldLayout(const std::filesystem::path& world);
};

// Keeps what a run notes about itself (who logged in on which day, how the run ended).
class KeptNotes final : public RunNotes {
public:
    void playerKnown(int day, std::string_view name) override {
        players.push_back("day " + std::to_string(day) + ": " + std::string(name));
    }
    void ended(std::string_view how) override { endings.emplace_back(how); }
    std::vector<std::string> players;
    std::vector<std::string> endings;
};

// What a TestGame needs before its game is made: the world folder with the folders of a world's
// layout, and the devices in use.
struct TestGameGround {
    TemporaryFolder folder;
    WorldLayout layout{folder.path()};
    KeyboardInUse keyboardInUse;
    ClockInUse clockInUse;
    KeptNotes keptNotes;
};

// The headless game over a temporary folder, with the text window of play (rows 10..30).
class TestGame : public TestGameGround, public HeadlessGame {
public:
    // A game with `playerCount` blank records, player 1 (if any) the current one.
    explicit TestGame(int16_t playerCount = 4);

    // Puts a keyboard or clock of the test's own (one that notes the screen at each wait, say,
    // and passes on the scripted keys) in place of the scripted keys or the manual clock, from
    // the game's next key request or clock reading on.
    void useKeyboard(Keyboard& device) { keyboardInUse.device = &device; }
    void useClock(Clock& device) { clockInUse.device = &device; }

    PlayerRecord& player(int number) { return game.player(number); }

    // Writes a file into the world folder; the name may use "\" as the game does.
    void writeFile(std::string_view gameName, std::string_view contents);
    // Reads a file of the world folder; empty when missing.
    std::string readFile(std::string_view gameName) const;
    bool fileExists(std::string_view gameName) const;

    // The screen row as text, trailing blanks removed.
    std::string rowText(int row) const { return screen.rowText(row); }
    int colourAt(int row, int column) const { return screen.colourAt(row, column); }
    // Every row of the text window joined with line ends, for looking for a message.
    std::string windowText() const;
    // All rows of the screen, for failure messages.
    std::string dump() const;
};

// Runs an operation that may end the run, and ends it as the run layer does (the end-of-run save
// when the day is kept, then the last words). The exit status, or nothing when it returned.
std::optional<int> runToEnd(Game& game, const std::function<void()>& operation);

// n full blocks, as the bars draw them.
std::string blocks(int n);

// Every file under a folder, by its path below it written with "/", with its contents.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder);

}  // namespace wayfarers::testing
