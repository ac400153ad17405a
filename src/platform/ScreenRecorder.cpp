/*
 * Writes a run as an asciicast event stream. The constructor writes the header and a clearing
 * event at 0 seconds. Each draw appends what changed on the screen since the last draw, and the
 * run notes are appended as marker events. Event times are measured from the clock's reading at
 * construction and never go backwards.
 */
#include "platform/ScreenRecorder.h"

#include <algorithm>

#include "base/Asciicast.h"
#include "base/Utf8.h"
#include "platform/Cp437.h"

namespace wayfarers {

ScreenRecorder::ScreenRecorder(RecordingFile& file, Clock& clock, std::time_t start)
    : file_(file), clock_(clock), start_(clock.seconds()) {
    CastHeader header;
    header.width = SCREEN_COLUMNS;
    header.height = SCREEN_ROWS;
    header.timestamp = static_cast<int64_t>(start);
    header.title = std::string(RECORDING_TITLE);
    file_.append(castHeaderLine(header) + castEventLine(0, CAST_OUTPUT, AnsiPainter::clearing()));
}

double ScreenRecorder::elapsed() {
    // Never earlier than the event before, whatever the clock does.
    last_ = std::max(last_, clock_.seconds() - start_);
    return last_;
}

void ScreenRecorder::draw(const Screen& screen) {
    // drawnOnce_ makes the first call draw even when the version is 0.
    if (drawnOnce_ && screen.version() == drawnVersion_) return;
    drawnOnce_ = true;
    drawnVersion_ = screen.version();
    const std::string changes = painter_.changes(screen);
    if (!changes.empty()) file_.append(castEventLine(elapsed(), CAST_OUTPUT, changes));
}

void ScreenRecorder::playerKnown(int day, std::string_view name) {
    std::string label = std::string(DAY_MARKER) + std::to_string(day) + ", ";
    // Each code-page-437 byte of the name becomes one Unicode character in UTF-8.
    for (const char byte : name) appendUtf8(label, cp437ToUnicode(static_cast<uint8_t>(byte)));
    file_.append(castEventLine(elapsed(), CAST_MARKER, label));
    file_.name(day, name);
}

void ScreenRecorder::ended(std::string_view how) {
    file_.append(castEventLine(elapsed(), CAST_MARKER, std::string(ENDING_MARKER) + std::string(how)));
}

}  // namespace wayfarers
