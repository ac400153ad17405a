/*
 * Follows selectPlayer's log-in path against player files written into the test world folder. The
 * path runs through the numbered player list, the number prompt, the password check and change,
 * the load-or-new choice, the catch-up of missed days and the morning rest. writePlayers saves
 * records with savePlayer and then blanks them, so every checked value has come back through the
 * file. Answers are scripted in prompt order. runSelect turns the three ways out of the log-in
 * into strings, and checkPassword is also called on its own with the record already in memory.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "game/RunEnd.h"
#include "game/SkillTable.h"
#include "players/Login.h"
#include "players/PlayerFiles.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// Builds a character that is offered a load: real nonzero, location 1 and a name other than EMPTY,
// which the load-or-new tests show to be the conditions. Gold 1000 and time 650 are the starting
// values the payment and rest tests measure from.
PlayerRecord character(const std::string& name) {
    PlayerRecord p;
    p.real = 6;
    p.name = name;
    p.clan = 1;
    p.strength = p.intelligence = p.agility = p.endurance = p.magic = 100;
    p.dodgeSkill = p.combatSkill = p.runningSkill = p.toughnessSkill = p.trickerySkill = p.personalitySkill =
        p.magicSkill = 100;
    p.health = p.mana = 100;
    p.location = 1;
    p.gold = 1000;
    p.timeOfDay = 650;
    p.weapon = p.secondaryWeapon = 1;
    return p;
}

// Writes player files 1..n into the world folder from the given records, then blanks the records
// so that only the files speak.
void writePlayers(TestGame& t, const std::vector<PlayerRecord>& players) {
    for (std::size_t i = 0; i < players.size(); ++i) {
        const int16_t number = static_cast<int16_t>(i + 1);
        t.player(number) = players[i];
        t.game.slots(number)[1] = {1, SKILL_RUN};
        // On failure, ASSERT_TRUE returns only from this helper, so the calling test goes on with
        // the later files unwritten.
        ASSERT_TRUE(savePlayer(*t, number, playerFileName(number)));
        t.player(number) = PlayerRecord{};
    }
}

// Player 1 chosen from the list, the empty password typed and no new password wanted: the log-in
// goes on to the character.
void logInAsPlayerOne(TestGame& t) {
    t.keys.typeLine("1");
    t.keys.typeLine("");
    t.keys.typeLine("");
}

// Runs the log-in; "ended" when the run stopped, "out of keys" when the script ran out first.
std::string runSelect(TestGame& t) {
    // RaiseEnded is never the cause here; RunEnded comes from a wrong password or a refused file,
    // while ScriptExhausted means a prompt asked for more keys, which tests use to stop at the
    // creation screen.
    try {
        selectPlayer(*t);
    } catch (const RunEnded&) {
        return "ended";
    } catch (const ScriptExhausted&) {
        return "out of keys";
    }
    return "returned";
}

std::string stored(std::string_view typed) {
    std::string s;
    // Character i, counted from 0, moves by 2 - i, that is 3 less its 1-based position: o, p, e, n
    // become q, q, e, m.
    for (std::size_t i = 0; i < typed.size(); ++i) s += static_cast<char>(typed[i] + 2 - static_cast<int>(i));
    return s;
}

// A row of the list: the left entry from column 1, the right one from column 41.
std::string columns(const std::string& left, const std::string& right) {
    // Pads the left entry with spaces to 40 characters so that the right entry starts at column
    // 41.
    return left + std::string(40 - left.size(), ' ') + right;
}

}  // namespace

// Five entries split two on the left and three on the right, filled down each column. Each shows
// number, name, level in brackets and score, and a record with real 0 is still listed under its
// name.
TEST(PlayerList, FivePlayersFillTwoColumnsWithTheLargerHalfOnTheRight) {
    TestGame t(5);
    std::vector<PlayerRecord> players;
    for (const char* name : {"Ann", "Bob", "Cid", "Dee", "EMPTY"}) players.push_back(character(name));
    players[0].level = 3;
    players[0].score = 120;
    players[2].score = -4;
    players[4].real = 0;
    writePlayers(t, players);
    EXPECT_EQ(runSelect(t), "out of keys");
    EXPECT_EQ(t.rowText(10), "Player list");
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_DARK_GREY);
    EXPECT_EQ(t.rowText(11), columns(" 1 :Ann (3) Score:120", " 3 :Cid (0) Score:-4"));
    EXPECT_EQ(t.rowText(12), columns(" 2 :Bob (0) Score:0", " 4 :Dee (0) Score:0"));
    EXPECT_EQ(t.rowText(13).substr(40), " 5 :EMPTY (0) Score:0");
    EXPECT_EQ(t.rowText(13).substr(0, 40), std::string(40, ' '));
    // Column 2 is the number, 9 the opening bracket of the level and 13 the start of Score, each
    // in its own colour.
    EXPECT_EQ(t.colourAt(11, 2), COLOUR_DARK_GREY);
    EXPECT_EQ(t.colourAt(11, 9), COLOUR_LIGHT_GREY);
    EXPECT_EQ(t.colourAt(11, 13), COLOUR_BROWN);
    EXPECT_EQ(t.rowText(14), "Choose player number");
    EXPECT_EQ(t.colourAt(14, 1), COLOUR_WHITE);
    // The blanked record now holds the name read from its file.
    EXPECT_EQ(t.player(3).name.str(), "Cid");
}

// With 45 entries the first page holds 40 and waits for a key. The second page repeats the header
// and lays out 41 to 45 as the five-player list does.
TEST(PlayerList, MoreThanFortyPlayersArePagedInsideTheWindow) {
    TestGame t(45);
    std::vector<PlayerRecord> players;
    for (int i = 1; i <= 45; ++i) players.push_back(character("P" + std::to_string(i)));
    writePlayers(t, players);
    t.keys.type("k");  // after the first page
    t.keys.typeLine("44");
    t.keys.typeLine("");    // password
    t.keys.typeLine("no");  // no change
    t.keys.typeLine("l");
    EXPECT_EQ(runSelect(t), "returned");
    EXPECT_EQ(t.game.world.currentPlayer, 44);
    EXPECT_EQ(t.player(45).name.str(), "P45") << "every file is read";
    // The second page lists 41..45 below its own header.
    EXPECT_EQ(t.rowText(10), "Player list");
    EXPECT_EQ(t.rowText(11), columns(" 41 :P41 (0) Score:0", " 43 :P43 (0) Score:0"));
    EXPECT_EQ(t.rowText(13).substr(40), " 45 :P45 (0) Score:0");
}

// 0, 4 (one past the three players), abc and -1 are each refused and asked again, while 2.5 is
// taken as 2. inPlay has an entry for index 0 and one for each player, and only the chosen one is
// set.
TEST(PlayerNumber, IsAskedUntilItNamesAPlayer) {
    TestGame t(3);
    writePlayers(t, {character("Ann"), character("Bob"), character("Cid")});
    for (const char* answer : {"0", "4", "abc", "-1", "2.5"}) t.keys.typeLine(answer);
    t.keys.typeLine("");
    t.keys.typeLine("");
    t.keys.typeLine("L");
    EXPECT_EQ(runSelect(t), "returned");
    EXPECT_EQ(t.game.world.currentPlayer, 2) << "2.5 rounds half to even";
    EXPECT_EQ(t.game.world.inPlay, (std::vector<bool>{false, false, true, false}));
}

// The new password is cut to 16 characters and lower-cased before it is stored; the retype here is
// that cut, lower-case form.
TEST(Password, StoredFormShiftsEachCharacterByThreeLessItsPosition) {
    TestGame t(1);
    PlayerRecord p = character("Ann");
    writePlayers(t, {p});
    t.keys.typeLine("1");
    t.keys.typeLine("");
    t.keys.typeLine("yes");
    t.keys.typeLine("OpenSesame!Door99");  // cut to 16, lower case
    t.keys.typeLine("opensesame!door9");
    t.keys.type("k");
    t.keys.typeLine("l");
    EXPECT_EQ(runSelect(t), "returned");
    EXPECT_EQ(t.player(1).password.str(), stored("opensesame!door9"));
    EXPECT_EQ(t.player(1).password.str().substr(0, 4), "qqem");
}

// The typed text is compared case-blind with the stored form over the stored length only. abcdef
// passes on its first three characters, ab and the empty string fall short, and abd and xbc
// differ.
TEST(Password, CheckIsCaseBlindAndComparesOnlyTheStoredLength) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"abc", true}, {"ABC", true}, {"aBc", true},  {"abcdef", true},
                          {"ab", false}, {"", false},   {"abd", false}, {"xbc", false}};
    for (const Case& c : cases) {
        TestGame t(1);
        t.player(1) = character("Ann");
        t.player(1).password = stored("abc");
        // Answers the change question that follows a correct password.
        t.keys.typeLine("no");
        bool ended = false;
        try {
            checkPassword(*t, c.typed);
        } catch (const RunEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, !c.accepted) << c.typed;
        const std::string window = t.windowText();
        EXPECT_NE(window.find(c.accepted ? "Correct!" : "WRONG PASSWORD."), std::string::npos) << c.typed;
        if (!c.accepted) {
            EXPECT_GE(t.clock.seconds(), 1001.0) << "a second passes before the run ends";
        }
    }
}

// The first wrong password ends the run with no retry, and the player file stays byte for byte as
// written.
TEST(Password, WrongPasswordAtLogInEndsTheRunWithoutSaving) {
    TestGame t(1);
    PlayerRecord p = character("Ann");
    p.password = stored("secret");
    writePlayers(t, {p});
    const std::string before = t.readFile(playerFileName(1));
    t.keys.typeLine("1");
    t.keys.typeLine("guess");
    EXPECT_EQ(runSelect(t), "ended");
    EXPECT_EQ(t.readFile(playerFileName(1)), before);
    EXPECT_NE(t.windowText().find("WRONG PASSWORD."), std::string::npos);
}

// An empty retype brings back the new-password prompt. A mismatch shows WRONG PASSWORD. but does
// not end the run. THIRD and more is accepted as the retype of Third, and the stored form is that
// of third.
TEST(Password, ChangeLoopEndsOnlyOnAMatchingRetype) {
    TestGame t(1);
    t.player(1) = character("Ann");
    t.keys.typeLine("y");
    t.keys.typeLine("first");
    t.keys.typeLine("");  // empty retype: asked for a new password again
    t.keys.typeLine("second");
    t.keys.typeLine("secont");  // wrong: asked again, the run goes on
    t.keys.typeLine("Third");
    t.keys.typeLine("THIRD and more");
    t.keys.type("k");
    checkPassword(*t, "");
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.player(1).password.str(), stored("third"));
    EXPECT_NE(t.windowText().find("WRONG PASSWORD."), std::string::npos);
}

// No password typed at the log-in, the new-password or the retype prompt can be seen by anyone
// but the player: the screen model marks all three secret, while the prompts stay readable.
TEST(Password, EveryTypedPasswordIsSecretOnTheScreen) {
    TestGame t(1);
    PlayerRecord p = character("Ann");
    p.password = stored("oldpass");
    writePlayers(t, {p});
    t.keys.typeLine("1");
    t.keys.typeLine("OLDPASS");
    t.keys.typeLine("yes");
    t.keys.typeLine("newpass");
    t.keys.typeLine("newpass");
    t.keys.type("k");
    t.keys.typeLine("l");
    EXPECT_EQ(runSelect(t), "returned");
    std::string everything;
    std::string shown;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        everything += t.rowText(row) + "\n";
        // rowTextWithoutSecrets drops the text the screen model marked secret, while rowText keeps
        // it.
        shown += t.screen.rowTextWithoutSecrets(row) + "\n";
    }
    for (const char* typed : {"OLDPASS", "newpass"}) {
        EXPECT_NE(everything.find(typed), std::string::npos) << "the player sees what they type: " << typed;
        EXPECT_EQ(shown.find(typed), std::string::npos) << typed << " in\n" << shown;
    }
    for (const char* prompt : {"Enter password (blank if no password exists)?", "New password", "Retype password:"}) {
        EXPECT_NE(shown.find(prompt), std::string::npos) << prompt;
    }
}

// An empty new password ends the change with no password stored, and the following line is
// consumed as the retype.
TEST(Password, EmptyNewPasswordLeavesNone) {
    TestGame t(1);
    t.player(1) = character("Ann");
    t.player(1).password = stored("old");
    t.keys.typeLine("yes");
    t.keys.typeLine("");
    t.keys.typeLine("anything");
    t.keys.type("k");
    checkPassword(*t, "old");
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_TRUE(t.player(1).password.empty());
}

// After the refusal message the new-password prompt comes back and the ok pair is kept.
TEST(Password, AStoredFormTheFileCannotHoldIsRefused) {
    TestGame t(1);
    t.player(1) = character("Ann");
    t.keys.typeLine("yes");
    t.keys.typeLine("a!");  // the "!" would be stored as a double quote
    t.keys.typeLine("ok");
    t.keys.typeLine("ok");
    t.keys.type("k");
    checkPassword(*t, "");
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.player(1).password.str(), stored("ok"));
    EXPECT_NE(t.windowText().find("That password cannot be kept. Choose another one."), std::string::npos);
}

// Each password, spaces and punctuation included, is set, saved, blanked, loaded and checked
// again. A refusal would ask again, and the missing keys would throw ScriptExhausted, which is
// counted as a failure.
TEST(Password, EveryAcceptedPasswordSurvivesTheCharacterFile) {
    TestGame t(1);
    for (const char* typed : {"abc", "z~{}|", "hello world", "a b c", "0123456789abcdef", "#$%&'()*+,-./"}) {
        t.player(1) = character("Ann");
        t.player(1).password = "";
        t.keys.typeLine("yes");
        t.keys.typeLine(typed);
        t.keys.typeLine(typed);
        t.keys.type("k");
        try {
            checkPassword(*t, "");
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << typed << " asked again";
            continue;
        }
        ASSERT_TRUE(savePlayer(*t, 1, playerFileName(1)));
        const std::string before = t.player(1).password.str();
        t.player(1).password = "";
        loadPlayer(*t, 1, playerFileName(1));
        EXPECT_EQ(t.player(1).password.str(), before) << typed;
        // Declines the change, so the check of the typed text runs against the stored form read
        // back from the file.
        t.keys.typeLine("no");
        EXPECT_NO_THROW(checkPassword(*t, typed)) << typed;
    }
}

// Any answer other than n, such as l or x, loads without a second question. An n of either case
// asks whether the player is sure, and only the answer no keeps the character; an empty answer or
// maybe creates a new one.
TEST(LoadOrNew, OnlyANoWordKeepsTheCharacter) {
    struct Case {
        const char* choice;
        const char* sure;  // nullptr: not asked
        bool created;
    };
    const Case cases[] = {{"l", nullptr, false}, {"x", nullptr, false}, {"N", "", true},
                          {"n", "yes", true},    {"n", "no", false},    {"n", "maybe", true}};
    for (const Case& c : cases) {
        TestGame t(1);
        writePlayers(t, {character("Ann")});
        logInAsPlayerOne(t);
        t.keys.typeLine(c.choice);
        if (c.sure) t.keys.typeLine(c.sure);
        const std::string result = runSelect(t);
        const std::string window = t.windowText();
        if (c.created) {
            EXPECT_EQ(result, "out of keys") << c.choice;
            EXPECT_NE(window.find("Enter your name:"), std::string::npos) << c.choice;
        } else {
            EXPECT_EQ(result, "returned") << c.choice;
            EXPECT_EQ(t.player(1).name.str(), "Ann");
        }
    }
}

// The question shows the name without the record's trailing spaces.
TEST(LoadOrNew, LoadQuestionNamesTheCharacter) {
    TestGame t(1);
    writePlayers(t, {character("Ann   ")});
    logInAsPlayerOne(t);
    t.keys.typeLine("l");
    EXPECT_EQ(runSelect(t), "returned");
    const std::string window = t.windowText();
    EXPECT_NE(window.find("What do you want to do?\n(L)oad player Ann\n(N)ew player (This will erase Ann!)\n"),
              std::string::npos)
        << t.dump();
}

// A name of EMPTY, real 0, location 0 or a missing file makes the slot a new one: the load
// question is skipped and creation asks for a name.
TEST(LoadOrNew, FreeOrNeverUsedSlotsGoStraightToCreation) {
    const char* const what[] = {"EMPTY name", "real 0", "location 0", "no file"};
    for (int k = 0; k < 4; ++k) {
        TestGame t(1);
        PlayerRecord p = character("Ann");
        if (k == 0) p.name = "EMPTY";
        if (k == 1) p.real = 0;
        if (k == 2) p.location = 0;
        if (k != 3) writePlayers(t, {p});
        logInAsPlayerOne(t);
        EXPECT_EQ(runSelect(t), "out of keys") << what[k];
        EXPECT_EQ(t.windowText().find("What do you want to do?"), std::string::npos) << what[k];
        EXPECT_NE(t.windowText().find("Enter your name:"), std::string::npos) << what[k];
    }
}

// Player day 7 against world day 10 is three days behind. The day is brought to 10, the time goes
// to 0, and gold rises by 200 once rather than once a day.
TEST(DayCatchUp, ThreeMissedDaysSleepThreeNightsWithOnePayment) {
    TestGame t(1);
    t.game.world.currentDay = 10;
    t.game.clans[1].score = 5;  // clan 1 leads
    PlayerRecord p = character("Ann");
    p.playerDay = 7;
    p.level = 2;
    p.timeOfDay = 1800;
    writePlayers(t, {p});
    logInAsPlayerOne(t);
    t.keys.typeLine("l");
    t.keys.type("k");  // after the payment
    EXPECT_EQ(runSelect(t), "returned");
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.player(1).playerDay, 10);
    EXPECT_EQ(t.player(1).timeOfDay, 0);
    EXPECT_EQ(t.player(1).gold, 1200) << "paid once";
}

// On the current day there is neither a payment nor a reset of the time, which stays at 650.
TEST(DayCatchUp, TodaysCharacterIsNotPaid) {
    TestGame t(1);
    t.game.world.currentDay = 10;
    t.game.clans[1].score = 5;
    PlayerRecord p = character("Ann");
    p.playerDay = 10;
    p.level = 2;
    writePlayers(t, {p});
    logInAsPlayerOne(t);
    t.keys.typeLine("l");
    EXPECT_EQ(runSelect(t), "returned");
    EXPECT_EQ(t.player(1).gold, 1000);
    EXPECT_EQ(t.player(1).timeOfDay, 650);
}

// Rest goes in steps to the next full hour until health and mana are full or 6:00 is reached. 97
// gains 8 over the half hour to 5:00 and is full; 90 is 98 at 5:00, still short of 100, so it
// rests on to 6:00.
TEST(MorningRest, AHurtCharacterRestsHourByHourUntilSix) {
    struct Case {
        int16_t time;
        int16_t health;
        int16_t mana;
        int16_t timeAfter;
    };
    // Resting gives back a sixth of the maximum health an hour.
    const Case cases[] = {
        {450, 100, 100, 450},  // 4:30 and full: no rest
        {450, 97, 100, 500},   // 50 units heal 8
        {450, 90, 100, 600},   // still hurt at 5:00
        {200, 10, 100, 600},   // stops at 6:00 however hurt
        {450, 100, 99, 500},   // missing mana counts too
        {630, 10, 100, 630},   // after six: no rest
    };
    for (const Case& c : cases) {
        TestGame t(1);
        PlayerRecord p = character("Ann");
        p.timeOfDay = c.time;
        p.health = c.health;
        p.mana = c.mana;
        writePlayers(t, {p});
        logInAsPlayerOne(t);
        t.keys.typeLine("l");
        EXPECT_EQ(runSelect(t), "returned");
        EXPECT_EQ(t.player(1).timeOfDay, c.timeAfter) << c.time << " " << c.health;
    }
}
