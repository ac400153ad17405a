// The chronicle: a static page listing the world's recorded days with the web player beside it.
// The page is read as text for what it lists, and opened in a real headless Chromium, from its
// folder, to play a day recorded by the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Chronicle.h"
#include "base/Asciicast.h"
#include "platform/RecordingFile.h"
#include "platform/ScreenRecorder.h"
#include "platform/ScriptedDevices.h"
#include "platform/TextOutput.h"
#include "support/PlaySession.h"
#include "support/ProgramRun.h"
#include "support/TestGame.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

namespace fs = std::filesystem;

// Start time, in seconds since the epoch, of the first hand-made recording; the others are offsets
// from it, 86400 being one day and 90000 a day and an hour, which is why Gina's and Bob's rows are
// expected an hour apart.
constexpr std::time_t MARCH_14_2025 = 1741977000;

// Reads the whole file in binary, so line ends are compared unchanged; a file that cannot be
// opened gives an empty text.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates any missing parent folders first, so a test can write straight into records/ or days/ of
// a fresh folder.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The first line of an asciicast file for an 80 by 30 screen started at `start`, made with the
// program's own castHeaderLine so the chronicle reads it as it reads real recordings.
std::string header(std::time_t start) {
    CastHeader h;
    h.width = 80;
    h.height = 30;
    h.timestamp = start;
    return castHeaderLine(h);
}

// A small web component of the test's own: the page only needs its two files to be there.
fs::path fakePlayer(const TemporaryFolder& folder) {
    const fs::path player = folder.path() / "player";
    writeText(player / "asciinema-player.min.js", "/* the player */");
    writeText(player / "asciinema-player.css", "/* its style */");
    // The chronicle is expected to copy the script from this folder into the page's folder, which
    // is how the test later sees that this folder was used.
    return player;
}

// The rows of the page's table, each as its cells' texts joined with " | ".
std::vector<std::string> tableRows(const std::string& page) {
    std::vector<std::string> rows;
    // The search starts at the table body, so head rows are skipped; with no <tbody> the position
    // is npos, every later find fails and no rows are given.
    std::size_t at = page.find("<tbody>");
    while ((at = page.find("<tr id=", at)) != std::string::npos) {
        const std::size_t end = page.find("</tr>", at);
        std::string row;
        bool first = true;
        std::size_t cell = at;
        // Cells are taken only up to this row's </tr>; a cell whose text starts with a link ends
        // the row, so the links column and anything after it are left out.
        while ((cell = page.find("<td", cell)) != std::string::npos && cell < end) {
            const std::size_t start = page.find('>', cell) + 1;
            const std::size_t stop = page.find("</td>", start);
            if (page.compare(start, 3, "<a ") == 0) break;  // the links
            // An empty first cell, as for a day with no number, makes the row begin with " | ".
            row += (first ? "" : " | ") + page.substr(start, stop - start);
            first = false;
            cell = stop;
        }
        rows.push_back(row);
        // The next row is searched from this row's end.
        at = end;
    }
    return rows;
}

TEST(Chronicle, ThePageListsEveryRecordedDayInOrderWithHowItEnded) {
    TemporaryFolder world;
    TemporaryFolder out;
    const fs::path records = world.path() / "records";
    // One screen output event, its ESC byte written as a JSON escape; the "m" marker events carry
    // the day, the player and how the day ended.
    const std::string events = "[0.5, \"o\", \"\\u001b[10;1Hhello\"]\n";
    // The day ends at 125.4 seconds, so its length is expected as 2:05: 125 seconds are 2 minutes
    // and 5 seconds, the fraction dropped.
    writeText(records / "day00002-20250314-183000-Aldric.cast", header(MARCH_14_2025) + events +
                                                                    "[1.0, \"m\", \"Day 2, Aldric\"]\n" +
                                                                    "[125.4, \"m\", \"Ended: went to sleep\"]\n");
    // A name holding markup characters, and a day of 3725 seconds, expected as 1:02:05 because the
    // length gains an hours field past one hour.
    writeText(records / "day00003-20250315-090000-Gina_b.cast",
              header(MARCH_14_2025 + 86400) + "[3.0, \"m\", \"Day 3, Gina <b>&\"]\n" +
                  "[3725.0, \"m\", \"Ended: stayed up past midnight\"]\n");
    // The last line stops inside an event with no newline; the expected row gives 0:02, the time
    // of the last whole event, and says the recording is cut short.
    writeText(records / "day00003-20250315-100000-Bob.cast",
              header(MARCH_14_2025 + 90000) + "[2.0, \"m\", \"Day 3, Bob\"]\n[9.0, \"o\", \"cut sh");
    // A file named without a day number: its row is expected last, with an empty day cell and
    // nobody logged in, although it starts before the live day.
    writeText(records / "started-20250316-080000.cast",
              header(MARCH_14_2025 + 2 * 86400) + "[4.0, \"m\", \"Ended: the input ended\"]\n");
    // Not a recording: it is expected to be reported on the error output and not counted;
    // notes.txt is not counted either.
    writeText(records / "garbage.cast", "not a recording at all\n");
    writeText(records / "notes.txt", "the host's own notes");
    // A run being played now: its recording is open, and so locked.
    ManualClock clock;
    // The live run starts three days after the first, and its row is expected as day 4, Cedric,
    // with length 0:00.
    RecordingFile live(world.path(), MARCH_14_2025 + 3 * 86400);
    ScreenRecorder recorder(live, clock, MARCH_14_2025 + 3 * 86400);
    recorder.playerKnown(4, "Cedric");
    // What an earlier chronicle left: a day pruned since, and a file of the host's own.
    writeText(out.path() / "days" / "day00001-20250313-120000-Old.js", "old");
    writeText(out.path() / "days" / "day00001-20250313-120000-Old.cast", "old");
    writeText(out.path() / "days" / "keep.txt", "the host's own file");

    TextOutput said;
    TextOutput errors;
    const int status =
        chronicleCommand(world.path(), out.path(), {world.path() / "nowhere", fakePlayer(out)}, "3.17.0", said, errors);
    EXPECT_EQ(status, 0) << errors.text();
    // Five days are counted: the four hand-made .cast files that read as recordings plus the live
    // one.
    EXPECT_EQ(said.text(), "The chronicle of 5 recorded days is in " + (out.path() / "index.html").string() + "\n");
    EXPECT_NE(errors.text().find("left out of the chronicle: " + (records / "garbage.cast").string() +
                                 ": it is not an asciicast v2 recording"),
              std::string::npos)
        << errors.text();

    const std::string page = fileText(out.path() / "index.html");
    const std::vector<std::string> expected = {
        "2 | Aldric | 2025-03-14 18:30 | 2:05 | went to sleep",
        "3 | Gina &lt;b&gt;&amp; | 2025-03-15 18:30 | 1:02:05 | stayed up past midnight",
        "3 | Bob | 2025-03-15 19:30 | 0:02 | not known: the recording is cut short",
        "4 | Cedric | 2025-03-17 18:30 | 0:00 | being played now",
        " | nobody logged in | 2025-03-16 18:30 | 0:04 | the input ended",
    };
    // The start is shown in local time; the test's expectation is made the same way.
    std::vector<std::string> wanted = expected;
    // Start times listed in the order of the expected rows, not in file order, so each replacement
    // below gets its own row's time.
    const std::time_t starts[] = {MARCH_14_2025, MARCH_14_2025 + 86400, MARCH_14_2025 + 90000,
                                  MARCH_14_2025 + 3 * 86400, MARCH_14_2025 + 2 * 86400};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::size_t at = wanted[i].find("2025-");
        // The 16 characters replaced are the date and time part of each row, for example
        // "2025-03-14 18:30", so the expectation holds in whatever time zone the test runs.
        wanted[i].replace(at, 16, localTimeText(starts[i], "%Y-%m-%d %H:%M"));
    }
    EXPECT_EQ(tableRows(page), wanted) << page;
    EXPECT_EQ(page.find("<b>&"), std::string::npos) << "a name is text, never markup";
    // The player script is referenced by a relative path, which works once the page's folder holds
    // its copy.
    EXPECT_NE(page.find("<script src=\"asciinema-player.min.js\">"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos) << "nothing is fetched from the network";

    // Each day beside the page, as its recording and as a script that files it under its name.
    const std::string id = "day00002-20250314-183000-Aldric";
    // Each day's recording is expected byte for byte beside the page.
    EXPECT_EQ(fileText(out.path() / "days" / (id + ".cast")), fileText(records / (id + ".cast")));
    const std::string script = fileText(out.path() / "days" / (id + ".js"));
    // The script assigns the whole recording as one JSON string to window.chronicleDays under the
    // day's id, so the escaped header follows the opening quote.
    EXPECT_NE(script.find("window.chronicleDays[\"" + id + "\"] = \"{\\\"version\\\": 2"), std::string::npos) << script;
    EXPECT_EQ(fileText(out.path() / "asciinema-player.min.js"), "/* the player */");
    EXPECT_FALSE(fs::exists(out.path() / "days" / "day00001-20250313-120000-Old.js")) << "a pruned day leaves";
    EXPECT_FALSE(fs::exists(out.path() / "days" / "day00001-20250313-120000-Old.cast"));
    EXPECT_TRUE(fs::exists(out.path() / "days" / "keep.txt")) << "the host's own files stay";
}

TEST(Chronicle, AMissingWebComponentIsSaidWithWhereItWasLookedFor) {
    TemporaryFolder world;
    TemporaryFolder out;
    TextOutput said;
    TextOutput errors;
    // Neither folder holds the player files, so the command fails with status 1.
    EXPECT_EQ(
        chronicleCommand(world.path(), out.path() / "page", {"/no/such/place", world.path()}, "3.17.0", said, errors),
        1);
    // The message names every folder looked in, joined by ", " in the order given, and the version
    // text passed in.
    EXPECT_EQ(errors.text(),
              "wayfarers: the asciinema-player web component (npm package asciinema-player 3.17.0) is missing: no "
              "asciinema-player.min.js and asciinema-player.css in /no/such/place, " +
                  world.path().string() +
                  "; get it with scripts/get-asciinema-player.sh, or set WAYFARERS_ASCIINEMA_PLAYER to a folder that "
                  "holds them\n");
    EXPECT_FALSE(fs::exists(out.path() / "page")) << "nothing is written";

    // The real program looks only where the variable says, when it is set.
    ::setenv("WAYFARERS_ASCIINEMA_PLAYER", "/no/such/player", 1);
    // The variable is set in this process's environment for the started program to inherit, and
    // removed right after so later tests run without it.
    const ProgramOutcome outcome =
        runProgram("--chronicle " + (out.path() / "page").string() + " --world " + world.path().string());
    ::unsetenv("WAYFARERS_ASCIINEMA_PLAYER");
    EXPECT_EQ(outcome.status, 1);
    // Only the folder from the variable is named before "; get it", so no other folder was
    // searched.
    EXPECT_NE(outcome.output.find("is missing: no asciinema-player.min.js and asciinema-player.css in "
                                  "/no/such/player; get it"),
              std::string::npos)
        << outcome.output;
}

TEST(Chronicle, AWorldWithoutRecordingsGetsAPageThatSaysSo) {
    TemporaryFolder world;
    TemporaryFolder out;
    TextOutput said;
    TextOutput errors;
    // A world with no records folder still gets a page, with status 0.
    EXPECT_EQ(chronicleCommand(world.path(), out.path(), {fakePlayer(out)}, "3.17.0", said, errors), 0);
    EXPECT_NE(fileText(out.path() / "index.html").find("No day has been recorded in this world yet."),
              std::string::npos);
    // A world folder that does not exist fails with status 1 instead.
    EXPECT_EQ(chronicleCommand(world.path() / "none", out.path(), {fakePlayer(out)}, "3.17.0", said, errors), 1);
    EXPECT_NE(errors.text().find("does not exist"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// In a real browser

const fs::path CHROMIUM = "/usr/bin/chromium";
const fs::path NODE = "/usr/bin/node";
// WAYFARERS_SOURCE_DIR is a compile-time definition naming the source tree; the player and
// playwright-core are looked for in its build folder.
const fs::path SOURCE = WAYFARERS_SOURCE_DIR;
const fs::path PLAYER_FOLDER = SOURCE / "build" / "asciinema-player";
const fs::path BROWSER_TOOLS = SOURCE / "build" / "browser-test" / "node_modules";

// Runs a command and gives what it printed on standard output, and its exit status.
std::string commandOutput(const std::string& command, int& status) {
    // The command runs through the shell, so the quoting inside its text decides how the arguments
    // are split.
    FILE* pipe = ::popen(command.c_str(), "r");
    // The status stays -1 when the pipe cannot be opened.
    status = -1;
    if (pipe == nullptr) return "";
    std::string output;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int ended = ::pclose(pipe);
    // pclose gives a wait status; only a normal exit yields its exit code, and a process ended by
    // a signal gives -1.
    status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    return output;
}

// Why the browser test cannot run here, or nothing when it can.
std::string missingForTheBrowser() {
    // Checked in order, so only the first missing tool is named.
    if (!fs::exists(CHROMIUM)) {
        return "Chromium is not installed (" + CHROMIUM.string() +
               "): ./test installs it when run as root, or sudo apt-get install -y chromium";
    }
    if (!fs::exists(NODE)) return "node is not installed: sudo apt-get install -y npm";
    if (!fs::exists(PLAYER_FOLDER / "asciinema-player.min.js")) {
        return "the asciinema-player web component is not in " + PLAYER_FOLDER.string() +
               ": scripts/get-asciinema-player.sh gets it with npm (./test runs it)";
    }
    if (!fs::exists(BROWSER_TOOLS / "playwright-core")) {
        return "playwright-core is not in " + BROWSER_TOOLS.string() + ": ./test installs it with npm";
    }
    return "";
}

TEST(Chronicle, ThePageOpenedInAHeadlessBrowserListsTheDaysAndPlaysOne) {
    // A missing tool skips the test with the reason instead of failing it.
    if (const std::string missing = missingForTheBrowser(); !missing.empty()) GTEST_SKIP() << missing;
    // A day recorded by the real program: a log-in with a wrong password.
    TestWorld world;
    world.writePlayer(3, "Aldric", "secret");
    std::string recording;
    {
        PlaySession s(world.path());
        ASSERT_TRUE(recordAWrongPassword(s, world, 3, recording));
    }
    // Dropping the last 5 characters, the ".cast" ending, gives the day's id, used as the page's
    // anchor for that day.
    const std::string id = recording.substr(0, recording.size() - 5);
    // A second day, made by hand, so that the page lists more than one.
    writeText(world.path() / "records" / "day00000-20250314-183000-Gina.cast",
              header(MARCH_14_2025) + "[2.0, \"m\", \"Day 0, Gina\"]\n[9.0, \"m\", \"Ended: went to sleep\"]\n");

    TemporaryFolder out;
    ::setenv("WAYFARERS_ASCIINEMA_PLAYER", PLAYER_FOLDER.c_str(), 1);
    const ProgramOutcome written =
        runProgram("--chronicle " + out.path().string() + " --world " + world.path().string());
    ::unsetenv("WAYFARERS_ASCIINEMA_PLAYER");
    ASSERT_EQ(written.status, 0) << written.output;

    // The page opened from its folder, with the address of the recorded day; a picture of it is
    // kept with the build for people to look at.
    const fs::path artefacts = fs::path(WAYFARERS_BINARY).parent_path() / "test-artefacts";
    fs::create_directories(artefacts);
    const fs::path picture = artefacts / "chronicle.png";
    // Any picture left by an earlier run is removed, so the size check below sees only this run's
    // picture.
    fs::remove(picture);
    // The fragment after # names the day the page should open and play.
    const std::string address = "file://" + (out.path() / "index.html").string() + "#" + id;
    int status = -1;
    // NODE_PATH lets the script find playwright-core in the build folder, timeout 180 stops a
    // browser that hangs after three minutes, and each argument is single-quoted for the shell.
    const std::string shown = commandOutput("NODE_PATH='" + BROWSER_TOOLS.string() + "' timeout 180 " + NODE.string() +
                                                " '" + (SOURCE / "tests/app/open-chronicle.js").string() + "' '" +
                                                address + "' 'WRONG PASSWORD.' '" + picture.string() + "'",
                                            status);
    ASSERT_EQ(status, 0) << "the page did not play the day: " << shown;
    EXPECT_NE(shown.find("\"problems\":[]"), std::string::npos) << "no script error, nothing failed to load: " << shown;
    // Rows start with their day number, so the hand-made day 0 of Gina and the recorded day 1 of
    // Aldric must both be listed.
    EXPECT_NE(shown.find("\"0 | Gina | "), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"1 | Aldric | "), std::string::npos) << shown;
    // The recorded day ended on a wrong password, which its row gives as its ending.
    EXPECT_NE(shown.find(" | a wrong password\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"Enter password (blank if no password exists)"), std::string::npos)
        << "the day's last screen: " << shown;
    EXPECT_NE(shown.find("WRONG PASSWORD.\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("wrong\""), std::string::npos) << "no password in the player";
    // A picture above 10000 bytes is taken to hold a drawn page rather than an empty one.
    EXPECT_GT(fs::file_size(picture), 10000u) << picture.string();
}

}  // namespace
}  // namespace wayfarers::testing
