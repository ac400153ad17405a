/*
 * Walks a new player through making a character in the current player's slot. createCharacter asks
 * the name and offers clan help. It then finds the leading clan so that chooseClan can refuse it,
 * takes the clan and the four growth choices, and offers the beginner's guide. Only then does it
 * write the starting values. setStartingValues runs last because it builds the win and death
 * messages from the chosen name and resets every stat and skill to 100. The growth choices are
 * left as typed, and later level rises read them.
 */
#include "players/Creation.h"

#include "game/Console.h"
#include "game/Game.h"
#include "game/SkillTable.h"
#include "town/Clans.h"

namespace wayfarers {

// The separator line printed at the top and bottom of the help pages.
static const char* const RULE = "================================";

// The name: one that is not empty, does not begin with a holy name, and can be written to the
// character file (a double quote would end the text there).
static void askName(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    do {
        // The typed line is cut to what the record's name field can hold before any check, so the
        // checks see exactly the text that would be stored.
        std::string name = fitText(readTypedLine(game, "Enter your name: ", false), p.name.capacity);
        // The holy-name checks use a lower-cased copy, so "DORMOUSE" and "dormouse" are both
        // refused, while an accepted name keeps the case it was typed in.
        const std::string lower = lowerCase(name);
        if (lower.starts_with("dor")) {
            printLine(game, "You cannot start your name with 'Dor' for religous reasons.");
            name.clear();
        }
        if (lower.starts_with("titan")) {
            printLine(game, "You cannot start your name with 'Titan' for religous reasons.");
            name.clear();
        }
        if (lower.starts_with("joh")) {
            printLine(game, "You cannot start your name with 'Joh' for religous reasons.");
            name.clear();
        }
        if (name.find('"') != std::string::npos) {
            printLine(game, "You cannot have a double quote in your name.");
            name.clear();
        }
        // A refused name is cleared rather than kept, so the loop asks again; a name of only
        // blanks also trims to empty and is asked again.
        p.name = name;
    } while (p.name.trimmed().empty());
}

// The clan: any but the leading one.
static void chooseClan(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    do {
        printLine(game, "Choose a clan: You will not be allowed to join the winning clan.");
        printLine(game, "1 - Strogrim's brothers  - Dislike magic, Believe in disipline and morals");
        printLine(game, "2 - Titania's followers  - Use physical magic. Mercenaries. Ruthless.");
        printLine(game, "3 - 2nd Dorvellites      - Masters of engineering and 'true' magic.");
        printLine(game, "4 - Brotherhood of Johap - Love Nature, peace and friendship.");
        // The number goes straight into the record. A choice of the leading clan is reset to 0, so
        // the range test below shows the menu again, as it does for any number outside
        // 1..CLAN_COUNT.
        p.clan = readTypedInt16(game, "", true);
        if (p.clan == game.leadingClan) {
            printLine(game, "You cannot join that clan. It is leading.");
            p.clan = 0;
        }
    } while (p.clan < 1 || p.clan > CLAN_COUNT);
}

static void setStartingValues(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    const std::string name = p.name.trimmed();
    p.real = NEW_CHARACTER_REAL;
    p.location = TOWN;
    p.winMessage = name + " has defeated you!";
    p.deathMessage = name + " has been defeated!";
    p.className = "Wayfarer";
    // Every slot is emptied before slot 1 gets the run skill at level 1, so a character made over
    // an old one keeps none of its abilities.
    SkillSlotRow& slots = game.slots(game.world.currentPlayer);
    slots.fill(SkillSlot{});
    slots[1] = SkillSlot{1, SKILL_RUN};
    p.strength = p.intelligence = p.agility = p.endurance = p.magic = 100;
    // Health and mana start full because endurance and magic skill are both 100 here, which also
    // keeps mana within the cap that settleCharacter applies against magic.
    p.health = p.endurance;
    p.experience = 0;
    p.level = 0;
    p.gold = 1000;
    p.timeOfDay = 650;
    // The character's day is set to the world's, so the catch-up at login finds no missed days to
    // replay for a new character.
    p.playerDay = game.world.currentDay;
    p.dodgeSkill = p.combatSkill = p.runningSkill = p.toughnessSkill = p.trickerySkill = p.personalitySkill =
        p.magicSkill = 100;
    p.weapon = 1;
    p.secondaryWeapon = 1;
    p.armour = 0;
    p.mana = p.magicSkill;
}

void createCharacter(Game& game) {
    clearTextWindow(game);
    askName(game);
    game.io.screen.endLine();
    if (answerYesNo(readTypedLine(game, "Do you want to read help about choosing a clan? ", false)) == 1) {
        showClanHelp(game);
    }
    game.io.screen.endLine();
    // Must run before chooseClan, which refuses whatever clan this leaves in game.leadingClan.
    findLeadingClan(game);
    // Score is reset here because setStartingValues does not touch it.
    game.currentPlayer().score = 0;
    chooseClan(game);
    chooseStatsAndSkills(game);
    if (answerYesNo(readTypedLine(game, "Do you want to read the beginner's guide?", false)) == 1) {
        showBeginnerHelp(game);
    }
    // Runs last because it needs the final name for the messages and overwrites every stat and
    // skill, whatever the earlier screens set.
    setStartingValues(game);
}

static void statMenu(Game& game) {
    printLine(game, "(1) - Strength     ");
    printLine(game, "(2) - Intelligence ");
    printLine(game, "(3) - Agility      ");
    printLine(game, "(4) - Endurance    ");
    printLine(game, "(5) - Magic        ");
}

static void skillMenu(Game& game) {
    printLine(game, "(1) - Dodge         ");
    printLine(game, "(2) - Combat        ");
    printLine(game, "(3) - Running       ");
    printLine(game, "(4) - Toughness     ");
    printLine(game, "(5) - Trickery      ");
    printLine(game, "(6) - Personality   ");
    printLine(game, "(7) - Regular magic ");
}

static void skillsHelp(Game& game) {
    printLine(game, RULE);
    printLine(game, "You will now be asked to choose your main stats and skills. These choices");
    printLine(game, "will have a huge impact on your character. You may want to specilise, and");
    printLine(game, "place both primary and secondary stats/skills on one attribute, or you may");
    printLine(game, "want to create a diverse character.");
    flushKeys(game);
    pressAnyKey(game);
    clearTextWindow(game);
    printLine(game, RULE);
    printLine(game, "All skills and stats are useful. Intelligence and personality have little use");
    printLine(game, "during combat but will allow you to get better weapons cheaper, which may");
    printLine(game, "give you the edge over an enemy. Running will save you time and help you");
    printLine(game, "escape, a valuable skill. Trickery can save you money and will help evade ");
    printLine(game, "the enemy.");
    printLine(game);
    printLine(game, "If you are new player, you might want to concentrate on Endurance, Agility");
    printLine(game, "Toughness, Dodging and Running. These attributes could help you stay alive");
    pressAnyKey(game);
}

// The four growth choices, stored as typed: a number outside the menu falls on magic at a rise.
void chooseStatsAndSkills(Game& game) {
    // The four prompts reuse two menus, and nothing stops the same number being chosen as both
    // primary and secondary. Choosing strength (1) for both makes strength grow by 20 + 10 = 30 at
    // each rise.
    PlayerRecord& p = game.currentPlayer();
    if (answerYesNo(readTypedLine(game, "Do you want to read help about choosing skills?", false)) == 1) {
        skillsHelp(game);
    }
    clearTextWindow(game);
    statMenu(game);
    p.primaryStat = readTypedInt16(game, "Choose your primary stat. This will improve very rapidly.", false);
    clearTextWindow(game);
    statMenu(game);
    p.secondaryStat = readTypedInt16(game, "Choose your secondary stat. This will improve quickly.", false);
    clearTextWindow(game);
    skillMenu(game);
    p.primarySkill = readTypedInt16(game, "Choose your primary skill. This will improve very rapidly.", false);
    clearTextWindow(game);
    skillMenu(game);
    p.secondarySkill = readTypedInt16(game, "Choose your secondary skill. This will improve quickly.", false);
}

void showClanHelp(Game& game) {
    printLine(game, RULE);
    printLine(game, "There are 4 clans in this area. You will have to join one of them.");
    printLine(game, "Each clan has beliefs and values. Your clan will decide who your friends");
    printLine(game, "will be.");
    printLine(game, "All the clans are competing in an ongoing battle competition. Beating a ");
    printLine(game, "member of another clan in combat will earn your clan points from their one.");
    printLine(game, "Each day the members of the two winning clans magically recieve gold from the");
    printLine(game, "Gamemaster.");
    pressAnyKey(game);
    printLine(game, RULE);
}

void showBeginnerHelp(Game& game) {
    printLine(game, RULE);
    printLine(game, "BEGINNER HELP");
    printLine(game);
    printLine(game, "You are about to enter a world primarily about combat. Knowing when to fight");
    printLine(game, "is an important skill for a beginner. Don't pick fights with players who are");
    printLine(game, "a much higher level than you. The forest is populated with very weak enemies,");
    printLine(game, "and the cave contains slightly tougher enemies. Further into the cave are the");
    printLine(game, "stronger creatures.");
    pressAnyKey(game);
    printLine(game);
    printLine(game, "The beginner's hut in the forest cannot be entered by high level players. If");
    printLine(game, "you rest there, you will be safe from them. There is a 20G enterance fee.");
    printLine(game);
    printLine(game, "You start out with gold and you should probably spend it on armour. Your");
    printLine(game, "pointy stick and medium strangle-vine whip are good weapons for now.");
    pressAnyKey(game);
    printLine(game);
    printLine(game, "Make sure you read the message board every day. Important announcements may");
    printLine(game, "be made. Either start a day by reading the message board, or if you are out");
    printLine(game, "of town then return to town to read it.");
    printLine(game);
    printLine(game, "When you rise in level better equipment will be avalible for you from the shops.");
    printLine(game, RULE);
    pressAnyKey(game);
}

}  // namespace wayfarers
