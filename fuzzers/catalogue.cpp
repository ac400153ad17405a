// The three item catalogues: sized, loaded and every entry described, as start-up and the shops
// use them. Weapon and armour entries have the same shape, so the input serves as all three
// files, or piece 1 and piece 2 (after NUL bytes) serve as the secondary weapons and the armour.
#include "FuzzGame.h"

#include "town/ItemCatalogue.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const std::string primary = input.piece(0);
    const std::string secondary = input.piece(1);
    const std::string armour = input.piece(2);
    FuzzGame g(4, std::string(64, 'x'));
    g.writeFile("core\\weps.txt", primary);
    g.writeFile("core\\weps2.txt", secondary.empty() ? primary : secondary);
    g.writeFile("core\\arm.txt", armour.empty() ? primary : armour);
    const bool loaded = runStep([&] {
        sizeItemTables(*g);
        loadArmourCatalogue(*g);
        loadWeaponCatalogue(*g, 1);
        loadWeaponCatalogue(*g, 2);
    });
    if (!loaded) return 0;
    // Describe a few entries, including numbers past the ends of the tables.
    for (int16_t number : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{15}, int16_t{32767}}) {
        for (int16_t kind = 1; kind <= 3; ++kind) runStep([&] { describeItem(*g, kind, number); });
    }
    return 0;
}
