#include "support/ScriptedDay.h"

#include "game/HeadlessGame.h"
#include "game/RunEnd.h"
#include "run/RunEnding.h"

namespace wayfarers::testing {

namespace {

// Draws of one half: no wandering event on the walk to the forest.
constexpr double CALM_DRAW = 0.5;
constexpr int DAY_START = 800;  // 8:00

// Passes on a headless game's scripted keys and notes its whole screen at every key wait.
class NotingKeyboard : public Keyboard {
public:
    std::optional<int> poll() override { return game->keys.poll(); }
    int wait() override {
        screens.push_back(screenText());
        return game->keys.wait();
    }
    std::string screenText() const {
        std::string text;
        for (int row = 1; row <= SCREEN_ROWS; ++row) text += game->screen.rowText(row) + "\n";
        return text;
    }
    HeadlessGame* game = nullptr;
    std::vector<std::string> screens;
};

void typeScript(ScriptedKeyboard& keys, DayScript script) {
    keys.type("x");  // the title
    keys.typeLine("no");
    keys.typeLine("3");
    keys.typeLine("secret");
    keys.typeLine("no");  // the password stays
    keys.typeLine("l");
    keys.type("abc");  // the three pages of the stats sheet
    if (script == DayScript::LogInOnly) return;
    keys.typeLine("p");
    if (script == DayScript::WholeDay) {
        keys.typeLine("yes");
        keys.typeLine("hello all");
        keys.type("k");
    } else {
        keys.typeLine("no");
    }
    keys.typeLine("f");
    keys.typeLine("g");
    keys.typeLine("yes");
    keys.type("k");   // the sleep's key wait
    keys.type("kk");  // the save's key wait, or the one that tells it failed
}

}  // namespace

void writeDayPlayer(TestWorld& world) {
    world.writePlayer(3, "Aldric", "secret", [](PlayerRecord& p, SkillSlotRow&) {
        p.level = 1;
        p.timeOfDay = DAY_START;
    });
}

bool DayOutcome::wasShown(std::string_view text) const {
    for (const std::string& screen : screens) {
        if (screen.find(text) != std::string::npos) return true;
    }
    return finalScreen.find(text) != std::string::npos;
}

std::string DayOutcome::history() const {
    std::string all;
    for (const std::string& screen : screens) all += "----\n" + screen;
    return all + "---- at the end\n" + finalScreen;
}

DayOutcome playDay(const std::filesystem::path& world, DayScript script) {
    NotingKeyboard keyboard;
    HeadlessGame headless(world, 0, HeadlessWindow::WholeScreen, HeadlessDevices{&keyboard, nullptr, nullptr});
    keyboard.game = &headless;
    headless.random.setDefault(CALM_DRAW);
    typeScript(headless.keys, script);
    DayOutcome outcome;
    try {
        outcome.status = playRun(headless.game);
    } catch (const WorldUnplayable& refusal) {
        outcome.status = DAY_REFUSED;
        outcome.said = refusal.message;
    } catch (const WorldNotSaved& failure) {
        outcome.status = DAY_NOT_SAVED;
        outcome.said = failure.reason;
    } catch (const ScriptExhausted&) {
        outcome.status = DAY_KEYS_ENDED;
    }
    outcome.screens = std::move(keyboard.screens);
    outcome.finalScreen = keyboard.screenText();
    return outcome;
}

}  // namespace wayfarers::testing
