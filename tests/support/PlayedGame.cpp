/*
 * Runs the game under a pseudo-terminal of a given size and feeds everything it writes into a
 * TerminalView. type writes keys to the terminal master and records the process's voluntary sleep
 * count. waitForKeyWait then reads until the output goes quiet, the count has grown and the
 * process is blocked reading. At that point it samples peak memory, processor time and the
 * response time of the last keys. readSome is the only path by which output enters output_ and the
 * view, and finish or the destructor reap or kill the child.
 */
#include "support/PlayedGame.h"

#include "support/ChildProgram.h"
#include "support/ProcessStatus.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>

namespace wayfarers::testing {

using Clock = std::chrono::steady_clock;

namespace {

PlayedGame::Command gameCommand(const std::filesystem::path& world, const std::vector<std::string>& arguments) {
    PlayedGame::Command command{WAYFARERS_BINARY, {"wayfarers"}};
    // An empty world path leaves out the --world option entirely.
    if (!world.empty()) command.words.insert(command.words.end(), {"--world", world.string()});
    command.words.insert(command.words.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace

PlayedGame::PlayedGame(const std::filesystem::path& world, const std::vector<std::string>& arguments, int columns,
                       int rows, const std::vector<std::string>& environment)
    : PlayedGame(gameCommand(world, arguments), columns, rows, environment) {}

PlayedGame::PlayedGame(Command command, int columns, int rows, const std::vector<std::string>& environment)
    : view_(columns, rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // forkpty sets the window size before the program runs, so its first size query already sees
    // columns by rows.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        ::setenv("TERM", "xterm-256color", 1);
        runInChild(command.program, std::move(command.words), environment);
    }
    // watched_ names the process whose sleeps and blocked state mark a key wait; here that is the
    // program itself.
    watched_ = pid_;
}

PlayedGame::~PlayedGame() {
    if (pid_ > 0 && !finished_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

bool PlayedGame::waitFor(std::string_view text) {
    const auto deadline = Clock::now() + PATIENCE;
    // Searches only from mark_, so earlier text does not count. It gives up at the deadline or
    // when the terminal closes.
    while (output_.find(text, mark_) == std::string::npos) {
        if (Clock::now() >= deadline || !readSome(std::chrono::milliseconds(50))) return false;
    }
    return true;
}

void PlayedGame::settle() {
    const auto until = Clock::now() + std::chrono::milliseconds(300);
    // readSome returns true on a timeout, so this loop reads for the full 300 ms unless the
    // terminal closes first.
    while (Clock::now() < until && readSome(std::chrono::milliseconds(50))) {
    }
}

long PlayedGame::keyWaitsSoFar() const { return voluntarySleeps(watched_); }

bool PlayedGame::blockedReadingKeys() const { return waitingForInput(watched_); }

bool PlayedGame::waitForKeyWait() {
    const auto deadline = Clock::now() + PATIENCE;
    int quietReads = 0;
    while (Clock::now() < deadline) {
        const std::size_t before = output_.size();
        // A false return means the terminal has closed, so no key wait can come.
        if (!readSome(std::chrono::milliseconds(20))) return false;
        int status = 0;
        if (reaped(status)) {
            settle();
            return false;
        }
        // At least one 20 ms read must bring no new output before the process state is checked.
        quietReads = output_.size() == before ? quietReads + 1 : 0;
        if (quietReads < 1) continue;
        // A grown sleep count shows the program slept again after the last keys. This keeps a read
        // still pending from before the typing from being taken for the new wait.
        const bool tookTheKeys = waitsWhenTyped_ < 0 || keyWaitsSoFar() > waitsWhenTyped_;
        if (tookTheKeys && blockedReadingKeys()) {
            std::size_t read = 0;
            // Drains until a zero-timeout read adds nothing, so the view holds the whole screen at
            // the wait.
            do {
                read = output_.size();
                readSome(std::chrono::milliseconds(0));
            } while (output_.size() != read);
            waitsWhenTyped_ = -1;
            peakKilobytes_ = std::max(peakKilobytes_, processStatusField(pid_, "VmHWM:"));
            processorSeconds_ = processorSecondsOf(pid_);
            if (typedSinceKeyWait_) {
                // The response time runs from the last type to the last output before this wait,
                // with a floor of zero.
                responseSeconds_.push_back(
                    std::max(0.0, std::chrono::duration<double>(lastOutputAt_ - typedAt_).count()));
                typedSinceKeyWait_ = false;
            }
            return true;
        }
    }
    return false;
}

void PlayedGame::type(std::string_view keys) {
    // Every typed string is kept, in order, for the plain-mode replay.
    typed_.emplace_back(keys);
    waitsWhenTyped_ = keyWaitsSoFar();
    typedAt_ = Clock::now();
    typedSinceKeyWait_ = true;
    std::size_t written = 0;
    while (written < keys.size()) {
        const ssize_t n = ::write(master_, keys.data() + written, keys.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
}

void PlayedGame::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the program gets SIGWINCH
}

termios PlayedGame::modes() const {
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
}

int PlayedGame::finish() {
    // Once the child is finished, this returns the kept status. Otherwise it reads while checking
    // for exit, and returns -1 if PATIENCE passes without an exit.
    if (finished_) return status_;
    const auto deadline = Clock::now() + PATIENCE;
    while (Clock::now() < deadline) {
        int status = 0;
        if (reaped(status)) {
            settle();
            return status;
        }
        readSome(std::chrono::milliseconds(50));
    }
    return -1;
}

bool PlayedGame::reaped(int& status) {
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    finished_ = true;
    status_ = status;
    return true;
}

void PlayedGame::hangUp() {
    ::close(master_);
    // After this, readSome sleeps instead of reading, so waits run until their deadlines.
    master_ = -1;
}

bool PlayedGame::readSome(std::chrono::milliseconds timeout) {
    if (master_ < 0) {
        ::usleep(static_cast<useconds_t>(timeout.count() * 1000));
        return true;
    }
    pollfd wanted{master_, POLLIN, 0};
    // A poll timeout or error counts as success with nothing read. Only a read that fails or
    // returns nothing reports the terminal as closed.
    if (::poll(&wanted, 1, static_cast<int>(timeout.count())) <= 0) return true;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // the program has closed the terminal
    output_.append(buffer, static_cast<std::size_t>(n));
    lastOutputAt_ = Clock::now();
    view_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
}

}  // namespace wayfarers::testing
