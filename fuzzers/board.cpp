// The message board: a fuzzed board read page by page, then a message and a defeat notice
// posted onto it and the board read again. Piece 1 of the input (after a NUL byte) is the text
// posted. What is posted is only ever appended, and on a board in the form the game writes, a
// second post of the same day adds no heading.
#include <cstdlib>
#include <regex>
#include <vector>

#include "FuzzGame.h"

#include "town/MessageBoard.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Whole entries as the game writes them: day headings, messages and defeat notices, each line
// ended by CR LF or LF, the last one perhaps without.
bool writtenByTheGame(const std::string& board) {
    static const std::regex heading("0,-?[0-9]+");
    static const std::regex colourAndText("-?[0-9]+,\"[^\"]*\"");
    static const std::regex twoTexts("\"[^\"]*\",\"[^\"]*\"");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < board.size()) {
        std::size_t end = board.find('\n', start);
        if (end == std::string::npos) end = board.size();
        std::string line = board.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\r') != std::string::npos) return false;
        lines.push_back(line);
        start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::regex_match(lines[i], heading)) continue;
        if (i + 1 >= lines.size()) return false;
        if (lines[i] == "1" && std::regex_match(lines[i + 1], colourAndText)) {
            ++i;
        } else if (lines[i] == "2" && std::regex_match(lines[i + 1], twoTexts)) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const std::string board = input.piece(0);
    const std::string text = input.piece(1);
    FuzzGame g(4, std::string(size / 2 + 16, 'x'));
    (*g).world.currentDay = static_cast<int16_t>(static_cast<int>(input.draw(0) * 64) - 8);
    g.writeFile(BOARD_FILE, board);
    runStep([&] { readBoard(*g, BOARD_FILE); });

    runStep([&] { postBoardEntry(*g, BOARD_FILE, BOARD_MESSAGE, "8", text); });
    const std::string afterMessage = *(*g).io.files.read(BOARD_FILE);
    check(afterMessage.compare(0, board.size(), board) == 0);
    runStep([&] { postBoardEntry(*g, BOARD_FILE, BOARD_DEFEAT, text, "Victor"); });
    const std::string afterDefeat = *(*g).io.files.read(BOARD_FILE);
    check(afterDefeat.compare(0, afterMessage.size(), afterMessage) == 0);
    const std::string added = afterDefeat.substr(afterMessage.size());
    if (writtenByTheGame(board)) check(added.rfind("2\r\n\"", 0) == 0);  // no second heading

    g.keys.type(std::string(afterDefeat.size() / 2 + 16, 'x'));
    runStep([&] { readBoard(*g, BOARD_FILE); });
    return 0;
}
