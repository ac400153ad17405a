// The weapon store: buying and selling primary and secondary weapons, one of each at most.
#include "town/WeaponShop.h"

#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "players/StatsSheet.h"
#include "town/ShopPrices.h"

namespace wayfarers {

namespace {

// The character's primary or secondary weapon.
int16_t& carriedWeapon(PlayerRecord& p, int weaponClass) {
    // Any class other than SECONDARY_WEAPON gives the primary slot; the reference lets callers
    // clear or fill the slot in the record itself.
    return weaponClass == SECONDARY_WEAPON ? p.secondaryWeapon : p.weapon;
}

void enterTheStore(Game& game) {
    game.io.screen.clearTextWindow();
    printLine(game, "You enter the weapon store. As you close the door behind you a carefully");
    printLine(game, "designed mechanizim releases an axe that narrowly misses your head. ");
}

void showShopMenu(Game& game) {
    setColour(game, COLOUR_DARK_GREY);
    printLine(game, "You have " + numberText(game.currentPlayer().gold) + " gold.");
    printLine(game, "The well stocked weapon stand is in front of you.");
    setColour(game, COLOUR_WHITE);
    printLine(game, "Return to the (T)own");
    printLine(game, "(B)uy a weapon");
    printLine(game, "(S)ell weapon");
    printLine(game, "Show stats (I)");
}

void sellWeapon(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    printLine(game, "What do you want to sell? : 0 To sell none");
    // Both slots are listed, an empty one by the name of weapon 0 of its class.
    for (int k = PRIMARY_WEAPON; k <= SECONDARY_WEAPON; ++k) {
        printLine(game, numberText(k) + " - " + game.items.weapon(k, carriedWeapon(p, k)).name.trimmed());
    }
    const int16_t weaponClass = readTypedInt16(game, "", true);
    // Zero or any number outside the two classes leaves without a word, as the prompt offers for
    // 0.
    if (weaponClass < PRIMARY_WEAPON || weaponClass > SECONDARY_WEAPON) return;
    int16_t& carried = carriedWeapon(p, weaponClass);
    if (carried == 0) {
        printLine(game, "You can't sell that, mate!");
        waitSeconds(game, 1);
        return;
    }
    const std::string name = game.items.weapon(weaponClass, carried).name.trimmed();
    // The offer is worked out from the weapon's value and the character's personality before
    // asking; trickery can change it only after the player accepts.
    int16_t price = sellingPrice(game.items.weapon(weaponClass, carried).value, p.totalPersonality);
    setColour(game, COLOUR_WHITE);
    printLine(game, "Sell your " + name + " for " + numberText(price) + "?");
    if (answerYesNo(readTypedLine(game, "", true)) != 1) {
        // A refusal only picks one of two parting remarks: a draw above 5 gives the first.
        const long double r = drawBelow(game, 9) + 1;
        if (r > 5) {
            print(game, "\"All right then, but you won't get a better price...\"");
        } else {
            print(game, "\"Not ready for something better than a " + name + " yet, eh?\"");
        }
    } else {
        // The higher totalTrickery is, the more draws below 10000 fall under it, so the better the
        // chance of the convinced price.
        const long double r = drawBelow(game, 10000);
        if (r < p.totalTrickery) {
            printLine(game, "You manage to convince the shopkeeper your weapon is more valuble!");
            price = convincedPrice(price, p.totalTrickery);
        }
        printLine(game, "You sell the weapon for " + numberText(price));
        // The slot is emptied before the gold is added, and the price added is the one after any
        // convincing.
        carried = 0;
        p.gold = addCapped16(p.gold, price);
    }
    waitSeconds(game, 1);
}

void buyWeapon(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    printLine(game, "What do you want?");
    printLine(game, "1 - Primary weapons");
    printLine(game, "2 - Secondary weapons");
    int16_t weaponClass = readTypedInt16(game, "", true);
    // Any answer but 2, a number out of range included, shows the primary weapons.
    if (weaponClass != SECONDARY_WEAPON) weaponClass = PRIMARY_WEAPON;
    printLine(game, "What would you like to look at?   0 exits");
    // How many weapons are offered depends on the character's level, between WEAPON_LIST_SHORTEST
    // and WEAPON_LIST_LONGEST, with the weapon count passed in as well; the list waits for a key
    // after entry ENTRIES_BEFORE_PAUSE.
    const int count = listLength(p.level, WEAPON_LIST_SHORTEST, WEAPON_LIST_LONGEST, game.items.weaponCount());
    for (int i = 1; i <= count; ++i) {
        const WeaponRecord& offered = game.items.weapon(weaponClass, i);
        setColour(game, COLOUR_WHITE);
        printLine(game, "(" + numberText(i) + ") - " + offered.name.trimmed());
        // The listed cost is the bare value; the price asked below is adjusted by personality.
        printLine(game, "Approx cost: " + numberText(offered.value));
        if (i == ENTRIES_BEFORE_PAUSE) pressAnyKey(game);
    }
    const int16_t choice = readTypedInt16(game, "", true);
    if (choice <= 0 || choice > count) return;
    const WeaponRecord& chosen = game.items.weapon(weaponClass, choice);
    const int16_t price = buyingPrice(chosen.value, p.totalPersonality);
    printLine(game, "Info about " + chosen.name.trimmed() + ":");
    printLine(game, chosen.description.trimmed());
    printLine(game, "Price: " + numberText(price));
    if (answerYesNo(readTypedLine(game, "Buy it?", false)) != 1) {
        printLine(game, "Ok then.");
        return;
    }
    // Gold must exceed the price: with exactly 50 gold a weapon priced 50 is refused.
    if (p.gold > price) {
        int16_t& carried = carriedWeapon(p, weaponClass);
        // The slot is checked only after the player has agreed and can pay; a filled slot refuses
        // without charging, so a weapon must be sold before another of its class is bought.
        if (carried == 0) {
            // The list number is stored, which is the weapon's number within its class, as
            // weapon(weaponClass, choice) reads it.
            carried = choice;
            p.gold = wrap16(p.gold - price);
            printLine(game, "You buy it.");
        } else {
            printLine(game, "You already have a weapon of that sort, and you can only carry one.");
            waitSeconds(game, 1.2f);
        }
    } else {
        setColour(game, COLOUR_RED);
        print(game, "\"You can't affort it, ya crazy nut!\"");
        waitSeconds(game, 1.2f);
    }
}

}  // namespace

void weaponShop(Game& game) {
    enterTheStore(game);
    while (true) {
        showShopMenu(game);
        const std::string answer = lowerCase(readTypedLine(game, "What do you want to do?", false));
        if (answer == "t") {
            game.currentPlayer().location = TOWN;
            return;
        }
        if (answer == "b") {
            buyWeapon(game);
            waitSeconds(game, 1);
        } else if (answer == "s") {
            sellWeapon(game);
            waitSeconds(game, 1);
        } else if (answer == "i") {
            showStats(game, game.world.currentPlayer);
        }
        // The window is cleared after each answer, so every pass starts with a fresh menu.
        game.io.screen.clearTextWindow();
    }
}

}  // namespace wayfarers
