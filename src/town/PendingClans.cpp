// Placeholders that keep the program linking until the clan competition is written.
#include "app/Game.h"
#include "town/Clans.h"

namespace wayfarers {

void loadClans(Game&) {}
bool saveClans(Game&) { return true; }
void findLeadingClan(Game&) {}
std::array<int16_t, 4> rankClans(Game&) { return {1, 2, 3, 4}; }
void payClanDividend(Game&) {}
void showClanScores(Game&) {}
void awardClanPoints(Game&, int16_t, int16_t) {}

}  // namespace wayfarers
