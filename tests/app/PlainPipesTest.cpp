// What a script may send the plain mode through a pipe: any bytes, lines of any length, answers
// sent long before their questions.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "support/PlainSession.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

TEST(PlainPipes, BinaryBytesAndOverLongLinesAreAnswersLikeAnyOther) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "");
    PlainSession s(world.path());
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.answer("Press Z to skip intro, or any key to continue.", std::string("\0\xff", 2)));
    ASSERT_TRUE(s.answer("Increase day by one?", std::string(200000, 'y')));
    ASSERT_TRUE(s.answer("Choose player number ", std::string("\x01\xfe\x1b[2J\0", 8)));
    ASSERT_TRUE(s.answer("Choose player number ", "3")) << "no player number: the question again";
    ASSERT_TRUE(s.answer("Enter password", ""));
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << "what was typed comes back without its escape";
    EXPECT_NE(s.output().find("Choose player number [2J\n"), std::string::npos) << s.output();
    s.closeInput();
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the end of the input, not a crash";
    EXPECT_NE(s.errors().find("the input ended"), std::string::npos) << s.errors();
}

TEST(PlainPipes, AnswersSentAheadAreAllTakenInTurn) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "");
    PlainSession s(world.path());
    ASSERT_TRUE(s.started());
    // Every answer at once, before the title is shown: the pauses and the flushes of the
    // keyboard on the way (the stats sheet's, the key waits') keep them all.
    for (const char* line : {"x", "no", "3", "", "no", "l", "", "", ""}) s.send(line);
    ASSERT_TRUE(s.answer("What do you want to do?", "f"));
    EXPECT_NE(s.output().find("Stats for Aldric"), std::string::npos);
    EXPECT_NE(s.output().find("SKILLS:"), std::string::npos);
    ASSERT_TRUE(s.playUntil("What do you want to do?"));
    EXPECT_NE(s.sinceLastAnswer().find("Tall milk trees"), std::string::npos) << s.sinceLastAnswer();
}

}  // namespace
}  // namespace wayfarers::testing
