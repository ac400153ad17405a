// Stand-ins for the keyboard, clock and random numbers, for tests and for running the game
// without a terminal: keys typed from a script, a clock whose waits pass at once, chosen draws.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/Departure.h"
#include "platform/Devices.h"

namespace wayfarers {

// A script that runs out: the game asked for more input than the script holds.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptedKeyboard : public Keyboard {
public:
    // Queues the bytes of `keys`; "\n" or "\r" in the text is the Enter key.
    void type(std::string_view keys);
    // Queues a line and Enter.
    void typeLine(std::string_view line);
    void press(int key) { keys_.push_back(key); }
    std::size_t pending() const { return keys_.size(); }

    // Returns the next key if one is queued. Key presses typed ahead are what poll() sees,
    // unless `pollSeesNothing` (the default) keeps scripted keys for waits only.
    std::optional<int> poll() override;
    // The next scripted key; throws ScriptExhausted when there is none, so a test never hangs,
    // or PlayerGone once the player has left (leaveAfterScript).
    int wait() override;

    // The player leaves, `how`, once the keys scripted so far are used up: every wait after them
    // throws PlayerGone, as the terminal's does after a hang-up, Ctrl-C or the idle limit.
    void leaveAfterScript(Departure how = Departure::ConnectionLost) { leaving_ = how; }

    bool pollSeesNothing = true;

private:
    std::deque<int> keys_;
    Departure leaving_ = Departure::None;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 1000.0) : now_(start) {}
    double seconds() override { return now_; }
    void sleepUntil(double when) override {
        if (when > now_) now_ = when;
    }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

class ScriptedRandom : public Random {
public:
    void push(double draw) { draws_.push_back(draw); }
    void push(std::initializer_list<double> draws) { draws_.insert(draws_.end(), draws); }
    // Without scripted draws, next() gives this value; without one either, it throws.
    void setDefault(double draw) {
        hasDefault_ = true;
        default_ = draw;
    }
    std::size_t pending() const { return draws_.size(); }
    double next() override;

private:
    std::deque<double> draws_;
    bool hasDefault_ = false;
    double default_ = 0.0;
};

}  // namespace wayfarers
