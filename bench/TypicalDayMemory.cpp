// The most memory the program holds during a whole typical day: the release program is played in
// an 80 x 30 pseudo-terminal from the day question to the sleep that saves the day (log-in, the
// stats sheet, a walk to the cave, a hunt and its fight, the level rise, a walk back, the armour
// shop, a walk to the forest, sleep), and its peak resident memory is read when it has ended.
//
// Usage: wayfarers_day_bench      prints "peak KB" on one line; exit status 1 if the day failed
#include <sys/wait.h>

#include <cstdio>

#include "TypicalDay.h"

using namespace wayfarers;
using namespace wayfarers::testing;

int main() {
    TestWorld world;
    bench::writeTypicalCharacter(world);
    PlaySession s(world.path());
    if (!bench::playTheDay(s)) return 1;
    const int status = s.game().finish();
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the day did not end with the save\n");
        return 1;
    }
    std::printf("%ld\n", s.game().peakKilobytes());
    return 0;
}
