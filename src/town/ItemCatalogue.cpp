#include "town/ItemCatalogue.h"

#include <optional>
#include <string>
#include <vector>

#include "game/Console.h"
#include "game/Game.h"
#include "game/RunEnd.h"
#include "base/Values.h"

namespace wayfarers {

namespace {

constexpr std::string_view ARMOUR_FILE = "core\\arm.txt";

std::string_view weaponFile(int16_t weaponClass) {
    return weaponClass == SECONDARY_WEAPON ? "core\\weps2.txt" : "core\\weps.txt";
}

// Reads one catalogue file value by value. The catalogue is the world's own data: a file that
// is missing, short or holds a word where a number belongs would leave the shops and fights
// with nonsense, so the first fault found is kept and start-up refuses the world with it.
class CatalogueReader {
public:
    CatalogueReader(std::string_view fileName, std::string content)
        : fileName_(fileName), reader_(std::move(content)) {}

    bool failed() const { return !fault_.empty(); }
    const std::string& fault() const { return fault_; }

    void fail(const std::string& problem) {
        if (fault_.empty()) fault_ = std::string(fileName_) + ": " + problem;
    }

    // The entry count at the head of the file: at least 1, since entry 0 stands for nothing equipped.
    int16_t count() {
        const int16_t n = number([] { return std::string("the entry count"); });
        if (!failed() && n < 1) fail("the entry count is " + std::to_string(n) + "; at least 1 entry is needed");
        return failed() ? int16_t{0} : n;
    }

    void text(std::string& out, int entry, std::string_view field) {
        if (failed()) return;
        if (!reader_.readText(out)) fail(endMessage(entry, field));
    }

    int16_t number(int entry, std::string_view field) {
        return number([&] { return "the " + std::string(field) + " of entry " + std::to_string(entry); });
    }

private:
    std::string endMessage(int entry, std::string_view field) const {
        return "the file ends before the " + std::string(field) + " of entry " + std::to_string(entry);
    }

    // `what` names the number for a fault; it is put into words only when there is one.
    template <typename Naming>
    int16_t number(Naming what) {
        if (failed()) return 0;
        std::string value;
        if (!reader_.readText(value)) {
            fail("the file ends before " + what());
            return 0;
        }
        const auto parsed = wholeNumber(value);
        if (!parsed) {
            fail("line " + std::to_string(reader_.lastLine()) + ": " + what() + " is \"" + value +
                 "\", not a whole number from -32768 to 32767");
            return 0;
        }
        return *parsed;
    }

    // A sign, digits and nothing but blanks after them.
    static std::optional<int16_t> wholeNumber(std::string_view text) {
        std::size_t i = 0;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t digitsStart = i;
        long value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            if (value > 32768) return std::nullopt;
            ++i;
        }
        if (i == digitsStart) return std::nullopt;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i != text.size()) return std::nullopt;
        if (text[0] == '-') value = -value;
        if (value > 32767) return std::nullopt;
        return static_cast<int16_t>(value);
    }

    std::string_view fileName_;
    ValueReader reader_;
    std::string fault_;
};

CatalogueReader openCatalogue(Game& game, std::string_view fileName) {
    auto content = game.io.files.read(fileName);
    if (!content) refuseWorld(std::string(fileName) + ": the file is missing or cannot be read");
    return CatalogueReader(fileName, std::move(*content));
}

// One weapon entry in file order: name, description, accuracy, damage, defence, type, special, value.
WeaponRecord readWeapon(CatalogueReader& in, int entry) {
    WeaponRecord w;
    std::string name;
    std::string description;
    in.text(name, entry, "name");
    in.text(description, entry, "description");
    w.name = name;
    w.description = description;
    w.accuracy = in.number(entry, "accuracy");
    w.damage = in.number(entry, "damage");
    w.defence = in.number(entry, "defence");
    w.damageType = in.number(entry, "damage type");
    w.special = in.number(entry, "special");
    w.value = in.number(entry, "value");
    return w;
}

// One armour entry in file order: name, description, the three defences, type, special, value.
ArmourRecord readArmour(CatalogueReader& in, int entry) {
    ArmourRecord a;
    std::string name;
    std::string description;
    in.text(name, entry, "name");
    in.text(description, entry, "description");
    a.name = name;
    a.description = description;
    a.defence[DAMAGE_BASHING] = in.number(entry, "defence against bashing");
    a.defence[DAMAGE_CUTTING] = in.number(entry, "defence against cutting");
    a.defence[DAMAGE_PIERCING] = in.number(entry, "defence against piercing");
    a.armourType = in.number(entry, "armour type");
    a.special = in.number(entry, "special");
    a.value = in.number(entry, "value");
    return a;
}

std::vector<WeaponRecord> readWeaponFile(Game& game, int16_t weaponClass) {
    CatalogueReader in = openCatalogue(game, weaponFile(weaponClass));
    std::vector<WeaponRecord> entries(static_cast<std::size_t>(in.count()));
    for (std::size_t i = 0; i < entries.size() && !in.failed(); ++i) entries[i] = readWeapon(in, static_cast<int>(i));
    if (in.failed()) refuseWorld(in.fault());
    return entries;
}

std::vector<ArmourRecord> readArmourFile(Game& game) {
    CatalogueReader in = openCatalogue(game, ARMOUR_FILE);
    std::vector<ArmourRecord> entries(static_cast<std::size_t>(in.count()));
    for (std::size_t i = 0; i < entries.size() && !in.failed(); ++i) entries[i] = readArmour(in, static_cast<int>(i));
    if (in.failed()) refuseWorld(in.fault());
    return entries;
}

}  // namespace

// The three files are read whole here, before anything of the world is written, so a broken
// catalogue stops the run with its file named instead of surfacing later in a shop or a fight.
void sizeItemTables(Game& game) {
    const std::size_t primaries = readWeaponFile(game, PRIMARY_WEAPON).size();
    const std::size_t secondaries = readWeaponFile(game, SECONDARY_WEAPON).size();
    const std::size_t weaponNumbers = primaries > secondaries ? primaries : secondaries;
    game.items.weapons[0].clear();
    game.items.weapons[PRIMARY_WEAPON].assign(weaponNumbers, WeaponRecord{});
    game.items.weapons[SECONDARY_WEAPON].assign(weaponNumbers, WeaponRecord{});
    game.items.armours.assign(readArmourFile(game).size(), ArmourRecord{});
}

void loadArmourCatalogue(Game& game) {
    const auto entries = readArmourFile(game);
    auto& table = game.items.armours;
    for (std::size_t i = 0; i < entries.size() && i < table.size(); ++i) table[i] = entries[i];
}

void loadWeaponCatalogue(Game& game, int16_t weaponClass) {
    if (weaponClass < PRIMARY_WEAPON || weaponClass > SECONDARY_WEAPON) return;
    const auto entries = readWeaponFile(game, weaponClass);
    auto& table = game.items.weapons[static_cast<std::size_t>(weaponClass)];
    for (std::size_t i = 0; i < entries.size() && i < table.size(); ++i) table[i] = entries[i];
}

namespace {

void printFigure(Game& game, std::string_view label, int16_t figure) {
    print(game, label);
    printNumber(game, figure);
    printLine(game);
}

void describeArmour(Game& game, const ArmourRecord& armour) {
    static constexpr std::string_view damageNames[] = {"", "Bashing", "cutting", "piercing"};
    printLine(game, armour.name.trimmed());
    for (int type = DAMAGE_BASHING; type <= DAMAGE_PIERCING; ++type) {
        printLine(game, std::string("Defence: ") + std::string(damageNames[type]));
        printNumber(game, armour.defence[static_cast<std::size_t>(type)]);
        printLine(game);
    }
    printFigure(game, "Type: ", armour.armourType);
    printFigure(game, "Special: ", armour.special);
    printFigure(game, "Value: ", armour.value);
}

void describeWeapon(Game& game, const WeaponRecord& weapon) {
    printLine(game, weapon.name.trimmed());
    printFigure(game, "Damage: ", weapon.damage);
    printFigure(game, "Accuracy: ", weapon.accuracy);
    printFigure(game, "Defence: ", weapon.defence);
    printFigure(game, "Type: ", weapon.damageType);
    printFigure(game, "Special: ", weapon.special);
    printFigure(game, "Value: ", weapon.value);
}

}  // namespace

void describeItem(Game& game, int16_t kind, int16_t number) {
    game.io.screen.clearTextWindow();
    if (kind == KIND_ARMOUR) {
        describeArmour(game, game.items.armour(number));
    } else if (kind == KIND_PRIMARY_WEAPON || kind == KIND_SECONDARY_WEAPON) {
        describeWeapon(game, game.items.weapon(kind, number));
    }
    pressAnyKey(game);
}

}  // namespace wayfarers
