// Nothing is lost when the disk fails at any step of a whole day. The N-th change a run makes on
// disk fails, with a full disk and then with an input/output error, for every N of a day that
// copies the board at start-up, posts on it and saves: each time, every world file is its old or
// its new version, the board's history is all there, the failure is told with the file's name
// and the system's words (a refusal at start-up, a refused post, or a day that could not be
// saved), and the next run starts and logs in.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/WorldFiles.h"
#include "support/ScriptedDay.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

using Files = std::map<std::string, std::string>;

int stepsSoFar = 0;
int failAtStep = 0;  // 0: no step fails
int failWith = 0;

int countOrFail(const std::filesystem::path&) { return ++stepsSoFar == failAtStep ? failWith : 0; }

// Plays the day with its `step`-th change on disk failing with `error`; `steps` is set to the
// number of changes the run made.
DayOutcome playWithFault(const TestWorld& world, int step, int error, DayScript script = DayScript::WholeDay,
                         int* steps = nullptr) {
    stepsSoFar = 0;
    failAtStep = step;
    failWith = error;
    setDiskStepHook(&countOrFail);
    DayOutcome outcome = playDay(world.path(), script);
    setDiskStepHook(nullptr);
    if (steps != nullptr) *steps = stepsSoFar;
    return outcome;
}

// The files a run leaves only while it plays or when its save failed: this run's working board,
// and a temporary file not yet renamed into place (there must be none).
bool isWorkingBoard(const std::string& name) { return name == "core/towntxt2.txt"; }

Files withoutWorkingBoard(Files files) {
    files.erase("core/towntxt2.txt");
    return files;
}

TEST(DiskFaults, AnyStepOfAWholeDayMayFailAndNothingIsLost) {
    TestWorld reference;
    writeDayPlayer(reference);
    const Files before = reference.files();
    int steps = 0;
    const DayOutcome clean = playWithFault(reference, 0, 0, DayScript::WholeDay, &steps);
    ASSERT_EQ(clean.status, 0) << clean.history();
    const Files after = reference.files();
    ASSERT_NE(after.at("core/towntxt.txt").find("Aldric: hello all"), std::string::npos);
    ASSERT_GT(steps, 30) << "the start-up copy, the post and the save were not all counted";
    // The day as it is saved when the post is refused: no post, and no fee paid for it.
    TestWorld unposted;
    writeDayPlayer(unposted);
    ASSERT_EQ(playWithFault(unposted, 0, 0, DayScript::WholeDayWithoutPost).status, 0);
    const Files afterWithoutPost = unposted.files();
    ASSERT_NE(afterWithoutPost.at("core/player3.sav"), after.at("core/player3.sav"));

    std::set<Files> started;  // the worlds a next run has been seen to start on
    std::map<int, int> endings;
    for (const int error : {ENOSPC, EIO}) {
        const std::string words = std::strerror(error);
        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE(words + " at change " + std::to_string(step) + " of " + std::to_string(steps));
            TestWorld world;
            writeDayPlayer(world);
            const DayOutcome outcome = playWithFault(world, step, error);
            const Files left = world.files();
            ++endings[outcome.status];
            for (const auto& [name, contents] : left) {
                EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file is left: " << name;
            }
            if (outcome.status == DAY_REFUSED) {
                // Refused at start-up, before anyone played: nothing of the world was written.
                EXPECT_NE(outcome.said.find("core"), std::string::npos) << outcome.said;
                EXPECT_NE(outcome.said.find(": " + words), std::string::npos) << outcome.said;
                EXPECT_EQ(left, before);
            } else if (outcome.status == 0) {
                // The day was saved: a step that only makes a rename durable failed, or the post was
                // refused, said, and paid back.
                if (outcome.wasShown("The message could not be posted: core/towntxt2.txt: " + words)) {
                    EXPECT_EQ(withoutWorkingBoard(left), withoutWorkingBoard(afterWithoutPost));
                } else {
                    EXPECT_EQ(left, after) << outcome.history();
                }
            } else if (outcome.status == DAY_NOT_SAVED) {
                EXPECT_NE(outcome.said.find("core/"), std::string::npos) << outcome.said;
                EXPECT_NE(outcome.said.find(": " + words), std::string::npos) << outcome.said;
                EXPECT_TRUE(outcome.wasShown("The day could not be saved:")) << outcome.history();
                for (const auto& [name, contents] : left) {
                    if (isWorkingBoard(name)) continue;
                    const bool isOld = before.count(name) && before.at(name) == contents;
                    const bool isNew = after.count(name) && after.at(name) == contents;
                    EXPECT_TRUE(isOld || isNew) << name << " is neither its old nor its new version";
                }
                for (const auto& [name, contents] : before) EXPECT_TRUE(left.count(name)) << name << " was wiped";
                // The board's whole history is there, and the day's post on the board or kept beside it.
                EXPECT_EQ(left.at("core/towntxt.txt").rfind(before.at("core/towntxt.txt"), 0), 0u);
                const bool postKept = left.at("core/towntxt.txt").find("hello all") != std::string::npos ||
                                      (left.count("core/towntxt2.txt") &&
                                       left.at("core/towntxt2.txt").find("hello all") != std::string::npos);
                EXPECT_TRUE(postKept);
            } else {
                ADD_FAILURE() << "the run ended with status " << outcome.status << "\n" << outcome.history();
            }

            // The next run, with the disk sound again, starts and logs Aldric in, whichever version
            // of him is on disk. Many failures leave the same files; each different world is played
            // once.
            if (!started.insert(withoutWorkingBoard(left)).second) continue;
            const DayOutcome next = playDay(world.path(), DayScript::LogInOnly);
            EXPECT_EQ(next.status, DAY_KEYS_ENDED) << next.said << "\n" << next.history();
            EXPECT_TRUE(next.wasShown("Stats for Aldric")) << next.history();
            EXPECT_NE(next.finalScreen.find("What do you want to do?"), std::string::npos) << next.finalScreen;
            EXPECT_EQ(world.read("core\\towntxt.txt"), left.at("core/towntxt.txt")) << "the board was changed";
        }
    }
    // Every kind of ending was met: refusals at start-up, refused posts, failed saves, and saved days.
    EXPECT_GT(endings[DAY_REFUSED], 0);
    EXPECT_GT(endings[DAY_NOT_SAVED], 0);
    EXPECT_GT(endings[0], 0);
    EXPECT_GE(started.size(), 4u);
}

}  // namespace
}  // namespace wayfarers::testing
