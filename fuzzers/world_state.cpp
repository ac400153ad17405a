// The world-state file core\main.txt, read as start-up reads it.
#include "FuzzGame.h"

#include "run/WorldStateFile.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    FuzzGame g;
    g.writeFile(WORLD_STATE_FILE, input.whole());
    runStep([&] { readWorldStateFile(*g); });
    return 0;
}
