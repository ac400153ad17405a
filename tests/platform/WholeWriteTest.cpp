// Writing a whole text: a pipe that takes it in pieces gets all of it, and a failing descriptor
// says so with the reason in errno.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <thread>

#include "platform/WholeWrite.h"

namespace wayfarers::testing {
namespace {

TEST(WholeWrite, APipeThatTakesItInPiecesGetsAllOfIt) {
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    std::string text;
    for (int i = 0; text.size() < 1024 * 1024; ++i) text += "line " + std::to_string(i) + "\n";
    std::string received;
    std::thread reader([&] {
        std::array<char, 4096> piece{};
        ssize_t n = 0;
        while ((n = ::read(pipe[0], piece.data(), piece.size())) > 0)
            received.append(piece.data(), static_cast<std::size_t>(n));
    });
    EXPECT_TRUE(writeWhole(pipe[1], text)) << "far more than a pipe holds at once";
    ::close(pipe[1]);
    reader.join();
    ::close(pipe[0]);
    EXPECT_EQ(received, text);
}

TEST(WholeWrite, AFailedWriteSaysWhy) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    errno = 0;
    EXPECT_FALSE(writeWhole(full, "no room"));
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);
    EXPECT_FALSE(writeWhole(-1, "nowhere"));
    EXPECT_EQ(errno, EBADF);
    EXPECT_TRUE(writeWhole(-1, "")) << "nothing to write is never a failure";
}

}  // namespace
}  // namespace wayfarers::testing
