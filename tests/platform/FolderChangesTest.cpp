// The notices a watcher sleeps on: a change written in a folder wakes it, its own reading does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FolderChanges.h"
#include "platform/Sleeping.h"
#include "support/TestGame.h"

namespace wayfarers::testing {
namespace {

void write(const std::filesystem::path& path, const char* text) {
    // Append mode adds each call's text to the same file. Closing at the end of the call puts the
    // text in the file before the next check.
    std::ofstream file(path, std::ios::app);
    file << text;
}

TEST(FolderChanges, AWriteWakesAndTheWatchersOwnReadingDoesNot) {
    TemporaryFolder folder;
    write(folder.path() / "day.cast", "header\n");
    FolderChanges changes;
    // A negative descriptor means no notices can be had, and the assertion stops the test there.
    ASSERT_GE(changes.descriptor(), 0) << "this system gives no notices of changes";
    ASSERT_TRUE(changes.watch(folder.path()));
    EXPECT_FALSE(changes.watch(folder.path() / "missing")) << "a folder not there cannot be watched";
    EXPECT_FALSE(readyToRead(changes.descriptor()));

    {
        // The scope closes the reader before the check, so opening, reading and closing must not
        // count as a change.
        std::ifstream reading(folder.path() / "day.cast");
        std::string line;
        std::getline(reading, line);
        EXPECT_EQ(line, "header");
    }
    EXPECT_FALSE(readyToRead(changes.descriptor())) << "reading is not a change";

    write(folder.path() / "day.cast", "a line\n");
    EXPECT_TRUE(readyToRead(changes.descriptor())) << "a line written is";
    // Clearing drains the pending notice. Without it the rename check below would pass on the
    // earlier write.
    changes.clear();
    EXPECT_FALSE(readyToRead(changes.descriptor()));

    std::filesystem::rename(folder.path() / "day.cast", folder.path() / "day00012.cast");
    EXPECT_TRUE(readyToRead(changes.descriptor())) << "a rename is";
    changes.clear();
    write(folder.path() / "next.cast", "header\n");
    EXPECT_TRUE(readyToRead(changes.descriptor())) << "a new file is";
}

}  // namespace
}  // namespace wayfarers::testing
