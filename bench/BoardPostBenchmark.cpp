// How long one post on the message board takes as the board grows: boards of 10, 10,000 and
// 1,000,000 entries, a day heading every 20 entries as in play. A post must not cost more on a
// long board: the goal is that the largest board's post takes less than twice the smallest's.
//
// Each post is timed on its own, and the board is cut back to its old length before the next,
// so every post meets the same board.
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
#include "platform/ScriptedDevices.h"
#include "base/Values.h"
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

// A board of `entries` entries over entries / 20 days, as the game writes it.
std::string makeBoard(int entries) {
    std::string board;
    int16_t day = 0;
    for (int i = 0; i < entries; ++i) {
        ValueWriter entry;
        if (i % ENTRIES_PER_DAY == 0) entry.number(0).number(++day).endLine();
        if (i % 4 == 3) {
            entry.numberLine(2).text("Grimwald ( 7) of Titania").text("Osric ( 9) of Johap").endLine();
        } else {
            entry.numberLine(1).number(8).text("Osric: the caves are deep today, friends " + std::to_string(i)).endLine();
        }
        board += entry.str();
    }
    return board;
}

void postOnBoard(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    BenchWorld world;
    WorldFiles files(world.root());
    files.replace(std::string(WORKING_BOARD_FILE), makeBoard(entries));
    const fs::path board = *files.resolve(WORKING_BOARD_FILE);
    const auto boardSize = fs::file_size(board);

    Screen screen;
    ScriptedKeyboard keyboard;
    ManualClock clock;
    ScriptedRandom random;
    Platform platform{screen, keyboard, clock, random, files};
    Game game(platform);
    game.createTables(1);
    // The board's last heading is for the day before: each post starts a new day's heading.
    game.world.currentDay = static_cast<int16_t>(entries / ENTRIES_PER_DAY + 2);

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        postBoardEntry(game, WORKING_BOARD_FILE, BOARD_MESSAGE, "8", "Ann: is anyone out there?");
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        fs::resize_file(board, boardSize);
    }
    state.counters["board_MB"] = static_cast<double>(boardSize) / 1e6;
}

BENCHMARK(postOnBoard)->Arg(10)->Arg(10'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    const auto smallest = reporter.times.find("postOnBoard/10/manual_time");
    const auto largest = reporter.times.find("postOnBoard/1000000/manual_time");
    if (smallest != reporter.times.end() && largest != reporter.times.end() && smallest->second > 0) {
        const double ratio = largest->second / smallest->second;
        std::printf("\nTime per post: %.1f us on 10 entries, %.1f us on 1,000,000 entries: %.2f times (goal: below 2) %s\n",
                    smallest->second, largest->second, ratio, ratio < 2.0 ? "MET" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
