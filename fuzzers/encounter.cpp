// A character file core\loc\ch<n>.txt of a location's encounter.
#include "FuzzGame.h"

#include "wilderness/LocationFiles.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    FuzzGame g(4, std::string(8, 'x'));
    // The whole input, NUL bytes included, is character file 1; only the ends runStep lists stop
    // quietly, and any other exception is a finding.
    g.writeFile("core\\loc\\ch1.txt", input.whole());
    runStep([&] { loadCharacterEncounter(*g, 1); });
    return 0;
}
