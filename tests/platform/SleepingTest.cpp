// One descriptor that wakes a sleep for either of two.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "platform/Sleeping.h"

namespace wayfarers::testing {
namespace {

TEST(EitherReady, WakesForEitherOfTwo) {
    std::array<int, 2> first{};
    std::array<int, 2> second{};
    ASSERT_EQ(::pipe(first.data()), 0);
    ASSERT_EQ(::pipe(second.data()), 0);
    {
        // The descriptor is readable only while one of the two read ends has unread data. Once the
        // byte is read back out of the second pipe, it is not ready again.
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

        // First's byte is still unread, so a watcher with only first is ready.
        EitherReady alone(first[0], -1);  // a descriptor not watched is left out
        EXPECT_TRUE(readyToRead(alone.descriptor()));
    }
    // The pipes are closed after the block, once both EitherReady objects are gone.
    for (const int end : {first[0], first[1], second[0], second[1]}) ::close(end);
}

}  // namespace
}  // namespace wayfarers::testing
