// Making a world folder from the sample world: a whole world or nothing, never over a world.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/NewWorld.h"
#include "authoring/WorldChecker.h"
#include "platform/TextOutput.h"
#include "support/ProgramRun.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
using wayfarers::TextOutput;
using wayfarers::testing::runProgram;
using wayfarers::testing::TemporaryFolder;

// The sample world the program copies from, taken from the source tree; each test compares the
// list of paths in a made world with the list in this folder.
const fs::path SAMPLE = fs::path(WAYFARERS_SOURCE_DIR) / "data";

// Every file below `folder`, by its path inside it.
std::vector<std::string> filesIn(const fs::path& folder) {
    // Folders are listed as well as files, each by its path relative to `folder`. Two trees
    // therefore compare equal when they have the same layout, whatever the files hold.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    // recursive_directory_iterator gives no fixed order, so the names are sorted. Without the
    // sort, two identical trees could still compare unequal.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NewWorld, TheProgramMakesAWorldThatIsTheSampleWorldAndPassesTheChecker) {
    TemporaryFolder folder;
    const fs::path target = folder.path() / "ourworld";
    // Runs the real program rather than makeNewWorld, so the exit status and the exact two lines
    // it prints are checked along with the files.
    const auto outcome = runProgram("--new-world " + target.string());
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "Made a new world in " + target.string() + " from the sample world.\nPlay it with: " +
                                  "wayfarers --world " + target.string() + "\n");
    EXPECT_EQ(filesIn(target), filesIn(SAMPLE));
    // Calls checkWorld with its default options. An empty fault list means the copy passes the
    // same checks as the sample itself.
    EXPECT_TRUE(wayfarers::checkWorld(target).empty());
    // An empty folder made beforehand is as good as none.
    const fs::path empty = folder.path() / "empty";
    fs::create_directory(empty);
    // `empty` was just created and holds nothing; the command is still expected to succeed and
    // fill it with the whole sample.
    EXPECT_EQ(runProgram("--new-world " + empty.string()).status, 0);
    EXPECT_EQ(filesIn(empty), filesIn(SAMPLE));
}

TEST(NewWorld, WhatCannotTakeAWorldIsRefusedInOneLineAndNothingIsWritten) {
    TemporaryFolder folder;
    const fs::path world = folder.path() / "world";
    // A world is made first so that the first refused case aims at a folder that already holds
    // one.
    ASSERT_EQ(runProgram("--new-world " + world.string()).status, 0);
    // Overwrites main.txt with a first line the sample does not have. After the refused run,
    // reading it back tells a kept world from one replaced by the sample.
    std::ofstream(world / "core" / "main.txt") << "\"Our own world\"\r\n8\r\n5\r\n";
    const fs::path file = folder.path() / "a-file";
    std::ofstream(file) << "notes\n";
    const fs::path filled = folder.path() / "filled";
    fs::create_directory(filled);
    std::ofstream(filled / "notes.txt") << "notes\n";
    // A listing of the whole temporary folder, taken before any refused run. A file or folder left
    // behind by any of the four cases shows up in the comparison at the end.
    const auto before = filesIn(folder.path());

    const struct {
        fs::path target;
        std::string said;
    } cases[] = {
        {world, "there is already a world in " + world.string() + "; it is left as it is"},
        {file, file.string() + " is a file, not a folder; no world was made"},
        {filled, filled.string() + " is not empty; give a new folder or an empty one"},
        {folder.path() / "missing" / "world", "no world was made in " + (folder.path() / "missing" / "world").string() +
                                                  ": " + (folder.path() / "missing").string() +
                                                  ": No such file or directory"},
    };
    // Each case must exit with status 1 and print exactly one line after "wayfarers: ". For the
    // last case the parent folder "missing" does not exist, and the line ends with the system's
    // own text for that error.
    for (const auto& c : cases) {
        const auto outcome = runProgram("--new-world " + c.target.string());
        EXPECT_EQ(outcome.status, 1) << c.target;
        EXPECT_EQ(outcome.output, "wayfarers: " + c.said + "\n");
    }
    EXPECT_EQ(filesIn(folder.path()), before) << "nothing written, nothing left behind";
    std::ifstream kept(world / "core" / "main.txt");
    std::string firstLine;
    std::getline(kept, firstLine);
    // The file was written with "\r\n" line ends, and getline stops only at "\n", so the kept "\r"
    // is part of the expected first line.
    EXPECT_EQ(firstLine, "\"Our own world\"\r");
}

TEST(NewWorld, AFolderThatCannotBeWrittenIsRefusedAndLeftEmpty) {
    // For root the 0555 folder is still writable, so the refusal this test expects would not
    // happen.
    if (::geteuid() == 0) GTEST_SKIP() << "run as root, for whom every folder can be written";
    TemporaryFolder folder;
    const fs::path locked = folder.path() / "locked";
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    // The target lies inside the folder made read-only by the chmod just above. Write permission
    // is given back right after the run so the temporary folder can be cleared.
    const auto outcome = runProgram("--new-world " + (locked / "world").string());
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("Permission denied"), std::string::npos) << outcome.output;
    // Besides the error text, no partial world may be left in the locked folder.
    EXPECT_TRUE(fs::is_empty(locked));
}

// Only folders and regular files of the sample are copied: a link in it is not followed out.
TEST(NewWorld, OnlyFoldersAndFilesOfTheSampleAreCopied) {
    TemporaryFolder folder;
    const fs::path sample = folder.path() / "sample";
    fs::create_directories(sample / "core");
    std::ofstream(sample / "core" / "main.txt") << "\"A small world\"\r\n1\r\n1\r\n";
    std::ofstream(folder.path() / "private.txt") << "not for the world\n";
    // link.txt points out of the sample to private.txt. The expected listing leaves it out, so it
    // is neither copied as a link nor followed.
    fs::create_symlink(folder.path() / "private.txt", sample / "core" / "link.txt");
    TextOutput out;
    TextOutput errors;
    const fs::path target = folder.path() / "made";
    // makeNewWorld takes a list of candidate sample folders. The first, "nowhere", does not exist,
    // and the call must still succeed from the second.
    EXPECT_EQ(wayfarers::makeNewWorld({folder.path() / "nowhere", sample}, target, out, errors), 0) << errors.text();
    EXPECT_EQ(filesIn(target), (std::vector<std::string>{"core", "core/main.txt"}));
    // No sample anywhere: said, and nothing made.
    EXPECT_EQ(wayfarers::makeNewWorld({folder.path() / "nowhere"}, folder.path() / "other", out, errors), 1);
    EXPECT_EQ(errors.text(), "wayfarers: the sample world was not found (looked in " +
                                 (folder.path() / "nowhere").string() + "); no world was made\n");
    // Nothing is created at the target when no sample is found.
    EXPECT_FALSE(fs::exists(folder.path() / "other"));
}

}  // namespace
