// Unreadable is not missing, for a player the file permissions apply to: a player file, a clan
// file, a location file, the world-state file or the board that the player may not read refuses
// the world at start-up by its name, before anything is played or written. The superuser reads
// every file whatever its permissions, so where the tests run as root the run is played by a
// child process that has given up the superuser's rights for those of the user "nobody".
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/ScriptedDay.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;  // the user and group "nobody", with no rights of their own
constexpr gid_t NOBODY_GROUP = 65534;

// What the child process saw: its exit code says whether it could play at all.
constexpr int PLAYED = 0;
constexpr int COULD_NOT_DROP_RIGHTS = 20;

// Gives the world to the user "nobody", as a player's own world belongs to the player.
void giveToNobody(const fs::path& world) {
    ::lchown(world.c_str(), NOBODY, NOBODY_GROUP);
    for (const auto& entry : fs::recursive_directory_iterator(world)) {
        ::lchown(entry.path().c_str(), NOBODY, NOBODY_GROUP);
    }
}

// Plays the start of a run in a child process that the permissions apply to, and gives what the
// run said when it was refused; `dropped` is false when the child could not give up the
// superuser's rights.
std::string refusalAsAPlayer(const fs::path& world, bool& dropped) {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY_GROUP) != 0 || ::setuid(NOBODY) != 0 ||
                ::setuid(0) == 0) {
                ::_exit(COULD_NOT_DROP_RIGHTS);
            }
        }
        const DayOutcome outcome = playDay(world, DayScript::LogInOnly);
        const std::string said = outcome.status == DAY_REFUSED ? outcome.said : "not refused: " + outcome.history();
        if (::write(ends[1], said.data(), said.size()) < 0) ::_exit(1);
        ::_exit(PLAYED);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    dropped = !(WIFEXITED(status) && WEXITSTATUS(status) == COULD_NOT_DROP_RIGHTS);
    return said;
}

TEST(UnreadableFiles, AFileThePlayerMayNotReadRefusesTheWorldByName) {
    struct Case {
        const char* file;  // made unreadable: no one but the superuser may read it
        const char* said;  // in the refusal
    };
    const Case cases[] = {
        {"core/player2.sav", "core/player2.sav: the file exists but cannot be read (Permission denied)"},
        {"core/clans/clan3.txt", "core/clans/clan3.txt: the file exists but cannot be read (Permission denied)"},
        {"core/loc/loc5.txt", "core/loc/loc5.txt: the file exists but cannot be read (Permission denied)"},
        {"core/loc", "core/loc/loc2.txt: the file exists but cannot be read (Permission denied)"},
        {"core/main.txt", "core/main.txt: the world-state file is missing or cannot be read (Permission denied)"},
        {"core/towntxt.txt",
         "the message board cannot be copied for this run, so its history would be lost: "
         "core/towntxt.txt: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestWorld world;
        writeDayPlayer(world);
        const auto before = world.files();
        ::chmod((world.path() / c.file).c_str(), 0);
        giveToNobody(world.path());
        bool dropped = true;
        const std::string said = refusalAsAPlayer(world.path(), dropped);
        if (!dropped) {
            GTEST_SKIP() << "the tests run as root and a child process could not give up the superuser's rights "
                            "(setgid/setuid to nobody failed), so permissions cannot be seen to apply";
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        ::chmod((world.path() / c.file).c_str(), fs::is_directory(world.path() / c.file) ? 0755 : 0644);
        // Nothing of the world was written (this run's working board aside).
        auto now = world.files();
        now.erase("core/towntxt2.txt");
        for (const auto& [name, contents] : now) {
            EXPECT_TRUE(before.count(name) && before.at(name) == contents) << name << " was written";
        }
        EXPECT_EQ(now.size(), before.size());
    }
}

}  // namespace
}  // namespace wayfarers::testing
