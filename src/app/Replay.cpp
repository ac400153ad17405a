/*
 * Plays an asciicast recording back in the terminal. playRecording loops over five steps: it reads
 * the waiting keys, works out the recording time from a real-time anchor and the speed, feeds the
 * output events that are due into an AnsiReader, repaints under a status line, then sleeps a short
 * while. replayCommand reads and parses the file before it touches the terminal. It then gives the
 * terminal back on every path and turns each failure into an exit status.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "game/Colours.h"
#include "platform/AnsiText.h"
#include "platform/Departure.h"
#include "platform/RecordingSource.h"
#include "platform/SystemDevices.h"
#include "platform/Terminal.h"
#include "platform/TextOutput.h"

namespace wayfarers {

namespace {

constexpr int EXIT_NOT_A_RECORDING = 1;
// A replay without a usable terminal exits with the same status the program uses when its input
// closes.
constexpr int EXIT_NO_TERMINAL = INPUT_CLOSED_STATUS;
constexpr int STATUS_ROW = 1;

std::string speedText(double speed) {
    if (speed >= 1) return "x" + std::to_string(static_cast<int>(speed));
    // Speeds below 1 are shown as fractions: 0.25 gives 1/0.25 = 4, so "x1/4"; 16 gives "x16".
    return "x1/" + std::to_string(static_cast<int>(std::lround(1 / speed)));
}

// The recorded screen with the status line over its top row.
void compose(Screen& screen, const AnsiReader& recorded, std::string_view state, const std::string& about) {
    recorded.paint(screen, STATUS_ROW + 1);
    paintLine(screen, STATUS_ROW, 1, state, COLOUR_YELLOW);
    // The text after the state starts right after it: "PAUSED" fills columns 1 to 6, so "  about"
    // starts at column 7.
    paintLine(screen, STATUS_ROW, static_cast<int>(state.size()) + 1, "  " + about, COLOUR_WHITE);
}

}  // namespace

ReplayEnd playRecording(const std::vector<CastEvent>& events, ReplayDevices& devices) {
    Clock& clock = devices.clock;
    const std::string dayAndPlayer = recordedDay(events).dayAndPlayer();
    // With no events, the length is 0 and the first pass is already finished, so the replay only
    // waits for a key.
    const double length = events.empty() ? 0 : events.back().time;
    AnsiReader recorded;
    double speed = 1;
    bool paused = false;
    // The recording's time is measured from an anchor, moved at every pause and change of speed.
    double anchorClock = clock.seconds();
    double anchorTime = 0;
    const auto recordingTime = [&] {
        return paused ? anchorTime : anchorTime + (clock.seconds() - anchorClock) * speed;
    };
    const auto reanchor = [&] {
        anchorTime = recordingTime();
        anchorClock = clock.seconds();
    };
    const auto status = [&](double time) {
        return dayAndPlayer + (dayAndPlayer.empty() ? "" : "  ") + recordingTimeText(std::min(time, length)) + " / " +
               recordingTimeText(length) + "  " + speedText(speed) + "  space pauses, + - speed, q stops";
    };
    std::size_t next = 0;
    std::string shown;
    while (true) {
        while (const std::optional<int> key = devices.keyboard.poll()) {
            if (*key == REPLAY_STOP_KEY || *key == 'Q') return ReplayEnd::Stopped;
            // Every key re-anchors, even one that changes nothing. While paused, the time stays at
            // anchorTime.
            reanchor();
            if (*key == REPLAY_PAUSE_KEY) paused = !paused;
            // Doubling and halving stay within 0.25 and 16: 1, 2, 4, 8, 16, and then 16 again.
            if (*key == REPLAY_FASTER_KEY || *key == '=') speed = std::min(speed * 2, FASTEST_REPLAY);
            if (*key == REPLAY_SLOWER_KEY || *key == '_') speed = std::max(speed / 2, SLOWEST_REPLAY);
        }
        const double now = recordingTime();
        bool changed = false;
        // After a long sleep several events can be due at once; all are applied. Only output
        // events feed the reader, but any event counts as a change.
        for (; next < events.size() && events[next].time <= now; ++next) {
            if (events[next].is(CAST_OUTPUT)) recorded.feed(events[next].data);
            changed = true;
        }
        const bool finished = next >= events.size();
        const std::string_view state = finished ? "ENDED (any key leaves)" : paused ? "PAUSED" : "REPLAY";
        // Once finished, the status shows the full length, since `now` can run past the last
        // event.
        const std::string line = status(finished ? length : now);
        // The screen is redrawn when events arrived, when the status text changed (the time, pause
        // or speed), and on the last pass so that the ENDED line is drawn.
        if (changed || std::string(state) + line != shown || finished) {
            compose(devices.screen, recorded, state, line);
            devices.show();
            shown = std::string(state) + line;
        }
        if (finished) break;
        // Asleep until the next event is due, looking at the keys now and then meanwhile.
        const double untilNext = paused ? REPLAY_KEY_LOOK_SECONDS : (events[next].time - now) / speed;
        clock.sleepUntil(clock.seconds() + std::clamp(untilNext, 0.0, REPLAY_KEY_LOOK_SECONDS));
    }
    devices.keyboard.wait();
    return ReplayEnd::Finished;
}

int replayCommand(const std::filesystem::path& file, bool noColour) {
    std::string error;
    const std::optional<std::string> contents = readWholeFile(file, error);
    // An unreadable file is reported with status 1, before the terminal is checked or taken over.
    if (!contents) {
        standardError() << "wayfarers: " << error << "\n";
        return EXIT_NOT_A_RECORDING;
    }
    CastReader reader;
    reader.takeText(*contents, true);
    if (!reader.hasHeader()) {
        const std::string problem =
            reader.stopped() ? reader.problem() : "it is not an asciicast v2 recording: it is empty";
        standardError() << "wayfarers: " << file.string() << ": " << problem << "\n";
        return EXIT_NOT_A_RECORDING;
    }
    // The terminal is checked only once the file is known to be a recording.
    if (std::string notConnected; !Terminal::connected(notConnected)) {
        standardError() << notConnected << "\n";
        return EXIT_NO_TERMINAL;
    }
    Screen screen;
    Terminal terminal(screen);
    terminal.setColourless(noColour);
    std::string startError;
    if (!terminal.start(startError)) {
        standardError() << startError << "\n";
        return EXIT_NO_TERMINAL;
    }
    SystemClock clock;
    ReplayDevices devices{screen, terminal, clock, [&terminal] { terminal.render(); }};
    try {
        playRecording(reader.events(), devices);
    } catch (const PlayerGone& gone) {
        terminal.stop();
        standardError() << "wayfarers: " << (gone.how == Departure::ConnectionLost ? "the input ended" : "interrupted")
                        << "; the replay stopped\n";
        endByLeavingSignal();
        return EXIT_NO_TERMINAL;
    }
    terminal.stop();
    // A recording cut short has already been played to its last good event; its problem is said
    // only after the terminal is given back.
    if (reader.stopped()) {
        standardError() << "wayfarers: " << file.string() << ": the replay stopped at the last good event; "
                        << reader.problem() << "\n";
        return EXIT_NOT_A_RECORDING;
    }
    return 0;
}

}  // namespace wayfarers
