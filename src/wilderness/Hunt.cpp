#include "wilderness/Hunt.h"

#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "combat/Fight.h"
#include "combat/FightSides.h"
#include "players/CharacterClock.h"
#include "wilderness/LocationFiles.h"
#include "wilderness/LocationLoop.h"
#include "town/Clans.h"
#include "town/MessageBoard.h"

namespace wayfarers {

namespace {

// A challenged character with less health than this is spared: the fight would not be fair.
constexpr int16_t FAIR_FIGHT_HEALTH = 10;

bool restingHere(const Game& game, int number) {
    const int current = game.world.currentPlayer;
    return number != current && game.player(number).location == game.player(current).location;
}

void listRestingPlayers(Game& game) {
    setColour(game, COLOUR_RED);
    printLine(game, "Players resting here:");
    for (int d = 1; d <= game.world.playerCount; ++d) {
        if (!restingHere(game, d)) continue;
        const PlayerRecord& other = game.player(d);
        setColour(game, COLOUR_DARK_GREY);
        print(game, other.name.trimmed());
        setColour(game, COLOUR_LIGHT_GREY);
        print(game, " (" + plainNumber(other.level) + ")");
        setColour(game, COLOUR_BROWN);
        printLine(game, " Score:" + plainNumber(other.score));
    }
}

// "Name ( 4) of Clan", as the defeat notice names a side.
std::string boardName(const Game& game, const PlayerRecord& who) {
    return who.name.trimmed() + " (" + numberAsText(who.level) + ") of " + clanName(game, who.clan);
}

// A character beaten by another player's character is told on the board, and the winner's clan
// takes points from the loser's.
void reportDefeat(Game& game, const FightOutcome& outcome) {
    if (outcome.fled) return;
    const PlayerRecord& loser = game.player(outcome.loser);
    const PlayerRecord& winner = game.player(outcome.winner);
    if (!betweenCharacters(loser, winner)) return;
    if (!postBoardEntry(game, WORKING_BOARD_FILE, BOARD_DEFEAT, boardName(game, loser), boardName(game, winner))) {
        printLine(game, "The defeat could not be told on the board:");
        showNotice(game, game.io.files.lastFailure());
    }
    awardClanPoints(game, loser.clan, winner.clan);
}

enum class Offer { Declined, TooWeak, Fought };

// Asks whether to fight candidate `d`, and fights when the answer is yes and the fight is fair.
Offer offerFight(Game& game, int16_t d) {
    const PlayerRecord& other = game.player(d);
    setColour(game, COLOUR_WHITE);
    clearTextWindow(game);
    print(game, "Do you want to fight " + other.name.trimmed() + ", level ");
    printNumber(game, other.level);
    printLine(game, " of the clan " + clanName(game, other.clan) + "?");
    if (answerYesNo(readTypedLine(game, "", true)) != 1) return Offer::Declined;
    if (other.health < FAIR_FIGHT_HEALTH) {
        printLine(game, "They don't have enough health for a fair fight.");
        waitSeconds(game, 1.0f);
        return Offer::TooWeak;
    }
    // The challenged character's record changes, so the end of the run saves it too.
    game.world.inPlay[static_cast<std::size_t>(d)] = true;
    reportDefeat(game, fightPlayer(game, d));
    return Offer::Fought;
}

}  // namespace

void huntEnemy(Game& game) {
    PlayerRecord& player = game.currentPlayer();
    if (player.health <= 1) {
        printLine(game, "In your shape? You cannot fight with less than 2 health.");
        waitSeconds(game, 2.0f);
        return;
    }
    passTime(game, CLOCK_UNITS_PER_HOUR, TIME_HUNT);  // the search takes an hour
    if (chooseEnemy(game, game.currentPlayer().location)) reportDefeat(game, fightEnemy(game));
}

void challengePlayer(Game& game) {
    listRestingPlayers(game);
    setColour(game, COLOUR_RED);
    printLine(game, "Who do you seek?");
    const std::string sought = readTypedLine(game, "", true);
    const std::string soughtLower = lowerCase(sought);

    bool found = false;
    for (int16_t d = 1; d <= game.world.playerCount; ++d) {
        if (!restingHere(game, d) || game.currentPlayer().health <= 1) continue;
        const bool named = countOccurrences(lowerCase(game.player(d).name.trimmed()), soughtLower) > 0;
        if (!named && !sought.empty()) continue;
        found = true;
        if (offerFight(game, d) == Offer::Fought) return;
    }
    if (!found) {
        printLine(game, game.currentPlayer().health <= 1 ? "You aren't really ready for a fight at the moment."
                                                         : " Nobody here called that. ");
        waitSeconds(game, 1.0f);
    }
}

}  // namespace wayfarers
