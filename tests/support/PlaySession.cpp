/*
 * Drives the game in a pseudo-terminal through PlayedGame, answering the prompts a test names and
 * playing through the screens in between. Every wait goes through waitForKeyWait and then
 * noteScreen, so the list of recorded screens grows by one entry per wait, while PlayedGame keeps
 * every string typed. playsTheSameInPlainMode replays those strings through a PlainSession, on a
 * copy of the world's files taken before the program started. It then checks the plain output
 * against the recorded screens, and the exit status and files left against the terminal run. The
 * free functions chain answers for common login and sleep paths and return the first failure.
 */
#include "support/PlaySession.h"

#include <sys/wait.h>

#include <fstream>
#include <set>
#include <utility>

#include "support/GamePrompts.h"
#include "support/PlainSession.h"
#include "support/TestGame.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {

// Members are built in declaration order, so filesBefore_ records the world before game_ starts
// the program in an 80 by 30 terminal.
PlaySession::PlaySession(const std::filesystem::path& world, std::vector<std::string> extraArguments,
                         const std::vector<std::string>& environment)
    : world_(world),
      extraArguments_(extraArguments),
      environment_(environment),
      filesBefore_(filesUnder(world)),
      game_(
          world,
          [&] {
              // These are the same seed and --no-delays that PlainSession passes, so both runs get
              // the same leading options before the test's own arguments.
              std::vector<std::string> arguments = {"--no-delays", "--seed", "20261212"};
              arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
              return arguments;
          }(),
          80, 30, environment) {}

// Here the world path, the arguments and the file record all stay empty, and the command runs as
// given.
PlaySession::PlaySession(PlayedGame::Command command) : game_(std::move(command)) {}

// A prompt matches if it is on the cursor's row or on the row above (the row above is only read
// when the cursor is below row 1). It also matches if it spans the two rows joined, so a prompt
// wrapped across the row boundary still counts.
bool PlaySession::promptShows(std::string_view prompt) const {
    const TerminalView& v = game_.view();
    const int row = v.cursorRow();
    // The row above counts too: a key wait's notice ends its line, and a long prompt wraps.
    const std::string above = row > 1 ? v.rowText(row - 1) : std::string();
    return v.rowText(row).find(prompt) != std::string::npos || above.find(prompt) != std::string::npos ||
           (above + v.rowText(row)).find(prompt) != std::string::npos;
}

::testing::AssertionResult PlaySession::failure(std::string_view what) const {
    // The failure message gives the cursor's position and then the whole current screen.
    return ::testing::AssertionFailure() << what << "\nThe screen (cursor at row " << game_.view().cursorRow()
                                         << ", column " << game_.view().cursorColumn() << "):\n"
                                         << game_.view().text();
}

::testing::AssertionResult PlaySession::waitAt(std::string_view prompt) {
    if (!game_.waitForKeyWait()) {
        return failure("the program ended or stopped answering before \"" + std::string(prompt) + "\"");
    }
    // Each successful wait is recorded at once, so the recorded screens are exactly those the
    // program waited at; the plain-mode check compares against these.
    noteScreen();
    if (!promptShows(prompt)) return failure("the program waits, but not at \"" + std::string(prompt) + "\"");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaySession::answer(std::string_view prompt, std::string_view line) {
    // Enter is sent as a carriage return, as a terminal sends it. The plain replay turns a
    // trailing carriage return into the end of a line.
    return press(prompt, std::string(line) + "\r");
}

::testing::AssertionResult PlaySession::press(std::string_view prompt, std::string_view keys) {
    auto waited = waitAt(prompt);
    if (!waited) return waited;
    // PlayedGame::type also records the keys for the plain replay.
    game_.type(keys);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaySession::expectScreen(std::string_view text) {
    if (!game_.waitForKeyWait()) return failure("the program ended before showing \"" + std::string(text) + "\"");
    noteScreen();
    if (!game_.view().shows(text)) return failure("the screen does not show \"" + std::string(text) + "\"");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaySession::playUntil(std::string_view prompt) { return playOn(prompt, false); }

::testing::AssertionResult PlaySession::playUntilShown(std::string_view text) { return playOn(text, true); }

::testing::AssertionResult PlaySession::playOn(std::string_view prompt, bool anywhere) {
    // Gives up after at most 400 replies. Key waits and yes/no questions must be on the cursor's
    // rows, while fight menus, level rises and gifts may appear anywhere on the screen. A key wait
    // is checked first, so it is answered with a space even when other known text is still on the
    // screen.
    for (int step = 0; step < 400; ++step) {
        if (!game_.waitForKeyWait()) {
            return failure("the program ended or stopped answering before \"" + std::string(prompt) + "\"");
        }
        const TerminalView& v = game_.view();
        noteScreen();
        if (anywhere ? v.shows(prompt) : promptShows(prompt)) return ::testing::AssertionSuccess();
        if (promptShows("Press any key.")) {
            game_.type(" ");
        } else if (v.shows("(R)un away")) {
            game_.type("a\r");  // a fight turn: attack with the main weapon
        } else if (v.shows("Choose where to put a point.")) {
            game_.type("4\r");  // endurance
        } else if (v.shows("Choose what skill to give a point")) {
            game_.type("4\r");  // toughness
        } else if (promptShows("Do you really want")) {
            game_.type("y\r");
        } else if (v.shows("Choose an ability slot to improve")) {
            game_.type("1\r");
        } else if (promptShows("Choose the skill you want")) {
            // This is the same cycle as in PlainSession: 1 sends 2, and 10 sends 1. The plain
            // replay sends the typed digits themselves, so its own counter never decides here.
            skillChoice_ = skillChoice_ % 10 + 1;
            game_.type(std::to_string(skillChoice_) + "\r");
        } else if (v.shows("Choose a stat:")) {
            game_.type("4\r");  // the old enhancer's gift
        } else {
            return failure("the program waits at a screen this player does not know, before \"" + std::string(prompt) +
                           "\"");
        }
    }
    return failure("still not at \"" + std::string(prompt) + "\" after many steps");
}

::testing::AssertionResult PlaySession::ends(int& status) {
    // finish returns -1 when the program is not reaped within the patience time; otherwise it
    // returns the wait status.
    status = game_.finish();
    if (status == -1) return failure("the program did not end");
    if (!WIFEXITED(status)) return failure("the program ended by signal " + std::to_string(WTERMSIG(status)));
    return ::testing::AssertionSuccess();
}

// Two forms of each screen are kept: the full text serves wasShown and history, and the visible
// rows serve the plain-mode comparison.
void PlaySession::noteScreen() {
    screens_.push_back(game_.view().text());
    visibleScreens_.push_back(game_.view().visibleRows());
}

// Searches every recorded screen and then the current one, which may not have been recorded yet.
bool PlaySession::wasShown(std::string_view text) const {
    for (const std::string& screen : screens_) {
        if (screen.find(text) != std::string::npos) return true;
    }
    return game_.view().text().find(text) != std::string::npos;
}

std::string PlaySession::history() const {
    std::string all;
    for (const std::string& screen : screens_) all += "----\n" + screen;
    return all;
}

::testing::AssertionResult logIn(PlaySession& s, std::string_view dayAnswer, int number, std::string_view password) {
    // Each step returns the first failed result, so a failure names the prompt where the login
    // stopped. The title takes a single key without Enter.
    if (auto r = s.press(TITLE_PROMPT, "x"); !r) return r;
    if (auto r = s.answer(DAY_QUESTION, dayAnswer); !r) return r;
    if (auto r = s.answer("Choose player number", std::to_string(number)); !r) return r;
    if (auto r = s.answer("Enter password", password); !r) return r;
    if (auto r = s.answer("Do you want to change your password", "no"); !r) return r;
    return s.answer("(N)ew player", "l");
}

::testing::AssertionResult typeAWrongPassword(PlaySession& s, int number) {
    if (auto r = s.press(TITLE_PROMPT, "x"); !r) return r;
    if (auto r = s.answer(DAY_QUESTION, "no"); !r) return r;
    if (auto r = s.answer("Choose player number", std::to_string(number)); !r) return r;
    return s.answer("Enter password", "wrong");
}

::testing::AssertionResult recordAWrongPassword(PlaySession& s, const TestWorld& world, int number,
                                                std::string& recording) {
    if (auto r = typeAWrongPassword(s, number); !r) return r;
    int status = -1;
    if (auto r = s.ends(status); !r) return r;
    // The recordings are read only after the run has ended. The map is keyed by file name, so its
    // first key is the recording's name.
    const auto recordings = world.recordings();
    if (recordings.size() != 1) {
        return ::testing::AssertionFailure() << "the run left " << recordings.size() << " recordings, not one";
    }
    recording = recordings.begin()->first;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sleepUntilTomorrow(PlaySession& s, std::string_view yes) {
    if (auto r = s.answer(MENU_PROMPT, "g"); !r) return r;
    if (auto r = s.answer("Do you want to rest until tomorrow?", yes); !r) return r;
    // The final key press answers the key wait that follows the save.
    return s.press("Press any key.", " ");
}

::testing::AssertionResult sleepInTheForest(PlaySession& s, std::string_view yes) {
    if (auto r = s.answer(MENU_PROMPT, "f"); !r) return r;
    // Wandering events and fights on the way are played through until the menu prompt comes back.
    if (auto r = s.playUntil(MENU_PROMPT); !r) return r;
    return sleepUntilTomorrow(s, yes);
}

namespace {

// Text as compared with the plain output: runs of blanks as one blank.
std::string withSingleBlanks(std::string_view text) {
    // Example: "a   b  c" becomes "a b c". Leading blanks shrink to one blank, not to none.
    std::string single;
    for (char c : text) {
        if (c == ' ' && !single.empty() && single.back() == ' ') continue;
        single += c;
    }
    return single;
}

// Whether the UTF-8 text at `at` is a character of the block elements (U+2580..U+259F): the bars'
// blocks and the shades.
bool blockCharacterAt(std::string_view text, std::size_t at) {
    // Checks for the three-byte UTF-8 form of that range. The test at + 2 < size keeps all three
    // bytes inside the text.
    return at + 2 < text.size() && text[at] == '\xE2' && text[at + 1] == '\x96' &&
           static_cast<unsigned char>(text[at + 2]) >= 0x80 && static_cast<unsigned char>(text[at + 2]) <= 0x9F;
}

// The texts of a screen row: what stands apart by three blanks or more (a list's columns, text put
// beside other text) or by what cannot be seen (a tab), block characters left out.
std::vector<std::string> textsOfRow(std::string_view row) {
    // Each block character becomes one blank, and i skips its two further bytes. A tab becomes
    // three blanks, so it always splits texts.
    std::string clean;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (blockCharacterAt(row, i)) {
            clean += ' ';
            i += 2;
        } else if (row[i] == '\t') {
            clean += "   ";
        } else {
            clean += row[i];
        }
    }
    std::vector<std::string> texts;
    std::size_t at = 0;
    // Example: "Sword   10 gold" gives {"Sword", "10 gold"}. One or two blanks stay inside a text,
    // and three or more split it.
    while (at < clean.size()) {
        const std::size_t start = clean.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        std::size_t end = clean.find("   ", start);
        if (end == std::string::npos) end = clean.size();
        std::string text = clean.substr(start, end - start);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        texts.push_back(withSingleBlanks(text));
        at = end;
    }
    return texts;
}

// Whether a text of the screen is in the plain output: as it is, or as a line printed over the
// start of another text (a key wait's prompt over the row above it, say), each part in it.
bool inPlainText(std::string_view text, std::string_view plainText) {
    if (plainText.find(text) != std::string_view::npos) return true;
    // Tries every split point. For "abc" it first tries "a\n" with "bc", then "ab\n" with "c". The
    // head must end a plain line, while the tail may appear anywhere, searched on its own.
    for (std::size_t split = 1; split < text.size(); ++split) {
        const std::string line = std::string(text.substr(0, split)) + "\n";
        if (plainText.find(line) != std::string_view::npos &&
            plainText.find(text.substr(split)) != std::string_view::npos)
            return true;
    }
    return false;
}

// The first character of the plain output that a line must not hold, described; empty when none.
std::string forbiddenCharacter(std::string_view output) {
    // Scans the bytes in order and stops at the first problem. Newline is the only control byte
    // allowed, so a carriage return also fails.
    for (std::size_t i = 0; i < output.size(); ++i) {
        const auto byte = static_cast<unsigned char>(output[i]);
        if (byte == '\x1b') return "an escape sequence at byte " + std::to_string(i);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
            return "control byte " + std::to_string(byte) + " at byte " + std::to_string(i);
        if (blockCharacterAt(output, i)) return "a block character at byte " + std::to_string(i);
    }
    return {};
}

}  // namespace

// Every file of a world's state: the runs' recordings left out, as their names hold their
// start and their lines its times.
static std::map<std::string, std::string> worldStateUnder(const std::filesystem::path& world) {
    std::map<std::string, std::string> files = filesUnder(world);
    // Drops every entry whose name starts with "records/".
    std::erase_if(files, [](const auto& file) { return file.first.starts_with("records/"); });
    return files;
}

::testing::AssertionResult PlaySession::playsTheSameInPlainMode() {
    // The copy is built from filesBefore_, so the plain run starts from the world as the terminal
    // run found it, not as it left it.
    TemporaryFolder copy;
    for (const auto& [name, contents] : filesBefore_) {
        const std::filesystem::path file = copy.path() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }
    PlainSession plain(copy.path(), extraArguments_, environment_);
    if (!plain.started()) return ::testing::AssertionFailure() << "the plain run did not start";
    // Each key typed at a key wait is a line of its own; a typed line is a line.
    for (const std::string& keys : game_.typed()) {
        // A string that ends in '\r' came from answer and is sent as one line without the '\r'.
        // Any other string sends each key as its own line, with a lone '\r' sent as an empty line.
        // Example: "a\r" sends "a", and " " sends " ".
        if (!keys.empty() && keys.back() == '\r') {
            plain.send(std::string_view(keys).substr(0, keys.size() - 1));
            continue;
        }
        for (char key : keys) plain.send(key == '\r' ? std::string() : std::string(1, key));
    }
    // Closing input lets a program that would otherwise wait for more read end of input, so ends()
    // can return.
    plain.closeInput();
    int status = -1;
    if (auto ended = plain.ends(status); !ended) return ended;

    const std::string& output = plain.output();
    if (const std::string bad = forbiddenCharacter(output); !bad.empty()) {
        return ::testing::AssertionFailure() << "the plain output holds " << bad << ":\n" << output;
    }
    // The last screen of a finished run was never waited at, so it is added here to be compared
    // too.
    if (game_.finished()) visibleScreens_.push_back(game_.view().visibleRows());
    // Blanks are collapsed on both sides, because screen rows hold runs of blanks that the plain
    // output need not repeat.
    const std::string plainText = withSingleBlanks(output);
    std::set<std::string> missing;
    // A set keeps each missing text once, in sorted order.
    for (const auto& screen : visibleScreens_) {
        for (const std::string& row : screen) {
            for (const std::string& text : textsOfRow(row)) {
                if (!inPlainText(text, plainText)) missing.insert(text);
            }
        }
    }
    if (!missing.empty()) {
        auto result = ::testing::AssertionFailure() << "texts of the screen missing from the plain output:\n";
        for (const std::string& text : missing) result << "  \"" << text << "\"\n";
        return result << "The plain output:\n" << output;
    }
    // Status and files are compared only when the terminal run has ended. A session stopped in
    // mid-game is compared on its output alone.
    if (game_.finished()) {
        if (status != game_.finish()) {
            return ::testing::AssertionFailure()
                   << "the plain run ended with status " << status << ", not " << game_.finish() << "\n"
                   << plain.errors();
        }
        // Recordings are left out on both sides, because their names and lines hold times.
        if (worldStateUnder(copy.path()) != worldStateUnder(world_)) {
            return ::testing::AssertionFailure() << "the plain run left other files than the terminal's run";
        }
    }
    return ::testing::AssertionSuccess();
}

// Returns true only when canonical input, echo and signal keys are all on, carriage returns become
// newlines on input, and output processing is on.
bool playerModes(const termios& modes) {
    const tcflag_t local = ICANON | ECHO | ISIG;
    return (modes.c_lflag & local) == local && (modes.c_iflag & ICRNL) != 0 && (modes.c_oflag & OPOST) != 0;
}

}  // namespace wayfarers::testing
