// The fight: its start, the turn loop, the endings and the help text.
//
// The fight reaches sideways into the players' rules only: the level check and the caps after
// every change (players/LevelUp.h), the stats sheet shown in a fight (players/StatsSheet.h) and
// the time each turn takes (players/CharacterClock.h). It never reaches into the town: what a
// defeat means for the board and the clans is for its callers to do with the FightOutcome.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;
struct PlayerRecord;

// The clock units that pass at the start of every turn of a fight.
constexpr int32_t CLOCK_UNITS_PER_TURN = 12;

// How a fight ended, for its callers to act on (defeat notices, clan points, tallies).
struct FightOutcome {
    int16_t winner = 0;  // record numbers of the two sides
    int16_t loser = 0;
    bool fled = false;           // the loser ran away rather than being beaten
    bool keyboardLost = false;   // the losing side was the one at the keyboard
    long double experience = 0;  // gained by the winner
    int16_t gold = 0;            // taken from the loser (none after a flight)
    int32_t turns = 0;           // turns of either side, the last one included
};

// A fight between two players' characters (not an enemy): its defeats count for score and clans.
bool betweenCharacters(const PlayerRecord& loser, const PlayerRecord& winner);

void resetFight(Game& game);
// The current player against the enemy already loaded into record 0.
FightOutcome fightEnemy(Game& game);
// The current player against another player's character, controlled by the computer.
FightOutcome fightPlayer(Game& game, int16_t opponent);
// The fight already set up in game.fight, from the encounter to its ending.
FightOutcome runFight(Game& game);
void announceEncounter(Game& game);
void swapSides(Game& game);
// The experience of a fight's end, by defeat or by flight: the winner gains the loser's value less
// half its own, rounded down (never below 0, never past 32767), and the loser loses a third of
// that (never below 0 experience).
// Returns the experience gained.
long double awardExperience(PlayerRecord& loser, PlayerRecord& winner);
void showFightHelp(Game& game);

}  // namespace wayfarers
