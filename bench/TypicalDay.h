// The typical day the benchmarks play in a pseudo-terminal, as the end-to-end tests play it: a
// seasoned character logs in after a missed night, looks at the stats sheet, walks to the cave,
// hunts, fights and rises a level, walks back, buys armour, walks to the forest and sleeps.
#pragma once

#include <cstdio>

#include "support/PlaySession.h"
#include "support/TestWorld.h"

namespace wayfarers::bench {

// Player 3 of the typical day, with the password "secret".
inline void writeTypicalCharacter(testing::TestWorld& world) {
    world.writePlayer(3, "Aldric", "secret", [](PlayerRecord& p, SkillSlotRow&) {
        p.level = 1;
        p.experience = 99;
        p.strength = p.combatSkill = p.toughnessSkill = p.dodgeSkill = p.endurance = 250;
        p.health = 120;
        p.timeOfDay = 2100;
    });
}

// Plays the day from the title to the sleep's last key; false (and why, on standard error) when
// the game did not go as the day expects.
inline bool playTheDay(testing::PlaySession& s) {
    const char* const menu = "What do you want to do?";
    auto ok = [](const ::testing::AssertionResult& r) {
        if (!r) std::fprintf(stderr, "%s\n", r.message());
        return static_cast<bool>(r);
    };
    return ok(s.press("Press Z to skip intro", "x")) && ok(s.answer("Increase day by one?", "yes")) &&
           ok(s.answer("Choose player number", "3")) && ok(s.answer("Enter password", "secret")) &&
           ok(s.answer("Do you want to change your password", "no")) && ok(s.answer("(N)ew player", "l")) &&
           ok(s.playUntil(menu)) && ok(s.answer(menu, "c")) && ok(s.playUntil(menu)) && ok(s.answer(menu, "f")) &&
           ok(s.playUntil(menu)) && ok(s.answer(menu, "t")) && ok(s.playUntil(menu)) && ok(s.answer(menu, "a")) &&
           ok(s.playUntil(menu)) && ok(s.answer(menu, "b")) && ok(s.answer("?", "1")) &&
           ok(s.answer("More (I)nfo or Buy it?", "b")) && ok(s.playUntil(menu)) && ok(s.answer(menu, "t")) &&
           ok(s.playUntil(menu)) && ok(s.answer(menu, "f")) && ok(s.playUntil(menu)) && ok(s.answer(menu, "g")) &&
           ok(s.answer("Do you want to rest until tomorrow?", "yes")) && ok(s.press("Press any key.", " "));
}

}  // namespace wayfarers::bench
