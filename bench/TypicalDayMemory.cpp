// The most memory the program holds during a whole typical day: the release program is played in
// an 80 x 30 pseudo-terminal from the day question to the sleep that saves the day (log-in, the
// stats sheet, a walk to the cave, a hunt and its fight, the level rise, a walk back, the armour
// shop, a walk to the forest, sleep), and its peak resident memory is read when it has ended.
//
// Usage: wayfarers_day_bench      prints "peak KB" on one line; exit status 1 if the day failed
#include <sys/wait.h>

#include <cstdio>

#include "support/PlaySession.h"
#include "support/TestWorld.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

bool playTheDay(PlaySession& s) {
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

}  // namespace

int main() {
    TestWorld world;
    world.writePlayer(3, "Aldric", "secret", [](PlayerRecord& p, SkillSlotRow&) {
        p.level = 1;
        p.experience = 99;
        p.strength = p.combatSkill = p.toughnessSkill = p.dodgeSkill = p.endurance = 250;
        p.health = 120;
        p.timeOfDay = 2100;
    });
    PlaySession s(world.path());
    if (!playTheDay(s)) return 1;
    const int status = s.game().finish();
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the day did not end with the save\n");
        return 1;
    }
    std::printf("%ld\n", s.game().peakKilobytes());
    return 0;
}
