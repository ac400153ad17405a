// Typed answers from the keyboard: the line editor, the cutting rule, numbers and yes/no words,
// with every byte of the input a key press (NUL bytes become Enter).
#include <cstdlib>

#include "FuzzGame.h"

#include "game/Console.h"
#include "base/Values.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzGame g;
    for (std::size_t i = 0; i < size; ++i) g.keys.press(data[i] == 0 ? KEY_CODE_ENTER : data[i]);
    g.keys.press(KEY_CODE_ENTER);
    // The answers of a whole run: until the keys run out, each kind of question in turn.
    for (int question = 0; g.keys.pending() > 0; ++question) {
        runStep([&] {
            switch (question % 4) {
                case 0: {
                    const std::string answer = readTypedLine(*g, "Your answer", true);
                    check(answer.size() <= size);
                    const int yes = answerYesNo(answer);
                    check(yes >= -1 && yes <= 1);
                    break;
                }
                case 1:
                    readTypedInt16(*g, "How many", true);
                    break;
                case 2:
                    readTypedNumber(*g, "How much", false, true);
                    break;
                default:
                    pressAnyKey(*g);
                    break;
            }
        });
        const Screen& screen = g.screen;
        check(screen.row() >= screen.windowTop() && screen.row() <= screen.windowBottom());
        check(screen.column() >= 1 && screen.column() <= SCREEN_COLUMNS);
    }
    return 0;
}
