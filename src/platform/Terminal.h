// The real terminal (ncursesw): draws the screen model and reads the keyboard.
#pragma once

#include <optional>
#include <string>

#include "platform/Devices.h"
#include "platform/Screen.h"

namespace wayfarers {

// Standard input ended or the terminal hung up: the run stops, nothing is saved.
struct InputClosed {};

class Terminal : public Keyboard {
public:
    explicit Terminal(Screen& screen);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Takes over the terminal. False, with the reason in `error`, when standard input or output
    // is not a terminal.
    bool start(std::string& error);
    // Gives the terminal back as it was; safe to call more than once.
    void stop();

    // Draws what changed in the screen model since the last drawing.
    void render();

    std::optional<int> poll() override;
    int wait() override;

    // For the clock: draw before sleeping.
    static void renderHook(void* terminal) { static_cast<Terminal*>(terminal)->render(); }

private:
    struct State;
    Screen& screen_;
    State* state_ = nullptr;
};

}  // namespace wayfarers
