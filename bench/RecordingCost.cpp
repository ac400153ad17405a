// What recording costs a player: the typical day (TypicalDay.h) played in an 80 x 30
// pseudo-terminal by the release program, in turns with its recording and with --no-record, and
// for each the program's processor time for the whole day and its key-to-screen times (from the
// typing of an answer to the last of the screen's output before the next key wait). Also the room
// the day's recording takes.
//
// Usage: wayfarers_recording_bench [DAYS [KEEP]]   plays DAYS days each way (default 5), in turns,
// and prints one "name value" line per figure; KEEP names a file to keep a day's recording in.
// Exit status 1 if a day failed.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TypicalDay.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

constexpr int DEFAULT_DAYS = 5;
constexpr double PERCENTILE_95 = 0.95;

struct Day {
    double processorSeconds = 0;
    std::vector<double> responses;
    std::string recording;
};

bool playOne(bool recorded, Day& day) {
    TestWorld world;
    bench::writeTypicalCharacter(world);
    PlaySession s(world.path(), recorded ? std::vector<std::string>{} : std::vector<std::string>{"--no-record"});
    if (!bench::playTheDay(s)) return false;
    day.processorSeconds = s.game().processorSeconds();
    day.responses = s.game().responseSeconds();
    const int status = s.game().finish();
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the day did not end with the save\n");
        return false;
    }
    for (const auto& [name, contents] : world.recordings()) day.recording += contents;
    if (recorded == day.recording.empty()) {
        std::fprintf(stderr, "the day was %s recorded\n", recorded ? "not" : "");
        return false;
    }
    return true;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

void report(const char* way, const std::vector<Day>& days) {
    std::vector<double> processor;
    std::vector<double> responses;
    for (const Day& day : days) {
        processor.push_back(day.processorSeconds);
        responses.insert(responses.end(), day.responses.begin(), day.responses.end());
    }
    std::printf("day_processor_ms_%s %.2f\n", way, quantile(processor, 0.5) * 1000);
    std::printf("key_to_screen_median_ms_%s %.3f\n", way, quantile(responses, 0.5) * 1000);
    std::printf("key_to_screen_p95_ms_%s %.3f\n", way, quantile(responses, PERCENTILE_95) * 1000);
    std::printf("key_waits_%s %zu\n", way, responses.size() / days.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : DEFAULT_DAYS;
    std::vector<Day> recorded;
    std::vector<Day> unrecorded;
    for (int i = 0; i < count; ++i) {
        // In turns, so that a load that comes and goes falls on both alike.
        for (const bool record : {i % 2 == 0, i % 2 != 0}) {
            Day day;
            if (!playOne(record, day)) return 1;
            (record ? recorded : unrecorded).push_back(day);
        }
    }
    report("recorded", recorded);
    report("unrecorded", unrecorded);
    std::printf("recording_bytes %zu\n", recorded.front().recording.size());
    if (argc > 2) {
        std::FILE* kept = std::fopen(argv[2], "wb");
        if (kept == nullptr) return 1;
        std::fwrite(recorded.front().recording.data(), 1, recorded.front().recording.size(), kept);
        std::fclose(kept);
    }
    return 0;
}
