// The chronicle (--chronicle DIR): a static web page, DIR/index.html, listing the world's recorded
// days (day, player, start, length, how the day ended), with the asciinema-player web component
// copied beside it to play each day in a browser. The page needs no server code: it works from a
// local folder (each recording also comes as a small script, which a page opened from a folder may
// load where it may not fetch a file) and from any static web server, and never reaches out to
// the network.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Asciicast.h"

namespace wayfarers {

class TextOutput;

// The web component's files, as the npm package asciinema-player has them in dist/bundle (the
// licence, from the package's top folder, is copied too when it is there).
constexpr std::string_view PLAYER_SCRIPT = "asciinema-player.min.js";
constexpr std::string_view PLAYER_STYLE = "asciinema-player.css";
constexpr std::string_view PLAYER_LICENCE = "LICENSE";
// Where the page keeps the recordings, beside index.html.
constexpr std::string_view CHRONICLE_DAYS_FOLDER = "days";

// One recorded day as the page lists it; every text is plain (the page escapes it).
struct ChronicleEntry {
    std::string id;  // the recording's file name without ".cast": letters, digits, '-' and '_'
    std::string day;
    std::string player;
    std::string started;  // local time, "2025-03-14 18:30"
    std::string length;   // "12:05", "1:02:07"
    std::string ending;
};

// The entry of a recording: its file name, what was read of it, and whether it is being written.
ChronicleEntry chronicleEntry(const std::string& fileName, CastReader& recording, bool live);

// The page listing the entries in the order given.
std::string chroniclePage(std::string_view worldName, const std::vector<ChronicleEntry>& entries);

// The --chronicle command. `playerFolders` are the folders the web component is looked for in, in
// order; `playerVersion` is the npm package's pinned version, for the message when none has it.
// Returns the exit status: 1, with one line on `errors`, when the component is missing, the world
// folder does not exist or the page cannot be written.
int chronicleCommand(const std::filesystem::path& world, const std::filesystem::path& target,
                     const std::vector<std::filesystem::path>& playerFolders, std::string_view playerVersion,
                     TextOutput& out, TextOutput& errors);

}  // namespace wayfarers
