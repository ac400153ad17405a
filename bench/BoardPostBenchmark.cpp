// How long one post on the message board takes as the board grows: boards of 10, 10,000 and
// 1,000,000 entries in three shapes: a day heading every 20 entries as in play, one heading
// followed by every entry of that same day, and no heading at all. A post must not cost more on
// a long board of any shape: the goal is that the largest board's post takes less than twice the
// smallest's.
//
// As in a run, start-up copies the board to the working board first (not timed), which tells
// where the board's last heading stands. Each post is timed on its own, and the board is cut
// back to its old length before the next, so every post meets the same board.
//
// Usage: wayfarers_board_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "game/Game.h"
#include "game/HeadlessGame.h"
#include "base/Values.h"
#include "run/BoardFiles.h"
#include "town/MessageBoard.h"

namespace fs = std::filesystem;
using namespace wayfarers;

namespace {

constexpr int ENTRIES_PER_DAY = 20;

// A world folder in the temporary directory, removed at the end.
class BenchWorld {
public:
    BenchWorld() {
        std::random_device device;
        root_ = fs::temp_directory_path() / ("wayfarers-board-bench-" + std::to_string(device()));
        fs::create_directories(root_ / "core");
    }
    ~BenchWorld() {
        std::error_code error;
        fs::remove_all(root_, error);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// The shapes of a board, by where its day headings stand.
enum BoardShape { HEADING_EVERY_DAY = 0, ONE_LONG_DAY = 1, NO_HEADING = 2 };

// A board of `entries` entries, as the game writes it, in the given shape; the day of its last
// heading is returned in `lastDay` (0 without one).
std::string makeBoard(int entries, BoardShape shape, int16_t& lastDay) {
    std::string board;
    lastDay = 0;
    for (int i = 0; i < entries; ++i) {
        ValueWriter entry;
        const bool heading = shape == HEADING_EVERY_DAY ? i % ENTRIES_PER_DAY == 0 : shape == ONE_LONG_DAY && i == 0;
        if (heading) entry.number(0).number(++lastDay).endLine();
        if (i % 4 == 3) {
            entry.numberLine(2).text("Grimwald ( 7) of Titania").text("Osric ( 9) of Johap").endLine();
        } else {
            entry.numberLine(1)
                .number(8)
                .text("Osric: the caves are deep today, friends " + std::to_string(i))
                .endLine();
        }
        board += entry.str();
    }
    return board;
}

void postOnBoard(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const auto shape = static_cast<BoardShape>(state.range(1));
    BenchWorld world;
    int16_t lastDay = 0;
    HeadlessGame headless(world.root(), 1);
    Game& game = headless.game;
    headless.files.replace(std::string(BOARD_FILE), makeBoard(entries, shape, lastDay));
    startWorkingBoard(game);
    const fs::path board = *headless.files.resolve(WORKING_BOARD_FILE);
    const auto boardSize = fs::file_size(board);
    const auto boardEnd = game.workingBoardEnd;
    // On a board of many days each post starts the next day's heading; on one long day it posts
    // on that same day; on a board without headings the post starts the first.
    game.world.currentDay = shape == ONE_LONG_DAY ? lastDay : static_cast<int16_t>(lastDay + 1);
    for (auto _ : state) {
        game.workingBoardEnd = boardEnd;
        const auto start = std::chrono::steady_clock::now();
        postBoardEntry(game, WORKING_BOARD_FILE, BOARD_MESSAGE, "8", "Ann: is anyone out there?");
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        fs::resize_file(board, boardSize);
    }
    state.counters["board_MB"] = static_cast<double>(boardSize) / 1e6;
}
BENCHMARK(postOnBoard)
    ->ArgsProduct({{10, 10'000, 1'000'000}, {HEADING_EVERY_DAY, ONE_LONG_DAY, NO_HEADING}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Prints every result as usual and keeps the time per post of each board size.
class PostTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PostTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const shapeNames[] = {"a heading a day", "one long day", "no heading"};
    for (int shape = HEADING_EVERY_DAY; shape <= NO_HEADING; ++shape) {
        const std::string suffix = "/" + std::to_string(shape) + "/manual_time";
        const auto smallest = reporter.times.find("postOnBoard/10" + suffix);
        const auto largest = reporter.times.find("postOnBoard/1000000" + suffix);
        if (smallest == reporter.times.end() || largest == reporter.times.end() || smallest->second <= 0) continue;
        const double ratio = largest->second / smallest->second;
        std::printf(
            "Time per post, %s: %.1f us on 10 entries, %.1f us on 1,000,000 entries: %.2f times "
            "(goal: below 2) %s\n",
            shapeNames[shape], smallest->second, largest->second, ratio, ratio < 2.0 ? "MET" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
