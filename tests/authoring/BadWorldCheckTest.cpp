// The world checker on world-state files whose player count no world could have: it reports
// the count and does not go looking for a player file for every number up to it.
#include <gtest/gtest.h>

#include <string>

#include "authoring/WorldChecker.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

TEST(BadWorldCheck, APlayerCountPast16BitsIsReportedWithoutCheckingPlayerFiles) {
    for (const std::string& count : {std::string(65, '1'), std::string("2147483648"), std::string("40000")}) {
        TestGame t;
        t.writeFile("core\\main.txt", "\"Hi\"\r\n" + count + "\r\n1\r\n");
        const std::vector<WorldFault> faults = checkWorld(t.folder.path());
        bool countReported = false;
        for (const WorldFault& fault : faults) {
            if (fault.file == "core/main.txt" && fault.message.find("does not fit the field") != std::string::npos) {
                countReported = true;
            }
            EXPECT_EQ(fault.file.find("core/player"), std::string::npos) << describeFault(fault);
        }
        EXPECT_TRUE(countReported) << count;
    }
}
