// What the fight reads of its two sides: the records, their weapons by class and their armour.
#pragma once

#include <cstdint>
#include <string>

#include "game/Game.h"

namespace wayfarers {

inline PlayerRecord& actorRecord(Game& game) { return game.player(game.fight.actor); }
inline PlayerRecord& opponentRecord(Game& game) { return game.player(game.fight.opponent); }

// A combatant's primary or secondary weapon; a number outside the table reads as entry 0.
inline const WeaponRecord& weaponOf(const Game& game, const PlayerRecord& who, int weaponClass) {
    return game.items.weapon(weaponClass, weaponClass == SECONDARY_WEAPON ? who.secondaryWeapon : who.weapon);
}

// The defence of a combatant's armour against a damage type; a type other than bashing,
// cutting or piercing meets no armour.
inline int16_t armourDefence(const Game& game, const PlayerRecord& who, int damageType) {
    if (damageType < DAMAGE_BASHING || damageType > DAMAGE_PIERCING) return 0;
    return game.items.armour(who.armour).defence[static_cast<std::size_t>(damageType)];
}

// A clan's name as the fight and the challenge show it; a clan number outside the table has none.
inline std::string clanName(const Game& game, int16_t clan) {
    if (clan < 0 || clan > CLAN_COUNT) return "";
    return game.clans[static_cast<std::size_t>(clan)].name.trimmed();
}

}  // namespace wayfarers
