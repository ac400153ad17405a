#include "town/ShopPrices.h"

#include <algorithm>

#include "base/Numbers.h"

namespace wayfarers {

namespace {

// A personality of 0 or less would make buying prices undefined: it counts as 1.
long double personalityShare(int16_t totalPersonality) {
    const int16_t personality = totalPersonality > 0 ? totalPersonality : int16_t{1};
    return static_cast<long double>(personality) / 400.0L;
}

// Prices are whole gold pieces within 0..32767: a price past the top is 32767, and a negative
// catalogue value never makes a price that pays the buyer.
int16_t price(long double amount) {
    const long double whole = intFloor(amount);
    if (!(whole > 0)) return 0;
    if (whole > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(whole);
}

}  // namespace

int16_t buyingPrice(int16_t value, int16_t totalPersonality) {
    return price(static_cast<long double>(value) / personalityShare(totalPersonality));
}

int16_t sellingPrice(int16_t value, int16_t totalPersonality) {
    return price(static_cast<long double>(value) * personalityShare(totalPersonality));
}

int16_t analysisFee(int16_t value, int16_t totalPersonality) {
    return price(static_cast<long double>(value) / 10.0L * personalityShare(totalPersonality));
}

int16_t convincedPrice(int16_t sellingPrice, int16_t totalTrickery) {
    return price(static_cast<long double>(sellingPrice) * (static_cast<long double>(totalTrickery) / 100.0L));
}

int listLength(int16_t level, int shortest, int longest, int entries) {
    const int wanted = std::clamp(level + 4, shortest, longest);
    return std::max(0, std::min(wanted, entries - 1));
}

}  // namespace wayfarers
