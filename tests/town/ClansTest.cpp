/*
 * Checks clan ranking, the leader search, the dividend paid by the place of a player's clan, point
 * transfers after a fight, loading and saving of the clan files, and the clan score screen, each
 * on a fresh TestGame. Clan 0 works as a floor: a clan is placed only when it scores above clan 0.
 * Screens are read row by row after one queued key. A row right above a key prompt is compared
 * only past its first 14 columns.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "support/TestGame.h"
#include "town/Clans.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

void setScores(TestGame& t, int16_t clan0, int16_t s1, int16_t s2, int16_t s3, int16_t s4) {
    const int16_t scores[] = {clan0, s1, s2, s3, s4};
    for (int c = 0; c <= 4; ++c) t.game.clans[static_cast<std::size_t>(c)].score = scores[c];
}

void nameClans(TestGame& t) {
    t.game.clans[0].name = "Nobody";
    t.game.clans[1].name = "Strogrim's brothers";
    t.game.clans[2].name = "Titania's followers";
    t.game.clans[3].name = "2nd Dorvellites";
    t.game.clans[4].name = "Brotherhood of Johap";
}

// The key wait blanks the first 14 columns of the row above its prompt: the rest of the row.
std::string pastTheErasedPart(const std::string& row) { return row.size() > 14 ? row.substr(14) : ""; }

}  // namespace

// rankClans gives the clan numbers for first, second, third and last place, with 0 for a place
// that no clan above clan 0 could fill. The case names carry the tie rule each case pins down.
TEST(ClanRanking, PlacesAndTies) {
    struct Case {
        const char* what;
        std::array<int16_t, 5> scores;  // clan 0 first
        std::array<int16_t, 4> places;  // first, second, third, last
        int16_t leading;
    };
    const Case cases[] = {
        {"all different", {0, 10, 20, 5, 15}, {2, 4, 1, 3}, 2},
        {"all equal: the later clan comes first", {0, 7, 7, 7, 7}, {4, 3, 2, 1}, 4},
        {"an equal score does not displace second place", {0, 30, 10, 10, 5}, {1, 2, 3, 4}, 1},
        {"a clan not above clan 0 stays unplaced", {6, 10, 6, 8, 1}, {1, 3, 0, 0}, 1},
        {"clan 0 above everybody keeps every place", {100, 10, 20, 5, 15}, {0, 0, 0, 0}, 0},
        {"negative scores", {-50, -3, -1, -2, -9}, {2, 3, 1, 4}, 2},
    };
    for (const Case& c : cases) {
        TestGame t;
        setScores(t, c.scores[0], c.scores[1], c.scores[2], c.scores[3], c.scores[4]);
        EXPECT_EQ(rankClans(*t), c.places) << c.what;
        // The leader search starts from the current leader, so the leader is reset to 0 for every
        // case.
        t.game.leadingClan = 0;
        findLeadingClan(*t);
        EXPECT_EQ(t.game.leadingClan, c.leading) << c.what;
    }
}

// Clan 2 keeps the lead alone at 9. When clan 4 reaches 9 too, the lead moves to clan 4.
TEST(ClanRanking, LeaderSearchStartsFromTheLastLeader) {
    TestGame t;
    setScores(t, 0, 5, 9, 5, 5);
    t.game.leadingClan = 2;
    findLeadingClan(*t);
    EXPECT_EQ(t.game.leadingClan, 2);
    t.game.clans[4].score = 9;
    findLeadingClan(*t);
    EXPECT_EQ(t.game.leadingClan, 4);
}

// The cases fit level × 100 for first place and level × 50 for second, so level 6 earns 600 and
// 300. Third and last are only told their place, and a clan number outside 1 to 4 gets the
// disturbance line.
TEST(ClanDividend, PaysTheTopTwoClansAndTellsTheOthers) {
    struct Case {
        int16_t clan;
        int16_t level;
        int16_t goldAfter;
        const char* message;
    };
    // Scores 10, 20, 5, 15 rank clans 2, 4, 1, 3.
    const Case cases[] = {
        {2, 6, 1600, "Your clan is winning the Competition! You recieve payment of  600 !"},
        {4, 6, 1300, "Your clan is coming 2nd in the Competition! You recieve payment of  300 !"},
        {1, 6, 1000, "Your clan is 2nd to last in the competition."},
        {3, 6, 1000, "Your clan is coming last in the competition."},
        {2, 0, 1000, "Your clan is winning the Competition! You recieve payment of  0 !"},
        {0, 6, 1000, "There is a disurbance in the clan scores."},
        {9, 6, 1000, "There is a disurbance in the clan scores."},
    };
    for (const Case& c : cases) {
        TestGame t;
        setScores(t, 0, 10, 20, 5, 15);
        t.player(1).clan = c.clan;
        t.player(1).level = c.level;
        t.player(1).gold = 1000;
        t.keys.type("x");
        payClanDividend(*t);
        EXPECT_EQ(t.player(1).gold, c.goldAfter) << c.clan;
        EXPECT_EQ(pastTheErasedPart(t.rowText(10)), pastTheErasedPart(c.message)) << c.clan;
        EXPECT_EQ(t.keys.pending(), 0u) << "waits for a key";
    }
}

TEST(ClanDividend, GoldStopsAt32767) {
    TestGame t;
    setScores(t, 0, 10, 20, 5, 15);
    t.player(1).clan = 2;
    t.player(1).level = 10;
    t.player(1).gold = 32000;
    t.keys.type("x");
    payClanDividend(*t);
    EXPECT_EQ(t.player(1).gold, 32767);
}

// Clan 0's 100 is above every other score, so no place is filled and even the best clan gets no
// pay.
TEST(ClanDividend, EveryClanUnplacedBelowClanZeroIsADisturbance) {
    TestGame t;
    setScores(t, 100, 10, 20, 5, 15);
    t.player(1).clan = 2;
    t.player(1).level = 3;
    t.player(1).gold = 50;
    t.keys.type("x");
    payClanDividend(*t);
    EXPECT_EQ(pastTheErasedPart(t.rowText(10)), pastTheErasedPart("There is a disurbance in the clan scores."));
    EXPECT_EQ(t.player(1).gold, 50);
}

// Each award gives the winner 2 and takes 1 from the loser, in both the score and the versus entry
// against the other clan, so two awards leave 4 and -2. A clan beating itself nets 2 - 1 = 1.
TEST(ClanPoints, MoveFromTheLoserToTheWinner) {
    TestGame t;
    awardClanPoints(*t, 3, 2);
    awardClanPoints(*t, 3, 2);
    EXPECT_EQ(t.game.clans[2].score, 4);
    EXPECT_EQ(t.game.clans[2].versus[3], 4);
    EXPECT_EQ(t.game.clans[3].score, -2);
    EXPECT_EQ(t.game.clans[3].versus[2], -2);

    TestGame same;
    awardClanPoints(*same, 1, 1);
    EXPECT_EQ(same.game.clans[1].score, 1);
    EXPECT_EQ(same.game.clans[1].versus[1], 1);
}

// A number outside 0 to 4 on either side leaves every score and versus entry at 0.
TEST(ClanPoints, ClanNumbersOutsideTheTableMoveNothing) {
    for (auto [loser, winner] : std::vector<std::pair<int16_t, int16_t>>{{-1, 2}, {2, 5}, {300, 1}, {1, -32768}}) {
        TestGame t;
        awardClanPoints(*t, loser, winner);
        for (const ClanRecord& clan : t.game.clans) {
            EXPECT_EQ(clan.score, 0);
            for (int16_t v : clan.versus) EXPECT_EQ(v, 0);
        }
    }
}

// A clan file holds the name, the score, the versus figures for clans 1 to 4 and ten more numbers,
// read in that order from index 1 upward. Loading accepts quoted comma-separated fields, one field
// per line, or blanks after commas. A missing file leaves the clan blank. Saving writes the name
// quoted and each number on its own line, with zeros for fields never read.
TEST(ClanFiles, LoadReadsFiveFilesAndSaveWritesClansOneToFour) {
    TestGame t;
    t.writeFile("core\\clans\\clan0.txt", "\"Nobody\",-100,0,0,0,0,1,2,3,4,5,6,7,8,9,10\r\n");
    t.writeFile(
        "core\\clans\\clan1.txt",
        "Strogrim's brothers\r\n12\r\n0\r\n-3\r\n4\r\n5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
    t.writeFile("core\\clans\\clan3.txt", "\"2nd Dorvellites\", 7, 1, 2, 3, 4\r\n");
    loadClans(*t);
    EXPECT_EQ(t.game.clans[0].name.str(), "Nobody");
    EXPECT_EQ(t.game.clans[0].score, -100);
    EXPECT_EQ(t.game.clans[0].reserved[10], 10);
    EXPECT_EQ(t.game.clans[1].name.str(), "Strogrim's brothers");
    EXPECT_EQ(t.game.clans[1].versus[2], -3);
    EXPECT_EQ(t.game.clans[1].reserved[1], 1);
    EXPECT_EQ(t.game.clans[2].name.str(), "");  // missing file
    EXPECT_EQ(t.game.clans[3].score, 7);
    EXPECT_EQ(t.game.clans[3].versus[4], 4);

    ASSERT_TRUE(saveClans(*t));
    EXPECT_EQ(
        t.readFile("core\\clans\\clan1.txt"),
        "\"Strogrim's brothers\"\r\n12\r\n0\r\n-3\r\n4\r\n5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
    EXPECT_EQ(t.readFile("core\\clans\\clan3.txt"),
              "\"2nd Dorvellites\"\r\n7\r\n1\r\n2\r\n3\r\n4\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_TRUE(t.fileExists("core\\clans\\clan2.txt"));
    EXPECT_TRUE(t.fileExists("core\\clans\\clan4.txt"));
    // Clan 0 is only read.
    EXPECT_EQ(t.readFile("core\\clans\\clan0.txt"), "\"Nobody\",-100,0,0,0,0,1,2,3,4,5,6,7,8,9,10\r\n");

    // A game loading the saved files sees the same table.
    TestGame again;
    again.writeFile("core\\clans\\clan1.txt", t.readFile("core\\clans\\clan1.txt"));
    loadClans(*again);
    EXPECT_EQ(again.game.clans[1].versus, t.game.clans[1].versus);
    EXPECT_EQ(again.game.clans[1].reserved, t.game.clans[1].reserved);
}

// Clans are listed by score (120, 15, 10, 5), each as a name row followed by a totals row, and
// clan 0 is not listed. The leader's name appears in capitals in the heading. A versus figure of
// -3 puts its sign where positive figures have a blank.
TEST(ClanScores, ScreenListsTheClansInRankOrder) {
    TestGame t;
    nameClans(t);
    setScores(t, -100, 10, 120, 5, 15);
    t.game.clans[2].versus = {0, 3, 0, -3, 12};
    t.keys.type("x");
    showClanScores(*t);
    EXPECT_EQ(t.rowText(10), "IN THE COMPETITION,");
    EXPECT_EQ(t.rowText(11), "THE CURRENT LEADING CLAN IS TITANIA'S FOLLOWERS, WITH 120 POINTS!");
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_YELLOW);
    EXPECT_EQ(t.rowText(12), "");
    EXPECT_EQ(t.rowText(13), "Name");
    EXPECT_EQ(t.colourAt(13, 1), COLOUR_DARK_GREY);
    EXPECT_EQ(t.rowText(14), "Titania's followers");
    EXPECT_EQ(t.colourAt(14, 1), COLOUR_WHITE);
    EXPECT_EQ(t.rowText(15), "Total: 120. Vs Strogrim: 3. Vs Titania: 0. Vs Dorvellites:-3. Vs Johap: 12");
    EXPECT_EQ(t.colourAt(15, 1), COLOUR_LIGHT_GREY);
    EXPECT_EQ(t.colourAt(15, 12), COLOUR_BROWN);
    EXPECT_EQ(t.rowText(16), "Brotherhood of Johap");
    EXPECT_EQ(t.rowText(18), "Strogrim's brothers");
    EXPECT_EQ(t.rowText(20), "2nd Dorvellites");
    EXPECT_EQ(pastTheErasedPart(t.rowText(21)),
              pastTheErasedPart("Total: 5. Vs Strogrim: 0. Vs Titania: 0. Vs Dorvellites: 0. Vs Johap: 0"));
    EXPECT_EQ(t.keys.pending(), 0u);
}
