#include "support/PlaySession.h"

#include <sys/wait.h>

namespace wayfarers::testing {

PlaySession::PlaySession(const std::filesystem::path& world, std::vector<std::string> extraArguments,
                         const std::vector<std::string>& environment)
    : game_(
          world,
          [&] {
              std::vector<std::string> arguments = {"--no-delays", "--seed", "20261212"};
              arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
              return arguments;
          }(),
          80, 30, environment) {}

bool PlaySession::promptShows(std::string_view prompt) const {
    const TerminalView& v = game_.view();
    const int row = v.cursorRow();
    // The row above counts too: a key wait's notice ends its line, and a long prompt wraps.
    const std::string above = row > 1 ? v.rowText(row - 1) : std::string();
    return v.rowText(row).find(prompt) != std::string::npos || above.find(prompt) != std::string::npos ||
           (above + v.rowText(row)).find(prompt) != std::string::npos;
}

::testing::AssertionResult PlaySession::failure(std::string_view what) const {
    return ::testing::AssertionFailure() << what << "\nThe screen (cursor at row " << game_.view().cursorRow()
                                         << ", column " << game_.view().cursorColumn() << "):\n"
                                         << game_.view().text();
}

::testing::AssertionResult PlaySession::waitAt(std::string_view prompt) {
    if (!game_.waitForKeyWait()) {
        return failure("the program ended or stopped answering before \"" + std::string(prompt) + "\"");
    }
    screens_.push_back(game_.view().text());
    if (!promptShows(prompt)) return failure("the program waits, but not at \"" + std::string(prompt) + "\"");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaySession::answer(std::string_view prompt, std::string_view line) {
    return press(prompt, std::string(line) + "\r");
}

::testing::AssertionResult PlaySession::press(std::string_view prompt, std::string_view keys) {
    auto waited = waitAt(prompt);
    if (!waited) return waited;
    game_.type(keys);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaySession::expectScreen(std::string_view text) {
    if (!game_.waitForKeyWait()) return failure("the program ended before showing \"" + std::string(text) + "\"");
    screens_.push_back(game_.view().text());
    if (!game_.view().shows(text)) return failure("the screen does not show \"" + std::string(text) + "\"");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaySession::playUntil(std::string_view prompt) { return playOn(prompt, false); }

::testing::AssertionResult PlaySession::playUntilShown(std::string_view text) { return playOn(text, true); }

::testing::AssertionResult PlaySession::playOn(std::string_view prompt, bool anywhere) {
    for (int step = 0; step < 400; ++step) {
        if (!game_.waitForKeyWait()) {
            return failure("the program ended or stopped answering before \"" + std::string(prompt) + "\"");
        }
        const TerminalView& v = game_.view();
        screens_.push_back(v.text());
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
    status = game_.finish();
    if (status == -1) return failure("the program did not end");
    if (!WIFEXITED(status)) return failure("the program ended by signal " + std::to_string(WTERMSIG(status)));
    return ::testing::AssertionSuccess();
}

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
    if (auto r = s.press("Press Z to skip intro, or any key to continue.", "x"); !r) return r;
    if (auto r = s.answer("Increase day by one?", dayAnswer); !r) return r;
    if (auto r = s.answer("Choose player number", std::to_string(number)); !r) return r;
    if (auto r = s.answer("Enter password", password); !r) return r;
    if (auto r = s.answer("Do you want to change your password", "no"); !r) return r;
    return s.answer("(N)ew player", "l");
}

bool playerModes(const termios& modes) {
    const tcflag_t local = ICANON | ECHO | ISIG;
    return (modes.c_lflag & local) == local && (modes.c_iflag & ICRNL) != 0 && (modes.c_oflag & OPOST) != 0;
}

}  // namespace wayfarers::testing
