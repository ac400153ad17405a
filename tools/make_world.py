#!/usr/bin/env python3
"""Writes the sample world into data/ (or the folder given): every file in the game's own
format, CRLF line ends, texts between double quotes.

    tools/make_world.py [DIR]

The world is described in the tables below; edit them and run the script again, then run
`wayfarers --check-world data` to be sure the world is sound.
"""

import os
import sys
from fractions import Fraction

CRLF = "\r\n"


# ---------------------------------------------------------------------------------------------
# Writing values the way the game writes them.

def q(text):
    assert '"' not in text, text
    return '"' + text + '"'


def line(*values):
    out = []
    for v in values:
        out.append(q(v) if isinstance(v, str) else str(v))
    return ",".join(out) + CRLF


def write(root, name, content):
    path = os.path.join(root, *name.split("\\"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="", encoding="latin-1") as f:
        f.write(content)


# ---------------------------------------------------------------------------------------------
# The checksum of a character file: a 16-bit accumulator, integer steps that wrap, real steps
# in 64-bit-significand arithmetic rounded halves to even, single-precision constants.

def wrap16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def round_half_even(x):
    x = Fraction(x)
    fl = x.numerator // x.denominator
    rest = x - fl
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and fl % 2 == 1):
        return fl + 1
    return fl


def to_int16(x):
    r = round_half_even(x)
    return r if -32768 <= r <= 32767 else -32768


def round64(x):
    """A real rounded to a 64-bit significand (round to nearest, ties to even)."""
    x = Fraction(x)
    if x == 0:
        return x
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = 0
    while x >= 2 ** (e + 1):
        e += 1
    while x < 2 ** e:
        e -= 1
    scale = Fraction(2) ** (63 - e)
    return sign * Fraction(round_half_even(x * scale)) / scale


def single(text):
    import struct
    return Fraction(struct.unpack("f", struct.pack("f", float(text)))[0])


def checksum(p):
    s = 0
    s = wrap16(s + wrap16(p["real"] * 12))
    s = wrap16(s + 420)
    s = wrap16(s - 5760)
    s = wrap16(s + 4096)
    s = wrap16(s - wrap16(p["clan"] * 49))
    s = to_int16(Fraction(s, 2))
    steps = [(+1, 640, 1), (-1, p["primaryStat"], 78), (+1, p["secondaryStat"], 73),
             (+1, p["primarySkill"], 69), (+1, p["secondarySkill"], 40), (-1, p["strength"], 24),
             (-1, p["intelligence"], 95), (+1, p["agility"], 28), (-1, p["endurance"], 1),
             (-1, p["magic"], 40), (-1, p["value"], 20), (+1, p["experience"], 30),
             (+1, p["level"], 1), (-1, p["health"], 2), (+1, p["mana"], 21), (-1, p["location"], 43)]
    for sign, value, factor in steps:
        s = wrap16(s + sign * wrap16(value * factor))
    s = to_int16(Fraction(s, 2))
    s = wrap16(s + wrap16(p["gold"] * 4))
    s = to_int16(s - p["timeOfDay"] * single("4.2"))
    s = to_int16(Fraction(s, 2))
    d = wrap16(p["playerDay"] + 1)
    if d == 0:
        s = -32768
    else:
        s = to_int16(round64(round64(Fraction(s, d)) * 3))
    for sign, field, const in [(+1, "dodgeSkill", "3.2"), (-1, "combatSkill", "6.5"),
                               (+1, "runningSkill", "8.6"), (+1, "toughnessSkill", "14.3"),
                               (+1, "trickerySkill", "64.9"), (+1, "personalitySkill", "95.7"),
                               (+1, "magicSkill", "30.76"), (+1, "weapon", "13.5345"),
                               (-1, "secondaryWeapon", "0.9")]:
        s = to_int16(s + sign * p[field] * single(const))
    s = wrap16(s - wrap16(p["armour"] * 21))
    return s


# ---------------------------------------------------------------------------------------------
# Character files: the 93-line current layout, version 106.

def blank_character():
    p = dict(real=0, name="", winMessage="", deathMessage="", clan=0, score=0, className="",
             primaryStat=0, secondaryStat=0, primarySkill=0, secondarySkill=0,
             slots=[(0, 0)] * 10, strength=0, intelligence=0, agility=0, endurance=0, magic=0,
             value=0, experience=0, level=0, health=0, mana=0, location=0, gold=0,
             timeOfDay=0, playerDay=0, dodgeSkill=0, combatSkill=0, runningSkill=0,
             toughnessSkill=0, trickerySkill=0, personalitySkill=0, magicSkill=0,
             weapon=0, secondaryWeapon=0, armour=0, password="")
    return p


def character_file(p):
    out = [line(106), line(p["real"]), line(p["name"]), line(p["winMessage"]),
           line(p["deathMessage"]), line(""), line(""), line(0), line(p["clan"]),
           line(p["score"]), line(p["className"])]
    for f in ("primaryStat", "secondaryStat", "primarySkill", "secondarySkill"):
        out.append(line(p[f]))
    slots = list(p["slots"]) + [(0, 0)] * (10 - len(p["slots"]))
    for number, level in slots:
        out.append(line(number))
        out.append(line(level))
    out += [line(0)] * 11
    out += [line(0)] * 20
    for f in ("strength", "intelligence", "agility", "endurance", "magic", "value", "experience",
              "level", "health", "mana", "location", "gold"):
        out.append(line(p[f]))
    out.append(line(0))
    for f in ("timeOfDay", "playerDay", "dodgeSkill", "combatSkill", "runningSkill",
              "toughnessSkill", "trickerySkill", "personalitySkill", "magicSkill", "weapon",
              "secondaryWeapon", "armour"):
        out.append(line(p[f]))
    out.append(line(checksum(p)))
    out.append(line(p["password"]))
    assert len(out) == 93
    for key, cap in (("name", 20), ("winMessage", 128), ("deathMessage", 128), ("className", 20)):
        assert len(p[key]) <= cap, (p["name"], key, len(p[key]))
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# The item catalogue. Weapons: name, description, accuracy, damage, defence, damage type
# (1 bashing, 2 cutting, 3 piercing), special (1 keeps the evade bonus, 2 confuses on every
# wound), value. The shops list numbers 1..14 (weapons) and 1..12 (armour) as levels rise;
# the last entry of each list is found only on enemies.

PRIMARY = [
    ("Bare fists", "Your own two fists. Better than nothing, but not by much.", 0, 0, 0, 1, 0, 0),
    ("Pointy stick", "A straight stick with a sharpened end. Every wayfarer starts with one.", 30, 25, 5, 3, 0, 10),
    ("Wooden club", "A knotted lump of milk tree root. Heavy, slow and honest.", 20, 45, 10, 1, 0, 40),
    ("Hunting knife", "A broad knife for skinning game. Quick in the hand.", 55, 35, 5, 2, 0, 75),
    ("Bone spear", "A long shaft tipped with sharpened bone. Keeps the enemy at a distance.", 50, 60, 15, 3, 0, 130),
    ("Iron mace", "A flanged iron head on an ash handle. Armour does not like it.", 45, 90, 15, 1, 0, 220),
    ("Short sword", "A plain soldier's blade, nicked from long use.", 75, 80, 25, 2, 0, 340),
    ("Mirrim rapier", "A slender blade from the old city. Lets a nimble fighter strike without giving up a dodge.", 110, 75, 30, 3, 1, 520),
    ("War axe", "A bearded axe that bites deep into flesh and leather alike.", 70, 130, 15, 2, 0, 760),
    ("Morning star", "A spiked ball on a chain. Every wound it leaves rings in the head.", 80, 150, 20, 1, 2, 1050),
    ("Longsword", "A fine, well balanced blade of Dorvellite steel.", 110, 150, 40, 2, 0, 1400),
    ("Guard's pike", "A tall pike of the old city guard. Finds the gaps in any armour.", 120, 175, 35, 3, 0, 1900),
    ("Stormhammer", "A huge hammer wrapped in copper wire. Each blow leaves the foe reeling.", 100, 220, 30, 1, 2, 2600),
    ("Dorvellite blade", "A thin blade that never dulls. Strikes from a dodge as easily as from a stand.", 160, 200, 50, 2, 1, 3500),
    ("Wyrmbone lance", "A lance carved from a wyrm's rib, light as reed and hard as iron.", 170, 260, 45, 3, 0, 4800),
    ("Black greatsword", "A blade of black iron, taller than a man. No smith in Alloshire could make one.", 150, 300, 40, 2, 0, 6500),
]

SECONDARY = [
    ("Empty hand", "Nothing in your other hand.", 0, 0, 0, 1, 0, 0),
    ("Medium strangle-vine whip", "A whip braided from strangle-vine. Stings more than it hurts.", 45, 15, 0, 2, 0, 15),
    ("Sling", "A leather sling and a pouch of river stones.", 60, 20, 0, 1, 0, 35),
    ("Wicker buckler", "A small round shield of woven willow. Stops a blow or two.", 0, 5, 40, 1, 0, 60),
    ("Throwing darts", "A handful of weighted darts with barbed tips.", 80, 30, 0, 3, 0, 110),
    ("Dagger", "A parrying dagger. Lets you strike from a dodge without losing it.", 65, 45, 10, 3, 1, 180),
    ("Oak shield", "A heavy shield of oak boards bound with iron.", 5, 15, 80, 1, 0, 280),
    ("Barbed whip", "A whip with iron barbs. Each wound leaves the victim dazed.", 70, 55, 10, 2, 2, 420),
    ("Short bow", "A hunter's bow of yew, quick to draw.", 120, 60, 0, 3, 0, 600),
    ("Iron buckler", "A small shield of iron, easy to carry and hard to pass.", 10, 25, 130, 1, 0, 850),
    ("Hand axe", "A throwing axe that comes back to the hand on a thong.", 80, 95, 15, 2, 0, 1150),
    ("Crossbow", "A heavy crossbow. Its bolts pierce mail.", 150, 100, 0, 3, 0, 1600),
    ("Tower shield", "A shield as tall as its bearer. Almost nothing gets past it.", 0, 30, 200, 1, 0, 2200),
    ("Mirrim longbow", "A longbow of mirrim wood. Shoot from a dodge and keep it.", 190, 130, 0, 3, 1, 3000),
    ("Warded shield", "A shield painted with the signs of the four clans. It turns the fiercest blows.", 20, 40, 260, 1, 0, 4200),
    ("Net of the deep", "A weighted net that tangles and bewilders whoever it catches.", 120, 60, 30, 2, 2, 5000),
]

# Armour: name, description, defence against bashing, cutting, piercing, type, special, value.
ARMOUR = [
    ("No armour", "Just your clothes.", 0, 0, 0, 0, 0, 0),
    ("Padded tunic", "A quilted tunic stuffed with wool.", 15, 10, 5, 1, 0, 50),
    ("Hide jerkin", "Boar hide, cured and stitched. Stiff and smelly.", 25, 20, 10, 1, 0, 110),
    ("Leather armour", "Boiled leather over the chest and shoulders.", 35, 30, 20, 1, 0, 200),
    ("Studded leather", "Leather set with iron studs that turn a blade.", 40, 45, 30, 1, 0, 320),
    ("Ring mail", "Iron rings sewn onto leather. Good against blades, poor against points.", 40, 65, 35, 2, 0, 480),
    ("Scale mail", "Overlapping iron scales on a leather coat.", 55, 75, 50, 2, 0, 700),
    ("Chain mail", "A shirt of riveted links. Blades slide off; spear points do not.", 50, 100, 60, 2, 0, 980),
    ("Bark plate", "Plates of hardened milk tree bark. Light, and a fine guard against blunt blows.", 90, 70, 80, 3, 0, 1300),
    ("Banded mail", "Bands of steel over mail. Heavy, but it holds.", 80, 110, 90, 2, 0, 1750),
    ("Splint armour", "Steel splints riveted to a leather coat.", 100, 120, 110, 3, 0, 2300),
    ("Plate armour", "A full suit of steel plate, made for a knight of the old city.", 120, 160, 120, 3, 0, 3100),
    ("Mirrim plate", "Plate of the old city, etched with mirrim flowers. It guards against everything.", 150, 180, 170, 3, 1, 4200),
    ("Wyrmscale coat", "A coat of shed wyrm scales. Nothing made by hand is harder.", 200, 190, 220, 3, 1, 6000),
]


def weapon_file(entries):
    out = [line(len(entries))]
    for name, desc, acc, dmg, dfn, typ, special, value in entries:
        assert len(name) <= 32 and len(desc) <= 128, name
        out.append(line(name, desc, acc, dmg, dfn, typ, special, value))
    return "".join(out)


def armour_file(entries):
    out = [line(len(entries))]
    for name, desc, bash, cut, pierce, typ, special, value in entries:
        assert len(name) <= 20 and len(desc) <= 128, name
        out.append(line(name, desc, bash, cut, pierce, typ, special, value))
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Enemies. Each is built from its fighting totals: weapon total (strength + combat), dodging
# total (agility + dodge), toughness total (strength + toughness), running total (agility +
# running) and endurance, so that the figures that decide a fight are easy to tune.

RUN, EVADE = 1, 2


def enemy(file, name, cls, level, tw, td, tt, end, tr, weapons, armour, value, gold,
          win, death, slots=((RUN, 1),), intelligence=60, magic=20):
    strength = tt // 2
    agility = td // 2
    p = blank_character()
    p.update(real=0, name=name, className=cls, winMessage=win, deathMessage=death,
             slots=list(slots), strength=strength, intelligence=intelligence, agility=agility,
             endurance=end, magic=magic, value=value, level=level, health=end, mana=magic,
             gold=gold, dodgeSkill=td - agility, combatSkill=tw - strength,
             runningSkill=max(tr - agility, 0), toughnessSkill=tt - strength,
             trickerySkill=intelligence // 2, personalitySkill=intelligence // 2,
             magicSkill=magic, weapon=weapons[0], secondaryWeapon=weapons[1], armour=armour)
    p["file"] = file
    return p


ENEMIES = [
    # The Milk tree forest: very weak; a new character wins nearly every fight (`--balance`).
    enemy("squirrel.txt", "Milk tree squirrel", "Beast", 0, 70, 110, 60, 25, 160, (0, 0), 0, 30, 4,
          "The squirrel chatters in triumph and runs off with your lunch.",
          "The squirrel squeals and bolts up the nearest milk tree.", intelligence=20),
    enemy("beetle.txt", "Giant beetle", "Beast", 0, 90, 80, 120, 35, 60, (0, 0), 2, 35, 6,
          "The beetle rolls you into a ditch and wanders off, clicking.",
          "The beetle's shell cracks and it scuttles away into the leaves.", intelligence=10),
    enemy("creeper.txt", "Strangle-vine", "Plant", 0, 110, 60, 90, 40, 40, (0, 1), 0, 40, 8,
          "The vines squeeze until everything goes dark. You wake up tangled in the roots.",
          "You hack through the last of the vines and they go limp.", slots=(), intelligence=5),
    enemy("runt.txt", "Goblin runt", "Goblin", 1, 130, 120, 100, 45, 150, (1, 2), 1, 50, 18,
          "The runt dances around you, cackling, and picks your pockets.",
          "The runt drops its stick and flees, wailing for its mother.", intelligence=50),
    enemy("boar.txt", "Young boar", "Beast", 1, 150, 90, 150, 60, 110, (2, 0), 2, 55, 10,
          "The boar knocks you flat and tramples you into the mud.",
          "The boar grunts, turns tail and crashes away through the bushes.", intelligence=20),
    enemy("imp.txt", "Forest imp", "Imp", 1, 200, 170, 110, 50, 190, (3, 4), 1, 65, 25,
          "The imp giggles as you fall, and vanishes in a puff of spores.",
          "The imp shrieks and bursts into a cloud of harmless spores.",
          slots=((RUN, 1), (EVADE, 1)), intelligence=90),
    # The Mirrim glade: a little stronger than the forest.
    enemy("sprite.txt", "Mirrim sprite", "Fey", 2, 230, 260, 140, 60, 250, (7, 4), 1, 90, 35,
          "The sprite laughs like bells as you fall into the flowers.",
          "The sprite's light flickers and it flits away among the petals.",
          slots=((EVADE, 2), (RUN, 1)), intelligence=140),
    enemy("wolf.txt", "Grey wolf", "Beast", 2, 260, 200, 200, 80, 260, (3, 0), 2, 100, 15,
          "The wolf stands over you, growls once and lopes off into the trees.",
          "The wolf yelps and limps away into the shadows.", intelligence=40),
    enemy("scout.txt", "Bandit scout", "Bandit", 3, 270, 240, 220, 90, 240, (6, 8), 3, 120, 60,
          "The scout takes your purse and melts away into the trees.",
          "The scout throws down his bow and begs for mercy.", intelligence=80),
    # The cave mouth.
    enemy("rat.txt", "Cave rat", "Beast", 1, 200, 220, 160, 60, 200, (3, 0), 0, 70, 12,
          "The rat gnaws at your boots while you lie stunned.",
          "The rat squeaks and vanishes into a crack in the rock.", intelligence=30),
    enemy("bat.txt", "Giant bat", "Beast", 1, 210, 280, 140, 50, 280, (4, 0), 0, 75, 8,
          "The bat's screech fills your skull, and you crumple to the floor.",
          "The bat flaps off blindly into the dark.",
          slots=((EVADE, 1), (RUN, 1)), intelligence=50),
    enemy("goblin.txt", "Goblin", "Goblin", 2, 240, 200, 220, 90, 200, (3, 5), 2, 110, 45,
          "The goblin kicks you while you are down and cuts your purse strings.",
          "The goblin howls and scurries back into the dark.", intelligence=60),
    enemy("kobold.txt", "Kobold miner", "Kobold", 2, 260, 180, 260, 100, 160, (5, 6), 3, 120, 55,
          "The kobold drags you out of its tunnel and dumps you on the rocks.",
          "The kobold drops its pick and runs for its tunnel.", intelligence=70),
    # The dripping tunnels.
    enemy("gobwar.txt", "Goblin warrior", "Goblin", 3, 320, 260, 300, 120, 240, (6, 6), 4, 170, 70,
          "The goblin warrior beats its shield and shouts for its friends.",
          "The goblin warrior falls back, bleeding, and slinks away.", intelligence=60),
    enemy("spider.txt", "Cave spider", "Beast", 4, 340, 320, 260, 110, 320, (4, 7), 0, 190, 30,
          "The spider wraps you in silk and leaves you hanging for later.",
          "The spider curls its legs up and drops from its thread.",
          slots=((EVADE, 2), (RUN, 1)), intelligence=40),
    enemy("lizard.txt", "Rock lizard", "Beast", 4, 350, 240, 380, 150, 200, (5, 0), 6, 200, 20,
          "The lizard's tail sweeps you off your feet and into a puddle.",
          "The lizard hisses and slides away under a boulder.", intelligence=20),
    enemy("shaman.txt", "Kobold shaman", "Kobold", 5, 360, 320, 280, 120, 280, (7, 7), 4, 230, 110,
          "The shaman cackles and daubs your face with soot while you lie dazed.",
          "The shaman's rattle falls silent and it flees down a side tunnel.",
          slots=((EVADE, 3), (RUN, 2)), intelligence=150),
    # The flooded galleries.
    enemy("eel.txt", "Cave eel", "Beast", 5, 360, 320, 320, 130, 300, (4, 15), 0, 260, 25,
          "The eel drags you under the black water. You crawl out coughing.",
          "The eel thrashes once and sinks out of sight.", intelligence=30),
    enemy("drowned.txt", "Drowned miner", "Undead", 6, 380, 280, 380, 150, 200, (5, 9), 7, 290, 140,
          "The drowned miner presses you into the mud with cold hands.",
          "The drowned miner collapses into a heap of wet bones.", slots=(), intelligence=10),
    enemy("orc.txt", "Orc raider", "Orc", 6, 400, 300, 360, 150, 300, (8, 10), 6, 310, 190,
          "The orc raider roars and takes your gold as a trophy.",
          "The orc raider curses you and stumbles back up the gallery.", intelligence=60),
    enemy("crab.txt", "Crystal crab", "Beast", 7, 380, 320, 420, 140, 220, (9, 12), 9, 330, 60,
          "The crab pins you against the wall with a glittering claw.",
          "The crab's crystal shell shatters and it scuttles into the water.", intelligence=20),
    # The bone halls.
    enemy("boneknt.txt", "Bone knight", "Undead", 8, 460, 360, 460, 190, 260, (10, 12), 9, 420, 260,
          "The bone knight salutes you with its rusted blade as you fall.",
          "The bone knight crumbles, and its armour clatters to the floor.", slots=(), intelligence=30),
    enemy("ghoul.txt", "Ghoul", "Undead", 9, 470, 400, 430, 190, 380, (9, 7), 6, 450, 150,
          "The ghoul sniffs at you hungrily, then loses interest.",
          "The ghoul shrieks and flees from the light.",
          slots=((EVADE, 3), (RUN, 2)), intelligence=60),
    enemy("orcchief.txt", "Orc chieftain", "Orc", 10, 480, 380, 460, 210, 320, (11, 14), 10, 520, 420,
          "The orc chieftain plants a boot on your chest and bellows his victory.",
          "The orc chieftain falls to one knee and yields his purse.", intelligence=90),
    enemy("deeptrol.txt", "Deep troll", "Troll", 10, 500, 330, 540, 260, 240, (12, 0), 8, 540, 240,
          "The troll tosses you aside like a sack of turnips.",
          "The troll groans, sits down heavily and will not get up.", slots=(), intelligence=20),
    # The Wyrm's throat: the deepest cave. Tuned with `wayfarers --balance data`: a new character
    # loses every fight here, a level-10 character wins about four in five (the Wyrm about half).
    enemy("wyrmling.txt", "Wyrmling", "Wyrm", 12, 540, 420, 540, 260, 400, (14, 13), 12, 700, 500,
          "The wyrmling coils around you and hisses in your ear.",
          "The wyrmling screeches and flees up the shaft on leathery wings.",
          slots=((EVADE, 3), (RUN, 3)), intelligence=120),
    enemy("stalker.txt", "Shadow stalker", "Shade", 12, 540, 460, 480, 230, 480, (13, 13), 11, 720, 380,
          "The shadow stalker fades back into the dark, and you are alone and bleeding.",
          "The shadow stalker frays into wisps of smoke.",
          slots=((EVADE, 4), (RUN, 3)), intelligence=160),
    enemy("eldtroll.txt", "Elder troll", "Troll", 12, 580, 370, 560, 320, 300, (15, 12), 10, 800, 650,
          "The elder troll roars until the cave shakes, and you know no more.",
          "The elder troll sinks to the floor with a sound like a rockfall.", slots=(), intelligence=40),
    enemy("wyrm.txt", "The Wyrm", "Wyrm", 15, 560, 420, 560, 320, 420, (14, 15), 12, 1000, 1500,
          "The Wyrm breathes, and the world goes white. You wake far from its lair.",
          "The Wyrm bellows, folds its wings and retreats into the deepest dark.",
          slots=((EVADE, 5), (RUN, 3)), intelligence=200),
    # The watchtower.
    enemy("bandit.txt", "Highway bandit", "Bandit", 4, 340, 280, 320, 130, 280, (6, 5), 4, 180, 120,
          "The bandit relieves you of your purse and tips his hat.",
          "The bandit drops his sword and runs for the road.", intelligence=80),
    enemy("archer.txt", "Bandit archer", "Bandit", 5, 360, 320, 280, 110, 340, (3, 11), 4, 210, 140,
          "The archer's last arrow pins your cloak to a tree.",
          "The archer throws down his crossbow and flees down the hill.",
          slots=((EVADE, 2), (RUN, 2)), intelligence=90),
    enemy("deserter.txt", "Deserter sergeant", "Soldier", 6, 420, 320, 420, 160, 260, (11, 9), 7, 280, 220,
          "The sergeant barks a laugh. 'Back to training with you!'",
          "The sergeant yields, and pays you to forget his face.", intelligence=100),
    # The grey swamp.
    enemy("hag.txt", "Bog hag", "Hag", 5, 380, 300, 320, 140, 260, (9, 7), 2, 240, 160,
          "The hag cackles and smears you with swamp mud.",
          "The hag sinks into the bog, cursing your grandchildren.",
          slots=((EVADE, 3), (RUN, 2)), intelligence=170),
    enemy("leech.txt", "Marsh leech", "Beast", 4, 330, 220, 380, 170, 120, (4, 0), 2, 180, 10,
          "The leech drinks its fill and drops off, swollen.",
          "The leech bursts with a horrible pop.", slots=(), intelligence=5),
    enemy("serpent.txt", "Reed serpent", "Beast", 6, 420, 380, 340, 150, 380, (11, 7), 3, 270, 40,
          "The serpent's bite burns like fire. You stagger out of the reeds.",
          "The serpent slides away among the reeds.",
          slots=((EVADE, 2), (RUN, 2)), intelligence=50),
    # The sunken shrine.
    enemy("guardian.txt", "Shrine guardian", "Construct", 9, 480, 360, 520, 230, 200, (12, 14), 9, 480, 300,
          "The guardian lifts you and sets you down outside the shrine's door.",
          "The guardian's eyes go dark and it stands still.", slots=(), intelligence=10),
    enemy("priest.txt", "Drowned priest", "Undead", 10, 520, 440, 480, 220, 360, (13, 15), 10, 520, 450,
          "The drowned priest blesses your fall in a language long dead.",
          "The drowned priest sighs and dissolves into lake water.",
          slots=((EVADE, 4), (RUN, 2)), intelligence=180),
    enemy("idol.txt", "Stone idol", "Construct", 11, 520, 340, 600, 300, 100, (12, 12), 11, 600, 700,
          "The idol's stone fist sends you rolling down the shrine steps.",
          "The idol cracks from head to foot and crumbles into gravel.", slots=(), intelligence=5),
]

ENEMY_LISTS = {
    "forest.txt": ["squirrel.txt", "squirrel.txt", "beetle.txt", "creeper.txt", "runt.txt", "boar.txt", "imp.txt"],
    "glade.txt": ["sprite.txt", "wolf.txt", "wolf.txt", "scout.txt", "boar.txt", "imp.txt"],
    "cave1.txt": ["rat.txt", "rat.txt", "bat.txt", "goblin.txt", "kobold.txt"],
    "cave2.txt": ["goblin.txt", "gobwar.txt", "spider.txt", "lizard.txt", "shaman.txt"],
    "cave3.txt": ["eel.txt", "drowned.txt", "orc.txt", "crab.txt"],
    "cave4.txt": ["boneknt.txt", "ghoul.txt", "orcchief.txt", "deeptrol.txt"],
    "cave5.txt": ["wyrmling.txt", "stalker.txt", "eldtroll.txt", "wyrm.txt"],
    "tower.txt": ["bandit.txt", "bandit.txt", "archer.txt", "deserter.txt"],
    "swamp.txt": ["hag.txt", "leech.txt", "serpent.txt", "leech.txt"],
    "shrine.txt": ["guardian.txt", "priest.txt", "idol.txt"],
}


# ---------------------------------------------------------------------------------------------
# Locations 2..13. Actions: (type, label, text, value, key, open from, open for, max level).
# Types: 1 notice (text shown, value the fee), 2 path (text the walking time, value the
# destination), 3 encounter (text the character file number).

ALWAYS = (0, 2400)
NONE = (0, "", "", 0, "", 0, 0, 0)


def notice(label, key, text, fee=0, window=ALWAYS, max_level=0):
    return (1, label, text, fee, key, window[0], window[1], max_level)


def path(label, key, minutes, to, window=ALWAYS, max_level=0):
    return (2, label, str(minutes), to, key, window[0], window[1], max_level)


def encounter(label, key, number, window=ALWAYS, max_level=0):
    return (3, label, str(number), 0, key, window[0], window[1], max_level)


LOCATIONS = {
    2: dict(spare="Cave level 1",
            description="You stand in the mouth of the great cave north of Alloshire. Cold air breathes "
                        "out of the dark, and the walls are scratched with the marks of those who went "
                        "deeper. Rats scurry between the fallen rocks.",
            town=100, sleep=1, fight=1, players=1, enemies="foe\\cave1.txt",
            actions=[path("Go (D)eeper into the cave", "d", 50, 4),
                     notice("(R)ead the scratched warning", "r",
                            "Scratched into the rock: TURN BACK. THE DEEP HALLS ARE NOT FOR THE YOUNG. "
                            "Below it, in another hand: the further down, the richer the dead."),
                     path("(W)alk to the Milk tree forest", "w", 100, 3)]),
    3: dict(spare="The forest",
            description="Tall milk trees stand all around you, their pale bark weeping a sweet white sap. "
                        "Birds call in the branches and small things rustle in the undergrowth. A "
                        "well-trodden path leads to a little hut, and a narrower one winds deeper in.",
            town=100, sleep=1, fight=1, players=1, enemies="foe\\forest.txt",
            actions=[encounter("Enter the (B)eginner's hut", "b", 1, max_level=4),
                     path("Path to the (M)irrim glade", "m", 75, 6),
                     encounter("Talk to the old (H)ermit", "h", 2, window=(800, 1200)),
                     path("Hill road to the (W)atchtower", "w", 150, 10)]),
    4: dict(spare="Cave level 2",
            description="The tunnels twist and drip. Water runs down the walls in black threads, and "
                        "somewhere below you hear the clank of goblin iron. A dwarf with a lantern sits "
                        "on an upturned bucket by a side shaft.",
            town=150, sleep=0, fight=1, players=1, enemies="foe\\cave2.txt",
            actions=[path("Go (U)p to the cave mouth", "u", 50, 2),
                     path("(D)own to the flooded galleries", "d", 60, 7),
                     encounter("(H)ire the dwarf guide", "h", 3, window=(600, 1200))]),
    5: dict(spare="Beginner's hut",
            description="A snug hut of milk tree logs. A fire crackles in the hearth and straw beds line "
                        "the walls. A sign above the door reads: NO FIGHTING. NO BIG FOLK. The old woman "
                        "who keeps the hut watches you over her knitting.",
            town=0, sleep=1, fight=0, players=0, enemies="",
            actions=[path("(L)eave the hut", "l", 10, 3),
                     notice("(R)ead the notes on the wall", "r",
                            "Scrawled notes cover the wall: 'Buy armour first.' 'The forest is safe, the "
                            "cave is not.' 'Try your whip on the beetles.' 'Sleep here, nobody can hurt "
                            "you.' 'The ferryman only rows real fighters.'"),
                     notice("Buy a bowl of (S)oup", "s",
                            "The old woman ladles out a bowl of milk tree soup. It is sweet and warm, "
                            "and you feel ready for anything.", fee=5, window=(1100, 300)),
                     notice("Ask about the (K)ouranga guards", "k",
                            "'Walk after midnight and the guards of Kouranga will carry you off to the "
                            "forest, dear. Find a safe bed before the day is out.'")]),
    6: dict(spare="The glade",
            description="The trees open onto a glade where mirrim flowers still grow, the last of the "
                        "flowers that once filled the gardens of Alloshire. Lights flit between the "
                        "petals, and wolves watch from the edge of the trees.",
            town=175, sleep=1, fight=1, players=1, enemies="foe\\glade.txt",
            actions=[path("(B)ack to the Milk tree forest", "b", 75, 3),
                     path("Wade into the grey (S)wamp", "s", 100, 11),
                     notice("Pick a (M)irrim flower", "m",
                            "The flowers open at dawn. You pick one and breathe in its scent, and for a "
                            "moment you can see the white towers of the city as they once were.",
                            window=(500, 300))]),
    7: dict(spare="Cave level 3",
            description="The galleries are flooded to the knee with water so cold it burns. Crystals "
                        "glitter in the walls, and old mine carts lie rusting where the miners left "
                        "them when the water came.",
            town=220, sleep=0, fight=1, players=1, enemies="foe\\cave3.txt",
            actions=[path("(U)p to the dripping tunnels", "u", 60, 4),
                     path("Go (D)own to the bone halls", "d", 80, 8),
                     notice("(R)ead the drowned map", "r",
                            "A miner's map, painted on a board: below this gallery lie the bone halls, "
                            "and below them a shaft marked only with a drawing of a coiled wyrm.")]),
    8: dict(spare="Cave level 4",
            description="Vast halls open in the dark, their floors paved with the bones of things long "
                        "dead. Torches still burn in iron brackets, and you do not like to wonder who "
                        "lights them.",
            town=300, sleep=0, fight=1, players=1, enemies="foe\\cave4.txt",
            actions=[path("Go (U)p to the flooded galleries", "u", 80, 7),
                     path("Go (D)own the wyrm shaft", "d", 100, 9),
                     path("(C)limb the dwarf's rope", "c", 40, 4)]),
    9: dict(spare="Cave level 5",
            description="The Wyrm's throat: a shaft of black glass that falls into heat and red light. "
                        "The air smells of smoke and old gold. Every sound you make echoes back a "
                        "hundred times.",
            town=400, sleep=0, fight=1, players=1, enemies="foe\\cave5.txt",
            actions=[path("Climb (U)p to the bone halls", "u", 100, 8),
                     notice("(E)xamine the great bones", "e",
                            "A skeleton fills the cavern, its skull as big as a house. Whatever killed "
                            "this wyrm was bigger still. Its children are watching you.")]),
    10: dict(spare="The watchtower",
             description="A ruined watchtower stands on the hill, its top floor open to the sky. From "
                         "here the guards of the old city watched the roads. Now bandits camp in its "
                         "shadow, and a lookout sits on the broken stair.",
             town=150, sleep=1, fight=1, players=1, enemies="foe\\tower.txt",
             actions=[path("(B)ack down to the forest", "b", 150, 3),
                      path("(R)oad to the ferry landing", "r", 120, 12),
                      notice("Pay the (L)ookout", "l",
                             "The lookout points: 'The cave in the north, the forest below us, the swamp "
                             "to the east and the lake beyond it. The isle in the lake has a shrine. "
                             "Nobody who goes there comes back poor.'", fee=25, window=(900, 900))]),
    11: dict(spare="The swamp",
             description="Grey reeds taller than a man hiss in the wind. The ground sucks at your boots, "
                         "and bubbles rise from pools that have no bottom. Something large moves in the "
                         "water nearby.",
             town=250, sleep=0, fight=1, players=1, enemies="foe\\swamp.txt",
             actions=[path("(B)ack to the Mirrim glade", "b", 100, 6),
                      path("(R)eed path to the landing", "r", 100, 12),
                      notice("(L)ook into the bubbling pool", "l",
                             "You see your own face in the dark water, older and scarred. Then a bubble "
                             "breaks, and the face is gone.")]),
    12: dict(spare="The landing",
             description="A wooden landing juts out into a still grey lake. A ferryman dozes in his "
                         "boat, and a fish seller has set up a stall by the water. Far out on the lake "
                         "you can see an isle and the roof of a sunken shrine.",
             town=200, sleep=1, fight=0, players=1, enemies="",
             actions=[encounter("(H)ail the ferryman", "h", 4, window=(600, 1400)),
                      path("(W)atchtower road", "w", 120, 10),
                      path("Reed path into the (S)wamp", "s", 100, 11),
                      notice("Buy an (E)el pie", "e",
                             "The fish seller hands you a hot eel pie. It tastes of smoke and lake "
                             "water, and it is the best thing you have eaten in days.", fee=8)]),
    13: dict(spare="The isle",
             description="The shrine on the isle is half sunk in the lake. Water laps over its steps, and "
                         "stone figures stand guard at its door. Inside, a pale light burns on a drowned "
                         "altar.",
             town=0, sleep=1, fight=1, players=1, enemies="foe\\shrine.txt",
             actions=[path("(R)ow back to the landing", "r", 100, 12),
                      encounter("Approach the (A)ltar", "a", 5),
                      notice("(K)neel by the water", "k",
                             "At night the lake glows. Far below you see streets and towers: the shrine "
                             "was once the highest roof of a drowned town.", window=(2000, 400))]),
}

# Characters met by encounter actions: offer, refusal, spare, condition kind (1 gold at least,
# pays it; 2 level at least; 3 level at most), condition value, colour, moves (1 = yes),
# destination.
CHARACTERS = {
    1: ("The old woman looks up from her knitting. 'Twenty gold for a bed and a safe night, dear. Will you pay?'",
        "The old woman shakes her head. 'Twenty gold, dear. Come back when you have it.'",
        "The hut keeper", 1, "20", 14, 1, "5"),
    2: ("A hermit with leaves in his beard beckons. 'Young one! Shall I let you in by the hut's back door, free?'",
        "The hermit squints at you. 'You don't need an old man's help any more. Off you go.'",
        "The forest hermit", 3, "3", 10, 1, "5"),
    3: ("The dwarf grins. 'For 150 gold I'll take you down the old miners' shaft, straight to the bone halls. Deal?'",
        "'No gold, no guide,' says the dwarf, and turns back to his pipe.",
        "The dwarf guide", 1, "150", 6, 1, "8"),
    4: ("The ferryman looks you over. 'You look like you can hold a sword. Shall I row you to the isle?'",
        "The ferryman spits into the lake. 'Come back when you've seen some fighting. I'll not row a child.'",
        "The ferryman", 2, "6", 3, 1, "13"),
    5: ("A pale figure rises from the altar. 'An offering of 100 gold, and the lake will remember you.' Give it?",
        "The pale figure looks at your purse, and fades away without a word.",
        "The drowned priestess", 1, "100", 11, 0, "0"),
}


def location_file(loc):
    out = [line(0, loc["spare"]), line(loc["description"]),
           line(loc["town"], loc["sleep"], loc["fight"], loc["players"], loc["enemies"])]
    assert len(loc["description"]) <= 512 and len(loc["enemies"]) <= 16
    actions = list(loc["actions"]) + [NONE] * (4 - len(loc["actions"]))
    for a in actions:
        assert len(a[1]) <= 32 and len(a[2]) <= 256 and len(a[4]) <= 1, a
        out.append(line(*a))
    return "".join(out)


def character_encounter_file(c):
    assert all(len(t) <= 128 for t in c[:3]), c
    return "".join(line(v) for v in c)


# ---------------------------------------------------------------------------------------------
# Clans: name, score, versus clans 1..4, ten reserved numbers. Clan 0 is the floor of the
# ranking: with the lowest possible score every playable clan always beats it.

CLANS = ["Nobody", "Strogrim's brothers", "Titania's followers", "2nd Dorvellites", "Brotherhood of Johap"]


def clan_file(number):
    score = -32768 if number == 0 else 0
    return "".join(line(v) for v in [CLANS[number], score] + [0] * 14)


BOARD = [
    (14, "Welcome to the message board of Alloshire!"),
    (7, "Read it every day: news of the wilderness and of the clans' battles is posted here."),
    (8, "Town crier: Beginners, buy armour before you hunt. The forest is kind, the cave is not."),
    (8, "Town crier: The beginner's hut in the forest takes in young wayfarers for 20 gold."),
]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    write(root, "core\\main.txt", line("Welcome to the ruins of Alloshire.") + line(8) + line(1))

    blank = blank_character()
    blank["name"] = "EMPTY"
    write(root, "core\\PLAYERBLANK.sav", character_file(blank))
    for n in range(1, 9):
        write(root, "core\\player%d.sav" % n, character_file(blank))

    write(root, "core\\weps.txt", weapon_file(PRIMARY))
    write(root, "core\\weps2.txt", weapon_file(SECONDARY))
    write(root, "core\\arm.txt", armour_file(ARMOUR))

    for n in range(5):
        write(root, "core\\clans\\clan%d.txt" % n, clan_file(n))

    for n, loc in LOCATIONS.items():
        write(root, "core\\loc\\loc%d.txt" % n, location_file(loc))
    for n, c in CHARACTERS.items():
        write(root, "core\\loc\\ch%d.txt" % n, character_encounter_file(c))

    files = set()
    for e in ENEMIES:
        write(root, "foe\\" + e["file"], character_file(e))
        files.add(e["file"])
    for name, entries in ENEMY_LISTS.items():
        assert all(entry in files for entry in entries), name
        write(root, "foe\\" + name, line(len(entries)) + "".join(line(e) for e in entries))
    write(root, "foe\\elistALL.txt",
          line(len(ENEMIES)) + "".join(line("foe\\" + e["file"]) for e in ENEMIES))

    board = line(0, 1)
    for colour, text in BOARD:
        board += line(1) + line(colour, text)
    write(root, "core\\towntxt.txt", board)


if __name__ == "__main__":
    main()
