// The notices a watcher sleeps on: a change written in a folder wakes it, its own reading does
// not, and one descriptor wakes for either of two.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/FolderChanges.h"
#include "support/TestGame.h"

namespace wayfarers::testing {
namespace {

void write(const std::filesystem::path& path, const char* text) {
    std::ofstream file(path, std::ios::app);
    file << text;
}

TEST(FolderChanges, AWriteWakesAndTheWatchersOwnReadingDoesNot) {
    TemporaryFolder folder;
    write(folder.path() / "day.cast", "header\n");
    FolderChanges changes;
    ASSERT_GE(changes.descriptor(), 0) << "this system gives no notices of changes";
    ASSERT_TRUE(changes.watch(folder.path()));
    EXPECT_FALSE(changes.watch(folder.path() / "missing")) << "a folder not there cannot be watched";
    EXPECT_FALSE(readyToRead(changes.descriptor()));

    {
        std::ifstream reading(folder.path() / "day.cast");
        std::string line;
        std::getline(reading, line);
        EXPECT_EQ(line, "header");
    }
    EXPECT_FALSE(readyToRead(changes.descriptor())) << "reading is not a change";

    write(folder.path() / "day.cast", "a line\n");
    EXPECT_TRUE(readyToRead(changes.descriptor())) << "a line written is";
    changes.clear();
    EXPECT_FALSE(readyToRead(changes.descriptor()));

    std::filesystem::rename(folder.path() / "day.cast", folder.path() / "day00012.cast");
    EXPECT_TRUE(readyToRead(changes.descriptor())) << "a rename is";
    changes.clear();
    write(folder.path() / "next.cast", "header\n");
    EXPECT_TRUE(readyToRead(changes.descriptor())) << "a new file is";
}

TEST(EitherReady, WakesForEitherOfTwo) {
    std::array<int, 2> first{};
    std::array<int, 2> second{};
    ASSERT_EQ(::pipe(first.data()), 0);
    ASSERT_EQ(::pipe(second.data()), 0);
    {
        EitherReady either(first[0], second[0]);
        ASSERT_GE(either.descriptor(), 0);
        EXPECT_FALSE(readyToRead(either.descriptor()));
        ASSERT_EQ(::write(second[1], "x", 1), 1);
        EXPECT_TRUE(readyToRead(either.descriptor())) << "the second";
        char byte = 0;
        ASSERT_EQ(::read(second[0], &byte, 1), 1);
        EXPECT_FALSE(readyToRead(either.descriptor()));
        ASSERT_EQ(::write(first[1], "x", 1), 1);
        EXPECT_TRUE(readyToRead(either.descriptor())) << "the first";

        EitherReady alone(first[0], -1);  // a descriptor not watched is left out
        EXPECT_TRUE(readyToRead(alone.descriptor()));
    }
    for (const int end : {first[0], first[1], second[0], second[1]}) ::close(end);
}

}  // namespace
}  // namespace wayfarers::testing
