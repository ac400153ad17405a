/*
 * Resolves the Evade and Run skills. Each compares the opponent's figure for keeping the actor in
 * reach with the actor's escape figure. Both figures are scaled by the dodge and confusion states
 * in game.fight and raised by a level bonus from skill level 3. The actor succeeds when its figure
 * is at least the opponent's. The outcome helpers print one of three messages chosen by
 * pickOfThree, then set actorDodge, actorConfusion and turnOver. Levels 2 and above avoid
 * confusion on failure; a successful evade at level 3 or above keeps the turn open.
 */
#include "combat/EvadeAndRun.h"

#include <array>
#include <string>

#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "combat/FightSides.h"

namespace wayfarers {

namespace {

// The skill levels from which a failure no longer confuses, a successful evade no longer ends
// the turn, and the skill adds to the chance of success.
constexpr int16_t LEVEL_WITHOUT_CONFUSION = 2;
constexpr int16_t LEVEL_KEEPING_THE_TURN = 3;
constexpr int16_t LEVEL_WITH_BONUS = 3;

// The skill's help from its bonus level on: 50, 150, 250, ...
int16_t levelBonus(int16_t skillLevel) {
    // Level 2 and below give 0; level 3 gives 50 and level 4 gives 150.
    return skillLevel >= LEVEL_WITH_BONUS ? wrap16(100 * skillLevel - 250) : int16_t{0};
}

int16_t cut(int16_t value, float factor) { return floorToInt16(value * single(factor)); }

// One of three messages: the first when a draw below 3 is 1, else the second when a draw below 2
// is 1, else the third.
std::size_t pickOfThree(Game& game) {
    // The second draw is taken only when the first one is not 1.
    if (drawBelow(game, 3) == 1) return 0;
    return drawBelow(game, 2) == 1 ? 1 : 2;
}

void evadeSucceeded(Game& game, int16_t skillLevel, const std::string& actorName, const std::string& opponentName) {
    FightState& f = game.fight;
    const std::size_t which = pickOfThree(game);
    if (f.actorAtKeyboard) {
        const std::array<std::string, 3> lines = {"You dodge away from " + opponentName + "!", "You leap away!",
                                                  "You leap away from " + opponentName + "!"};
        printLine(game, lines[which]);
    } else {
        const std::array<std::string, 3> lines = {actorName + " leaps away!", actorName + " dives away!",
                                                  actorName + " dodges under a swipe and leaps back!"};
        printLine(game, lines[which]);
    }
    // The evade bonus stays in actorDodge until a failed evade or run, or an attack with a weapon
    // without the keep-evade special, clears it.
    f.actorDodge = EVADE_BONUS;
    // Below level 3 the evade ends the turn. At level 3 and above the turn stays open, so the
    // computer's loop scores again; scoreEvade then gives 0 when actorDodge is nonzero.
    if (skillLevel < LEVEL_KEEPING_THE_TURN) {
        f.turnOver = true;
    } else {
        printLine(game, "Skill level 3+ - No end turn");
    }
    waitSeconds(game, 1.5f);
}

void evadeFailed(Game& game, int16_t skillLevel, const std::string& actorName, const PlayerRecord& opponent) {
    FightState& f = game.fight;
    const std::string opponentName = opponent.name.trimmed();
    const std::string blockingWeapon = weaponOf(game, opponent, PRIMARY_WEAPON).name.trimmed();
    const std::size_t which = pickOfThree(game);
    std::array<std::string, 3> lines;
    // Four message sets: skill level 2 or above (blocked) or below 2 (hit), each in second or
    // third person. pickOfThree selects one line within the chosen set.
    if (skillLevel >= LEVEL_WITHOUT_CONFUSION && f.actorAtKeyboard) {
        lines = {"You leap away from " + opponentName + " but at the last minute are blocked!",
                 "You turn to leap away but the enemy attacks and you stop to defend yourself!",
                 "You try to evade but " + opponentName + " stops you!"};
    } else if (skillLevel >= LEVEL_WITHOUT_CONFUSION) {
        lines = {actorName + " tries to evade but is fails!", actorName + " leaps back but trips!",
                 actorName + " dodges back but finds a " + blockingWeapon + " in the way!"};
    } else if (f.actorAtKeyboard) {
        lines = {"You leap away from " + opponentName + " but at the last minute are hit!",
                 "You turn to leap away but are hit on the back!",
                 "You try to evade but " + opponentName + " hits you!"};
    } else {
        lines = {actorName + " tries to evade but is hit!", actorName + " leaps back but trips and is hit!",
                 actorName + " dodges back but finds a " + blockingWeapon + " in the way!"};
    }
    printLine(game, lines[which]);
    // A failure always clears any evade bonus and ends the turn. Only skill levels below 2 add one
    // point of confusion.
    f.actorDodge = 0;
    if (skillLevel < LEVEL_WITHOUT_CONFUSION) {
        f.actorConfusion = wrap16(f.actorConfusion + 1);
    } else {
        printLine(game, "Skill level 2+ - No confusion");
    }
    f.turnOver = true;
    waitSeconds(game, 1.5f);
}

void runSucceeded(Game& game, const std::string& actorName, const std::string& opponentName) {
    FightState& f = game.fight;
    printLine(game, f.actorAtKeyboard ? "You run away from " + opponentName : actorName + " runs away.");
    f.turnOver = true;
    // The turn ends with FLED_MARKER left in actorDodge as the record of the run.
    f.actorDodge = FLED_MARKER;
    waitSeconds(game, 1.0f);
}

void runFailed(Game& game, int16_t skillLevel, const std::string& actorName) {
    FightState& f = game.fight;
    const std::size_t which = pickOfThree(game);
    if (f.actorAtKeyboard) {
        const std::array<std::string, 3> lines = {
            "You try to run but are not fast enough, and are knocked over!",
            "You turn to run but a blow knocks you to the ground!",
            "You leap back from the enemy but lose your footing, and are knocked to the ground!"};
        printLine(game, lines[which]);
    } else {
        const std::array<std::string, 3> lines = {actorName + " tries to run but isn't fast enough and is hit!",
                                                  actorName + " attempts to flee but stuffs it up!",
                                                  actorName + " turns to run, but gets knocked over!"};
        printLine(game, lines[which]);
    }
    // As with a failed evade, the dodge is cleared and the turn always ends. Confusion is added
    // only below level 2.
    f.actorDodge = 0;
    f.turnOver = true;
    if (skillLevel < LEVEL_WITHOUT_CONFUSION) {
        f.actorConfusion = wrap16(f.actorConfusion + 1);
    } else {
        printLine(game, "Skill level 2+ -No confusion");
    }
    waitSeconds(game, 1.25f);
}

}  // namespace

void evade(Game& game, int16_t skillLevel) {
    FightState& f = game.fight;
    const PlayerRecord& actor = actorRecord(game);
    const PlayerRecord& opponent = opponentRecord(game);

    // How well the other side keeps the actor within reach.
    int16_t hold =
        wrap16(opponent.totalWeapon + weaponOf(game, opponent, PRIMARY_WEAPON).accuracy + drawBelow(game, ESCAPE_LUCK));
    // Each state scales hold by 0.6, so a dodging and confused opponent with a hold of 100 drops
    // to 60, then 36.
    if (f.opponentDodge > 0) hold = cut(hold, 0.6f);
    if (f.opponentConfusion > 0) hold = cut(hold, 0.6f);

    int16_t escape = wrap16(actor.totalTrickery + actor.totalDodging + drawBelow(game, ESCAPE_LUCK));
    if (f.actorConfusion > 0) escape = cut(escape, 0.6f);
    // Confusion is applied before the dodge boost, and the level bonus is added after both, so it
    // is not scaled. For example, 100 becomes 60, then 72, then 222 at level 4.
    if (f.actorDodge > 0) escape = cut(escape, 1.2f);
    escape = wrap16(escape + levelBonus(skillLevel));

    // The difference is computed in int, so it does not wrap. A tie, such as hold 150 against
    // escape 150, is a success.
    if (hold - escape <= 0) {
        evadeSucceeded(game, skillLevel, actor.name.trimmed(), opponent.name.trimmed());
    } else {
        evadeFailed(game, skillLevel, actor.name.trimmed(), opponent);
    }
}

void runAway(Game& game, int16_t skillLevel) {
    FightState& f = game.fight;
    const PlayerRecord& actor = actorRecord(game);
    const PlayerRecord& opponent = opponentRecord(game);

    int16_t chase =
        wrap16(opponent.totalWeapon + opponent.totalRunning + weaponOf(game, opponent, PRIMARY_WEAPON).accuracy);
    int16_t flight = wrap16(2 * actor.totalRunning + drawBelow(game, ESCAPE_LUCK));
    // Unlike evade, the level bonus is added before the multipliers here, so it is scaled. Running
    // counts twice: a flight of 100 plus 50 is 150, and dodging raises it to 180.
    flight = wrap16(flight + levelBonus(skillLevel));
    if (f.actorDodge > 0) flight = cut(flight, 1.2f);
    if (f.actorConfusion > 0) flight = cut(flight, 0.6f);
    if (f.opponentDodge > 0) chase = cut(chase, 0.6f);
    if (f.opponentConfusion > 0) chase = cut(chase, 0.6f);

    // A tie between chase and flight lets the actor get away.
    if (chase - flight <= 0) {
        runSucceeded(game, actor.name.trimmed(), opponent.name.trimmed());
    } else {
        runFailed(game, skillLevel, actor.name.trimmed());
    }
}

}  // namespace wayfarers
