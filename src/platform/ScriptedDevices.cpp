/*
 * Hands back prepared keys and random draws in order, throwing when a test asks for more than it
 * prepared.
 */
#include "platform/ScriptedDevices.h"

namespace wayfarers {

void ScriptedKeyboard::type(std::string_view keys) {
    for (char c : keys) {
        // Both "\r" and "\n" become Enter, so "\r\n" gives two Enters. Other bytes are read as
        // unsigned, so bytes from 128 to 255 stay positive.
        keys_.push_back(c == '\n' || c == '\r' ? static_cast<int>(KEY_CODE_ENTER)
                                               : static_cast<int>(static_cast<unsigned char>(c)));
    }
}

void ScriptedKeyboard::typeLine(std::string_view line) {
    type(line);
    keys_.push_back(KEY_CODE_ENTER);
}

std::optional<int> ScriptedKeyboard::poll() {
    if (pollSeesNothing || keys_.empty()) return std::nullopt;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

int ScriptedKeyboard::wait() {
    // PlayerGone comes only once every queued key is used.
    if (keys_.empty() && leaving_ != Departure::None) throw PlayerGone{leaving_};
    if (keys_.empty()) throw ScriptExhausted("the game waits for a key, but the script has no more keys");
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

double ScriptedRandom::next() {
    if (!draws_.empty()) {
        const double draw = draws_.front();
        draws_.pop_front();
        return draw;
    }
    // The queue is used first, then the default, then the exception.
    if (hasDefault_) return default_;
    throw ScriptExhausted("the game draws a random number, but the script has no more draws");
}

}  // namespace wayfarers
