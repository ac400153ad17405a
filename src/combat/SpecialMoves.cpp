/*
 * Plays a fight's special moves. specialMoves gets a slot number either from the keyboard menu or
 * from the computer's choice, and useSlot sends the move held in that slot to runAway or evade
 * with the slot's level. Only running and evading change the fight.
 */
#include <string>

#include "game/Console.h"
#include "game/Game.h"
#include "combat/EvadeAndRun.h"
#include "combat/SpecialMoves.h"
#include "game/SkillTable.h"

namespace wayfarers {

namespace {

// Slots are numbered from 1. A slot with no move (number 0 or below) is left out but keeps its
// number, so the listed numbers can have gaps.
void listMoves(Game& game, const SkillSlotRow& slots) {
    printLine(game, "Special moves: ");
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        const SkillSlot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.skillNumber <= 0) continue;
        const SkillRecord& skill = skillEntry(game, slot.skillNumber);
        print(game, "(" + plainNumber(i) + ") - " + skill.name.trimmed() + ", level");
        printNumber(game, slot.skillLevel);
        print(game, " of");
        printNumber(game, skill.maxSkillLevel);
        printLine(game);
    }
    printLine(game);
    printLine(game, "(B)ack to main");
}

// Uses the move held in the slot the player's answer names, if any.
void useSlot(Game& game, const SkillSlot& slot) {
    switch (slot.skillNumber) {
        // Running always ends the turn, so turnOver is set here before runAway is called. Evade
        // decides for itself, and a successful evade at level 3 or more leaves the menu open.
        case SKILL_RUN:
            game.fight.turnOver = true;
            runAway(game, slot.skillLevel);
            break;
        case SKILL_EVADE:
            evade(game, slot.skillLevel);
            break;
        case SKILL_SILENT:
            break;
        default:
            printLine(game, "Not avalible");
            break;
    }
}

}  // namespace

// The keyboard side sees the menu again after each answer until it types b or a move ends the
// turn. The computer side gets one pass, with its slot number turned into the answer text. An
// answer that matches no slot uses nothing.
void specialMoves(Game& game, int16_t computerSlot) {
    while (true) {
        FightState& f = game.fight;
        // The menu is for the keyboard side, unless the computer chose for it (its player gone).
        const bool atKeyboard = f.actorAtKeyboard && computerSlot == 0;
        const SkillSlotRow& slots = game.slots(f.actor);
        std::string answer;
        if (atKeyboard) {
            listMoves(game, slots);
            answer = readTypedLine(game, "", true);
        } else {
            if (game.world.maintenanceMode) pressAnyKey(game);
            answer = numberAsText(computerSlot);
        }
        const std::string lower = lowerCase(answer);
        const long double chosen = numericValue(lower);
        for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
            if (chosen == static_cast<long double>(i)) useSlot(game, slots[static_cast<std::size_t>(i)]);
        }
        if (lower == "b") return;
        if (!atKeyboard || game.fight.turnOver) return;
    }
}

}  // namespace wayfarers
