#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    std::filesystem::create_directories(folder.path() / "core");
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
    std::filesystem::create_directories(folder.path() / "core");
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

// Lookups of names spelled in another case see the folder as it is on the disk, whatever was
// listed before: files another program adds or renames, and files the game writes itself.
TEST(WorldFiles, NamesInAnotherCaseFollowTheFolderAsItChanges) {
    TemporaryFolder folder;
    const auto core = folder.path() / "core";
    writeHostFile(core / "main.txt", "hello");
    // A folder left alone for an hour: its listing is kept for the lookups that follow.
    std::filesystem::last_write_time(core, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    WorldFiles files(folder.path());
    files.removeLeftoverTemporaries();
    EXPECT_EQ(files.read("core\\MAIN.txt").value_or(""), "hello");
    writeHostFile(core / "Extra.TXT", "added");
    EXPECT_EQ(files.read("core\\extra.txt").value_or(""), "added");
    std::filesystem::rename(core / "main.txt", core / "Main.Txt");
    EXPECT_EQ(files.read("core\\MAIN.txt").value_or(""), "hello");
    ASSERT_TRUE(files.replace("core\\Own.txt", "mine"));
    EXPECT_EQ(files.read("core\\OWN.TXT").value_or(""), "mine");
    EXPECT_TRUE(files.exists("core\\own.txt"));
    ASSERT_TRUE(files.remove("core\\own.TXT"));
    EXPECT_FALSE(files.exists("core\\OWN.txt"));
}

// Two changes within one tick of the file system's clock can leave a folder's time as it was; a
// listing taken between them would look current. A folder changed a moment ago is listed afresh.
TEST(WorldFiles, AFolderChangedAMomentAgoIsListedAgainAtEveryLookup) {
    TemporaryFolder folder;
    const auto core = folder.path() / "core";
    writeHostFile(core / "main.txt", "hello");
    WorldFiles files(folder.path());
    files.removeLeftoverTemporaries();
    const auto changed = std::filesystem::last_write_time(core);
    EXPECT_EQ(files.read("core\\MAIN.txt").value_or(""), "hello");
    writeHostFile(core / "Extra.TXT", "added");
    std::filesystem::last_write_time(core, changed);  // the second change in the same tick
    EXPECT_EQ(files.read("core\\EXTRA.txt").value_or(""), "added");
}

TEST(WorldFiles, LeftoverTemporariesAreLookedForTwoFoldersDeep) {
    TemporaryFolder folder;
    writeHostFile(folder.path() / "x.txt.tmp-AbC123", "half");
    writeHostFile(folder.path() / "foe" / "rat.txt.tmp-Zz9Yy8", "half");
    writeHostFile(folder.path() / "core" / "loc" / "deeper" / "loc1.txt.tmp-AbC123", "not looked at");
    writeHostFile(folder.path() / "core" / "loc" / ".tmp-AbC123", "no file name before the mark");
    writeHostFile(folder.path() / "core" / "loc" / "loc1.txt.tmp-AbC1234", "one character too many");
    std::filesystem::create_directories(folder.path() / "core" / "clans" / "clan1.txt.tmp-q1w2e3");
    WorldFiles files(folder.path());
    files.removeLeftoverTemporaries();
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.txt.tmp-AbC123"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "foe" / "rat.txt.tmp-Zz9Yy8"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "core" / "loc" / "deeper" / "loc1.txt.tmp-AbC123"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "core" / "loc" / ".tmp-AbC123"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "core" / "loc" / "loc1.txt.tmp-AbC1234"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "core" / "clans" / "clan1.txt.tmp-q1w2e3"));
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

// The game holding a world marks when its turn began; a waiting game reads the mark, which goes
// with the lock. Nothing is written into the folder.
TEST(WorldLock, TheHolderMarksWhenItsTurnBeganAndTheMarkGoesWithIt) {
    TemporaryFolder folder;
    WorldFiles files(folder.path());
    EXPECT_FALSE(WorldLock::turnBeganAt(files));
    {
        WorldLock holder;
        ASSERT_TRUE(holder.acquire(files));
        holder.markTurnStart(1797120000);
        EXPECT_EQ(WorldLock::turnBeganAt(files), std::optional<std::time_t>(1797120000));
    }
    EXPECT_FALSE(WorldLock::turnBeganAt(files));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A wait for a held world ends only once the holder lets go, and then the waiting lock holds it.
TEST(WorldLock, AWaitEndsWhenTheHolderLetsGoAndHoldsTheWorld) {
    TemporaryFolder folder;
    WorldFiles files(folder.path());
    auto holder = std::make_unique<WorldLock>();
    ASSERT_TRUE(holder->acquire(files));
    WorldLock waiting;
    ASSERT_FALSE(waiting.acquire(files));
    const int ended = waiting.startWaiting(files);
    ASSERT_GE(ended, 0) << waiting.failure();
    pollfd ready{ended, POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, 200), 0) << "the wait ended while the world was held";
    holder.reset();
    EXPECT_EQ(::poll(&ready, 1, 10000), 1);
    EXPECT_TRUE(waiting.finishWaiting()) << waiting.failure();
    WorldLock third;
    EXPECT_FALSE(third.acquire(folder.path())) << "the waiting lock holds the world now";
}

// The board is copied at every start-up and grows without end: a long file, an empty one and one
// that ends in the middle of a piece come out byte for byte, replacing the old target whole.
TEST(WorldFiles, CopiesFilesOfAnyLengthByteForByte) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "core");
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
    std::filesystem::create_directories(folder.path() / "core");
    WorldFiles files(folder.path());
    ASSERT_TRUE(files.replace("core\\kept.txt", "old"));
    std::filesystem::permissions(folder.path() / "core" / "kept.txt", std::filesystem::perms(0640));
    ASSERT_TRUE(files.replace("core\\kept.txt", "new"));
    EXPECT_EQ(std::filesystem::status(folder.path() / "core" / "kept.txt").permissions(), std::filesystem::perms(0640));
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(files.replace("core\\fresh.txt", "new"));
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(folder.path() / "core" / "fresh.txt").permissions(),
              std::filesystem::perms(0640));
}

// A world folder renamed while a run has it open is still the world: the game goes on writing
// into it under its new name, and nothing appears at the old one. Once it is deleted, writes fail
// (naming the file) and no folder is made again anywhere.
TEST(WorldFiles, AWorldRenamedOrDeletedWhileOpenIsNeverMadeAgainAtItsOldName) {
    TemporaryFolder parent;
    const auto world = parent.path() / "world";
    const auto moved = parent.path() / "moved";
    writeHostFile(world / "core" / "main.txt", "old");
    WorldFiles files(world);
    ASSERT_TRUE(files.opened());
    std::filesystem::rename(world, moved);
    EXPECT_EQ(files.read("core\\main.txt").value_or("missing"), "old");
    ASSERT_TRUE(files.replace("core\\main.txt", "new"));
    ASSERT_TRUE(files.append("core\\towntxt2.txt", "post"));
    EXPECT_FALSE(std::filesystem::exists(world));
    std::ifstream in(moved / "core" / "main.txt");
    std::string contents;
    std::getline(in, contents);
    EXPECT_EQ(contents, "new");
    // A lock taken through the open folder is the renamed folder's lock.
    WorldLock held;
    ASSERT_TRUE(held.acquire(files));
    WorldLock other;
    EXPECT_FALSE(other.acquire(moved));

    std::filesystem::remove_all(moved);
    EXPECT_FALSE(files.replace("core\\main.txt", "again"));
    EXPECT_EQ(files.lastFailure(), "core/main.txt: No such file or directory");
    EXPECT_FALSE(files.append("core\\towntxt2.txt", "post"));
    EXPECT_FALSE(files.canWriteIn("core"));
    EXPECT_FALSE(std::filesystem::exists(world));
    EXPECT_FALSE(std::filesystem::exists(moved));
}

// Folders belong to the world's author: a file whose folder is missing cannot be written, and the
// folder is not made.
TEST(WorldFiles, NoFolderIsEverMade) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "core");
    WorldFiles files(folder.path());
    EXPECT_FALSE(files.replace("core\\clans\\clan1.txt", "clan"));
    EXPECT_EQ(files.lastFailure(), "core/clans/clan1.txt: No such file or directory");
    std::filesystem::create_directories(folder.path() / "core" / "board.txt");
    EXPECT_FALSE(files.copy("core\\board.txt", "core\\clans\\copy.txt"));
    EXPECT_FALSE(files.rename("core\\board.txt", "foe\\board.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "core" / "clans"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "foe"));
}

// No symbolic link below the world folder is followed, whether it leads out of the world or stays
// inside it, as the last component of a name or as a folder on the way: what it leads to is never
// read, copied, appended to or replaced. A link is there (so it is not taken for missing), but it
// is not a file.
TEST(WorldFiles, NoSymbolicLinkBelowTheWorldFolderIsFollowed) {
    TemporaryFolder outside;
    writeHostFile(outside.path() / "secret.txt", "a secret line");
    writeHostFile(outside.path() / "foe" / "rat.txt", "a secret rat");
    TemporaryFolder folder;
    writeHostFile(folder.path() / "core" / "main.txt", "hello");
    std::filesystem::create_symlink(outside.path() / "secret.txt", folder.path() / "core" / "player1.sav");
    std::filesystem::create_symlink("main.txt", folder.path() / "core" / "alias.txt");
    std::filesystem::create_symlink(outside.path() / "foe", folder.path() / "foe");
    WorldFiles files(folder.path());
    const std::string linkReason = "a symbolic link, which the game does not follow";
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{"core\\player1.sav", "core/player1.sav"}, Case{"core\\ALIAS.txt", "core/alias.txt"},
                          Case{"foe\\rat.txt", "foe/rat.txt"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(files.read(c.name).has_value());
        EXPECT_EQ(files.lastFailure(), std::string(c.shown) + ": " + linkReason);
        EXPECT_EQ(files.lastFailureReason(), linkReason);
        EXPECT_FALSE(files.readPart(c.name, 0, 100).has_value());
        EXPECT_FALSE(files.size(c.name).has_value());
        EXPECT_FALSE(files.exists(c.name));
        EXPECT_TRUE(files.present(c.name));
        EXPECT_FALSE(files.copy(c.name, "core\\copy.txt"));
        EXPECT_FALSE(files.exists("core\\copy.txt"));
        EXPECT_FALSE(files.append(c.name, "written through"));
    }
    // Replacing or removing a link replaces or removes the link itself.
    EXPECT_TRUE(files.replace("core\\player1.sav", "a new file"));
    EXPECT_TRUE(files.remove("core\\alias.txt"));
    std::ifstream secret(outside.path() / "secret.txt");
    std::string line;
    std::getline(secret, line);
    EXPECT_EQ(line, "a secret line");
    EXPECT_EQ(files.read("core\\main.txt").value_or(""), "hello");
    EXPECT_EQ(files.read("core\\player1.sav").value_or(""), "a new file");
}

// Only regular files are read: a named pipe where a file belongs is not opened for a read that
// would wait for a writer forever, and a folder is not a file. Both are there, but unreadable.
TEST(WorldFiles, OnlyRegularFilesAreRead) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "core" / "folder.txt");
    ASSERT_EQ(::mkfifo((folder.path() / "core" / "pipe.txt").c_str(), 0600), 0);
    WorldFiles files(folder.path());
    for (const char* name : {"core\\pipe.txt", "core\\folder.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.read(name).has_value());
        EXPECT_EQ(files.lastFailureReason(), "not a regular file");
        EXPECT_FALSE(files.readPart(name, 0, 10).has_value());
        EXPECT_FALSE(files.copy(name, "core\\copy.txt"));
        EXPECT_FALSE(files.append(name, "x"));
        EXPECT_FALSE(files.exists(name));
        EXPECT_TRUE(files.present(name));
    }
    EXPECT_FALSE(files.remove("core\\folder.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "core" / "folder.txt"));
}

namespace {
std::vector<std::filesystem::path> stepPaths;
int notePath(const std::filesystem::path& path) {
    stepPaths.push_back(path);
    return 0;
}
}  // namespace

// Start-up removes only what the game itself leaves: regular files named as its temporaries are,
// with a name of their own, ".tmp-" and exactly six letters or digits. A world author's files that
// merely look alike stay, and so do a link, a pipe or a folder named like a temporary.
TEST(WorldFiles, OnlyTheGamesOwnTemporariesAreRemoved) {
    TemporaryFolder folder;
    const auto core = folder.path() / "core";
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"player1.sav.tmp-AbC123", true},
        {".write-test.tmp-q1W2e3", true},
        {"x.tmp-000000", true},
        {"player1.txt.tmp.keep", false},
        {"notes.tmp", false},
        {"notes.tmp-keep", false},
        {"player1.sav.tmp-AbC12", false},
        {"player1.sav.tmp-AbC1234", false},
        {"player1.sav.tmp-AbC.12", false},
        {"player1.sav.tmp-AbC-12", false},
        {"player1.sav.TMP-AbC123", false},
        {"player1.sav.tmp_AbC123", false},
        {".tmp-AbC123", false},
        {"player1.sav.tmp-AbC1\xc3\xa9", false},
        {"player1.sav.tmp-AbC123 ", false},
        {"player1.sav.tmp-AbC123.bak", false},
    };
    for (const Case& c : cases) writeHostFile(core / c.name, "contents");
    writeHostFile(folder.path() / "outside.txt", "kept");
    std::filesystem::create_symlink(folder.path() / "outside.txt", core / "link.sav.tmp-AbC123");
    ASSERT_EQ(::mkfifo((core / "pipe.sav.tmp-AbC123").c_str(), 0600), 0);
    WorldFiles files(folder.path());
    files.removeLeftoverTemporaries();
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(core / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_symlink(core / "link.sav.tmp-AbC123"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "outside.txt"));
    EXPECT_TRUE(std::filesystem::exists(core / "pipe.sav.tmp-AbC123"));

    // The names the game gives its temporaries are the ones it removes.
    stepPaths.clear();
    setDiskStepHook(&notePath);
    const bool replaced = files.replace("core\\player1.sav", "saved");
    setDiskStepHook(nullptr);
    ASSERT_TRUE(replaced);
    std::vector<std::string> temporaries;
    for (const auto& path : stepPaths) {
        const std::string name = path.filename().string();
        if (name.find(".tmp-") != std::string::npos && name.find("XXXXXX") == std::string::npos) {
            temporaries.push_back(name);
        }
    }
    ASSERT_FALSE(temporaries.empty());
    for (const std::string& name : temporaries) writeHostFile(core / name, "a crash's leftover");
    files.removeLeftoverTemporaries();
    for (const std::string& name : temporaries) EXPECT_FALSE(std::filesystem::exists(core / name)) << name;
}

// A file too long for any world file but the board is refused rather than held in memory; the
// board's pieces are read from a file of any length.
TEST(WorldFiles, AFileReadWholeHasALimitAndAPieceDoesNot) {
    TemporaryFolder folder;
    const auto path = folder.path() / "core" / "weps.txt";
    writeHostFile(path, std::string(WHOLE_FILE_LIMIT, 'x'));
    WorldFiles files(folder.path());
    EXPECT_EQ(files.read("core\\weps.txt").value_or("").size(), WHOLE_FILE_LIMIT);
    std::ofstream(path, std::ios::app) << "y";
    EXPECT_FALSE(files.read("core\\weps.txt").has_value());
    EXPECT_EQ(files.lastFailure(), "core/weps.txt: longer than the 1048576 bytes the game reads of a file");
    EXPECT_EQ(files.readPart("core\\weps.txt", WHOLE_FILE_LIMIT - 1, 10).value_or(""), "xy");
}
