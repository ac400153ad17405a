// A test keyboard that notes what the player saw at each key wait.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/TestGame.h"

namespace wayfarers::testing {

// Passes on the test game's scripted keys and notes its text window each time the game waits
// for one (a window the same as the last one noted is not noted again): what a player saw
// before a later clearing or the key prompt's blanking took it away. Put in place with
// t.useKeyboard(watcher).
class WatchingKeyboard : public Keyboard {
public:
    explicit WatchingKeyboard(TestGame& t) : t_(t) {}
    std::optional<int> poll() override { return t_.keys.poll(); }
    int wait() override {
        std::string window = t_.windowText();
        if (windows.empty() || windows.back() != window) windows.push_back(std::move(window));
        return t_.keys.wait();
    }
    std::vector<std::string> windows;

private:
    TestGame& t_;
};

}  // namespace wayfarers::testing
