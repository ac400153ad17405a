// The computer side's turn: score every action, carry out the best, until the turn is over.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

void chooseComputerAction(Game& game);
// Weapon class 1 or 2; at least 1.
int16_t scoreWeaponAttack(Game& game, int16_t weaponClass);
// Skill slot 1..10; only Run and Evade ever score.
int16_t scoreSkill(Game& game, int16_t slot);

}  // namespace wayfarers
