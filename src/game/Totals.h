// The totals of a record: what its stats and skills add up to in play, and its worth.
#pragma once

namespace wayfarers {

struct PlayerRecord;

// Recomputes the seven totals of a record from its stats and skills (16-bit sums that wrap),
// and the worth of a real character: level x 30 + 50.
void computeTotals(PlayerRecord& p);

}  // namespace wayfarers
