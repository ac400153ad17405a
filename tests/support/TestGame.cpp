/*
 * Builds the in-memory test game's setup: a uniquely named temporary folder that is removed when
 * it goes away, the world's subfolders, and a TestGame that puts the headless game over them. The
 * game's keyboard and clock wrappers start out aimed at the scripted keys and the manual clock.
 * Helpers read the screen back as text, run an operation that may end the run, and gather every
 * file under a folder.
 */
#include "support/TestGame.h"

#include <fstream>
#include <random>
#include <sstream>

#include "game/Console.h"
#include "game/RunEnd.h"
#include "run/RunEnding.h"
#include "run/Startup.h"

namespace wayfarers::testing {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    std::random_device device;
    // Two random numbers in the name make a clash between tests running at the same time unlikely.
    path_ = fs::temp_directory_path() / ("wayfarers-test-" + std::to_string(device()) + std::to_string(device()));
    fs::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code error;
    // The error_code overload is used so that a failed removal cannot throw from the destructor.
    fs::remove_all(path_, error);
}

WorldLayout::WorldLayout(const std::filesystem::path& world) {
    // create_directories also makes the parent core folder.
    for (const char* folder : {"core/clans", "core/loc", "foe"}) fs::create_directories(world / folder);
}

std::optional<int> runToEnd(Game& game, const std::function<void()>& operation) {
    try {
        operation();
    } catch (const RunEnded& ending) {
        // Only RunEnded is caught; any other exception passes on to the test.
        return finishRun(game, ending);
    }
    return std::nullopt;
}

TestGame::TestGame(int16_t playerCount)
    : HeadlessGame(folder.path(), playerCount, HeadlessWindow::Play,
                   HeadlessDevices{&keyboardInUse, &clockInUse, nullptr, &keptNotes}) {
    // TestGameGround is the first base, so the folder and the wrappers already exist when
    // HeadlessGame is built; only now are the wrappers pointed at the defaults.
    keyboardInUse.device = &keys;
    clockInUse.device = &clock;
}

void TestGame::writeFile(std::string_view gameName, std::string_view contents) {
    std::string relative(gameName);
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    const fs::path path = folder.path() / relative;
    fs::create_directories(path.parent_path());
    // Binary mode writes the contents byte for byte, with no change to line ends.
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::string TestGame::readFile(std::string_view gameName) const {
    const auto contents = files.read(gameName);
    return contents ? *contents : std::string();
}

bool TestGame::fileExists(std::string_view gameName) const { return files.exists(gameName); }

std::string TestGame::windowText() const {
    std::string text;
    for (int row = screen.windowTop(); row <= screen.windowBottom(); ++row) text += screen.rowText(row) + "\n";
    return text;
}

std::string TestGame::dump() const {
    std::ostringstream out;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        out << (row < 10 ? " " : "") << row << "|" << screen.rowText(row) << "\n";
    return out.str();
}

// A negative count gives an empty string, so it never turns into a huge size_t.
std::string blocks(int n) { return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), FULL_BLOCK); }

std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        all[fs::relative(entry.path(), folder).generic_string()] = contents.str();
    }
    return all;
}

}  // namespace wayfarers::testing
