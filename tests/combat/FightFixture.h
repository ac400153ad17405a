// A small arena: the player's character in record 1 at the keyboard, an enemy in record 0,
// a catalogue of a few weapons and armours held in memory, and the skill table.
#pragma once

#include <string>

#include "game/Game.h"
#include "game/SkillTable.h"
#include "support/TestGame.h"

namespace wayfarers::testing {

// Weapon numbers of the arena's catalogue (the same in both classes).
enum ArenaWeapon : int16_t { BARE = 0, SWORD = 1, RAPIER = 2, MACE = 3 };
// Armour numbers.
enum ArenaArmour : int16_t { NO_ARMOUR = 0, MAIL = 1 };

// Builds one catalogue weapon; fields not set here keep WeaponRecord's defaults.
inline WeaponRecord arenaWeapon(const char* name, int16_t accuracy, int16_t damage, int16_t defence, int16_t type,
                                int16_t special) {
    WeaponRecord w;
    w.name = name;
    w.accuracy = accuracy;
    w.damage = damage;
    w.defence = defence;
    w.damageType = type;
    w.special = special;
    return w;
}

// Owns a TestGame and gives short access to the hero (record 1), the enemy (record 0) and the
// fight state. Tests derive from it to preset a scene.
struct Arena {
    TestGame t;

    // The default of 2 players is passed to TestGame and gives the records 0 and 1 that hero() and
    // enemy() read.
    explicit Arena(int16_t players = 2) : t(players) {
        Game& g = t.game;
        initSkillTable(g);
        // Both weapon classes get the same four entries in ArenaWeapon order, so a weapon number
        // means the same stats in either hand; only the names differ.
        for (int cls = PRIMARY_WEAPON; cls <= SECONDARY_WEAPON; ++cls) {
            auto& table = g.items.weapons[static_cast<std::size_t>(cls)];
            const bool primary = cls == PRIMARY_WEAPON;
            table = {
                arenaWeapon(primary ? "Fists" : "Kick", 0, 0, 0, DAMAGE_BASHING, 0),
                arenaWeapon(primary ? "Sword" : "Dagger", 50, 60, 0, DAMAGE_CUTTING, 0),
                arenaWeapon(primary ? "Rapier" : "Main gauche", 50, 60, 0, DAMAGE_PIERCING, SPECIAL_KEEPS_EVADE_BONUS),
                arenaWeapon(primary ? "Mace" : "Flail", 50, 60, 0, DAMAGE_BASHING, SPECIAL_CONFUSES)};
        }
        ArmourRecord none;
        none.name = "Skin";
        ArmourRecord mail;
        mail.name = "Mail";
        // Mail's four defence values; Skin keeps ArmourRecord's defaults.
        mail.defence = {0, 10, 20, 30};
        g.items.armours = {none, mail};
        hero().name = "Hero";
        hero().real = 1;
        enemy().name = "Goblin";
        enemy().real = 0;
        for (PlayerRecord* p : {&hero(), &enemy()}) {
            p->endurance = 100;
            p->health = 100;
            p->weapon = SWORD;
            p->secondaryWeapon = SWORD;
        }
        // Every arena starts on the hero's turn; computerActs switches it to the enemy's.
        keyboardActs();
    }

    Game& game() { return t.game; }
    PlayerRecord& hero() { return t.game.player(1); }
    PlayerRecord& enemy() { return t.game.player(0); }
    FightState& fight() { return t.game.fight; }

    // The hero's turn against the enemy.
    void keyboardActs() {
        FightState& f = fight();
        // Resetting to a default FightState clears any dodge, confusion or turnOver left from
        // before.
        f = FightState{};
        f.attackChoice = PRIMARY_WEAPON;
        f.actor = 1;
        f.actorAtKeyboard = true;
        f.opponent = 0;
        f.opponentAtKeyboard = false;
    }
    // The enemy's turn against the hero.
    void computerActs() {
        FightState& f = fight();
        f = FightState{};
        f.attackChoice = PRIMARY_WEAPON;
        f.actor = 0;
        f.actorAtKeyboard = false;
        f.opponent = 1;
        f.opponentAtKeyboard = true;
    }

    void giveSkill(int record, int slot, int16_t skill, int16_t level) {
        // SkillSlot takes the level before the skill, the reverse of this method's argument order.
        t.game.slots(record)[static_cast<std::size_t>(slot)] = SkillSlot{level, skill};
    }

    // Searches the whole window text, not a single row.
    bool shows(const std::string& text) const { return t.windowText().find(text) != std::string::npos; }
};

}  // namespace wayfarers::testing
