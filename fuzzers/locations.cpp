// The location files core\loc\loc2..13.txt, and an enemy drawn from each location's list. The
// input is every location file; piece 1 is written as every enemy list the locations name, and
// piece 2 as every enemy file that list names.
#include "FuzzGame.h"

#include "base/Numbers.h"
#include "base/Values.h"
#include "wilderness/LocationFiles.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

namespace {

// The enemy names of a list, as the game counts them: a count, then one name per value.
void writeListedEnemies(FuzzGame& g, const std::string& list, const std::string& enemy) {
    ValueReader in(list);
    int16_t count = 0;
    if (!in.read(count)) return;
    std::string name;
    for (int k = 0; k < 8 && in.readText(name); ++k) {
        name = rightTrim(name);
        if (!name.empty()) g.writeFile("foe\\" + name, enemy);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    FuzzGame g(4, std::string(64, 'x'));
    g.random.setDefault(input.draw(0));
    const std::string location = input.piece(0);
    for (int n = 2; n <= LOCATION_COUNT; ++n) g.writeFile("core\\loc\\loc" + std::to_string(n) + ".txt", location);
    if (!runStep([&] { loadLocations(*g); })) return 0;

    const std::string list = input.piece(1);
    const std::string enemy = input.piece(2);
    for (int16_t n = 2; n <= LOCATION_COUNT; ++n) {
        const std::string listName = (*g).locations[static_cast<std::size_t>(n)].enemyListFile.trimmed();
        if (!listName.empty() && g.writeFile(listName, list)) writeListedEnemies(g, list, enemy);
        runStep([&] { chooseEnemy(*g, n); });
    }
    return 0;
}
