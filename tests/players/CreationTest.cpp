/*
 * Runs createCharacter against scripted keyboard input and checks the player record, the skill
 * slots and the window text it leaves. The helpers queue answers in the order createCharacter asks
 * for them: the name, then clan help, clan, growth help, four growth choices and the beginners'
 * guide. Tests that stop early leave the script short, so createCharacter throws ScriptExhausted
 * at the next question. Those tests catch the exception and check the screen as it stood at that
 * point.
 */
#include <gtest/gtest.h>

#include "game/SkillTable.h"
#include "players/Creation.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// The answers after the name up to the growth choices: no clan help, the clan, no help with the
// growth choices.
void typeUpToGrowthChoices(TestGame& t, const char* clan = "1") {
    // The name must already be queued; this answers the clan help question, picks the clan and
    // declines the growth help.
    t.keys.typeLine("no");
    t.keys.typeLine(clan);
    t.keys.typeLine("no");
}

// The answers after the name: no clan help, clan, four growth choices with no help, no guide.
void typeRest(TestGame& t, const char* clan = "1") {
    typeUpToGrowthChoices(t, clan);
    // Primary stat 4, secondary stat 3, primary skill 1 and secondary skill 3, which the first
    // test reads back.
    for (const char* n : {"4", "3", "1", "3"}) t.keys.typeLine(n);
    t.keys.typeLine("no");
}

}  // namespace

TEST(CreateCharacter, GivesTheStartingValuesAndKeepsWhatTheSlotHeld) {
    // Player 2 is filled with values an earlier character could leave, so the test shows which
    // ones are reset and which survive.
    TestGame t(2);
    t.game.world.currentPlayer = 2;
    t.game.world.currentDay = 17;
    PlayerRecord& p = t.player(2);
    p.password = "secret";
    p.value = 999;
    p.formatVersion = 106;
    p.reservedNumber1 = 4;
    p.score = 5000;
    p.level = 12;
    p.experience = 300;
    // Every slot starts as skill 3 at level 2, so the cleared slots, and slot 1 holding SKILL_RUN
    // at level 1, must have been written by createCharacter.
    for (auto& slot : t.game.slots(2)) slot = {3, 2};
    t.keys.typeLine("Aldric");
    typeRest(t);
    createCharacter(*t);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(p.name.str(), "Aldric");
    EXPECT_EQ(p.real, 6);
    EXPECT_EQ(p.clan, 1);
    EXPECT_EQ(p.primaryStat, 4);
    EXPECT_EQ(p.secondaryStat, 3);
    EXPECT_EQ(p.primarySkill, 1);
    EXPECT_EQ(p.secondarySkill, 3);
    EXPECT_EQ(p.location, TOWN);
    EXPECT_EQ(p.winMessage.str(), "Aldric has defeated you!");
    EXPECT_EQ(p.deathMessage.str(), "Aldric has been defeated!");
    EXPECT_EQ(p.className.str(), "Wayfarer");
    EXPECT_EQ(p.score, 0);
    for (int16_t v :
         {p.strength, p.intelligence, p.agility, p.endurance, p.magic, p.health, p.mana, p.dodgeSkill, p.combatSkill,
          p.runningSkill, p.toughnessSkill, p.trickerySkill, p.personalitySkill, p.magicSkill}) {
        EXPECT_EQ(v, 100);
    }
    EXPECT_EQ(p.experience, 0);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.gold, 1000);
    EXPECT_EQ(p.timeOfDay, 650);
    // playerDay is taken from world.currentDay, here 17.
    EXPECT_EQ(p.playerDay, 17);
    EXPECT_EQ(p.weapon, 1);
    EXPECT_EQ(p.secondaryWeapon, 1);
    EXPECT_EQ(p.armour, 0);
    EXPECT_EQ(t.game.slots(2)[1].skillNumber, SKILL_RUN);
    EXPECT_EQ(t.game.slots(2)[1].skillLevel, 1);
    for (int i : {0, 2, 3, 10}) {
        EXPECT_EQ(t.game.slots(2)[static_cast<std::size_t>(i)].skillNumber, 0) << i;
        EXPECT_EQ(t.game.slots(2)[static_cast<std::size_t>(i)].skillLevel, 0) << i;
    }
    // Kept from the slot until the totals and the save recompute them.
    EXPECT_EQ(p.password.str(), "secret");
    EXPECT_EQ(p.value, 999);
    EXPECT_EQ(p.formatVersion, 106);
    EXPECT_EQ(p.reservedNumber1, 4);
}

// The holy beginnings are matched without regard to case, so TITANIA and johnny are refused. Tita
// and Do are shorter than Titan and Dor and pass. After each refusal the name is asked again and
// takes Zed.
TEST(CreateCharacter, NamesAreRefusedForHolyBeginningsQuotesAndBlanks) {
    struct Case {
        const char* typed;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"Dorian", "You cannot start your name with 'Dor' for religous reasons."},
        {"TITANIA", "You cannot start your name with 'Titan' for religous reasons."},
        {"johnny", "You cannot start your name with 'Joh' for religous reasons."},
        {"Ann \"the\" Bold", "You cannot have a double quote in your name."},
        {"   ", nullptr},
        {"Tita", nullptr},
        {"Do", nullptr},
    };
    for (const Case& c : cases) {
        TestGame t(1);
        t.keys.typeLine(c.typed);
        t.keys.typeLine("Zed");  // the script ends at the clan help question, with the message in view
        try {
            createCharacter(*t);
        } catch (const ScriptExhausted&) {
        }
        // A name of only spaces is also refused, though the table gives it no message to look for.
        const bool refused = c.message != nullptr || std::string(c.typed).find_first_not_of(' ') == std::string::npos;
        EXPECT_EQ(t.player(1).name.str(), refused ? "Zed" : c.typed) << c.typed;
        if (c.message) {
            EXPECT_NE(t.windowText().find(c.message), std::string::npos) << c.typed;
        }
    }
}

// The name is cut to twenty characters before the win message is built from it.
TEST(CreateCharacter, LongNamesAreCutToTwenty) {
    TestGame t(1);
    t.keys.typeLine("Bartholomew the Magnificent");
    typeRest(t);
    createCharacter(*t);
    EXPECT_EQ(t.player(1).name.str(), "Bartholomew the Magn");
    EXPECT_EQ(t.player(1).winMessage.str(), "Bartholomew the Magn has defeated you!");
}

// 0, 5 and x are out of range and are asked again without the leading message. 2 is in range but
// leads, so it gets the message once, and 3 is then taken.
TEST(CreateCharacter, TheLeadingClanAndNumbersOutsideOneToFourAreAskedAgain) {
    TestGame t(1);
    t.game.clans[2].score = 10;  // clan 2 leads
    t.keys.typeLine("Zed");
    t.keys.typeLine("no");
    for (const char* answer : {"0", "5", "x", "2", "3"}) t.keys.typeLine(answer);
    // The script ends at the skills help question, with the clan screens in view.
    EXPECT_THROW(createCharacter(*t), ScriptExhausted);
    EXPECT_EQ(t.player(1).clan, 3);
    EXPECT_EQ(t.game.leadingClan, 2);
    const std::string window = t.windowText();
    std::size_t count = 0;
    for (std::size_t at = window.find("You cannot join that clan. It is leading."); at != std::string::npos;
         at = window.find("You cannot join that clan. It is leading.", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1u) << "only the leading clan gets the message";
}

// No range is checked: 9 and -2 are kept, and "2.5" is stored as 2.
TEST(CreateCharacter, GrowthChoicesAreStoredAsTyped) {
    TestGame t(1);
    t.keys.typeLine("Zed");
    typeUpToGrowthChoices(t);
    for (const char* n : {"9", "-2", "7", "2.5"}) t.keys.typeLine(n);
    t.keys.typeLine("no");
    createCharacter(*t);
    EXPECT_EQ(t.player(1).primaryStat, 9);
    EXPECT_EQ(t.player(1).secondaryStat, -2);
    EXPECT_EQ(t.player(1).primarySkill, 7);
    EXPECT_EQ(t.player(1).secondarySkill, 2);
}

TEST(CreateCharacter, ClanMenuAndHelpTexts) {
    TestGame t(1);
    t.keys.typeLine("Zed");
    t.keys.typeLine("yes");
    // Answering yes shows the help, which waits for this one key before the clan menu.
    t.keys.type("k");  // the clan help's key wait
    try {
        createCharacter(*t);
    } catch (const ScriptExhausted&) {
    }
    const std::string window = t.windowText();
    for (const char* line : {"There are 4 clans in this area. You will have to join one of them.",
                             "Each day the members of the two winning clans magically recieve gold from the",
                             "Choose a clan: You will not be allowed to join the winning clan.",
                             "1 - Strogrim's brothers  - Dislike magic, Believe in disipline and morals",
                             "4 - Brotherhood of Johap - Love Nature, peace and friendship."}) {
        EXPECT_NE(window.find(line), std::string::npos) << line;
    }
}

// After stats 2 and 3 the primary skill menu fills rows 10 to 16 with its seven skills and row 17
// with the prompt, where the script runs out.
TEST(CreateCharacter, GrowthChoiceScreensShowTheirMenus) {
    TestGame t(1);
    t.keys.typeLine("Zed");
    typeUpToGrowthChoices(t);
    t.keys.typeLine("2");
    t.keys.typeLine("3");
    try {
        createCharacter(*t);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(t.rowText(10), "(1) - Dodge");
    EXPECT_EQ(t.rowText(16), "(7) - Regular magic");
    EXPECT_EQ(t.rowText(17), "Choose your primary skill. This will improve very rapidly.");
    EXPECT_EQ(t.player(1).secondaryStat, 3);
}

TEST(CreateCharacter, BeginnersGuideWaitsForThreeKeys) {
    TestGame t(1);
    t.keys.typeLine("Zed");
    typeUpToGrowthChoices(t);
    for (const char* n : {"4", "3", "1", "3"}) t.keys.typeLine(n);
    // Answering y shows the guide, whose three key waits use up a, b and c.
    t.keys.typeLine("y");
    t.keys.type("abc");
    createCharacter(*t);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_NE(t.windowText().find("When you rise in level better equipment will be avalible for you from the shops."),
              std::string::npos);
}
