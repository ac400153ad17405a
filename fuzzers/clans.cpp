// The clan files core\clans\clan0..4.txt: read, ranked, shown, a day's payment, and saved and
// read back unchanged.
#include <cstdlib>

#include "FuzzGame.h"

#include "town/Clans.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

namespace {

// Aborting rather than throwing means runStep cannot swallow a broken rule, so libFuzzer records
// the input.
void check(bool condition) {
    if (!condition) std::abort();
}

std::string clanFile(int clan) { return "core\\clans\\clan" + std::to_string(clan) + ".txt"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    FuzzGame g(4, std::string(16, 'x'));
    // Piece k (after k NUL bytes) is clan k's file; a missing piece repeats the first.
    for (int c = 0; c <= CLAN_COUNT; ++c) {
        const std::string piece = input.piece(static_cast<std::size_t>(c));
        g.writeFile(clanFile(c), piece.empty() ? input.piece(0) : piece);
    }
    runStep([&] { loadClans(*g); });
    (*g).leadingClan = static_cast<int16_t>(input.draw(0) * 16) - 8;
    PlayerRecord& player = (*g).currentPlayer();
    // Like the leading clan above, this maps one input byte to -8..7 (byte 0 gives -8, byte 255
    // gives 15 - 8 = 7), so clan numbers outside the files are tried too.
    player.clan = static_cast<int16_t>(input.draw(1) * 16) - 8;
    // This spans the whole int16 range: byte 128 gives 32768 - 32768 = 0.
    player.level = static_cast<int16_t>(static_cast<int>(input.draw(2) * 65536) - 32768);
    runStep([&] {
        findLeadingClan(*g);
        // Whatever leading clan was set before, the search must leave a valid clan number.
        check((*g).leadingClan >= 0 && (*g).leadingClan <= CLAN_COUNT);
        for (int16_t place : rankClans(*g)) check(place >= 0 && place <= CLAN_COUNT);
        payClanDividend(*g);
        showClanScores(*g);
        awardClanPoints(*g, player.clan, static_cast<int16_t>(input.draw(3) * 16) - 8);
    });
    // Saving, loading and saving again must give identical bytes; only files 1 to CLAN_COUNT are
    // compared.
    check(saveClans(*g));
    std::string saved;
    for (int c = 1; c <= CLAN_COUNT; ++c) saved += *(*g).io.files.read(clanFile(c));
    runStep([&] { loadClans(*g); });
    check(saveClans(*g));
    std::string again;
    for (int c = 1; c <= CLAN_COUNT; ++c) again += *(*g).io.files.read(clanFile(c));
    check(again == saved);
    return 0;
}
