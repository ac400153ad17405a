// What the town's shops ask and pay: every price comes from an item's catalogue value and the
// character's personality, and a sale can be talked up with trickery.
#pragma once

#include <cstdint>

namespace wayfarers {

// floor(value / (personality / 400)).
int16_t buyingPrice(int16_t value, int16_t totalPersonality);
// floor(value * (personality / 400)).
int16_t sellingPrice(int16_t value, int16_t totalPersonality);
// floor((value / 10) * (personality / 400)).
int16_t analysisFee(int16_t value, int16_t totalPersonality);
// floor(price * (trickery / 100)).
int16_t convincedPrice(int16_t sellingPrice, int16_t totalTrickery);

// How many entries a shop lists for a level: level + 4 within the shop's bounds, and never
// past the last entry of a catalogue of `entries` (entry 0, nothing, is never offered).
int listLength(int16_t level, int shortest, int longest, int entries);

// The shops' bounds: the armour shop lists 3 to 12 armours, the weapon shop 2 to 14 weapons.
constexpr int ARMOUR_LIST_SHORTEST = 3;
constexpr int ARMOUR_LIST_LONGEST = 12;
constexpr int WEAPON_LIST_SHORTEST = 2;
constexpr int WEAPON_LIST_LONGEST = 14;

// A shop's list waits for a key after this many entries, so the first ones can be read.
constexpr int ENTRIES_BEFORE_PAUSE = 10;

}  // namespace wayfarers
