// The memory the message board takes to read, as the board grows. Two steps, each its own
// process so that the reading process's peak memory is the reading alone:
//
//   wayfarers_board_read_bench make DIR ENTRIES   writes DIR/core/towntxt2.txt: ENTRIES entries,
//                                                 a day heading every 20, as in play
//   wayfarers_board_read_bench read DIR           reads the whole board as the town square shows
//                                                 it (a key press at every page) and prints its
//                                                 peak memory, the pages shown and the seconds taken
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/Game.h"
#include "game/HeadlessGame.h"
#include "base/Values.h"
#include "town/MessageBoard.h"

namespace fs = std::filesystem;
using namespace wayfarers;

namespace {

constexpr int ENTRIES_PER_DAY = 20;

// A player who presses a key whenever the board waits for one.
class PatientReader : public Keyboard {
public:
    std::optional<int> poll() override { return std::nullopt; }
    int wait() override {
        ++presses;
        return ' ';
    }
    long presses = 0;
};

int makeBoard(const fs::path& world, long entries) {
    fs::create_directories(world / "core");
    std::ofstream out(world / "core" / "towntxt2.txt", std::ios::binary | std::ios::trunc);
    long day = 0;
    for (long i = 0; i < entries; ++i) {
        ValueWriter entry;
        if (i % ENTRIES_PER_DAY == 0) entry.number(0).number(++day).endLine();
        if (i % 4 == 3) {
            entry.numberLine(2)
                .text("Grimwald ( 7) of Titania's followers")
                .text("Osric ( 9) of Brotherhood of Johap")
                .endLine();
        } else {
            entry.numberLine(1)
                .number(8)
                .text("Osric: the caves are deep today, friends " + std::to_string(i))
                .endLine();
        }
        out << entry.str();
    }
    return out ? 0 : 1;
}

int readWholeBoard(const fs::path& world) {
    PatientReader keyboard;
    HeadlessGame headless(world, 1, HeadlessWindow::Play, HeadlessDevices{&keyboard, nullptr, nullptr});
    const auto start = std::chrono::steady_clock::now();
    readBoard(headless.game, WORKING_BOARD_FILE);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The high-water mark of this process since it started (fork and exec included in nothing).
    long peak = -1;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
    }
    std::printf("%ld KB peak, %ld pages in %.2f s\n", peak, keyboard.presses, took.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc >= 3 ? argv[1] : "";
    if (what == "make" && argc == 4) return makeBoard(argv[2], std::atol(argv[3]));
    if (what == "read" && argc == 3) return readWholeBoard(argv[2]);
    std::fprintf(stderr, "usage: %s make DIR ENTRIES | read DIR\n", argv[0]);
    return 2;
}
