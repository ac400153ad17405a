// A real full disk: a world on a small file system of its own (a tmpfs, where the machine lets the
// tests mount one), filled up after the player has logged in. The day's save fails: the program
// says which file and why, ends with status 4 and leaves every file old or new; once room is made
// again, the next run starts and logs in.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/GamePrompts.h"
#include "support/PlaySession.h"
#include "support/ScriptedDay.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr const char* SMALL_DISK_SIZE = "size=2m";

// A small tmpfs mounted on a folder of its own for the life of the object, and unmounted however
// the test ends.
class SmallDisk {
public:
    SmallDisk() {
        if (::geteuid() != 0) {
            refusal_ = "mounting a file system needs the superuser, and the tests do not run as root";
        } else if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, SMALL_DISK_SIZE) != 0) {
            refusal_ = std::string("mount -t tmpfs failed here: ") + std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (refusal_.empty()) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    const fs::path& path() const { return folder_.path(); }

    // Writes a file until the disk is full, to the last byte.
    void fill() const {
        std::FILE* filler = std::fopen((path() / "filler").c_str(), "wb");
        if (filler == nullptr) return;
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        while (std::fputc('f', filler) != EOF) {
        }
        std::fclose(filler);
    }
    void makeRoom() const { fs::remove(path() / "filler"); }

private:
    TemporaryFolder folder_;
    std::string refusal_;
};

// Aldric logs in, and his day starts in the town square.
::testing::AssertionResult logInAldric(PlaySession& s) {
    if (auto r = logIn(s, "no", 3, "secret"); !r) return r;
    return s.playUntil(MENU_PROMPT);
}

// From the town square to the forest, and to sleep until tomorrow, which saves the day; the next
// key wait is the save's.
::testing::AssertionResult walkToTheForestAndSleep(PlaySession& s) {
    if (auto r = s.answer(MENU_PROMPT, "f"); !r) return r;
    if (auto r = s.playUntil(MENU_PROMPT); !r) return r;
    if (auto r = s.answer(MENU_PROMPT, "g"); !r) return r;
    return s.answer("Do you want to rest until tomorrow?", "yes");
}

// The world's files under a folder, without this run's working board (kept when a save fails).
// The world's files as a run leaves them, without the working board and the runs' recordings
// (which are not the world's state, and which a full disk may cut short).
Files worldFiles(const fs::path& world) {
    Files files = filesUnder(world);
    files.erase("core/towntxt2.txt");
    std::erase_if(files, [](const auto& file) { return file.first.starts_with("records/"); });
    return files;
}

TEST(FullDisk, ASaveOnAFullDiskIsToldEndsWithStatusFourAndLosesNothing) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill: " << disk.refusal();

    // The same day on a disk with room, for the files as the day leaves them.
    TestWorld prepared;
    writeDayPlayer(prepared);
    const Files before = worldFiles(prepared.path());
    TestWorld reference;
    fs::copy(prepared.path(), reference.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    {
        PlaySession s(reference.path());
        ASSERT_TRUE(logInAldric(s));
        ASSERT_TRUE(walkToTheForestAndSleep(s));
        ASSERT_TRUE(s.press("Press any key.", " "));
        int status = 0;
        ASSERT_TRUE(s.ends(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    const Files after = worldFiles(reference.path());
    ASSERT_NE(after, before);

    const fs::path world = disk.path() / "world";
    fs::copy(prepared.path(), world, fs::copy_options::recursive);
    {
        PlaySession s(world);
        ASSERT_TRUE(logInAldric(s));
        disk.fill();
        ASSERT_TRUE(walkToTheForestAndSleep(s));
        // The save's key wait never comes: the one that tells the day was not saved does.
        ASSERT_TRUE(s.expectScreen("The day could not be saved:"));
        EXPECT_TRUE(s.view().shows(": No space left on device")) << s.view().text();
        EXPECT_TRUE(s.view().shows("Free some room or fix the folder, then play again.")) << s.view().text();
        s.game().type(" ");
        int status = 0;
        ASSERT_TRUE(s.ends(status));
        EXPECT_EQ(WEXITSTATUS(status), 4);
        const std::string said = s.game().output();
        EXPECT_NE(said.find("wayfarers: the day could not be saved: core/"), std::string::npos) << said;
        EXPECT_NE(said.find(": No space left on device"), std::string::npos) << said;
    }
    const Files left = worldFiles(world);
    for (const auto& [name, contents] : before) {
        if (name == "filler") continue;
        ASSERT_TRUE(left.count(name)) << name << " was wiped";
        const bool whole = contents == left.at(name) || (after.count(name) && after.at(name) == left.at(name));
        EXPECT_TRUE(whole) << name << " is neither its old nor its new version";
    }
    for (const auto& [name, contents] : left) EXPECT_TRUE(before.count(name)) << "a stray file " << name;

    // Room again: the next run starts, and Aldric logs in.
    disk.makeRoom();
    PlaySession next(world);
    EXPECT_TRUE(logInAldric(next));
}

}  // namespace
}  // namespace wayfarers::testing
