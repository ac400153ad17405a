// The blacksmith's armour shop: buying one armour, selling the armour worn, and paid analysis
// of the character's armour and weapons.
#include "town/ArmourShop.h"

#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "players/StatsSheet.h"
#include "town/ItemCatalogue.h"
#include "town/ShopPrices.h"

namespace wayfarers {

namespace {

void greetAtTheDoor(Game& game) {
    game.io.screen.clearTextWindow();
    printLine(game, "As you step through the door the smell of sweat hits you like a solid thing. ");
    printLine(game, "Rows of armour surround you. The blacksmith, a small man with pale skin");
    const int16_t level = game.currentPlayer().level;
    if (level < 2) {
        printLine(game, "looks at you as if you are some kind of rodent.");
    } else if (level >= 10) {
        printLine(game, "looks almost frightened by you.");
    } else {
        printLine(game, "glances at you for a moment, then starts hammering something.");
    }
}

void showShopMenu(Game& game) {
    setColour(game, COLOUR_DARK_GREY);
    printLine(game, "You have " + numberText(game.currentPlayer().gold) + " gold.");
    printLine(game, "This is the armour shop.");
    setColour(game, COLOUR_WHITE);
    printLine(game, "Return to the (T)own");
    printLine(game, "(B)uy armour");
    printLine(game, "(S)ell armour");
    printLine(game, "(A)nylyis weapon or armour");
    printLine(game, "Show (stats)");
}

// Asks the fee for the full figures of an item and shows them once it is paid.
void payForInformation(Game& game, int16_t kind, int16_t number, int16_t fee) {
    printLine(game, "It will cost you " + numberText(fee) + " gold.");
    printLine(game, "Will you pay?");
    // Any answer that answerYesNo does not read as 1 declines, and nothing is charged.
    if (answerYesNo(readTypedLine(game, "", true)) != 1) {
        printLine(game, "Ok.");
        waitSeconds(game, 1);
        return;
    }
    PlayerRecord& p = game.currentPlayer();
    // A fee equal to the gold held can be paid; with less gold the purchase is refused and nothing
    // is charged.
    if (p.gold < fee) {
        printLine(game, "You can't afford that.");
        waitSeconds(game, 1);
        return;
    }
    // Gold is taken before describeItem shows the figures, so the figures are only seen once paid.
    p.gold = wrap16(p.gold - fee);
    describeItem(game, kind, number);
}

void analyse(Game& game) {
    const PlayerRecord& p = game.currentPlayer();
    const ItemCatalogue& items = game.items;
    printLine(game, "What do you want to find out about?");
    printLine(game, "(A)rmour. (" + items.armour(p.armour).name.trimmed() + ")");
    printLine(game, "(W)eapon. (" + items.weapon(PRIMARY_WEAPON, p.weapon).name.trimmed() + ")");
    printLine(game, "(S)econdary weapon. (" + items.weapon(SECONDARY_WEAPON, p.secondaryWeapon).name.trimmed() + ")");
    printLine(game, "(E)xit");
    // Any answer other than a, w or s, including e, leaves without a charge.
    const std::string answer = lowerCase(readTypedLine(game, "", true));
    // The fee for each item is analysisFee of its catalogue value and the character's total
    // personality.
    const int16_t personality = p.totalPersonality;
    if (answer == "a") {
        payForInformation(game, KIND_ARMOUR, p.armour, analysisFee(items.armour(p.armour).value, personality));
    } else if (answer == "w") {
        payForInformation(game, KIND_PRIMARY_WEAPON, p.weapon,
                          analysisFee(items.weapon(PRIMARY_WEAPON, p.weapon).value, personality));
    } else if (answer == "s") {
        payForInformation(game, KIND_SECONDARY_WEAPON, p.secondaryWeapon,
                          analysisFee(items.weapon(SECONDARY_WEAPON, p.secondaryWeapon).value, personality));
    }
}

void sellArmour(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    // Armour number 0 means none is worn.
    if (p.armour == 0) {
        printLine(game, "You got no armour to sell!");
        waitSeconds(game, 1);
        return;
    }
    const ArmourRecord& worn = game.items.armour(p.armour);
    int16_t price = sellingPrice(worn.value, p.totalPersonality);
    setColour(game, COLOUR_WHITE);
    printLine(game, "Sell your " + worn.name.trimmed() + " for " + numberText(price) + "?");
    if (answerYesNo(readTypedLine(game, "", true)) != 1) {
        print(game, "\"Then stop wastin' my time...\"");
        return;
    }
    // The price is raised by convincedPrice only when the draw taken with bound 10000 is less than
    // the total trickery, so a higher total makes that likelier.
    const long double r = drawBelow(game, 10000);
    if (r < p.totalTrickery) {
        printLine(game, "You manage to convince the shopkeeper your armour is more valuble!");
        price = convincedPrice(price, p.totalTrickery);
    }
    printLine(game, "You sell the armour for " + numberText(price));
    // Selling leaves the character without armour, which buyArmour requires before another can be
    // bought.
    p.armour = 0;
    p.gold = addCapped16(p.gold, price);
}

void buyArmour(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    printLine(game, "What would you like to look at?   0 exits");
    // listLength works out how many armours are offered from the character's level, the two list
    // bounds and the catalogue's size.
    const int count = listLength(p.level, ARMOUR_LIST_SHORTEST, ARMOUR_LIST_LONGEST, game.items.armourCount());
    for (int i = 1; i <= count; ++i) {
        const ArmourRecord& offered = game.items.armour(i);
        setColour(game, COLOUR_WHITE);
        printLine(game, "(" + numberText(i) + ") - " + offered.name.trimmed());
        printLine(game, "Approx cost: " + numberText(offered.value));
        // The list pauses once, after entry ENTRIES_BEFORE_PAUSE, before the rest is printed.
        if (i == ENTRIES_BEFORE_PAUSE) pressAnyKey(game);
    }
    const int16_t choice = readTypedInt16(game, "", true);
    // Zero, a negative number or one past the offered list leaves without buying.
    if (choice <= 0 || choice > count) return;
    const ArmourRecord& chosen = game.items.armour(choice);
    // The buying price, unlike the approximate cost listed, takes the character's personality into
    // account through buyingPrice.
    const int16_t price = buyingPrice(chosen.value, p.totalPersonality);
    printLine(game, "Info about " + chosen.name.trimmed() + ":");
    printLine(game, chosen.description.trimmed());
    printLine(game, "Price: " + numberText(price));
    const std::string answer = lowerCase(readTypedLine(game, "More (I)nfo or Buy it?", false));
    // Asking for more information charges the analysis fee and ends the visit to this item without
    // buying.
    if (answer == "i" || answer == "info") {
        payForInformation(game, KIND_ARMOUR, choice, analysisFee(chosen.value, p.totalPersonality));
        return;
    }
    // b, buy or any answer answerYesNo reads as yes makes a purchase attempt; anything else is
    // turned away with "Ok then."
    if (answer == "b" || answer == "buy" || answerYesNo(answer) == 1) {
        if (p.gold > price) {
            // Only one armour is carried: with armour worn, the purchase is refused and nothing is
            // charged.
            if (p.armour == 0) {
                p.armour = choice;
                p.gold = wrap16(p.gold - price);
            } else {
                printLine(game, "You already have armour, and you can only carry one.");
                waitSeconds(game, 1);
            }
        } else {
            setColour(game, COLOUR_RED);
            print(game, "\"Unfortunatly you can't buy that without MONEY!\"");
            waitSeconds(game, 1.4f);
        }
        return;
    }
    printLine(game, "Ok then.");
}

}  // namespace

void armourShop(Game& game) {
    greetAtTheDoor(game);
    while (true) {
        showShopMenu(game);
        // Each pass redraws the menu; an unknown answer just clears the text window and asks
        // again.
        const std::string answer = lowerCase(readTypedLine(game, "What do you want to do?", false));
        if (answer == "a") {
            analyse(game);
        } else if (answer == "t") {
            // Leaving sets the location to TOWN; this is the only way out of the loop.
            game.currentPlayer().location = TOWN;
            return;
        } else if (answer == "b") {
            buyArmour(game);
            // Buying and selling pause a second so their last message can be read before the
            // window is cleared.
            waitSeconds(game, 1);
        } else if (answer == "s") {
            sellArmour(game);
            waitSeconds(game, 1);
        } else if (answer == "stats") {
            showStats(game, game.world.currentPlayer);
        }
        game.io.screen.clearTextWindow();
    }
}

}  // namespace wayfarers
