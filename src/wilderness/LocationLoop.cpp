/*
 * Runs the screen of one wilderness location. Each pass redraws the status lines, the description
 * and a menu built from the location record, then reads one line. That line is tried first as a
 * menu word and then against the key of every one of the location's actions, which show a notice,
 * walk a path or play a character encounter loaded from its file. The loop lasts while the player
 * stays put, and countOccurrences also serves the player search of the hunt.
 */
#include "wilderness/LocationLoop.h"

#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "game/RunEnd.h"
#include "wilderness/Hunt.h"
#include "players/PlayerFiles.h"
#include "players/StatsSheet.h"
#include "players/CharacterClock.h"
#include "wilderness/LocationFiles.h"

namespace wayfarers {

namespace {

// The most hours a character can rest at once without sleeping until tomorrow.
constexpr int16_t MOST_REST_HOURS = 10;

// Town and every numbered location count here, so a path or an encounter may lead back to town,
// while locationLoop itself accepts only wilderness locations.
bool isLocationNumber(long long number) { return number >= TOWN && number <= LOCATION_COUNT; }

// The developer's own character is restored at every pass.
void restoreDeveloper(PlayerRecord& p) {
    if (lowerCase(p.name.trimmed()) != "dorvell") return;
    p.gold = 4000;
    p.endurance = 900;
    p.health = 900;
}

void showLocation(Game& game, const LocationRecord& location) {
    const int16_t p = game.world.currentPlayer;
    clearTextWindow(game);
    setColour(game, COLOUR_DARK_GREY);
    showTimeLine(game, p);
    setColour(game, COLOUR_DARK_GREY);
    showHealthBar(game, p);
    setColour(game, COLOUR_DARK_GREY);
    showManaBar(game, p);
    setColour(game, COLOUR_DARK_GREY);
    printLine(game, location.description.trimmed());
    setColour(game, COLOUR_WHITE);
    printLine(game);
}

void showMenu(Game& game, const LocationRecord& location) {
    setColour(game, COLOUR_WHITE);
    // Each menu line appears only when the location allows it, and menuWord checks the same flags,
    // so a word whose line is hidden does nothing.
    if (location.townDistance > 0) printLine(game, "Go to the (T)own");
    if (location.canFight == 1) printLine(game, "(F)ight something");
    if (location.canFightPlayers == 1) printLine(game, "Fight a (P)layer.");
    for (std::size_t a = 1; a <= LOCATION_ACTION_COUNT; ++a) {
        const std::string label = location.actions[a].label.trimmed();
        // An action with an empty label is left off the menu, but its key still works, since
        // locationPass checks only the key.
        if (!label.empty()) printLine(game, label);
    }
    printLine(game, "Show (STATS)");
    if (location.canSleep == 1) printLine(game, "(G)o to sleep (for a while or exit and save)");
}

// Hours of rest: never so many that the day would end, never a negative number that would turn
// the clock back; no rest at all is always possible.
bool restTooLong(const PlayerRecord& p, int16_t hours) {
    if (hours == 0) return false;
    // With the clock at MIDNIGHT less five hours, five hours are refused and four allowed; eleven
    // hours or -1 are refused at any time. The sum is widened to long so a large count cannot wrap
    // round.
    return hours < 0 || hours > MOST_REST_HOURS ||
           static_cast<long>(p.timeOfDay) + static_cast<long>(CLOCK_UNITS_PER_HOUR) * hours >= MIDNIGHT;
}

// "g": sleep until tomorrow (the run ends, saved), or rest for some hours.
void sleepDialogue(Game& game) {
    const std::string answer = readTypedLine(game, "Do you want to rest until tomorrow?", false);
    if (answerYesNo(answer) == 1) {
        endDay("went to sleep", sleepSentence(game));
    }
    int16_t hours = readTypedInt16(game, "How many hours do you want to rest?", false);
    while (restTooLong(game.currentPlayer(), hours)) {
        printLine(game, "That is too long.");
        hours = readTypedInt16(game, "How many hours do you want to rest?", false);
    }
    printLine(game, "You rest.");
    pressAnyKey(game);
    passTime(game, CLOCK_UNITS_PER_HOUR * static_cast<int32_t>(hours), TIME_REST);
}

// The menu words; false when the player walked to town and the pass ends at once.
bool menuWord(Game& game, const LocationRecord& location, const std::string& word) {
    if (word == "g" && location.canSleep == 1) {
        sleepDialogue(game);
    } else if (word == "t" && location.townDistance > 0) {
        // The walk back costs the location's own townDistance in clock units, and returning false
        // ends the loop before any action key is tried.
        passTime(game, location.townDistance, TIME_TRAVEL);
        game.currentPlayer().location = TOWN;
        return false;
    } else if (word == "f" && location.canFight == 1) {
        huntEnemy(game);
    } else if (word == "p" && location.canFightPlayers == 1) {
        challengePlayer(game);
    } else if (word == "stats") {
        showStats(game, game.world.currentPlayer);
    }
    return true;
}

void readNotice(Game& game, const LocationAction& action) {
    setColour(game, COLOUR_DARK_GREY);
    PlayerRecord& p = game.currentPlayer();
    // A notice with no price is shown straight away; a priced one shows its text only once paid.
    if (action.value == 0) {
        printLine(game, action.text.trimmed());
        pressAnyKey(game);
        return;
    }
    printLine(game, "This will cost " + numberText(action.value) + " gold.");
    const std::string answer = readTypedLine(game, "Will you pay?", false);
    if (answerYesNo(answer) != 1) return;
    // Gold must exceed the price, so a player holding exactly the price cannot afford it;
    // declining returns before the key prompt.
    if (p.gold > action.value) {
        p.gold = wrap16(p.gold - action.value);
        printLine(game, action.text.trimmed());
    } else {
        printLine(game, "You cannot afford it.");
    }
    pressAnyKey(game);
}

// A path leads only to a location that exists; a file naming another is reported, not walked.
void walkPath(Game& game, int16_t from, const LocationAction& action) {
    // For a path, the action's value is the destination and its text the travel time, read as a
    // number.
    if (!isLocationNumber(action.value)) {
        showNotice(game, "The path leads nowhere: " + locationFileName(from) + " names location" +
                             numberAsText(action.value) + ".");
        return;
    }
    passTime(game, toInt32(numericValue(action.text.str())), TIME_TRAVEL);
    game.currentPlayer().location = action.value;
}

void useAction(Game& game, int16_t from, const LocationAction& action) {
    const PlayerRecord& p = game.currentPlayer();
    // A maxLevel of 0 lets any level use the action.
    if (action.maxLevel != 0 && p.level > action.maxLevel) {
        setColour(game, COLOUR_DARK_GREY);
        printLine(game, "Your level is too high. You must be level " + numberText(action.maxLevel) + " or under.");
        waitSeconds(game, 0.7f);
        return;
    }
    // The window is inclusive at both ends: opening at 100 for 50 allows times 100 to 150, and 151
    // is refused.
    const int16_t closes = wrap16(action.openFrom + action.openFor);
    if (p.timeOfDay < action.openFrom || p.timeOfDay > closes) {
        setColour(game, COLOUR_DARK_GREY);
        print(game, "You cannot do that at this time. It must be after " + formatTime(action.openFrom) +
                        " and before " + formatTime(closes));
        pressAnyKey(game);
        return;
    }
    switch (action.actionType) {
        case ACTION_NOTICE:
            readNotice(game, action);
            break;
        case ACTION_PATH:
            walkPath(game, from, action);
            break;
        // For an encounter the action's text holds the number of the character file to read; a
        // file that cannot be read ends it with a notice.
        case ACTION_ENCOUNTER:
            if (loadCharacterEncounter(game, toInt16(numericValue(action.text.str())))) meetCharacter(game);
            break;
        default:
            break;
    }
}

// One pass of the screen; false when the pass ended with the walk to town.
bool locationPass(Game& game, int16_t here) {
    restoreDeveloper(game.currentPlayer());
    const LocationRecord& location = game.locations[static_cast<std::size_t>(here)];
    showLocation(game, location);
    showMenu(game, location);
    const std::string typed = readTypedLine(game, "What do you want to do?", false);
    if (!menuWord(game, location, lowerCase(typed))) return false;
    // The actions of this location are all tried, even after one of them has moved the player.
    for (std::size_t a = 1; a <= LOCATION_ACTION_COUNT; ++a) {
        const LocationAction& action = location.actions[a];
        const std::string key = action.key.trimmed();
        // Keys are compared with the line as typed, not lower-cased, so an action key is
        // case-sensitive, and a key equal to a menu word runs after that word's own action.
        if (!key.empty() && key == typed) useAction(game, here, action);
    }
    return true;
}

}  // namespace

void locationLoop(Game& game) {
    const int16_t here = game.currentPlayer().location;
    if (here < FIRST_WILDERNESS_LOCATION || here > LOCATION_COUNT) {
        // A character standing nowhere the world knows finds the way back to town.
        showNotice(game, "You are lost, and find your way back to town.");
        game.currentPlayer().location = TOWN;
        return;
    }
    // All the work is in the condition: the loop ends when a pass returns false or the character's
    // location is no longer the one it started at.
    while (locationPass(game, here) && game.currentPlayer().location == here) {
    }
}

void meetCharacter(Game& game) {
    const CharacterEncounter& encounter = game.encounter;
    PlayerRecord& p = game.currentPlayer();
    setColour(game, encounter.textColour);
    const long double needed = numericValue(encounter.conditionValue.str());
    // Any other conditionKind holds for nobody, so the refusal text is shown.
    const bool holds = (encounter.conditionKind == CONDITION_GOLD_AT_LEAST && p.gold >= needed) ||
                       (encounter.conditionKind == CONDITION_LEVEL_AT_LEAST && p.level >= needed) ||
                       (encounter.conditionKind == CONDITION_LEVEL_AT_MOST && p.level <= needed);
    if (!holds) {
        printLine(game, encounter.refusalText.trimmed());
        pressAnyKey(game);
        return;
    }
    printLine(game, encounter.offerText.trimmed());
    const std::string answer = readTypedLine(game, "", true);
    if (answerYesNo(answer) != 1) return;
    // The destination is read even when the character does not move the player, and checked only
    // when it does.
    const int16_t destination = toInt16(numericValue(encounter.destination.str()));
    // A character who would take the player somewhere that does not exist takes nothing either.
    if (encounter.movesPlayer == 1 && !isLocationNumber(destination)) {
        showNotice(game, "The way leads nowhere: " + characterFileName(encounter.fileNumber) + " names location" +
                             numberAsText(destination) + ".");
        return;
    }
    // The gold condition also charges: needing 50 with 80 gold leaves 30. The charge comes after
    // the destination check, so a bad destination costs nothing.
    if (encounter.conditionKind == CONDITION_GOLD_AT_LEAST) p.gold = wrap16(p.gold - toInt16(needed));
    if (encounter.movesPlayer == 1) p.location = destination;
}

int16_t countOccurrences(std::string_view haystack, std::string_view needle) {
    if (haystack.empty() || needle.empty()) return 0;
    long long count = 0;
    // Each search restarts one place after the last match, so overlapping matches count: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + 1)) {
        ++count;
    }
    return wrap16(count);
}

}  // namespace wayfarers
