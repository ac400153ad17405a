#include "wilderness/LocationFiles.h"

#include <string>

#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "game/StartupFiles.h"
#include "base/FileNames.h"
#include "base/Numbers.h"
#include "base/Values.h"
#include "players/PlayerFiles.h"

namespace wayfarers {

std::string locationFileName(int16_t location) { return "core\\loc\\loc" + plainNumber(location) + ".txt"; }

std::string characterFileName(int16_t number) { return "core\\loc\\ch" + plainNumber(number) + ".txt"; }

void showNotice(Game& game, const std::string& text) {
    printLine(game, text);
    printLine(game);
    pressAnyKey(game);
}

namespace {

// An action's eight values come in the file as type, label, text, value, key, window start,
// window length and level limit: the key follows the value.
void readAction(ValueReader& in, LocationAction& action) {
    in.read(action.actionType);
    in.read(action.label);
    in.read(action.text);
    in.read(action.value);
    in.read(action.key);
    in.read(action.openFrom);
    in.read(action.openFor);
    in.read(action.maxLevel);
}

// A missing file, or a value past the end of a short one, leaves the record as it was.
// A location file that exists but cannot be read refuses the world at start-up, rather than
// leaving a place with no way back to town or to sleep.
void loadLocation(Game& game, int16_t number) {
    const auto contents = readStartupFile(game, locationFileName(number));
    if (!contents) return;
    ValueReader in(*contents);
    LocationRecord& location = game.locations[static_cast<std::size_t>(number)];
    in.read(location.spareNumber);
    in.read(location.spareText);
    in.read(location.description);
    in.read(location.townDistance);
    in.read(location.canSleep);
    in.read(location.canFight);
    in.read(location.canFightPlayers);
    in.read(location.enemyListFile);
    for (std::size_t a = 1; a <= LOCATION_ACTION_COUNT; ++a) readAction(in, location.actions[a]);
}

// Nothing to fight: one line naming what is wrong.
bool nothingToFight(Game& game, const std::string& reason) {
    showNotice(game, "Nothing to hunt: " + reason);
    return false;
}

}  // namespace

void loadLocations(Game& game) {
    for (int16_t number = FIRST_WILDERNESS_LOCATION; number <= LOCATION_COUNT; ++number) loadLocation(game, number);
}

bool loadCharacterEncounter(Game& game, int16_t number) {
    const std::string fileName = characterFileName(number);
    const auto contents = game.io.files.read(fileName);
    if (!contents) {
        showNotice(game, "Nobody is here to meet: " + fileName + " cannot be read.");
        return false;
    }
    // A fresh record, so that nothing of an earlier encounter survives a short file.
    CharacterEncounter& encounter = game.encounter;
    encounter = CharacterEncounter{};
    ValueReader in(*contents);
    in.read(encounter.offerText);
    in.read(encounter.refusalText);
    in.read(encounter.spareText);
    in.read(encounter.conditionKind);
    in.read(encounter.conditionValue);
    in.read(encounter.textColour);
    in.read(encounter.movesPlayer);
    in.read(encounter.destination);
    encounter.fileNumber = number;
    return true;
}

bool chooseEnemy(Game& game, int16_t location) {
    if (location < FIRST_WILDERNESS_LOCATION || location > LOCATION_COUNT) {
        return nothingToFight(game, "location" + numberAsText(location) + " has no enemy list.");
    }
    const std::string listName = game.locations[static_cast<std::size_t>(location)].enemyListFile.trimmed();
    if (listName.empty()) return nothingToFight(game, locationFileName(location) + " names no enemy list.");
    const auto contents = game.io.files.read(listName);
    if (!contents) return nothingToFight(game, "the enemy list " + listName + " cannot be read.");
    ValueReader in(*contents);
    int16_t count = 0;
    if (!in.read(count) || count <= 0) return nothingToFight(game, "the enemy list " + listName + " names no enemies.");

    const long double draw = drawBelow(game, count);
    const int chosen = static_cast<int>(draw) + 1;
    std::string name;
    for (int k = 1; k <= chosen; ++k) {
        if (!in.readText(name)) {
            return nothingToFight(game, "the enemy list " + listName + " names fewer enemies than it counts.");
        }
    }
    name = rightTrim(name);
    if (!staysInsideFolder(name)) {
        return nothingToFight(game, listName + " names \"" + name + "\", outside the foe folder.");
    }
    const std::string enemyFile = "foe\\" + name;
    if (!game.io.files.exists(enemyFile)) {
        return nothingToFight(game, "the enemy file " + enemyFile + " cannot be read.");
    }
    loadPlayer(game, 0, enemyFile);
    if (game.world.maintenanceMode) savePlayer(game, 0, enemyFile);
    return true;
}

}  // namespace wayfarers
