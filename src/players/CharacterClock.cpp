#include "players/CharacterClock.h"

#include <cmath>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "game/RunEnd.h"
#include "players/LevelUp.h"

namespace wayfarers {

namespace {

// Each whole hour walked meets a wandering event when a draw below 100 comes out above this:
// nine times in a hundred.
constexpr long long WANDERING_EVENT_ABOVE = 90;
// What the wandering events give: the healing pool's health and mana, the enhancer's stat points
// (twice over for a wise choice).
constexpr int16_t HEALING_POOL_GIFT = 50;
constexpr int16_t ENHANCER_GIFT = 10;

// Adds a real amount to a 16-bit field, storing the sum rounded halves to even.
void addTo(int16_t& field, long double amount) { field = toInt16(static_cast<long double>(field) + amount); }

// The clock moves on by a real amount. A time past what the clock can hold stops it at the
// largest time, which is still past midnight, rather than letting it jump back to before the
// day began.
void advanceClock(int16_t& timeOfDay, long double amount) {
    const long double later = static_cast<long double>(timeOfDay) + amount;
    timeOfDay = later > static_cast<long double>(LATEST_TIME) ? LATEST_TIME : toInt16(later);
}

void rest(PlayerRecord& p, int32_t amount) {
    const long double units = static_cast<long double>(amount);
    advanceClock(p.timeOfDay, units);
    // Each full hour gives back a sixth of the maximum health and half of the maximum mana.
    addTo(p.health, intFloor(units * static_cast<long double>(p.endurance) / 600.0L));
    addTo(p.mana, intFloor(units * static_cast<long double>(p.magic) / 200.0L));
}

// Walking: a good running total shortens the way; every whole hour of the nominal distance
// may bring a wandering event.
void travel(Game& game, int32_t amount) {
    PlayerRecord& p = game.currentPlayer();
    // A character without any running still walks, at the slowest pace, so the clock stays sound.
    const long double running = p.totalRunning > 0 ? static_cast<long double>(p.totalRunning) : 1.0L;
    advanceClock(p.timeOfDay, intFloor(static_cast<long double>(amount) * 100.0L / running));
    const long long hours = static_cast<long long>(intFloor(static_cast<long double>(amount) / CLOCK_UNITS_PER_HOUR));
    for (long long hour = 0; hour < hours; ++hour) {
        if (drawBelow(game, 100) > WANDERING_EVENT_ABOVE) {
            if (drawBelow(game, 2) == 1) {
                healingPool(game);
            } else {
                oldEnhancer(game);
            }
        }
    }
}

// Still on the road after midnight: the guards carry the character off to the forest on the
// next day, and the day ends (the run saves everything).
void midnightPunishment(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    p.timeOfDay = wrap16(p.timeOfDay - MIDNIGHT);
    p.playerDay = wrap16(p.playerDay + 1);
    p.location = FOREST;
    clearTextWindow(game);
    setColour(game, COLOUR_RED);
    printLine(game, "You have stayed up past midnight. As your weapons, armour and equipment");
    printLine(game, "become pumpkins the guards of Kouranga spring from somewhere that you are sure");
    printLine(game, "they all cannot fit in. They grab you and throw you into their bag.");
    pressAnyKey(game);
    endDay("stayed up past midnight");
}

}  // namespace

void passTime(Game& game, int32_t amount, int16_t kind) {
    PlayerRecord& p = game.currentPlayer();
    switch (kind) {
        case TIME_REST:
            rest(p, amount);
            break;
        case TIME_TRAVEL:
            travel(game, amount);
            break;
        case TIME_HUNT:
        case TIME_TREATMENT:
            advanceClock(p.timeOfDay, static_cast<long double>(amount));
            break;
        default:
            break;
    }
    if (kind == TIME_TRAVEL && game.currentPlayer().timeOfDay > MIDNIGHT) midnightPunishment(game);
    settleCharacter(game, game.world.currentPlayer);
}

std::string sleepSentence(Game& game) {
    const PlayerRecord& p = game.currentPlayer();
    const bool rested = p.health == p.endurance;
    const char* first = "You lie down and fall asleep.";
    const char* second = "You fall asleep.";
    if (static_cast<long double>(p.health) <= static_cast<long double>(p.endurance) / 3.0L) {
        first = "You lie down and try to ignore the terrible pain in your body.";
        second = "Sleep is painful but you manage to release your grip on conciousness.";
    } else if (rested && p.clan != CLAN_JOHAP) {
        first = "You fall quickly and easily into a restful sleep.";
        second = "You fall asleep in minutes, feeling peaceful and content.";
    } else if (rested) {
        first = "You fall easily into a restful sleep, and you feel Johap smiling on you.";
        second = "You thank Johap for your good condition and fall happily to sleep.";
    } else if (p.clan == CLAN_JOHAP && drawBelow(game, 2) == 1) {
        first = "You go to sleep, thanking Johap for another day.";
        second = "You rest, silently sending a thanks to Johap for another glorious day.";
    } else if (p.timeOfDay < 1600) {
        first = "It is very early, but you fall asleep easily.";
        second = "Sleep consumes you, pulling you from the day.";
    } else if (p.timeOfDay > 2000) {
        first = "You fall asleep, tired after a long day.";
        second = "You fall asleep, thinking of all the day's events.";
    }
    return drawBelow(game, 2) == 1 ? first : second;
}

void healingPool(Game& game) {
    const int16_t p = game.world.currentPlayer;
    setColour(game, COLOUR_GREEN);
    clearTextWindow(game);
    showTimeLine(game, p);
    showHealthBar(game, p);
    setColour(game, COLOUR_GREEN);
    printLine(game, "You come accross a puddle of green liquid - a healing pool. You drink");
    printLine(game, "and gain some health and mana");
    waitSeconds(game, 0.5f);
    PlayerRecord& player = game.player(p);
    player.health = wrap16(player.health + HEALING_POOL_GIFT);
    player.mana = wrap16(player.mana + HEALING_POOL_GIFT);
    settleCharacter(game, p);
    showHealthBar(game, p);
    showManaBar(game, p);
    setColour(game, COLOUR_GREEN);
    pressAnyKey(game);
}

void oldEnhancer(Game& game) {
    const int16_t p = game.world.currentPlayer;
    setColour(game, COLOUR_BROWN);
    printLine(game, "While travelling, you come accross an old enhancer. ");
    printLine(game, "He looks old, ragged and feeble, but there is strength radiating from him.");
    setColour(game, COLOUR_GREEN);
    print(game, "\"Think of a property, a strength you want stronger!\"");
    setColour(game, COLOUR_BROWN);
    printLine(game, " He tells you.");
    printLine(game, "Choose a stat:");
    const PlayerRecord& player = game.player(p);
    const struct {
        const char* label;
        int16_t value;
    } stats[] = {{"(1) - Strength     (", player.strength},
                 {"(2) - Intelligence (", player.intelligence},
                 {"(3) - Agility      (", player.agility},
                 {"(4) - Endurance    (", player.endurance},
                 {"(5) - Magic        (", player.magic}};
    for (const auto& stat : stats) {
        print(game, stat.label);
        printNumber(game, stat.value);
        printLine(game, ")");
    }
    int16_t choice = readTypedInt16(game, "", true);
    if (choice < STAT_STRENGTH || choice > STAT_MAGIC) choice = STAT_MAGIC;
    raiseStat(game, p, ENHANCER_GIFT, choice);
    setColour(game, COLOUR_GREEN);
    if (choice == STAT_INTELLIGENCE || choice == STAT_AGILITY) {
        print(game, "\"A wise choice, yes..  very wise.. deserves more...\"");
        raiseStat(game, p, ENHANCER_GIFT, choice);
    } else {
        print(game, "\"You are wise not, I see... only a little for you...\"");
    }
    setColour(game, COLOUR_BROWN);
    printLine(game, "The man mutters as he walks off into the distance. ");
    waitSeconds(game, 0.25f);
    printLine(game, "You try to follow but he is walking fast, very fast... In a moment he is gone.");
    setColour(game, COLOUR_DARK_GREY);
    pressAnyKey(game);
}

}  // namespace wayfarers
