// A real OpenSSH server on 127.0.0.1, at a free port, for the test's own user, configured as
// scripts/host-ssh configures a host: the game on one world is the account's only command. The
// keys are made for it in a temporary folder; the players connect with the real ssh client.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/PlayedGame.h"
#include "support/TestGame.h"

namespace wayfarers::testing {

class SshHost {
public:
    // Why a server cannot be had here (sshd, ssh or ssh-keygen is not installed), or nothing.
    static std::optional<std::string> missing();

    // Starts the server, its forced command the game on `world` with the hosted options that
    // scripts/host-ssh writes, and `extraArguments` after them.
    SshHost(const std::filesystem::path& world, const std::vector<std::string>& extraArguments);
    ~SshHost();
    SshHost(const SshHost&) = delete;
    SshHost& operator=(const SshHost&) = delete;

    // Whether the server listens; otherwise failure() says why.
    bool running() const { return sshd_ > 0; }
    const std::string& failure() const { return failure_; }
    // The configuration the server runs with, and what it has logged, for a failure message.
    std::string configuration() const;
    std::string log() const;

    // `ssh -tt` to the test's user at the server, as a player connects.
    PlayedGame::Command client() const;

private:
    bool start();

    TemporaryFolder folder_;
    std::filesystem::path world_;
    int port_ = 0;
    pid_t sshd_ = -1;
    std::string failure_;
};

// The games now playing `world` (the game's program with --world and that folder), oldest first.
std::vector<pid_t> gamesPlaying(const std::filesystem::path& world);

}  // namespace wayfarers::testing
