/*
 * Writes a world's chronicle: a folder holding index.html, the player component's files and, under
 * the days folder, each recording with a script that wraps it. chronicleCommand does the work in a
 * fixed order: it finds the component, checks the world, makes the days folder and copies the
 * component's files. Then, for each recording, it builds an entry with chronicleEntry and writes
 * the recording and its script. It removes day files that no recording produced this run and
 * writes the page from chroniclePage last. Every text taken from a recording or a path reaches the
 * page through htmlText.
 */
#include "app/Chronicle.h"

#include <optional>
#include <set>

#include "platform/FolderCopy.h"
#include "platform/RecordingFile.h"
#include "platform/RecordingSource.h"
#include "platform/TextOutput.h"
#include "platform/WorldFiles.h"

namespace wayfarers {

namespace {

// The single failure status of chronicleCommand; every path that stops without writing the page
// returns it.
constexpr int EXIT_NOT_WRITTEN = 1;
constexpr std::string_view PAGE_NAME = "index.html";
// Must match the 'days/' + id + '.js' that recordingOf in PAGE_SCRIPT loads, or the page finds no
// recording to play.
constexpr std::string_view SCRIPT_EXTENSION = ".js";

// The page's look: the game's 16 colours on black, as a theme of the player, and a plain table.
constexpr std::string_view PAGE_STYLE = R"(
body { background: #111; color: #ddd; font-family: sans-serif; margin: 2em; }
h1 { font-weight: normal; }
table { border-collapse: collapse; margin-bottom: 2em; }
th, td { padding: 0.3em 1em; text-align: left; border-bottom: 1px solid #333; }
td.number { text-align: right; }
tr.playing { background: #233; }
a { color: #5ff; }
#player { max-width: 60em; }
.asciinema-player-theme-wayfarers {
  --term-color-foreground: #aaaaaa;
  --term-color-background: #000000;
  --term-color-0: #000000;
  --term-color-1: #aa0000;
  --term-color-2: #00aa00;
  --term-color-3: #aa5500;
  --term-color-4: #0000aa;
  --term-color-5: #aa00aa;
  --term-color-6: #00aaaa;
  --term-color-7: #aaaaaa;
  --term-color-8: #555555;
  --term-color-9: #ff5555;
  --term-color-10: #55ff55;
  --term-color-11: #ffff55;
  --term-color-12: #5555ff;
  --term-color-13: #ff55ff;
  --term-color-14: #55ffff;
  --term-color-15: #ffffff;
}
)";

// Plays the day the address names (index.html#day00012-...), or the one clicked. Each recording
// comes as a script that files its text under the day's name: a page opened from a folder may
// load a script beside it where it may not fetch a file.
constexpr std::string_view PAGE_SCRIPT = R"(
window.chronicleDays = window.chronicleDays || {};
var player = null;
function recordingOf(id) {
  return new Promise(function (resolve, reject) {
    if (window.chronicleDays[id]) { resolve(window.chronicleDays[id]); return; }
    var script = document.createElement('script');
    script.src = 'days/' + id + '.js';
    script.onload = function () { resolve(window.chronicleDays[id]); };
    script.onerror = function () { reject(new Error('days/' + id + '.js cannot be loaded')); };
    document.head.appendChild(script);
  });
}
function play(id) {
  var row = document.getElementById(id);
  if (!row) return;
  document.querySelectorAll('tr.playing').forEach(function (r) { r.classList.remove('playing'); });
  row.classList.add('playing');
  document.getElementById('now-playing').textContent = row.getAttribute('data-title');
  if (player) player.dispose();
  var holder = document.getElementById('player');
  holder.innerHTML = '';
  player = AsciinemaPlayer.create({ data: function () { return recordingOf(id); } }, holder,
    { autoPlay: true, theme: 'wayfarers', fit: 'width', terminalFontFamily: 'monospace' });
  player.addEventListener('ended', function () { document.body.setAttribute('data-played', id); });
}
function playFromAddress() { if (location.hash.length > 1) play(decodeURIComponent(location.hash.slice(1))); }
window.addEventListener('hashchange', playFromAddress);
playFromAddress();
)";

// Replaces each of the five characters that are special in HTML text and in quoted attribute
// values, so the result can go between tags or inside "..." alike: a"<b becomes a&quot;&lt;b.
// Every other byte, UTF-8 included, is copied as it is.
std::string htmlText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The first folder that holds the web component's script and style sheet.
std::optional<std::filesystem::path> playerFolder(const std::vector<std::filesystem::path>& places) {
    for (const std::filesystem::path& place : places) {
        // The error_code overloads never throw: a place that cannot be looked at counts as one
        // without the files, and the search moves on.
        std::error_code error;
        if (std::filesystem::is_regular_file(place / PLAYER_SCRIPT, error) &&
            std::filesystem::is_regular_file(place / PLAYER_STYLE, error))
            return place;
    }
    // No place has both files; chronicleCommand then names every place in its message.
    return std::nullopt;
}

}  // namespace

ChronicleEntry chronicleEntry(const std::string& fileName, CastReader& recording, bool live) {
    ChronicleEntry entry;
    // The extension is cut only when the name ends with it; any other name stays whole as the id.
    entry.id = fileName.ends_with(RECORDING_EXTENSION)
                   ? fileName.substr(0, fileName.size() - RECORDING_EXTENSION.size())
                   : fileName;
    const RecordedDay told = recordedDay(recording.events());
    // Without a told day the Day cell is empty and the player is replaced by a fixed text,
    // whatever told.player holds.
    entry.day = told.day ? std::to_string(*told.day) : "";
    entry.player = told.day ? told.player : "nobody logged in";
    // A header without a timestamp leaves the Started cell empty.
    if (recording.header().timestamp) {
        entry.started = localTimeText(static_cast<std::time_t>(*recording.header().timestamp), "%Y-%m-%d %H:%M");
    }
    // The events are in time order, so the last one's time is the length; a recording with no
    // events has length 0.
    entry.length = recordingTimeText(recording.events().empty() ? 0 : recording.events().back().time);
    // The first that applies wins: the ending the recording tells, then a file still being
    // written, then a reader that stopped early, then unknown.
    if (!told.ending.empty()) {
        entry.ending = told.ending;
    } else if (live) {
        entry.ending = "being played now";
    } else if (recording.stopped()) {
        entry.ending = "not known: the recording is cut short";
    } else {
        entry.ending = "not known";
    }
    return entry;
}

// The page is assembled in one string, in the order the browser needs it. Each row's id is the
// entry's id, so the address #id and the script's getElementById(id) both reach that row. The
// constants are put in unescaped; everything taken from entries or the world's name goes through
// htmlText.
std::string chroniclePage(std::string_view worldName, const std::vector<ChronicleEntry>& entries) {
    std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>WAYFARERS: " +
                       htmlText(worldName) + "</title>\n<link rel=\"stylesheet\" href=\"" + std::string(PLAYER_STYLE) +
                       "\">\n<style>" + std::string(PAGE_STYLE) + "</style>\n</head>\n<body>\n";
    page += "<h1>WAYFARERS: the days of " + htmlText(worldName) + "</h1>\n";
    if (entries.empty()) {
        page += "<p>No day has been recorded in this world yet.</p>\n";
    } else {
        page +=
            "<p>Choose a day to play it below. Each recording can also be played in a terminal with "
            "<code>wayfarers --replay</code> or <code>asciinema play</code>.</p>\n";
    }
    page +=
        "<table id=\"days\">\n<thead><tr><th>Day</th><th>Player</th><th>Started</th><th>Length</th>"
        "<th>How the day ended</th><th></th></tr></thead>\n<tbody>\n";
    for (const ChronicleEntry& entry : entries) {
        // For example, day "12" gives "Day 12, " before the player; an entry with no day gives the
        // player text alone, such as "nobody logged in".
        const std::string title = (entry.day.empty() ? "" : "Day " + entry.day + ", ") + entry.player;
        // The download link is relative to the page, days/<id> plus the extension, so the page
        // works from a folder or any static server.
        const std::string days = std::string(CHRONICLE_DAYS_FOLDER) + "/";
        page += "<tr id=\"" + htmlText(entry.id) + "\" data-title=\"" + htmlText(title) + "\"><td class=\"number\">" +
                htmlText(entry.day) + "</td><td>" + htmlText(entry.player) + "</td><td>" + htmlText(entry.started) +
                "</td><td class=\"number\">" + htmlText(entry.length) + "</td><td>" + htmlText(entry.ending) +
                "</td><td><a href=\"#" + htmlText(entry.id) + "\">play</a> &middot; <a href=\"" + htmlText(days) +
                htmlText(entry.id) + std::string(RECORDING_EXTENSION) + "\" download>" +
                std::string(RECORDING_EXTENSION.substr(1)) + " file</a></td></tr>\n";
    }
    // The h2 and the player div come before the scripts, which look them up by id when they run.
    // The component's script comes before PAGE_SCRIPT, which calls AsciinemaPlayer.create as soon
    // as the address names a day.
    page += "</tbody>\n</table>\n<h2 id=\"now-playing\"></h2>\n<div id=\"player\"></div>\n<script src=\"" +
            std::string(PLAYER_SCRIPT) + "\"></script>\n<script>" + std::string(PAGE_SCRIPT) +
            "</script>\n</body>\n</html>\n";
    return page;
}

int chronicleCommand(const std::filesystem::path& world, const std::filesystem::path& target,
                     const std::vector<std::filesystem::path>& playerFolders, std::string_view playerVersion,
                     TextOutput& out, TextOutput& errors) {
    // The component is looked for before anything is written, so a missing component leaves the
    // target untouched.
    const std::optional<std::filesystem::path> player = playerFolder(playerFolders);
    if (!player) {
        std::string places;
        // The places are joined with ", " in the order they were searched.
        for (const std::filesystem::path& place : playerFolders)
            places += (places.empty() ? "" : ", ") + place.string();
        errors << "wayfarers: the asciinema-player web component (npm package asciinema-player " << playerVersion
               << ") is missing: no " << PLAYER_SCRIPT << " and " << PLAYER_STYLE << " in " << places
               << "; get it with scripts/get-asciinema-player.sh, or set WAYFARERS_ASCIINEMA_PLAYER to a folder "
                  "that holds them\n";
        return EXIT_NOT_WRITTEN;
    }
    std::error_code missing;
    // A world folder that cannot be examined is reported the same way as one that does not exist.
    if (!std::filesystem::is_directory(world, missing)) {
        errors << "wayfarers: the world folder " << world << " does not exist\n";
        return EXIT_NOT_WRITTEN;
    }
    // The page's folder is written the way a world's files are: each file replaced whole.
    if (std::string error; !makeFolders(target / CHRONICLE_DAYS_FOLDER, error)) {
        errors << "wayfarers: the chronicle could not be written: " << error << "\n";
        return EXIT_NOT_WRITTEN;
    }
    // Names below the target are given with '\' between folders, as the days files are below.
    const WorldFiles folder(target);
    // Reports the failure WorldFiles recorded for the last replace and gives the exit status of
    // every write failure.
    const auto failed = [&] {
        errors << "wayfarers: the chronicle could not be written in " << target << ": " << folder.lastFailure() << "\n";
        return EXIT_NOT_WRITTEN;
    };
    // The licence is optional: one that cannot be read is skipped. The script and style were just
    // found by playerFolder, so failing to read them stops the command.
    for (const std::string_view file : {PLAYER_SCRIPT, PLAYER_STYLE, PLAYER_LICENCE}) {
        std::string error;
        const std::optional<std::string> contents = readWholeFile(*player / file, error);
        if (!contents) {
            if (file == PLAYER_LICENCE) continue;
            errors << "wayfarers: " << error << "\n";
            return EXIT_NOT_WRITTEN;
        }
        if (!folder.replace(file, *contents)) return failed();
    }

    std::vector<ChronicleEntry> entries;
    std::set<std::string> written;
    // The order recordingsOf gives is the order of the page's rows.
    for (const std::filesystem::path& path : recordingsOf(world)) {
        std::string error;
        const std::optional<std::string> contents = readWholeFile(path, error);
        if (!contents) {
            errors << "wayfarers: left out of the chronicle: " << error << "\n";
            continue;
        }
        CastReader recording;
        // The whole file is given as final text. Only a recording without a header is left out;
        // one cut short is still listed, and its ending says so.
        recording.takeText(*contents, true);
        if (!recording.hasHeader()) {
            errors << "wayfarers: left out of the chronicle: " << path.string() << ": " << recording.problem() << "\n";
            continue;
        }
        // recordingIsLive decides whether the ending reads "being played now".
        entries.push_back(chronicleEntry(path.filename().string(), recording, recordingIsLive(path)));
        const std::string name = std::string(CHRONICLE_DAYS_FOLDER) + "\\" + entries.back().id;
        // The first line keeps days that other scripts already filed. The recording goes in as a
        // JSON string under its id, which is where recordingOf reads it after the script loads.
        const std::string script = "window.chronicleDays = window.chronicleDays || {};\nwindow.chronicleDays[" +
                                   jsonString(entries.back().id) + "] = " + jsonString(*contents) + ";\n";
        // A failed write stops the command before index.html is written, so the page of a previous
        // run is left as it was.
        if (!folder.replace(name + std::string(RECORDING_EXTENSION), *contents) ||
            !folder.replace(name + std::string(SCRIPT_EXTENSION), script))
            return failed();
        // Bare file names, as directory_iterator reports them below, so that only days not written
        // in this run are removed.
        written.insert(entries.back().id + std::string(RECORDING_EXTENSION));
        written.insert(entries.back().id + std::string(SCRIPT_EXTENSION));
    }
    // The recordings the host has pruned from the world leave the page too.
    std::error_code error;
    // If the days folder cannot be listed, the loop is skipped and nothing is removed. Files with
    // other extensions stay.
    for (const auto& file : std::filesystem::directory_iterator(target / CHRONICLE_DAYS_FOLDER, error)) {
        const std::string name = file.path().filename().string();
        const bool ours = name.ends_with(RECORDING_EXTENSION) || name.ends_with(SCRIPT_EXTENSION);
        if (ours && written.count(name) == 0) folder.remove(std::string(CHRONICLE_DAYS_FOLDER) + "\\" + name);
    }
    // For example, "." becomes "/cwd/", whose file name is empty, so its parent "/cwd" supplies
    // the name "cwd"; "w/" is handled the same way.
    std::filesystem::path worldName = std::filesystem::absolute(world, error).lexically_normal();
    if (worldName.filename().empty()) worldName = worldName.parent_path();
    if (!folder.replace(PAGE_NAME, chroniclePage(worldName.filename().string(), entries))) return failed();
    // One day gives "1 recorded day"; zero or several give "recorded days".
    out << "The chronicle of " << entries.size() << (entries.size() == 1 ? " recorded day" : " recorded days")
        << " is in " << (target / PAGE_NAME).string() << "\n";
    return 0;
}

}  // namespace wayfarers
