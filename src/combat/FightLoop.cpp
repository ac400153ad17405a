/*
 * Runs a fight between the current player and either the enemy in record 0 or another character.
 * fightEnemy and fightPlayer set up the sides and hand over to runFight, whose loop passes time,
 * settles both records, wears off effects and then gives the turn to the keyboard menu or to the
 * computer's choice. The fight state calls the side whose turn it is the actor, and swapSides
 * exchanges the two sides after each turn, so every actor field describes the side now playing.
 * The loop ends only through endByDefeat or endByFlight, which both award experience and return a
 * FightOutcome for the callers.
 */
#include <string>
#include <utility>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "game/Totals.h"
#include "combat/Attack.h"
#include "combat/ComputerChoice.h"
#include "combat/EvadeAndRun.h"
#include "combat/SpecialMoves.h"
#include "combat/Fight.h"
#include "combat/FightSides.h"
#include "game/SkillTable.h"
#include "players/LevelUp.h"
#include "players/StatsSheet.h"
#include "players/CharacterClock.h"
#include "platform/Departure.h"

namespace wayfarers {

namespace {

// Every effect and counter of the previous fight is cleared first. The current player always
// begins as the actor at the keyboard, so it takes the first turn.
void startFight(Game& game, int16_t opponent) {
    resetFight(game);
    FightState& f = game.fight;
    f.actor = game.world.currentPlayer;
    f.actorAtKeyboard = true;
    f.opponent = opponent;
    f.opponentAtKeyboard = false;
}

void printDoubleLine(Game& game) {
    setColour(game, COLOUR_WHITE);
    printLine(game, std::string(44, DOUBLE_LINE));
}

// The text window is cleared and drawn again on every pass of the keyboard menu. The help choice
// is offered only while the current player is below level 3.
void showKeyboardScreen(Game& game) {
    const FightState& f = game.fight;
    clearTextWindow(game);
    printDoubleLine(game);
    setColour(game, COLOUR_GREEN);
    printLine(game, "You are fighting " + opponentRecord(game).name.trimmed());
    setColour(game, COLOUR_LIGHT_RED);
    printLine(game, "Enemy stats:");
    setColour(game, COLOUR_RED);
    showHealthBar(game, f.opponent);
    setColour(game, COLOUR_RED);
    showManaBar(game, f.opponent);
    setColour(game, COLOUR_LIGHT_RED);
    printLine(game, "Your stats:");
    setColour(game, COLOUR_YELLOW);
    showHealthBar(game, f.actor);
    setColour(game, COLOUR_YELLOW);
    showManaBar(game, f.actor);

    setColour(game, COLOUR_WHITE);
    if (f.actorDodge > 0) printLine(game, "You are ready to dodge");
    if (f.actorConfusion > 0) printLine(game, "You are confused");
    if (f.opponentDodge > 0) printLine(game, "The enemy is ready to dodge");
    if (f.opponentConfusion > 0) printLine(game, "The enemy is confused");

    const PlayerRecord& actor = actorRecord(game);
    setColour(game, COLOUR_WHITE);
    printLine(game, "(A)ttack with " + weaponOf(game, actor, PRIMARY_WEAPON).name.trimmed() + ", " + "Special (M)ove," +
                        " (S)how stats," + " Show (E)nemy stats,");
    printLine(game, " attack with (T)he " + weaponOf(game, actor, SECONDARY_WEAPON).name.trimmed() + ", (R)un away . ");
    if (game.currentPlayer().level < 3) printLine(game, "(H)elp information");
}

// One pass of the keyboard side's turn: the screen, the menu and the answer.
void keyboardTurn(Game& game) {
    showKeyboardScreen(game);
    flushKeys(game);
    const std::string answer = lowerCase(readTypedLine(game, "", true));
    FightState& f = game.fight;
    // Only the two attacks set turnOver here. Stats, enemy stats, help and any unknown answer
    // leave it false, so keyboardSideTurn loops back and asks again. Special moves and running
    // away decide for themselves whether the turn ends.
    if (answer == "a" || answer == "attack") {
        f.attackChoice = PRIMARY_WEAPON;
        resolveAttack(game);
        f.turnOver = true;
    } else if (answer == "t") {
        f.attackChoice = SECONDARY_WEAPON;
        resolveAttack(game);
        f.turnOver = true;
    } else if (answer == "s" || answer == "stats") {
        showStats(game, f.actor);
    } else if (answer == "e") {
        showStats(game, f.opponent);
    } else if (answer == "m") {
        specialMoves(game);
    } else if (answer == "r") {
        // Running from the main menu uses the level held in skill slot 1 of the actor.
        runAway(game, game.slots(f.actor)[1].skillLevel);
    } else if (answer == "h") {
        showFightHelp(game);
    }
}

// The turn of the side played at the keyboard, until it is over. Once its player has gone the
// computer chooses for it as it does for the other side, so the fight is played out to its end
// and its outcome cannot be escaped by leaving.
void keyboardSideTurn(Game& game) {
    // Once the player is found gone, the computer takes one action and the loop is left at once,
    // whether or not that action ended the turn.
    while (!game.fight.turnOver) {
        if (game.world.playerGone) {
            chooseComputerAction(game);
            return;
        }
        try {
            keyboardTurn(game);
        } catch (const PlayerGone&) {
            // The player left at a question of the turn, before anything of it was done.
            game.world.playerGone = true;
        }
    }
}

// Shows only the computer side's own bars and states, then pauses a fifth of a second so the
// screen can be read before chooseComputerAction plays the turn.
void computerTurn(Game& game) {
    const FightState& f = game.fight;
    const std::string name = actorRecord(game).name.trimmed();
    clearTextWindow(game);
    printDoubleLine(game);
    setColour(game, COLOUR_GREEN);
    printLine(game, name + "'s turn");
    setColour(game, COLOUR_GREEN);
    showHealthBar(game, f.actor);
    setColour(game, COLOUR_GREEN);
    showManaBar(game, f.actor);
    setColour(game, COLOUR_WHITE);
    if (f.actorDodge > 0) printLine(game, name + " is ready to dodge");
    if (f.actorConfusion > 0) printLine(game, name + " is confused");
    waitSeconds(game, 0.2f);
    chooseComputerAction(game);
}

// Runs at the start of every turn for both sides, with totals worked out before each record is
// settled; runFight works the totals out again after the defeat check.
void settleBoth(Game& game) {
    const FightState& f = game.fight;
    computeTotals(actorRecord(game));
    settleCharacter(game, f.actor);
    computeTotals(opponentRecord(game));
    settleCharacter(game, f.opponent);
}

// At the start of each turn: the evade bonus runs down, confusion is capped at 3 and wears off by
// one when the side's intelligence beats a draw below 150.
void wearOffEffects(Game& game) {
    // Only the actor's counters change here. swapSides moves the counters with their side, so each
    // side's evade bonus and confusion run down on that side's own turns only.
    FightState& f = game.fight;
    if (f.actorDodge > 0) --f.actorDodge;
    if (f.actorConfusion > MOST_CONFUSION) f.actorConfusion = MOST_CONFUSION;
    // The recovery draw is taken on every turn, confused or not, so that a fight draws the same
    // numbers whatever the state of its sides.
    const long long recovery = drawBelow(game, 150);
    if (f.actorConfusion > 0 && actorRecord(game).intelligence > recovery) --f.actorConfusion;
}

// The loser is the side that started its turn without health. Between two characters the winner's
// score rises by 1 plus half the loser's level, rounded down, so a level-5 loser gives 1 + 2 = 3.
// The loser is left at 1 health.
FightOutcome endByDefeat(Game& game, int16_t loserNumber, int16_t winnerNumber, bool loserAtKeyboard) {
    PlayerRecord& loser = game.player(loserNumber);
    PlayerRecord& winner = game.player(winnerNumber);
    if (betweenCharacters(loser, winner)) {
        winner.score = wrap32(static_cast<long long>(winner.score) + 1 +
                              static_cast<long long>(intFloor(static_cast<long double>(loser.level) / 2.0L)));
    }
    const long double experience = awardExperience(loser, winner);
    // The keyboard side loses a tenth of its gold; the computer side all of it.
    const long double share = loserAtKeyboard ? single(0.1f) : 1.0L;
    // For example, a keyboard loser with 250 gold gives up 25, while a computer loser gives up all
    // 250; the winner's gain then goes through addCapped16.
    const int16_t goldTaken = floorToInt16(static_cast<long double>(loser.gold) * share);
    if (!loserAtKeyboard) {
        setColour(game, COLOUR_YELLOW);
        printLine(game, loser.deathMessage.trimmed());
        printLine(game, "You have gained " + realText(experience) + " Experience");
        printLine(game, "and " + realText(goldTaken) + " gold.");
    } else {
        setColour(game, COLOUR_RED);
        printLine(game, winner.winMessage.trimmed());
        // The loss shown is the same third, rounded down, that awardExperience takes off the
        // loser.
        printLine(game, "You lose " + realText(intFloor(experience / 3.0L)) + " experience and" + realText(goldTaken) +
                            " gold.");
    }
    winner.gold = addCapped16(winner.gold, goldTaken);
    loser.gold = wrap16(loser.gold - goldTaken);
    loser.health = 1;
    flushKeys(game);
    pressAnyKey(game);
    return FightOutcome{winnerNumber, loserNumber, false, loserAtKeyboard, experience, goldTaken, game.fight.turns};
}

// The side whose turn it is has just run away.
FightOutcome endByFlight(Game& game) {
    // The actor is the side that ran, so it is passed to awardExperience as the loser and the
    // opponent gains. No gold changes hands, and health is left as it is.
    const FightState& f = game.fight;
    const long double experience = awardExperience(actorRecord(game), opponentRecord(game));
    if (!f.actorAtKeyboard) {
        setColour(game, COLOUR_YELLOW);
        printLine(game, actorRecord(game).name.trimmed() + " runs away! You have gained " + realText(experience) +
                            " Experience.");
    } else {
        setColour(game, COLOUR_RED);
        printLine(game, "You run away and lose " + realText(intFloor(experience / 3.0L)) + " experience.");
    }
    pressAnyKey(game);
    return FightOutcome{f.opponent, f.actor, true, f.actorAtKeyboard, experience, 0, f.turns};
}

}  // namespace

// Both records need a nonzero real flag; if either is zero, the defeat brings no score.
bool betweenCharacters(const PlayerRecord& loser, const PlayerRecord& winner) {
    return loser.real != 0 && winner.real != 0;
}

void resetFight(Game& game) { game.fight = FightState{}; }

// Only the player is settled here, while the enemy in record 0 just has its totals worked out;
// fightPlayer settles both characters instead.
FightOutcome fightEnemy(Game& game) {
    startFight(game, 0);
    settleCharacter(game, game.fight.actor);
    computeTotals(game.player(0));
    return runFight(game);
}

FightOutcome fightPlayer(Game& game, int16_t opponent) {
    startFight(game, opponent);
    settleCharacter(game, game.fight.actor);
    settleCharacter(game, game.fight.opponent);
    return runFight(game);
}

// The first clear goes straight to the screen. The last one, through clearTextWindow, also puts
// the cursor back at the top of the play window. Keys typed before the 1.25-second pause are
// discarded.
void announceEncounter(Game& game) {
    game.io.screen.clearTextWindow();
    setColour(game, COLOUR_YELLOW);
    printLine(game, "You encounter " + opponentRecord(game).name.trimmed() + "!");
    flushKeys(game);
    waitSeconds(game, 1.25f);
    clearTextWindow(game);
}

// turnOver and turns are not swapped: turnOver is reset at the top of each loop pass, and turns
// counts both sides together.
void swapSides(Game& game) {
    FightState& f = game.fight;
    std::swap(f.actor, f.opponent);
    std::swap(f.actorAtKeyboard, f.opponentAtKeyboard);
    std::swap(f.actorDodge, f.opponentDodge);
    std::swap(f.actorConfusion, f.opponentConfusion);
}

// Each pass is one turn of the actor. Time passes and both sides are settled before effects wear
// off and before the defeat check. A side brought to 0 health during its opponent's turn is
// therefore found beaten only when its own turn begins, and that last start is counted in turns.
FightOutcome runFight(Game& game) {
    announceEncounter(game);
    FightState& f = game.fight;
    while (true) {
        f.turnOver = false;
        ++f.turns;
        passTime(game, CLOCK_UNITS_PER_TURN, TIME_HUNT);
        settleBoth(game);
        wearOffEffects(game);
        // A side is beaten at the start of its own turn.
        if (actorRecord(game).health < 1) return endByDefeat(game, f.actor, f.opponent, f.actorAtKeyboard);
        computeTotals(actorRecord(game));
        computeTotals(opponentRecord(game));
        if (f.actorAtKeyboard) {
            keyboardSideTurn(game);
        } else {
            computerTurn(game);
        }
        // Flight is read after the turn from the actor's dodge counter passing FLIGHT_THRESHOLD,
        // before swapSides would hand the counter to the other side.
        if (f.actorDodge > FLIGHT_THRESHOLD) return endByFlight(game);
        flushKeys(game);
        waitSeconds(game, 0.5f);
        swapSides(game);
    }
}

// Worked example: loser value 100 and winner value 60 give 100 - 30 = 70, so the winner gains 70
// and the loser loses 23. With a winner value of 250 the result, -25, becomes 0 and nothing
// changes.
long double awardExperience(PlayerRecord& loser, PlayerRecord& winner) {
    // Held as a single-precision real, as the gain is shown.
    auto experience = static_cast<long double>(static_cast<float>(
        intFloor(static_cast<long double>(loser.value) - static_cast<long double>(winner.value) / 2.0L)));
    if (experience < 0) experience = 0;
    winner.experience = addCapped16(winner.experience, static_cast<long long>(experience));
    const long long loss = static_cast<long long>(intFloor(experience / 3.0L));
    const long long remaining = static_cast<long long>(loser.experience) - loss;
    loser.experience = remaining < 0 ? int16_t{0} : static_cast<int16_t>(remaining);
    return experience;
}

// Shows three pages, each ended with pressAnyKey. It prints in whatever colour was set last and
// does not end the turn.
void showFightHelp(Game& game) {
    printLine(game, std::string(32, '='));
    printLine(game, "FIGHT HELP");
    printLine(game, "In a fight, you must try to reduce your enemy's health to 0 to defeat them.");
    printLine(game);
    pressAnyKey(game);
    printLine(game);
    printLine(game, "Here are the more complex moves:");
    printLine(game, "RUN - This tries to escape from combat, using your running skill against your");
    printLine(game, "enemy's combat skill, weapon's accuracy and running. Confusion and evasion can ");
    printLine(game, "help or hinder you.");
    printLine(game, "EVADE - This uses your dodging and trickery against your enemy's combat skill");
    printLine(game, "and their weapon's accuracy to try and move away from the enemy. If you ");
    printLine(game, "succeed, you will be able to run away easier and will be harder to hit. If ");
    printLine(game, "you attack or are hit, your evade bonus will be lost.");
    printLine(game);
    pressAnyKey(game);
    printLine(game);
    printLine(game, "TIPS: ");
    printLine(game, "If you have trouble running away, try evading first.");
    printLine(game);
    printLine(game, "You always have two weapons you can attack with. Identify them at the armour ");
    printLine(game, "shop to find out exactly how good they are. One might be better against");
    printLine(game, "some enemies.");
    printLine(game);
    printLine(game, "The forest contains very weak enemies. The cave gets tougher the deeper you");
    printLine(game, "go. Fight the toughest enemies you can handle, they have greater rewards.");
    pressAnyKey(game);
}

}  // namespace wayfarers
