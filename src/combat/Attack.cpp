/*
 * Carries out one weapon attack for the side whose turn it is. resolveAttack reads the actor, the
 * opponent and the weapon named by game.fight.attackChoice. It rolls an attack value and a defence
 * value, scales them by the confusion and dodge states kept in game.fight, prints a strength word
 * for each, and then calls hit or miss. hit turns weapon damage into a wound after subtracting the
 * opponent's armour for that damage type and its toughness; wound divides the result by six, may
 * confuse the opponent and lowers its health. Every choice of wording calls coinFlip, and
 * actorAtKeyboard picks second or third person.
 */
#include "combat/Attack.h"

#include <array>
#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "combat/FightSides.h"

namespace wayfarers {

namespace {

// True when drawBelow(game, 2) returns 1. It only picks between two wordings, but it is called
// once per message.
bool coinFlip(Game& game) { return drawBelow(game, 2) == 1; }

// The attack value: weapon accuracy plus the fighting total, times one and a half, raised by up
// to half again by a draw.
int16_t rollAttackValue(Game& game, const PlayerRecord& actor, const WeaponRecord& weapon) {
    // Example: accuracy 30 plus fighting total 50 gives 80; 3 * 80 / 2 is 120; a draw of 0.4 gives
    // 120 * 1.2 = 144, rounded half to even.
    const int16_t base = wrap16(weapon.accuracy + actor.totalWeapon);
    const long double draw = static_cast<long double>(game.io.random.next());
    return toInt16(3.0L * base / 2.0L * (1.0L + draw * 0.5L));
}

void announceAttack(Game& game, const PlayerRecord& actor, const WeaponRecord& weapon) {
    if (game.fight.actorAtKeyboard) {
        print(game, coinFlip(game) ? "You attack with your " : "You strike with the ");
    } else {
        print(game, actor.name.trimmed() + (coinFlip(game) ? " attacks with " : " strikes with "));
    }
    printLine(game, weapon.name.trimmed() + "!");
}

// The defence value: the defender's fighting total, both its weapons' defence, its dodging and
// luck (a draw below 100).
int16_t rollDefenceValue(Game& game, const PlayerRecord& opponent) {
    int16_t defence =
        wrap16(opponent.totalWeapon + weaponOf(game, opponent, PRIMARY_WEAPON).defence + drawBelow(game, 100));
    // The sum is wrapped in two steps, which gives the same result modulo 65536 as wrapping the
    // whole sum once.
    defence = wrap16(weaponOf(game, opponent, SECONDARY_WEAPON).defence + defence + opponent.totalDodging);
    return defence;
}

void miss(Game& game, const PlayerRecord& actor) {
    setColour(game, COLOUR_GREEN);
    if (game.fight.actorAtKeyboard) {
        printLine(game, coinFlip(game) ? "You miss!" : "Your attack misses!");
    } else {
        printLine(game, actor.name.trimmed() + (coinFlip(game) ? " misses!" : "'s strike misses!"));
    }
    waitSeconds(game, 1.0f);
}

void wound(Game& game, const PlayerRecord& actor, PlayerRecord& opponent, const WeaponRecord& weapon, int16_t damage,
           bool confusesOnWound) {
    FightState& f = game.fight;
    setColour(game, COLOUR_WHITE);
    // Integer division: a protected damage of 20 becomes 3, and 5 becomes 0, which still goes
    // through the messages and the confusion checks below.
    damage = static_cast<int16_t>(damage / 6);
    const std::string weaponName = weapon.name.trimmed();
    if (f.actorAtKeyboard) {
        const bool inflict = coinFlip(game);
        print(game, inflict ? "You inflict " : "You deal ");
        printNumber(game, damage);
        print(game, (inflict ? " damage with your " : " damage with the ") + weaponName);
    } else {
        const bool deals = coinFlip(game);
        print(game, actor.name.trimmed() + (deals ? " deals " : " inflicts "));
        printNumber(game, damage);
        print(game, " damage with " + weaponName);
    }
    // With endurance 40, damage 25 ends the line with "!" and damage 20 with ".".
    printLine(game, damage > static_cast<long double>(opponent.endurance) / 2.0L ? "!" : ".");

    // A confusing weapon adds 2 on every wound. Otherwise a blow that does not kill must beat
    // three quarters of endurance or 0.8 of health: with health 30 and endurance 60, damage 25
    // beats about 24 and confuses.
    if (confusesOnWound) {
        f.opponentConfusion = wrap16(f.opponentConfusion + 2);
        printLine(game, "The weapon confuses " + opponent.name.trimmed());
    } else if (damage < opponent.health && (damage > static_cast<long double>(opponent.endurance) * 0.75L ||
                                            damage > static_cast<long double>(opponent.health) * single(0.8f))) {
        f.opponentConfusion = wrap16(f.opponentConfusion + 2);
        printLine(game, opponent.name.trimmed() + " is confused from the heavy blow!");
    }
    // Health is lowered only after the messages and can reach zero or below.
    opponent.health = wrap16(opponent.health - damage);
}

void hit(Game& game, const PlayerRecord& actor, PlayerRecord& opponent, const WeaponRecord& weapon,
         bool confusesOnWound) {
    setColour(game, COLOUR_YELLOW);
    if (game.fight.actorAtKeyboard) {
        printLine(game, coinFlip(game) ? "You hit!" : "Your attack hits!");
    } else {
        printLine(game, coinFlip(game) ? actor.name.trimmed() + " hits!" : std::string("The attack hits!"));
    }
    const int16_t strength = wrap16(weapon.damage + actor.totalWeapon);
    const long double draw = static_cast<long double>(game.io.random.next());
    // Example: strength 100 and a draw of 0.5 give 137.5, rounded down to 137.
    int16_t damage = floorToInt16(strength * (1.25L + draw * 0.25L));
    const int16_t protection = wrap16(armourDefence(game, opponent, weapon.damageType) + opponent.totalToughness);
    // Protection is taken off the rolled damage, so only a positive remainder wounds; zero or less
    // prints the ineffective line.
    damage = wrap16(damage - protection);
    flushKeys(game);
    waitSeconds(game, 1.0f);
    if (damage > 0) {
        wound(game, actor, opponent, weapon, damage, confusesOnWound);
    } else {
        setColour(game, COLOUR_WHITE);
        printLine(game, game.fight.actorAtKeyboard ? "Your strike is ineffective!" : "The strike is ineffective!");
    }
    flushKeys(game);
    waitSeconds(game, 1.0f);
}

}  // namespace

void resolveAttack(Game& game) {
    FightState& f = game.fight;
    const PlayerRecord& actor = actorRecord(game);
    PlayerRecord& opponent = opponentRecord(game);
    const WeaponRecord& weapon = weaponOf(game, actor, f.attackChoice);

    setColour(game, COLOUR_YELLOW);
    int16_t attack = rollAttackValue(game, actor, weapon);
    const bool confusesOnWound = weapon.special == SPECIAL_CONFUSES;
    if (weapon.special != SPECIAL_KEEPS_EVADE_BONUS) f.actorDodge = 0;  // attacking gives up the evade bonus
    announceAttack(game, actor, weapon);
    int16_t defence = rollDefenceValue(game, opponent);
    // The multipliers use the exact single-precision factors and round down: an attack of 150
    // under confusion becomes 90; a defence of 100 with dodge and confusion becomes 120, then 72.
    if (f.actorConfusion > 0) attack = floorToInt16(attack * single(0.6f));
    if (f.opponentDodge > 0) defence = floorToInt16(defence * single(1.2f));
    if (f.opponentConfusion > 0) defence = floorToInt16(defence * single(0.6f));
    // Only the attack is clamped to zero; a defence can stay negative, and describeStrength then
    // shows its first word.
    if (attack < 0) attack = 0;

    flushKeys(game);
    waitSeconds(game, 0.75f);
    setColour(game, COLOUR_WHITE);
    print(game, "Attack : ");
    describeStrength(game, attack);
    waitSeconds(game, 0.75f);
    print(game, "Defence: ");
    describeStrength(game, defence);
    waitSeconds(game, 0.3f);

    // A tie goes to the defender, because the attack must be strictly greater.
    if (attack > defence) {
        hit(game, actor, opponent, weapon, confusesOnWound);
    } else {
        miss(game, actor);
    }
}

void describeStrength(Game& game, int16_t value) {
    static constexpr std::array<const char*, 14> words = {"USELESS!",
                                                          "*Incredibly weak",
                                                          "*Very weak",
                                                          "*Weak",
                                                          "**Below average",
                                                          "**Average",
                                                          "**Above average",
                                                          "***Strong",
                                                          "***Very Strong",
                                                          "***Incredibly strong",
                                                          "****Amazing!",
                                                          "****Very amazing!",
                                                          "****Incredibly amazing!",
                                                          "*****ABSOLUTLY UNBELIVABLE!*****"};
    // Below 200 the first word, then one word per hundred, and 1400 or more the last.
    int row = value < 200 ? 0 : value / 100 - 1;
    // Values of 1500 and above would index past the 14 words. For example, 32767 gives 326, which
    // is held to 13.
    if (row > 13) row = 13;
    printLine(game, words[static_cast<std::size_t>(row)]);
}

}  // namespace wayfarers
