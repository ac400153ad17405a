/*
 * Tests resolveAttack and describeStrength on an Arena whose random source plays back scripted
 * draws, so each outcome is decided exactly. resolveAttack writes its announcement, the strength
 * words of the attack and defence, the result, the damage and any confusion on screen rows 10 to
 * 15. The tests read those rows and their colours, along with the defender's health and the
 * fight's confusion and dodge values. SwordSwing gives the hero a known attack and strips the
 * enemy's defence, so the defence draw alone decides most cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Colours.h"
#include "combat/Attack.h"
#include "combat/FightFixture.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

// The hero's Sword (accuracy 50, damage 60, cutting) with a fighting total of 100 gives an
// attack value of 225 on a draw of 0 and a raw damage of 200 on a draw of 0.
struct SwordSwing : Arena {
    // With the enemy's weapon, dodging and toughness totals at zero and no armour, its defence
    // comes down to the luck of the draw.
    SwordSwing() {
        hero().totalWeapon = 100;
        enemy().totalWeapon = 0;
        enemy().totalDodging = 0;
        enemy().totalToughness = 0;
        enemy().armour = NO_ARMOUR;
    }
};

// Draws of a hit: attack, announcement, defence, hit message, damage, wound message.
void pushHit(TestGame& t, double defenceDraw, double messageDraw = 0.0) {
    // Only the defence draw and the wound-message draw vary; a draw of 0 elsewhere keeps the
    // attack at 225 and picks each first wording.
    t.random.push({0.0, 0.0, defenceDraw, 0.0, 0.0, messageDraw});
}

}  // namespace

// The attack is 225 and the defence is the enemy total plus 25. At 200 the two are equal, 225
// against 225, and the attack misses; at 199 the defence is 224 and it hits. The wound is 200 -
// 104 = 96 divided by six, 16, taking health from 100 to 84.
TEST(Attack, EqualValuesMissAndOneMoreHits) {
    struct Case {
        int16_t enemyWeaponTotal;
        bool hits;
    };
    for (const Case c : {Case{200, false}, Case{199, true}, Case{250, false}}) {
        SwordSwing a;
        a.enemy().totalWeapon = c.enemyWeaponTotal;
        a.enemy().totalToughness = 104;                    // raw damage 200 - 104 = 96, a wound of 16
        a.t.random.push({0.0, 0.0, 0.25, 0.0, 0.0, 0.0});  // defence = total + 25
        resolveAttack(a.game());
        EXPECT_EQ(a.enemy().health, c.hits ? 84 : 100) << c.enemyWeaponTotal;
        EXPECT_EQ(a.shows("Your attack hits!"), c.hits) << a.t.dump();
        EXPECT_EQ(a.shows("Your attack misses!"), !c.hits) << a.t.dump();
        EXPECT_TRUE(a.shows("Attack : *Incredibly weak")) << a.t.dump();
    }
}

// A draw of 0.5 at the announcement, hit and wound positions picks the second wordings, and 0
// picks the first. A defence of 0 is below 200, so it reads USELESS. The announcement and hit
// lines are yellow, the strength and damage lines white, and a miss green. An enemy total of 500
// makes sure of the miss.
TEST(Attack, TheKeyboardSidesMessagesFollowTheDraws) {
    SwordSwing a;
    a.enemy().totalToughness = 104;
    a.t.random.push({0.0, 0.5, 0.0, 0.5, 0.0, 0.5});
    resolveAttack(a.game());
    EXPECT_EQ(a.t.rowText(10), "You attack with your Sword!");
    EXPECT_EQ(a.t.rowText(11), "Attack : *Incredibly weak");
    EXPECT_EQ(a.t.rowText(12), "Defence: USELESS!");
    EXPECT_EQ(a.t.rowText(13), "You hit!");
    EXPECT_EQ(a.t.rowText(14), "You inflict  16  damage with your Sword.");
    EXPECT_EQ(a.t.colourAt(10, 1), COLOUR_YELLOW);
    EXPECT_EQ(a.t.colourAt(11, 1), COLOUR_WHITE);
    EXPECT_EQ(a.t.colourAt(13, 1), COLOUR_YELLOW);
    EXPECT_EQ(a.t.colourAt(14, 1), COLOUR_WHITE);

    SwordSwing b;
    b.enemy().totalToughness = 104;
    pushHit(b.t, 0.0);
    resolveAttack(b.game());
    EXPECT_EQ(b.t.rowText(10), "You strike with the Sword!");
    EXPECT_EQ(b.t.rowText(13), "Your attack hits!");
    EXPECT_EQ(b.t.rowText(14), "You deal  16  damage with the Sword.");

    for (double draw : {0.0, 0.5}) {
        SwordSwing m;
        m.enemy().totalWeapon = 500;
        m.t.random.push({0.0, 0.0, 0.0, draw});
        resolveAttack(m.game());
        EXPECT_EQ(m.t.rowText(13), draw > 0 ? "You miss!" : "Your attack misses!");
        EXPECT_EQ(m.t.colourAt(13, 1), COLOUR_GREEN);
    }
}

// After computerActs the enemy attacks the hero, and the messages name it instead of "You". A
// toughness of 500 leaves no damage past it, which shows as the ineffective strike.
TEST(Attack, TheComputerSidesMessagesNameIt) {
    SwordSwing a;
    a.computerActs();
    a.enemy().totalWeapon = 100;
    a.hero().totalToughness = 104;
    a.t.random.push({0.0, 0.5, 0.0, 0.5, 0.0, 0.5});
    resolveAttack(a.game());
    EXPECT_EQ(a.t.rowText(10), "Goblin attacks with Sword!");
    EXPECT_EQ(a.t.rowText(13), "Goblin hits!");
    EXPECT_EQ(a.t.rowText(14), "Goblin deals  16  damage with Sword.");
    EXPECT_EQ(a.hero().health, 84);

    SwordSwing b;
    b.computerActs();
    b.enemy().totalWeapon = 100;
    b.hero().totalToughness = 104;
    pushHit(b.t, 0.0);
    resolveAttack(b.game());
    EXPECT_EQ(b.t.rowText(10), "Goblin strikes with Sword!");
    EXPECT_EQ(b.t.rowText(13), "The attack hits!");
    EXPECT_EQ(b.t.rowText(14), "Goblin inflicts  16  damage with Sword.");

    for (double draw : {0.0, 0.5}) {
        SwordSwing m;
        m.computerActs();
        m.hero().totalWeapon = 500;
        m.t.random.push({0.0, 0.0, 0.0, draw});
        resolveAttack(m.game());
        EXPECT_EQ(m.t.rowText(13), draw > 0 ? "Goblin misses!" : "Goblin's strike misses!");
    }

    SwordSwing i;
    i.computerActs();
    i.enemy().totalWeapon = 100;
    i.hero().totalToughness = 500;
    i.t.random.push({0.0, 0.0, 0.0, 0.0, 0.0});
    resolveAttack(i.game());
    EXPECT_EQ(i.t.rowText(14), "The strike is ineffective!");
}

TEST(Attack, WoundsAfterArmourAndToughness) {
    struct Case {
        const char* what;
        int16_t weapon;
        int16_t toughness;
        int16_t endurance;
        int16_t health;
        std::string line;  // the damage line, or the ineffective strike
        int16_t healthAfter;
        int16_t confusion;
        std::string confusionLine;
    };
    // The wound is what the raw damage of 200 leaves past armour and toughness, divided by six and
    // rounded down. At toughness 199 that is 1, a wound of 0 but still a damage line; only at 200,
    // with nothing past, is the strike ineffective. A wound above half the endurance ends with
    // "!": 16 is not above 32/2 but is above 31/2. Lower endurance or health can make a heavy blow
    // and confusion 2, but not a killing one. A Mace confuses on any hit, even a wound of 0.
    const std::vector<Case> cases = {
        {"plain wound", SWORD, 104, 100, 100, "You deal  16  damage with the Sword.", 84, 0, ""},
        {"no damage past the armour", SWORD, 200, 100, 100, "Your strike is ineffective!", 100, 0, ""},
        {"damage beyond the armour", SWORD, 199, 100, 100, "You deal  0  damage with the Sword.", 100, 0, ""},
        {"a wound of 0", SWORD, 195, 100, 100, "You deal  0  damage with the Sword.", 100, 0, ""},
        {"a wound of 0 still confuses", MACE, 195, 100, 100, "You deal  0  damage with the Mace.", 100, 2,
         "The weapon confuses Goblin"},
        {"exactly half the endurance", SWORD, 104, 32, 100, "You deal  16  damage with the Sword.", 84, 0, ""},
        {"above half the endurance", SWORD, 104, 31, 100, "You deal  16  damage with the Sword!", 84, 0, ""},
        {"heavy blow by endurance", SWORD, 104, 21, 100, "You deal  16  damage with the Sword!", 84, 2,
         "Goblin is confused from the heavy blow!"},
        {"heavy blow by health", SWORD, 104, 100, 19, "You deal  16  damage with the Sword.", 3, 2,
         "Goblin is confused from the heavy blow!"},
        {"not quite a heavy blow", SWORD, 104, 100, 20, "You deal  16  damage with the Sword.", 4, 0, ""},
        {"a killing wound is no heavy blow", SWORD, 104, 100, 16, "You deal  16  damage with the Sword.", 0, 0, ""},
        {"a killing wound still confuses", MACE, 104, 100, 16, "You deal  16  damage with the Mace.", 0, 2,
         "The weapon confuses Goblin"},
    };
    for (const auto& c : cases) {
        SwordSwing a;
        a.hero().weapon = c.weapon;
        a.enemy().totalToughness = c.toughness;
        a.enemy().endurance = c.endurance;
        a.enemy().health = c.health;
        pushHit(a.t, 0.0);
        resolveAttack(a.game());
        EXPECT_EQ(a.t.rowText(14), c.line) << c.what << "\n" << a.t.dump();
        EXPECT_EQ(a.enemy().health, c.healthAfter) << c.what;
        EXPECT_EQ(a.fight().opponentConfusion, c.confusion) << c.what;
        EXPECT_EQ(a.t.rowText(15), c.confusionLine) << c.what;
    }
}

TEST(Attack, TheArmourDefendsAgainstTheWeaponsDamageType) {
    // Mail: 10 against bashing, 20 against cutting, 30 against piercing; raw damage 200.
    struct Case {
        int16_t weapon;
        int16_t healthAfter;
    };
    // Against Mail, cutting gives 200 - 20 - 100 = 80 and 80/6 = 13, so health ends at 87. The
    // integer division here matches the wound's rounding down.
    for (const Case c : {Case{MACE, 100 - 90 / 6}, Case{SWORD, 100 - 80 / 6}, Case{RAPIER, 100 - 70 / 6}}) {
        SwordSwing a;
        a.enemy().armour = MAIL;
        a.enemy().totalToughness = 100;
        pushHit(a.t, 0.0);
        a.hero().weapon = c.weapon;
        resolveAttack(a.game());
        EXPECT_EQ(a.enemy().health, c.healthAfter) << c.weapon;
    }
}

TEST(Attack, TheSecondaryWeaponIsUsedForTheSecondChoice) {
    SwordSwing a;
    // With the second attack choice, the weapon index is looked up in the secondary weapon table,
    // where RAPIER's entry is the Main gauche.
    a.hero().secondaryWeapon = RAPIER;
    a.fight().attackChoice = SECONDARY_WEAPON;
    a.enemy().totalToughness = 104;
    pushHit(a.t, 0.0);
    resolveAttack(a.game());
    EXPECT_EQ(a.t.rowText(10), "You strike with the Main gauche!");
}

TEST(Attack, OnlyAWeaponOfSpecialOneKeepsTheEvadeBonus) {
    struct Case {
        int16_t weapon;
        bool hits;
        int16_t dodgeAfter;
    };
    // Whether the attack hits or misses, the attacker's evade value stays at 2 with the Rapier and
    // drops to 0 with the Sword or Mace.
    for (const Case c : {Case{SWORD, true, 0}, Case{SWORD, false, 0}, Case{MACE, false, 0}, Case{RAPIER, true, 2},
                         Case{RAPIER, false, 2}}) {
        SwordSwing a;
        a.hero().weapon = c.weapon;
        a.enemy().totalWeapon = c.hits ? 0 : 1000;
        a.enemy().totalToughness = 500;
        a.fight().actorDodge = EVADE_BONUS;
        a.t.random.setDefault(0.0);
        resolveAttack(a.game());
        EXPECT_EQ(a.fight().actorDodge, c.dodgeAfter) << c.weapon << " " << c.hits;
    }
}

TEST(Attack, ConfusionAndEvasionScaleTheValuesInOrder) {
    // A weapon total of 3 (attack 4 on a draw of 0, 5 on a draw of 0.25) against a raw defence of 6:
    // evasion first (6 x 1.2 rounded down: 7), then confusion (7 x 0.6 rounded down: 4); the other
    // order would give 3.
    struct Case {
        const char* what;
        double attackDraw;
        int16_t opponentDodge;
        int16_t opponentConfusion;
        bool hits;
    };
    // The "plain" cases compare 5 and 4 with 6, and both miss. Evading alone makes the defence 7.
    // Confusion alone makes it 6 x 0.6 = 3.6, rounded down to 3, which 4 beats. With both, the
    // defence is 4: an attack of 4 ties and misses, and 5 hits.
    const std::vector<Case> cases = {
        {"plain", 0.25, 0, 0, false},
        {"plain", 0.0, 0, 0, false},
        {"defender evading", 0.25, 2, 0, false},
        {"defender confused", 0.0, 0, 1, true},
        {"both, equal", 0.0, 2, 1, false},
        {"both, one more", 0.25, 2, 1, true},
    };
    for (const auto& c : cases) {
        SwordSwing a;
        a.hero().totalWeapon = -47;
        a.enemy().totalWeapon = 6;
        a.enemy().totalToughness = 500;
        a.fight().opponentDodge = c.opponentDodge;
        a.fight().opponentConfusion = c.opponentConfusion;
        a.t.random.push({c.attackDraw, 0.0, 0.0});
        a.t.random.setDefault(0.0);
        resolveAttack(a.game());
        EXPECT_EQ(a.shows("Your attack hits!"), c.hits) << c.what << " " << c.attackDraw;
    }
}

TEST(Attack, AConfusedAttackerStrikesAtSixtyPercent) {
    // Attack 225 confused: 225 x 0.6 = 135.
    for (const auto& [defenceTotal, hits] : std::vector<std::pair<int16_t, bool>>{{135, false}, {134, true}}) {
        SwordSwing a;
        a.fight().actorConfusion = 1;
        a.enemy().totalWeapon = defenceTotal;
        a.enemy().totalToughness = 500;
        a.t.random.setDefault(0.0);
        resolveAttack(a.game());
        EXPECT_EQ(a.shows("Your attack hits!"), hits) << defenceTotal;
    }
}

TEST(Attack, ANegativeAttackValueIsRaisedToZeroButTheDefenceIsNot) {
    SwordSwing a;
    // The raised attack of 0 still beats the defence of -1 and hits, and 0 is below 200, so it
    // reads USELESS.
    a.hero().totalWeapon = -150;  // attack value -150 becomes 0
    a.enemy().totalWeapon = -1;
    a.enemy().totalToughness = 500;
    a.t.random.setDefault(0.0);
    resolveAttack(a.game());
    EXPECT_TRUE(a.shows("Attack : USELESS!"));
    EXPECT_TRUE(a.shows("Your attack hits!")) << a.t.dump();
}

TEST(Attack, TheDefenceCountsBothWeaponsAndDodging) {
    // 200 = fighting total 100 + weapon defences 30 and 20 + dodging 50 + luck 0 (a draw of 0).
    for (const auto& [dodging, hits] : std::vector<std::pair<int16_t, bool>>{{75, false}, {74, true}}) {
        SwordSwing a;
        a.game().items.weapons[PRIMARY_WEAPON][SWORD].defence = 30;
        a.game().items.weapons[SECONDARY_WEAPON][SWORD].defence = 20;
        a.enemy().totalWeapon = 100;
        a.enemy().totalDodging = dodging;
        a.enemy().totalToughness = 500;
        a.t.random.setDefault(0.0);
        resolveAttack(a.game());
        EXPECT_EQ(a.shows("Your attack hits!"), hits) << dodging;
    }
}

TEST(Attack, StrengthWordsByHundreds) {
    // Each band of the scale starts at the lower value shown: everything below 200 is USELESS and
    // everything from 1400 up is the top word.
    const std::vector<std::pair<int16_t, std::string>> cases = {
        {-32768, "USELESS!"},
        {0, "USELESS!"},
        {199, "USELESS!"},
        {200, "*Incredibly weak"},
        {299, "*Incredibly weak"},
        {300, "*Very weak"},
        {450, "*Weak"},
        {500, "**Below average"},
        {600, "**Average"},
        {799, "**Above average"},
        {800, "***Strong"},
        {900, "***Very Strong"},
        {1000, "***Incredibly strong"},
        {1100, "****Amazing!"},
        {1250, "****Very amazing!"},
        {1399, "****Incredibly amazing!"},
        {1400, "*****ABSOLUTLY UNBELIVABLE!*****"},
        {32767, "*****ABSOLUTLY UNBELIVABLE!*****"},
    };
    for (const auto& [value, word] : cases) {
        Arena a;
        describeStrength(a.game(), value);
        EXPECT_EQ(a.t.rowText(10), word) << value;
        // describeStrength writes one row, so the cursor moves from row 10 to row 11.
        EXPECT_EQ(a.game().io.screen.row(), 11) << value;
    }
}
