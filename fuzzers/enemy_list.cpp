// An enemy list as a location names it: the count, the names, and the enemy drawn into record 0.
// Piece 1 of the input (after a NUL byte) is the enemy file every listed name gets.
#include "FuzzGame.h"

#include "base/Numbers.h"
#include "base/Values.h"
#include "wilderness/LocationFiles.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const std::string list = input.piece(0);
    const std::string enemy = input.piece(1);
    FuzzGame g(4, std::string(8, 'x'));
    (*g).locations[2].enemyListFile = "foe\\elist.txt";
    g.writeFile("foe\\elist.txt", list);
    ValueReader in(list);
    int16_t count = 0;
    std::string name;
    if (in.read(count)) {
        for (int k = 0; k < 8 && in.readText(name); ++k) {
            name = rightTrim(name);
            if (!name.empty()) g.writeFile("foe\\" + name, enemy);
        }
    }
    // Draws at the bottom, the middle and the top of the list.
    for (double draw : {0.0, input.draw(size > 0 ? size - 1 : 0), 0.999999}) {
        g.random.setDefault(draw);
        runStep([&] { chooseEnemy(*g, 2); });
    }
    return 0;
}
