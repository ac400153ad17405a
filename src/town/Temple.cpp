// The healing temple of Kumbyargaha: healing bought with gold, and prayer on even days.
#include "town/Temple.h"

#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "players/LevelUp.h"
#include "players/CharacterClock.h"

namespace wayfarers {

namespace {

// Redrawn on every pass of the temple loop, so the gold shown reflects any healing or offering
// just paid.
void showTempleMenu(Game& game) {
    printLine(game, std::string(47, '='));
    printLine(game, "The Healing Temple.");
    printLine(game, "You have " + numberText(game.currentPlayer().gold) + " gold.");
    printLine(game, "(R)ecieve healing");
    printLine(game, "(P)ray to Kumbyargaha");
    printLine(game, "Return to (T)own");
}

// Picks one of four refusals by the draw: up to 2, up to 5, up to 8, or above.
void refuseHealing(Game& game) {
    const long double k = drawBelow(game, 10);
    if (k <= 2) {
        printLine(game, "You don't have that much. Don't try and fool me.");
    } else if (k <= 5) {
        printLine(game, "You can't afford it, stupid.");
    } else if (k <= 8) {
        printLine(game, "Where did you learn to count? You DON'T HAVE THAT MUCH!");
    } else {
        printLine(game, "The healer closes his eyes, hums deeply, and says... \"You can't afford it!\"");
    }
}

void receiveHealing(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    clearTextWindow(game);
    printLine(game, "You have " + numberText(p.gold) + " gold, and " + numberText(p.health) + " hp of " +
                        numberText(p.endurance));
    int16_t amount = readTypedInt16(game, "How much are you willing to spend?", false);
    // A negative amount would be paid to the player: it buys nothing, like no gold at all.
    if (amount < 0) amount = 0;
    if (p.gold < amount) {
        refuseHealing(game);
        return;
    }
    const long double spent = amount;
    // Healing is the gold spent plus a personality share of it, floored: spending 100 gold with a
    // total personality of 40 gives 100 + 100 × 40 / 400 = 110 health points.
    const long double healed = intFloor(spent + spent * static_cast<long double>(p.totalPersonality) / 400.0L);
    if (!(healed > 0)) {
        printLine(game, "You won't any healing for that.");
        return;
    }
    // More healing than a 16-bit figure holds is lost above the cap anyway.
    const int16_t health = healed > INT16_MAX ? int16_t{INT16_MAX} : static_cast<int16_t>(healed);
    // The player's health and gold are both changed before settleCharacter is called, so it works
    // on the new values.
    p.health = addCapped16(p.health, health);
    p.gold = wrap16(p.gold - amount);
    settleCharacter(game, game.world.currentPlayer);
    // Time passes at twice the health actually granted, so a capped amount also caps the time.
    passTime(game, 2 * static_cast<int32_t>(health), TIME_TREATMENT);
    printLine(game, "The healer agrees to heal around " + numberText(health) +
                        " health points and puts Bloodbranch over you.");
    printLine(game, "slowly your wounds heal.");
}

void pray(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    // Prayer is only answered on even days; on odd days nothing is asked or taken.
    if (game.world.currentDay % 2 != 0) {
        printLine(game, "Kumbyargaha has more important things than to answer at the moment.");
        return;
    }
    clearTextWindow(game);
    printLine(game, "you pray to Kumbyargaha, who asks for gold.");
    const int16_t amount = readTypedInt16(game, "How much will you pay?", false);
    if (amount > p.gold) {
        // Claiming more gold than the player holds costs 15% of health, floored (20 becomes 17),
        // and takes no gold.
        p.health = floorToInt16(static_cast<long double>(p.health) * single(0.85f));
        printLine(game, "You don't have that much. For lying you have been punished by lightning.");
        return;
    }
    // An offer below nothing is taken as nothing: it never adds to the player's gold.
    if (amount > 0) p.gold = wrap16(p.gold - amount);
    // The offering must reach 100 gold per level: a level 3 player needs 300. At level 0 every
    // offering is refused, and gold already paid is kept either way.
    if (amount < 0 || amount < p.level * 100 || p.level == 0) {
        printLine(game, "Kumbyargaha is not happy at your tiny donation, which melts in your hand.");
    } else {
        printLine(game, "Your donation is sufficent. As it melts, you feel the joy of Gum'eebar upon you.");
    }
}

}  // namespace

void healingTemple(Game& game) {
    clearTextWindow(game);
    setColour(game, COLOUR_LIGHT_GREEN);
    printLine(game, "You enter the healing temple. A huge statue of Kumbyargaha glooms over you.");
    while (true) {
        showTempleMenu(game);
        // The answer is lower-cased, so "T", "R" and "P" work as well.
        const std::string answer = lowerCase(readTypedLine(game, "What do you want to do?", false));
        // Only "t" leaves the temple; any other answer, known or not, waits a second and shows the
        // menu again.
        if (answer == "t") return;
        if (answer == "r") {
            receiveHealing(game);
        } else if (answer == "p") {
            pray(game);
        }
        waitSeconds(game, 1);
    }
}

}  // namespace wayfarers
