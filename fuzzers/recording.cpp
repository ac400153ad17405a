// A recording given to --replay, --chronicle or a watcher, whatever it holds: the reader of its
// lines and the reader of its ANSI text never fail, keep the events in time order, and read the
// same whether the text comes whole or as a file still being written, cut anywhere.
#include <cstdlib>
#include <string>

#include "base/Asciicast.h"
#include "platform/AnsiText.h"

using namespace wayfarers;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CastReader whole;
    check(whole.takeText(text, true) == text.size() || whole.stopped());
    double before = 0;
    AnsiReader screen;
    for (const CastEvent& event : whole.events()) {
        check(event.time >= before);
        before = event.time;
        if (event.is(CAST_OUTPUT)) screen.feed(event.data);
    }
    check(screen.cursorRow() >= 1 && screen.cursorRow() <= SCREEN_ROWS);
    check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= SCREEN_COLUMNS);
    Screen painted;
    screen.paint(painted, 2);
    recordedDay(whole.events());

    // The same text as a growing file: cut where its first byte says, the rest taken at the end.
    const std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    CastReader growing;
    std::string unread = text.substr(0, cut);
    unread.erase(0, growing.takeText(unread, false));
    unread += text.substr(cut);
    growing.takeText(unread, true);
    check(growing.events().size() == whole.events().size());
    check(growing.problem() == whole.problem());
    return 0;
}
