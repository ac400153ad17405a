/*
 * Keeps the clan competition. loadClans and saveClans move each clan's name, score, tallies
 * against each clan and reserved numbers between game.clans and one file per clan, in the same
 * order both ways. rankClans orders clans 1 to CLAN_COUNT by score for payClanDividend and
 * showClanScores. awardClanPoints changes scores after a fight, and findLeadingClan keeps
 * game.leadingClan current.
 */
#include "town/Clans.h"

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "game/StartupFiles.h"
#include "base/Values.h"

namespace wayfarers {

static std::string clanFileName(int clan) { return "core\\clans\\clan" + std::to_string(clan) + ".txt"; }

static bool isClanNumber(int clan) { return clan >= 0 && clan <= CLAN_COUNT; }

void loadClans(Game& game) {
    // Clan 0 is read too, so its score takes part in ranking, but saveClans writes only clans 1 to
    // CLAN_COUNT.
    for (int c = 0; c <= CLAN_COUNT; ++c) {
        // A clan file that cannot be read is not rewritten blank at the end of the run.
        const auto contents = readStartupFile(game, clanFileName(c));
        if (!contents) continue;
        ValueReader in(*contents);
        ClanRecord& clan = game.clans[static_cast<std::size_t>(c)];
        // The fields are read in the order saveClans writes them; changing one order without the
        // other shifts every later value.
        in.read(clan.name);
        in.read(clan.score);
        for (int v = 1; v <= CLAN_COUNT; ++v) in.read(clan.versus[static_cast<std::size_t>(v)]);
        for (int r = 1; r <= CLAN_RESERVED_COUNT; ++r) in.read(clan.reserved[static_cast<std::size_t>(r)]);
    }
}

bool saveClans(Game& game) {
    for (int c = 1; c <= CLAN_COUNT; ++c) {
        const ClanRecord& clan = game.clans[static_cast<std::size_t>(c)];
        ValueWriter out;
        out.textLine(clan.name.str());
        out.numberLine(clan.score);
        for (int v = 1; v <= CLAN_COUNT; ++v) out.numberLine(clan.versus[static_cast<std::size_t>(v)]);
        for (int r = 1; r <= CLAN_RESERVED_COUNT; ++r) out.numberLine(clan.reserved[static_cast<std::size_t>(r)]);
        // The save stops at the first clan file that cannot be written.
        if (!game.io.files.replace(clanFileName(c), out.str())) return false;
    }
    return true;
}

static int16_t scoreOf(const Game& game, int16_t clan) { return game.clans[static_cast<std::size_t>(clan)].score; }

void findLeadingClan(Game& game) {
    if (!isClanNumber(game.leadingClan)) game.leadingClan = 0;
    // Starting from the last leader, a later clan with an equal score takes the lead.
    for (int16_t c = 1; c <= CLAN_COUNT; ++c) {
        // A leader out of range was reset to 0 above so its score can be looked up. Example: with
        // leader 2 at 5 points and clan 3 also at 5, clan 3 leads after the loop.
        if (scoreOf(game, c) >= scoreOf(game, game.leadingClan)) game.leadingClan = c;
    }
}

std::array<int16_t, 4> rankClans(Game& game) {
    // Every place starts as clan 0, and a clan takes a place only by beating the score of the clan
    // holding it, so a place can stay 0.
    int16_t first = 0, second = 0, third = 0, last = 0;
    for (int16_t c = 1; c <= CLAN_COUNT; ++c) {
        const int16_t s = scoreOf(game, c);
        // A clan equal to the leader goes ahead of it; the other places need a strictly higher
        // score. Example with clan 0 at 0 and clans 1 to 4 at 5, 3, 7 and 1: clan 1 takes first,
        // clan 2 second, clan 3 pushes 1 and 2 down, and clan 4 beats clan 0 for last, giving {3,
        // 1, 2, 4}.
        if (s >= scoreOf(game, first)) {
            last = third;
            third = second;
            second = first;
            first = c;
        } else if (s > scoreOf(game, second)) {
            last = third;
            third = second;
            second = c;
        } else if (s > scoreOf(game, third)) {
            last = third;
            third = c;
        } else if (s > scoreOf(game, last)) {
            last = c;
        }
    }
    return {first, second, third, last};
}

void payClanDividend(Game& game) {
    const auto places = rankClans(game);
    PlayerRecord& p = game.currentPlayer();
    // Clan 0 is nobody's clan: a place it keeps is an empty place.
    const auto holds = [&](int place) {
        return p.clan >= 1 && p.clan <= CLAN_COUNT && places[static_cast<std::size_t>(place)] == p.clan;
    };
    if (holds(0)) {
        // Example: a level 7 player in the leading clan gets 700 gold and in the second clan 350;
        // the last two places get nothing.
        const int16_t payment = wrap16(p.level * 100);
        p.gold = addCapped16(p.gold, payment);
        printLine(game, "Your clan is winning the Competition! You recieve payment of " + numberText(payment) + "!");
    } else if (holds(1)) {
        const int16_t payment = wrap16(p.level * 50);
        p.gold = addCapped16(p.gold, payment);
        printLine(game,
                  "Your clan is coming 2nd in the Competition! You recieve payment of " + numberText(payment) + "!");
    } else if (holds(2)) {
        printLine(game, "Your clan is 2nd to last in the competition.");
    } else if (holds(3)) {
        printLine(game, "Your clan is coming last in the competition.");
    } else {
        printLine(game, "There is a disurbance in the clan scores.");
    }
    pressAnyKey(game);
}

static std::string upperCase(std::string text) {
    for (char& c : text) {
        // Only ASCII letters are changed; other bytes pass through.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

void showClanScores(Game& game) {
    const auto places = rankClans(game);
    setColour(game, COLOUR_YELLOW);
    clearTextWindow(game);
    const ClanRecord& leader = game.clans[static_cast<std::size_t>(places[0])];
    printLine(game, "IN THE COMPETITION,");
    printLine(game, "THE CURRENT LEADING CLAN IS " + upperCase(leader.name.trimmed()) + ", WITH" +
                        numberText(leader.score) + "POINTS!");
    printLine(game);
    setColour(game, COLOUR_DARK_GREY);
    printLine(game, "Name");
    // Clans are listed in rank order, each with one name line and one line of tallies.
    for (int16_t place : places) {
        const ClanRecord& clan = game.clans[static_cast<std::size_t>(place)];
        setColour(game, COLOUR_WHITE);
        printLine(game, clan.name.trimmed());
        setColour(game, COLOUR_LIGHT_GREY);
        print(game, "Total:" + numberAsText(clan.score) + ".");
        setColour(game, COLOUR_BROWN);
        printLine(game, " Vs Strogrim:" + numberAsText(clan.versus[CLAN_STROGRIM]) +
                            ". Vs Titania:" + numberAsText(clan.versus[CLAN_TITANIA]) +
                            ". Vs Dorvellites:" + numberAsText(clan.versus[CLAN_DORVELLITES]) +
                            ". Vs Johap:" + numberAsText(clan.versus[CLAN_JOHAP]));
    }
    setColour(game, COLOUR_DARK_GREY);
    pressAnyKey(game);
}

void awardClanPoints(Game& game, int16_t loserClan, int16_t winnerClan) {
    // Clan numbers come from character files: one outside the table moves no points.
    if (!isClanNumber(loserClan) || !isClanNumber(winnerClan)) return;
    ClanRecord& loser = game.clans[static_cast<std::size_t>(loserClan)];
    ClanRecord& winner = game.clans[static_cast<std::size_t>(winnerClan)];
    // Example: when clan 2 beats clan 1, clan 1 loses 1 point and clan 2 gains 2, while clan 1's
    // tally against 2 drops by 1 and clan 2's tally against 1 rises by 2.
    loser.score = wrap16(loser.score - 1);
    winner.score = wrap16(winner.score + 2);
    loser.versus[static_cast<std::size_t>(winnerClan)] = wrap16(loser.versus[static_cast<std::size_t>(winnerClan)] - 1);
    winner.versus[static_cast<std::size_t>(loserClan)] = wrap16(winner.versus[static_cast<std::size_t>(loserClan)] + 2);
}

}  // namespace wayfarers
