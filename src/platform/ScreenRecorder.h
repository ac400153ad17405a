// A run's recording: the screen model as an asciicast v2 recording, 80 x 30, at the run's pace.
//
// The recorder is given the screen at the moments the terminal draws it (every key wait and every
// timed pause), and writes what changed since the last drawing as one output event, in plain ANSI
// (see AnsiText.h), so a recording does not depend on the player's terminal. Who plays and how
// the run ended go in as markers ("Day 12, Aldric", "Ended: went to sleep"), which asciicast
// players show on their time line.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/AnsiText.h"
#include "platform/Devices.h"
#include "platform/RecordingFile.h"
#include "platform/RunNotes.h"
#include "platform/Screen.h"

namespace wayfarers {

constexpr std::string_view RECORDING_TITLE = "WAYFARERS";

class ScreenRecorder final : public RunNotes {
public:
    // Begins the recording: the header (with `start`, the Unix time) and a cleared screen at 0 s.
    // `clock` gives the seconds of the events.
    ScreenRecorder(RecordingFile& file, Clock& clock, std::time_t start);

    // The changes since the last drawing, as one output event; nothing when there are none.
    void draw(const Screen& screen);

    void playerKnown(int day, std::string_view name) override;
    void ended(std::string_view how) override;

private:
    double elapsed();

    RecordingFile& file_;
    Clock& clock_;
    double start_;
    double last_ = 0;
    AnsiPainter painter_;
    uint64_t drawnVersion_ = 0;
    bool drawnOnce_ = false;
};

// The keyboard of a recorded run: the screen is recorded at every key wait, where the terminal
// draws it. `showFirst`, when given, draws the player's own screen before the recording is
// written, so the player never waits for the recording.
class RecordedKeyboard final : public Keyboard {
public:
    RecordedKeyboard(Keyboard& keyboard, const Screen& screen, ScreenRecorder& recorder,
                     std::function<void()> showFirst = {})
        : keyboard_(keyboard), screen_(screen), recorder_(recorder), showFirst_(std::move(showFirst)) {}
    std::optional<int> poll() override { return keyboard_.poll(); }
    void typedLineBegins(bool unseen) override { keyboard_.typedLineBegins(unseen); }
    int wait() override {
        if (showFirst_) showFirst_();
        recorder_.draw(screen_);
        return keyboard_.wait();
    }

private:
    Keyboard& keyboard_;
    const Screen& screen_;
    ScreenRecorder& recorder_;
    std::function<void()> showFirst_;
};

}  // namespace wayfarers
