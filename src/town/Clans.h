// The clan competition: the clan files, the ranking, the daily payment, the score screen and
// the points a fight between players moves.
#pragma once

#include <array>
#include <cstdint>

namespace wayfarers {

struct Game;

void loadClans(Game& game);
// Writes the files of clans 1..4, stopping at the first that cannot be written (false).
bool saveClans(Game& game);
void findLeadingClan(Game& game);
// The clan numbers placed first, second, third and last.
std::array<int16_t, 4> rankClans(Game& game);
void payClanDividend(Game& game);
void showClanScores(Game& game);
void awardClanPoints(Game& game, int16_t loserClan, int16_t winnerClan);

}  // namespace wayfarers
