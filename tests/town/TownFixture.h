// A character standing in town with a small item catalogue, whose every screen seen while it
// waited for the player or paused can be searched afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "support/TestGame.h"
#include "support/WatchingKeyboard.h"

namespace wayfarers::testing {

// Passes on the manual clock and notes the text window at each timed pause, so messages that
// stand only for a pause can be looked for too.
class RecordingClock : public Clock {
public:
    RecordingClock(TestGame& t, std::vector<std::string>& windows) : t_(t), windows_(windows) {}
    double seconds() override { return t_.clock.seconds(); }
    void sleepUntil(double when) override {
        std::string window = t_.windowText();
        if (windows_.empty() || windows_.back() != window) windows_.push_back(window);
        pauses.push_back({std::move(window), t_.screen.colour()});
        t_.clock.sleepUntil(when);
    }
    // The text window and the colour in use at each timed pause.
    struct Pause {
        std::string window;
        int colour;
    };
    std::vector<Pause> pauses;

private:
    TestGame& t_;
    std::vector<std::string>& windows_;
};

class TownGame {
public:
    TownGame() : t(2), keyboard(t), clock(t, keyboard.windows), game(t.game) {
        t.useKeyboard(keyboard);
        t.useClock(clock);
        game.world.currentDay = 2;
        PlayerRecord& p = player();
        p.name = "Ann";
        p.location = TOWN;
        p.timeOfDay = 800;
        p.health = 50;
        p.endurance = 100;
        p.mana = 10;
        p.magic = 20;
        p.agility = 100;  // so that the totals counted from the stats are the ones given here
        p.totalRunning = 100;
        p.intelligence = 200;
        p.totalPersonality = 200;
        p.weapon = 1;
        p.secondaryWeapon = 1;
        fillCatalogue(15, 15, 13);
    }

    PlayerRecord& player() { return game.player(1); }
    void line(std::string_view text) { t.keys.typeLine(text); }
    void key() { t.keys.type("k"); }

    // Weapons "Sword n" / "Dagger n" worth 10 * n (entry 0 is nothing), armours "Mail n" worth 20 * n.
    void fillCatalogue(int primaries, int secondaries, int armours) {
        const int largest = primaries > secondaries ? primaries : secondaries;
        for (int weaponClass = PRIMARY_WEAPON; weaponClass <= SECONDARY_WEAPON; ++weaponClass) {
            auto& table = game.items.weapons[static_cast<std::size_t>(weaponClass)];
            table.assign(static_cast<std::size_t>(largest), WeaponRecord{});
            const int count = weaponClass == PRIMARY_WEAPON ? primaries : secondaries;
            for (int i = 0; i < count; ++i) {
                WeaponRecord& w = table[static_cast<std::size_t>(i)];
                const std::string kind = weaponClass == PRIMARY_WEAPON ? "Sword " : "Dagger ";
                w.name = i == 0 ? std::string("Fists   ") : kind + std::to_string(i) + "  ";
                w.description = "A weapon, number " + std::to_string(i) + ".  ";
                w.value = static_cast<int16_t>(10 * i);
            }
        }
        game.items.armours.assign(static_cast<std::size_t>(armours), ArmourRecord{});
        for (int i = 0; i < armours; ++i) {
            ArmourRecord& a = game.items.armours[static_cast<std::size_t>(i)];
            a.name = i == 0 ? std::string("Nothing ") : "Mail " + std::to_string(i) + " ";
            a.description = "An armour, number " + std::to_string(i) + ".  ";
            a.value = static_cast<int16_t>(20 * i);
        }
    }

    // Whether any screen seen at a key wait, or the screen now, shows the line `text` (rows
    // are compared without their trailing blanks).
    bool sawLine(const std::string& text) const {
        const std::string wanted = "\n" + rightTrim(text) + "\n";
        for (const std::string& window : keyboard.windows) {
            if (("\n" + window).find(wanted) != std::string::npos) return true;
        }
        return ("\n" + t.windowText()).find(wanted) != std::string::npos;
    }
    // Whether any screen seen shows `text`, also where it runs on from one row to the next.
    bool sawWrapped(const std::string& text) const {
        auto flat = [](const std::string& window) {
            std::string rows;
            std::size_t start = 0;
            while (start < window.size()) {
                const std::size_t end = window.find('\n', start);
                std::string row = window.substr(start, end - start);
                row.resize(80, ' ');
                rows += row;
                start = end + 1;
            }
            return rows;
        };
        for (const std::string& window : keyboard.windows) {
            if (flat(window).find(text) != std::string::npos) return true;
        }
        return flat(t.windowText()).find(text) != std::string::npos;
    }
    // Whether any screen seen shows `text` anywhere.
    bool saw(const std::string& text) const {
        for (const std::string& window : keyboard.windows) {
            if (window.find(text) != std::string::npos) return true;
        }
        return t.windowText().find(text) != std::string::npos;
    }
    std::string seen() const {
        std::string all;
        for (const std::string& window : keyboard.windows) all += window + "----\n";
        return all + t.windowText();
    }

    TestGame t;
    WatchingKeyboard keyboard;
    RecordingClock clock;
    Game& game;
};

}  // namespace wayfarers::testing
