// NO_COLOR and --no-colour: the game in the terminal's own colours, its bars still readable.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/PlaySession.h"
#include "support/TestWorld.h"

namespace {

using wayfarers::testing::PlaySession;
using wayfarers::testing::TestWorld;

// What the terminal shows of the login's stats sheet for a character at half health and a
// third of his mana, played with the given arguments and environment.
struct Played {
    std::string output;  // every byte the program wrote
    std::string healthRow;
    std::string manaRow;
};

Played playToTheStatsSheet(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "secret", [](wayfarers::PlayerRecord& p, wayfarers::SkillSlotRow&) {
        p.health = 50;
        p.mana = 30;
    });
    PlaySession s(world.path(), arguments, environment);
    Played played;
    EXPECT_TRUE(wayfarers::testing::logIn(s, "no", 3, "secret"));
    EXPECT_TRUE(s.playUntilShown("Health:  50 "));
    const auto& view = s.view();
    played.healthRow = view.rowText(view.rowOf("Health:"));
    played.manaRow = view.rowText(view.rowOf("Mana:"));
    played.output = s.game().output();
    return played;
}

// A colour set by the program: a foreground or background of the 8, 16 or 256 colours.
bool setsAColour(const std::string& output) {
    static const std::regex colour("\x1b\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]");
    return std::regex_search(output, colour);
}

constexpr std::string_view FULL_BLOCK = "\u2588";
constexpr std::string_view LIGHT_SHADE = "\u2591";

TEST(TerminalColourless, NoColorOrTheOptionLeaveColoursOutAndTheBarsShowTheirEmptyPart) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    } cases[] = {
        {"NO_COLOR=1", {}, {"NO_COLOR=1"}},
        {"--no-colour", {"--no-colour"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Played played = playToTheStatsSheet(c.arguments, c.environment);
        EXPECT_FALSE(setsAColour(played.output));
        // Half the health bar is full blocks, the other half light shade; the mana bar a third.
        EXPECT_NE(played.healthRow.find(FULL_BLOCK), std::string::npos) << played.healthRow;
        EXPECT_NE(played.healthRow.find(LIGHT_SHADE), std::string::npos) << played.healthRow;
        EXPECT_NE(played.manaRow.find(LIGHT_SHADE), std::string::npos) << played.manaRow;
    }
}

TEST(TerminalColourless, WithoutEitherTheGameIsInColourAndTheBarsAreBlocks) {
    const Played played = playToTheStatsSheet({}, {"NO_COLOR="});
    EXPECT_TRUE(setsAColour(played.output));
    EXPECT_EQ(played.healthRow.find(LIGHT_SHADE), std::string::npos) << played.healthRow;
}

}  // namespace
