#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/WorldFiles.h"
#include "platform/WorldLock.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TemporaryFolder;

namespace {
void writeHostFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

TEST(WorldFiles, MatchesEachComponentWithoutRegardToCase) {
    TemporaryFolder folder;
    writeHostFile(folder.path() / "core" / "main.txt", "hello");
    writeHostFile(folder.path() / "Foe" / "Rat.SAV", "rat");
    WorldFiles files(folder.path());
    EXPECT_EQ(files.read("core\\MAIN.txt").value_or(""), "hello");
    EXPECT_EQ(files.read("CORE\\main.TXT").value_or(""), "hello");
    EXPECT_EQ(files.read("foe\\rat.sav").value_or(""), "rat");
    EXPECT_EQ(files.read("foe/rat.sav").value_or(""), "rat");
    EXPECT_FALSE(files.read("core\\missing.txt").has_value());
}

TEST(WorldFiles, RefusesNamesThatLeaveTheWorld) {
    TemporaryFolder folder;
    WorldFiles files(folder.path());
    EXPECT_FALSE(files.resolve("..\\secret").has_value());
    EXPECT_FALSE(files.resolve("foe\\..\\..\\x").has_value());
    EXPECT_FALSE(files.resolve("\\etc\\passwd").has_value());
    EXPECT_FALSE(files.resolve("/etc/passwd").has_value());
    EXPECT_FALSE(files.resolve("C:\\x").has_value());
    EXPECT_FALSE(files.resolve("").has_value());
}

TEST(WorldFiles, ReplaceWritesTheWholeFileAndLeavesNoTemporary) {
    TemporaryFolder folder;
    WorldFiles files(folder.path());
    ASSERT_TRUE(files.replace("core\\new.txt", "one"));
    ASSERT_TRUE(files.replace("core\\NEW.txt", "two"));
    EXPECT_EQ(files.read("core\\new.txt").value_or(""), "two");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path() / "core")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(WorldFiles, CopyRenameAppendAndRemove) {
    TemporaryFolder folder;
    WorldFiles files(folder.path());
    files.replace("core\\a.txt", "A");
    EXPECT_TRUE(files.copy("core\\a.txt", "core\\b.txt"));
    EXPECT_FALSE(files.copy("core\\none.txt", "core\\c.txt"));
    EXPECT_FALSE(files.exists("core\\c.txt"));
    EXPECT_TRUE(files.append("core\\b.txt", "B"));
    EXPECT_EQ(files.read("core\\b.txt").value_or(""), "AB");
    EXPECT_TRUE(files.rename("core\\b.txt", "core\\a.txt"));
    EXPECT_EQ(files.read("core\\a.txt").value_or(""), "AB");
    EXPECT_FALSE(files.exists("core\\b.txt"));
    EXPECT_TRUE(files.remove("core\\a.txt"));
    EXPECT_TRUE(files.remove("core\\a.txt"));
    EXPECT_FALSE(files.exists("core\\a.txt"));
}

TEST(WorldLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TemporaryFolder folder;
    {
        WorldLock first;
        ASSERT_TRUE(first.acquire(folder.path()));
        WorldLock second;
        EXPECT_FALSE(second.acquire(folder.path()));
    }
    WorldLock third;
    EXPECT_TRUE(third.acquire(folder.path()));
}

// The board is copied at every start-up and grows without end: a long file, an empty one and one
// that ends in the middle of a piece come out byte for byte, replacing the old target whole.
TEST(WorldFiles, CopiesFilesOfAnyLengthByteForByte) {
    TemporaryFolder folder;
    WorldFiles files(folder.path());
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{300001}}) {
        SCOPED_TRACE(length);
        std::string contents(length, '\0');
        for (std::size_t i = 0; i < length; ++i) contents[i] = static_cast<char>((i * 7919 + i / 251) % 256);
        files.replace("core\\from.txt", contents);
        files.replace("core\\to.txt", "the old board, longer than some of the new ones");
        ASSERT_TRUE(files.copy("core\\from.txt", "core\\to.txt"));
        EXPECT_EQ(files.read("core\\to.txt").value_or("missing"), contents);
    }
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "core")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u) << "no temporary file is left behind";
}

TEST(WorldFiles, LeftoverTemporariesOfACutShortSaveAreRemoved) {
    TemporaryFolder folder;
    writeHostFile(folder.path() / "core" / "player1.sav", "kept");
    writeHostFile(folder.path() / "core" / "player1.sav.tmp-AbC123", "half");
    writeHostFile(folder.path() / "core" / "clans" / "clan1.txt.tmp-x1y2z3", "half");
    writeHostFile(folder.path() / "core" / "notes.tmp-keep", "not one of ours");
    WorldFiles files(folder.path());
    files.removeLeftoverTemporaries();
    EXPECT_TRUE(files.exists("core\\player1.sav"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "core" / "player1.sav.tmp-AbC123"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "core" / "clans" / "clan1.txt.tmp-x1y2z3"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "core" / "notes.tmp-keep"));
}

TEST(WorldLock, AFolderThatCannotBeLockedIsNeverPlayedUnlocked) {
    TemporaryFolder folder;
    WorldLock lock;
    EXPECT_FALSE(lock.acquire(folder.path() / "gone"));
    EXPECT_NE(lock.failure().find("No such file or directory"), std::string::npos) << lock.failure();
    // Held by another game is told apart from a failure.
    WorldLock first;
    ASSERT_TRUE(first.acquire(folder.path()));
    WorldLock second;
    EXPECT_FALSE(second.acquire(folder.path()));
    EXPECT_EQ(second.failure(), "");
}

TEST(WorldFiles, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    TemporaryFolder folder;
    WorldFiles files(folder.path());
    ASSERT_TRUE(files.replace("core\\kept.txt", "old"));
    std::filesystem::permissions(folder.path() / "core" / "kept.txt", std::filesystem::perms(0640));
    ASSERT_TRUE(files.replace("core\\kept.txt", "new"));
    EXPECT_EQ(std::filesystem::status(folder.path() / "core" / "kept.txt").permissions(), std::filesystem::perms(0640));
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(files.replace("core\\fresh.txt", "new"));
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(folder.path() / "core" / "fresh.txt").permissions(), std::filesystem::perms(0640));
}
