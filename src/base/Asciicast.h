// The asciicast v2 recording format: its header line and event lines, written and read.
//
// A recording is a text file of lines. The first is a JSON object, the header: the format's
// version (2), the terminal's width and height, and optionally the start as a Unix time and a
// title. Every other line is an event, a JSON array of three: the seconds since the start, the
// event's code ("o" for output to the terminal, "m" for a marker) and its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayfarers {

constexpr int CAST_VERSION = 2;
constexpr char CAST_OUTPUT = 'o';
constexpr char CAST_MARKER = 'm';

struct CastHeader {
    int width = 0;
    int height = 0;
    std::optional<int64_t> timestamp;  // the start, in seconds since 1970 (UTC)
    std::string title;
};

struct CastEvent {
    double time = 0;   // seconds since the start
    std::string code;  // "o", "m", or another the reader passes over
    std::string data;
    bool is(char wanted) const { return code.size() == 1 && code[0] == wanted; }
};

// The markers this game's recordings hold: who plays ("Day 12, Aldric", told again when a new
// character takes its name) and how the run ended ("Ended: went to sleep").
constexpr std::string_view DAY_MARKER = "Day ";
constexpr std::string_view ENDING_MARKER = "Ended: ";

// Who played a recorded day and how it ended, from its markers; empty where the recording does
// not say (a run cut off by a crash, another program's recording).
struct RecordedDay {
    std::optional<int> day;
    std::string player;  // UTF-8
    std::string ending;
    // "Day 12, Aldric", or empty.
    std::string dayAndPlayer() const;
};
RecordedDay recordedDay(const std::vector<CastEvent>& events);

// A time in a recording as minutes and seconds, with the hours before them from an hour on:
// 754.2 gives "12:34", 3725 gives "1:02:05".
std::string recordingTimeText(double seconds);

// A text as a JSON string, quotes included: quotes, backslashes and control characters escaped,
// every other byte as it is (so UTF-8 stays UTF-8).
std::string jsonString(std::string_view text);

// The header as one line, with its line end.
std::string castHeaderLine(const CastHeader& header);
// An event as one line, with its line end; the time is written to the microsecond.
std::string castEventLine(double time, char code, std::string_view data);

// Reads the header line. Nothing when it is not the header of a version 2 recording; then `error`
// says why in a few words ("not JSON", "version 1, not 2", ...).
std::optional<CastHeader> readCastHeader(std::string_view line, std::string& error);
// Reads an event line (without its line end). Nothing when it is not an event; `error` says why.
std::optional<CastEvent> readCastEvent(std::string_view line, std::string& error);

// Reads a recording a line at a time, as it comes (a whole file, or one still being written):
// the header, then the events in the order of their times. Reading stops for good at a header
// that is not version 2's and at the first line that is not a good event (broken, cut short, or
// earlier than the event before it); what was read before stays.
class CastReader {
public:
    // Takes the next line, without its line end; blank lines are passed over. False once reading
    // has stopped.
    bool take(std::string_view line);
    // Takes every whole line of a text. A last line without its line end is taken too for the
    // `wholeFile`; otherwise it is left for later (the file is still being written). Returns how
    // many bytes were used.
    std::size_t takeText(std::string_view text, bool wholeFile);

    bool hasHeader() const { return header_.width > 0; }
    const CastHeader& header() const { return header_; }
    // The events read and not yet taken away (taking them keeps a long watch small).
    std::vector<CastEvent>& events() { return events_; }
    bool stopped() const { return !problem_.empty(); }
    // Where and why reading stopped ("line 7: an event comes before the one above it").
    const std::string& problem() const { return problem_; }

private:
    CastHeader header_;
    std::vector<CastEvent> events_;
    double lastTime_ = 0;
    int lineNumber_ = 0;
    std::string problem_;
};

}  // namespace wayfarers
