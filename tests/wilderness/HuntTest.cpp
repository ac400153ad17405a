#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ClockText.h"
#include "game/Colours.h"
#include "game/Console.h"
#include "combat/Fight.h"
#include "combat/FightFixture.h"
#include "wilderness/Hunt.h"
#include "players/PlayerFiles.h"
#include "platform/ScriptedDevices.h"
#include "platform/WorldFiles.h"
#include "support/WatchingKeyboard.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

// The hero at the glade (location 4), whose enemy list names two enemies in the foe folder.
struct Glade : Arena {
    explicit Glade(int16_t players = 3) : Arena(players) {
        hero().strength = 50;
        hero().combatSkill = 50;
        hero().level = 1;
        hero().location = 4;
        hero().timeOfDay = 900;
        hero().gold = 10;
        game().locations[4].canFight = 1;
        game().locations[4].enemyListFile = "foe\\glade.txt";
        t.writeFile("foe\\glade.txt", "2\r\n\"rat.txt\"\r\n\"goblin.txt\"\r\n");
        // The goblin's file, written as the game writes enemy files.
        PlayerRecord& e = enemy();
        e.value = 100;
        e.gold = 40;
        e.health = 40;
        e.endurance = 40;
        e.deathMessage = "The goblin falls.";
        e.winMessage = "The goblin laughs.";
        savePlayer(game(), 0, "foe\\goblin.txt");
        e = PlayerRecord{};
    }

    bool play(void (*action)(Game&)) {
        try {
            action(game());
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }
};

}  // namespace

TEST(Hunt, AWholeFightFromTheHuntToTheEnding) {
    Glade g;
    // The hunt draws the second enemy of the list.
    g.t.random.push(0.5);
    // Turn 1, the hero: the confusion draw every turn takes, then "a". Attack 225, "You strike
    // with the", defence 0, "You hit!", damage 200 (a wound of 33), "You deal". The goblin is
    // confused from the heavy blow (33 > 40 x 0.75).
    g.t.random.push({0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0});
    // Turn 2, the goblin: its confusion does not wear off (0 is not above a draw of 0); it scores
    // its secondary weapon and its weapon, then Run (it is in danger, but the draw is no more
    // than 0.25), and attacks with its weapon: 45 after the 60 % cut against 100, a miss.
    g.t.random.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    // Turn 3, the hero: the confusion draw, then "t". Another wound of 33 leaves the goblin
    // below 1 health.
    g.t.random.push({0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0});
    // Turn 4, the goblin: its confusion may wear off (draw), then it is found beaten.
    g.t.random.push(0.0);
    g.t.keys.typeLine("a");
    g.t.keys.typeLine("t");
    g.t.keys.type("k");
    EXPECT_TRUE(g.play(huntEnemy)) << g.t.dump();
    EXPECT_EQ(g.t.random.pending(), 0u);
    EXPECT_EQ(g.t.keys.pending(), 0u);
    EXPECT_EQ(g.enemy().name.str(), "Goblin");
    // An hour of hunting and four turns of 12 clock units.
    EXPECT_EQ(g.hero().timeOfDay, 900 + CLOCK_UNITS_PER_HOUR + 4 * CLOCK_UNITS_PER_TURN);
    // The goblin was worth 100 against the hero's 80: 100 - 40 = 60, and all its 40 gold.
    EXPECT_EQ(g.hero().experience, 60);
    EXPECT_EQ(g.hero().gold, 50);
    EXPECT_EQ(g.enemy().gold, 0);
    EXPECT_EQ(g.enemy().health, 1);
    EXPECT_EQ(g.hero().health, 100);
    EXPECT_TRUE(g.shows("The goblin falls.\nYou have gained  60 Experience")) << g.t.dump();
}

TEST(Hunt, NoFightWithLessThanTwoHealth) {
    for (int16_t health : {int16_t{1}, int16_t{0}, int16_t{-5}}) {
        Glade g;
        g.hero().health = health;
        huntEnemy(g.game());
        EXPECT_EQ(g.t.rowText(10), "In your shape? You cannot fight with less than 2 health.");
        EXPECT_EQ(g.hero().timeOfDay, 900);
        EXPECT_GE(g.t.clock.seconds(), 1002.0);
    }
}

TEST(Hunt, NothingToFightPassesTheHourButStartsNoFight) {
    Glade g;
    g.t.writeFile("foe\\glade.txt", "0\r\n");
    g.t.keys.type("k");  // the notice of an empty list waits for a key
    huntEnemy(g.game());
    EXPECT_EQ(g.t.keys.pending(), 0u);
    EXPECT_EQ(g.hero().timeOfDay, 1000);
    EXPECT_FALSE(g.shows("You are fighting"));
}

namespace {

// Three players: the hero (1), Bob (2) and Lobo (3), both resting at the glade.
struct Meeting : Glade {
    Meeting() : Glade(4) {
        game().clans[2].name = "Clan Two";
        game().clans[3].name = "Clan Three";
        setUp(t.player(2), "Bob", 4, 2, 12);
        setUp(t.player(3), "Lobo  ", 2, 3, 0);
        setUp(t.player(4), "Bo far away", 1, 2, 0);
        t.player(4).location = 5;
    }
    void setUp(PlayerRecord& p, const char* name, int16_t level, int16_t clan, int32_t score) {
        p.name = name;
        p.real = 1;
        p.level = level;
        p.clan = clan;
        p.score = score;
        p.location = 4;
        p.health = 50;
        p.endurance = 50;
    }
};

// On day 5 the hero (Hero, of clan 1) seeks Bob (of Clan Two, down to 10 health) and fights him,
// both clans at 10 points; the dice fall low, so one blow beats Bob. The keys at the fight's end
// are the test's to type.
void beatBobWithOneBlow(Meeting& m) {
    m.game().world.currentDay = 5;
    m.game().clans[1].score = 10;
    m.game().clans[2].score = 10;
    m.hero().name = "Hero";
    m.hero().real = 1;
    m.hero().clan = 1;
    m.t.player(2).health = 10;
    m.t.keys.typeLine("bob");
    m.t.keys.typeLine("y");
    m.t.keys.typeLine("a");  // one blow is enough
    m.t.random.setDefault(0.0);
}

}  // namespace

TEST(Challenge, ListsThePlayersRestingHere) {
    Meeting m;
    m.t.keys.typeLine("nobody");
    challengePlayer(m.game());
    EXPECT_EQ(m.t.rowText(10), "Players resting here:");
    EXPECT_EQ(m.t.rowText(11), "Bob (4) Score:12");
    EXPECT_EQ(m.t.rowText(12), "Lobo (2) Score:0");
    EXPECT_EQ(m.t.rowText(13), "Who do you seek?");
    EXPECT_EQ(m.t.rowText(14), "? nobody");
    EXPECT_EQ(m.t.rowText(15), " Nobody here called that.");
    EXPECT_EQ(m.t.colourAt(10, 1), COLOUR_RED);
    EXPECT_EQ(m.t.colourAt(11, 1), COLOUR_DARK_GREY);
    EXPECT_EQ(m.t.colourAt(11, 4), COLOUR_LIGHT_GREY);
    EXPECT_EQ(m.t.colourAt(11, 8), COLOUR_BROWN);
    EXPECT_EQ(m.t.colourAt(15, 2), COLOUR_RED);
}

TEST(Challenge, TheSearchOffersEveryMatchingPlayerInTurn) {
    struct Case {
        const char* sought;
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {"bo", {"Bob", "Lobo"}},
        {"BO", {"Bob", "Lobo"}},
        {"", {"Bob", "Lobo"}},
        {"lob", {"Lobo"}},
        {"b o", {}},
        {"far", {}},  // not resting here
    };
    for (const auto& c : cases) {
        Meeting m;
        m.t.keys.typeLine(c.sought);
        for (std::size_t i = 0; i < c.offered.size(); ++i) m.t.keys.typeLine("no");
        challengePlayer(m.game());
        EXPECT_EQ(m.t.keys.pending(), 0u) << c.sought;
        // One answer was read per offer; each offer clears the window, so the last one shows.
        if (!c.offered.empty()) {
            EXPECT_TRUE(m.shows("Do you want to fight " + c.offered.back() + ", level")) << c.sought << "\n"
                                                                                         << m.t.dump();
        }
        EXPECT_EQ(m.shows(" Nobody here called that."), c.offered.empty()) << c.sought;
    }
}

TEST(Challenge, TheOfferNamesLevelAndClan) {
    Meeting m;
    m.t.keys.typeLine("lobo");
    m.t.keys.typeLine("n");
    challengePlayer(m.game());
    EXPECT_EQ(m.t.rowText(10), "Do you want to fight Lobo, level  2  of the clan Clan Three?");
    EXPECT_EQ(m.t.colourAt(10, 1), COLOUR_WHITE);
    EXPECT_EQ(m.t.rowText(11), "? n");
}

TEST(Challenge, ACharacterWithLessThanTenHealthIsNotFought) {
    Meeting m;
    m.t.player(2).health = 9;
    m.t.keys.typeLine("");
    m.t.keys.typeLine("yes");  // Bob: too weak
    m.t.keys.typeLine("no");   // Lobo
    challengePlayer(m.game());
    EXPECT_EQ(m.t.keys.pending(), 0u);
    EXPECT_FALSE(m.game().world.inPlay[2]);
    EXPECT_FALSE(m.shows(" Nobody here called that."));

    Meeting w;
    w.t.player(2).health = 9;
    w.t.keys.typeLine("bob");
    w.t.keys.typeLine("yes");
    challengePlayer(w.game());
    EXPECT_TRUE(w.shows("? yes\nThey don't have enough health for a fair fight.")) << w.t.dump();
    EXPECT_FALSE(w.game().world.inPlay[2]);
}

TEST(Challenge, AcceptingFightsTheCharacterAndStopsTheSearch) {
    Meeting m;
    m.t.player(2).health = 10;
    m.t.player(2).gold = 70;
    m.t.keys.typeLine("");
    m.t.keys.typeLine("y");
    m.t.keys.typeLine("r");  // the hero runs from Bob at once
    m.t.keys.type("k");
    m.hero().agility = 1000;
    m.t.random.setDefault(0.0);
    challengePlayer(m.game());
    EXPECT_EQ(m.t.keys.pending(), 0u);  // Lobo is never offered
    EXPECT_TRUE(m.game().world.inPlay[2]);
    EXPECT_FALSE(m.game().world.inPlay[3]);
    EXPECT_TRUE(m.shows("You run away from Bob")) << m.t.dump();
    EXPECT_EQ(m.t.player(2).gold, 70);
}

TEST(Challenge, ABeatenRivalIsToldOnTheBoardAndMovesClanPoints) {
    Meeting m;
    beatBobWithOneBlow(m);
    m.game().clans[1].name = "Clan One";
    m.t.keys.type("k");
    challengePlayer(m.game());
    EXPECT_EQ(m.t.keys.pending(), 0u) << m.t.dump();
    const std::string board = m.t.readFile("core\\towntxt2.txt");
    EXPECT_NE(board.find("2\r\n\"Bob ( 4) of Clan Two\",\"Hero ( 1) of Clan One\"\r\n"), std::string::npos) << board;
    EXPECT_EQ(m.game().clans[2].score, 9);
    EXPECT_EQ(m.game().clans[1].score, 12);
}

namespace {
int noRoomOnTheDisk(const std::filesystem::path&) { return ENOSPC; }
}  // namespace

// A defeat notice the disk refuses is said on the screen; the clan points move all the same.
TEST(Challenge, ADefeatNoticeThatCannotBeWrittenIsSaid) {
    Meeting m;
    beatBobWithOneBlow(m);
    m.t.keys.type("kn");  // the fight's end and the notice
    WatchingKeyboard watcher(m.t);
    m.t.useKeyboard(watcher);
    setDiskStepHook(&noRoomOnTheDisk);
    challengePlayer(m.game());
    setDiskStepHook(nullptr);
    EXPECT_EQ(m.t.keys.pending(), 0u) << m.t.dump();
    const std::string seen = watcher.windows.back();  // the notice's key wait
    EXPECT_NE(seen.find("The defeat could not be told on the board:\ncore/towntxt2.txt: No space left on device\n"),
              std::string::npos)
        << seen;
    EXPECT_FALSE(m.t.fileExists("core\\towntxt2.txt"));
    EXPECT_EQ(m.game().clans[2].score, 9);
    EXPECT_EQ(m.game().clans[1].score, 12);
}

TEST(Challenge, ARivalWhoRunsAwayIsNotToldOnTheBoard) {
    Meeting m;
    m.hero().real = 1;
    m.hero().clan = 1;
    m.t.keys.typeLine("bob");
    m.t.keys.typeLine("y");
    m.t.keys.typeLine("r");  // the hero runs from Bob at once
    m.t.keys.type("k");
    m.hero().agility = 1000;
    m.t.random.setDefault(0.0);
    challengePlayer(m.game());
    EXPECT_TRUE(m.shows("You run away from Bob")) << m.t.dump();
    EXPECT_FALSE(m.t.fileExists("core\\towntxt2.txt"));
    EXPECT_EQ(m.game().clans[2].score, 0);
}

TEST(Challenge, NoChallengeWithOneHealthOrLess) {
    Meeting m;
    m.hero().health = 1;
    m.t.keys.typeLine("");
    challengePlayer(m.game());
    EXPECT_EQ(m.t.rowText(15), "You aren't really ready for a fight at the moment.");
    EXPECT_EQ(m.t.keys.pending(), 0u);
}
