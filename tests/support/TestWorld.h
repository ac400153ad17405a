// A copy of the sample world in a temporary folder, for running the real program on: player
// files written and read back with the game's own file code, and a picture of every file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/PlayerRecord.h"
#include "game/SkillSlots.h"
#include "support/TestGame.h"

namespace wayfarers::testing {

class TestWorld {
public:
    TestWorld();  // a fresh copy of data/

    const std::filesystem::path& path() const { return folder_.path(); }

    // A file of the world by its game name ("core\\main.txt"); empty when missing.
    std::string read(std::string_view gameName) const;
    bool exists(std::string_view gameName) const;
    void write(std::string_view gameName, std::string_view contents);

    // Writes player n's file, signed as the game signs it, from a character that starts with the
    // new-character values (in town at 6:30 on the world's day) and is then shaped by `shape`.
    void writePlayer(int number, std::string_view name, std::string_view password,
                     const std::function<void(PlayerRecord&, SkillSlotRow&)>& shape = {});
    // Player n as the game reads it, or nothing when the game stops at its checksum.
    std::optional<PlayerRecord> loadPlayer(int number) const;

    // Every file of the world's state: its path below the world folder and its contents. The
    // recordings of the runs are left out (recordings() has them).
    std::map<std::string, std::string> files() const;
    // The recordings of the runs in the world's records folder, by file name.
    std::map<std::string, std::string> recordings() const;

private:
    TemporaryFolder folder_;
};

// The stored form of a password as log-in keeps it.
std::string storedPassword(std::string_view typed);

// The lines of a file written by the game (carriage return and line feed at each end).
std::vector<std::string> fileLines(std::string_view contents);

// The world's day, as its state file (core\main.txt) holds it.
int worldDay(const TestWorld& world);

}  // namespace wayfarers::testing
