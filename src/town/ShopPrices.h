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

}  // namespace wayfarers
