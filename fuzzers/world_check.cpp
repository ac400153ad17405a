// The world checker run over a world whose every file is the fuzz input (or, where the input
// has pieces cut by NUL bytes, piece k is the k-th file of the list below).
#include "FuzzGame.h"

#include "authoring/WorldChecker.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const char* const names[] = {
        "core\\main.txt",      "core\\weps.txt",         "core\\weps2.txt",   "core\\arm.txt",
        "core\\loc\\loc2.txt", "core\\loc\\ch1.txt",     "foe\\elist.txt",    "foe\\enemy.txt",
        "core\\player1.sav",   "core\\clans\\clan1.txt", "core\\towntxt.txt", "foe\\elistALL.txt",
    };
    const FuzzInput input(data, size);
    FuzzGame g;
    std::size_t k = 0;
    for (const char* name : names) {
        const std::string piece = input.piece(k++);
        g.writeFile(name, piece.empty() ? input.piece(0) : piece);
    }
    checkWorld(g.files.root());
    return 0;
}
