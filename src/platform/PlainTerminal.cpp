#include "platform/PlainTerminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <string_view>

#include "platform/Departure.h"
#include "platform/IdleWatch.h"
#include "platform/Sleeping.h"
#include "platform/Terminal.h"

namespace wayfarers {

namespace {

constexpr std::size_t READ_SIZE = 4096;

// The player's terminal modes while a password is read without echo: the player's terminal must
// never be left without echo (a hang-up or Ctrl-C meanwhile ends the read by throwing, which
// passes here).
termios modesWithEcho{};
int echoTerminal = -1;
bool echoTurnedOff = false;

void putEchoBack() noexcept {
    if (!echoTurnedOff) return;
    echoTurnedOff = false;
    ::tcsetattr(echoTerminal, TCSANOW, &modesWithEcho);
}

// Turns the terminal's echo off for as long as it lives (nothing for input that is not a terminal).
class EchoOff {
public:
    EchoOff(int input, const termios& modes) {
        termios quiet = modes;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        modesWithEcho = modes;
        echoTerminal = input;
        echoTurnedOff = true;
        // TCSANOW rather than a flush: lines typed ahead stay answers to come.
        if (::tcsetattr(input, TCSANOW, &quiet) != 0) echoTurnedOff = false;
    }
    ~EchoOff() { putEchoBack(); }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
};

struct sigaction previousPipeAction {};

// A hang-up, Ctrl-C and SIGTERM are only noted (platform/Departure.h), as at the full-screen
// terminal: the line reader finds the player gone, and the game ends the run.
void installSignalHandlers() {
    noteLeavingSignals();
    // Writing to a script that has stopped reading fails instead of ending the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousPipeAction);
}

void removeSignalHandlers() { ::sigaction(SIGPIPE, &previousPipeAction, nullptr); }

}  // namespace

PlainTerminal::PlainTerminal(Screen& screen, int input, TextOutput& output)
    : screen_(screen), input_(input), output_(output), lines_(output, false) {}

PlainTerminal::~PlainTerminal() { stop(); }

bool PlainTerminal::start(std::string& error) {
    error.clear();
    if (started_) return true;
    // Only the character type follows the player's locale, as at the full-screen terminal.
    std::setlocale(LC_CTYPE, "");
    lines_.setUnicode(localeIsUtf8());
    screen_.follow(&lines_);
    installSignalHandlers();
    started_ = true;
    return true;
}

void PlainTerminal::stop() {
    if (!started_) return;
    started_ = false;
    lines_.finish();
    screen_.follow(nullptr);
    removeSignalHandlers();
}

void PlainTerminal::render() {
    if (started_) lines_.flush();
}

void PlainTerminal::typedLineBegins(bool unseen) {
    inTypedLine_ = true;
    unseen_ = unseen;
    lineRead_ = false;
}

int PlainTerminal::wait() {
    if (departure() != Departure::None) playerHasGone(departure());
    if (inTypedLine_) {
        if (!lineRead_) {
            lineKeys_ = nextLine(unseen_);
            nextKey_ = 0;
            lineRead_ = true;
        }
        if (nextKey_ < lineKeys_.size()) return lineKeys_[nextKey_++];
        inTypedLine_ = false;
        return KEY_CODE_ENTER;
    }
    const std::vector<int> keys = nextLine(false);
    return keys.empty() ? KEY_CODE_ENTER : keys.front();
}

std::vector<int> PlainTerminal::nextLine(bool unseen) {
    termios modes{};
    const bool inputEchoes = ::tcgetattr(input_, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
    // The terminal's echo is among the game's lines only where they go to a terminal too; elsewhere
    // (a pipe to a speech synthesizer, a log) the game writes the typing itself. A password shows
    // nowhere.
    const bool echoAmongTheLines = inputEchoes && output_.descriptor() >= 0 && ::isatty(output_.descriptor()) != 0;
    lines_.showTyping(!echoAmongTheLines && !unseen);
    lines_.flush();
    std::string bytes;
    bool ended = false;
    if (unseen && inputEchoes) {
        const EchoOff quiet(input_, modes);
        ended = !readLineBytes(bytes);
    } else {
        ended = !readLineBytes(bytes);
    }
    if (ended) playerHasGone(Departure::ConnectionLost);
    if (echoAmongTheLines && !unseen) lines_.lineEndedByPlayer();
    return keysOf(bytes);
}

bool PlainTerminal::fill() {
    std::array<char, READ_SIZE> chunk{};
    HeldOutsideSleep held;
    IdleWatch idle(idleLimitSeconds_, steadyClockSeconds());
    while (true) {
        if (leavingSignal() != 0) playerHasGone(departureBySignal(leavingSignal()));
        switch (idle.due(steadyClockSeconds())) {
            case IdleWatch::Step::GiveUp:
                playerHasGone(Departure::Idle);
            case IdleWatch::Step::Warn:
                sayIdleWarning(idle.secondsLeft(steadyClockSeconds()));
                break;
            case IdleWatch::Step::None:
                break;
        }
        // Sleeps until there is something to read (or the input ends), the idle watch's next
        // step is due, or a hang-up, Ctrl-C or a termination wakes it. Input another program made
        // non-blocking sleeps here too.
        const int milliseconds = idle.millisecondsToNextStep(steadyClockSeconds());
        const timespec limit = sleepTime(std::max(milliseconds, 0));
        pollfd ready{input_, POLLIN, 0};
        const int woken = ::ppoll(&ready, 1, milliseconds < 0 ? nullptr : &limit, held.whileAsleep());
        if (woken == 0) continue;
        if (woken < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        const ssize_t n = ::read(input_, chunk.data(), chunk.size());
        if (n > 0) {
            buffer_.assign(chunk.data(), static_cast<std::size_t>(n));
            taken_ = 0;
            return true;
        }
        if (n == 0) return false;
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return false;  // the input is gone (a terminal that hung up reads as an error)
    }
}

bool PlainTerminal::sleepUntilReady(int descriptor, double seconds) {
    render();
    HeldOutsideSleep held;
    const double deadline = steadyClockSeconds() + seconds;
    // The input is watched only for its end (no events asked: a hang-up or an error is reported
    // anyway), so lines sent ahead stay unread; an input that ended after lines still unread is
    // no longer watched, and those lines are read in turn.
    std::array<pollfd, 2> watched = {pollfd{descriptor, POLLIN, 0}, pollfd{input_, 0, 0}};
    while (true) {
        if (leavingSignal() != 0) playerHasGone(departureBySignal(leavingSignal()));
        timespec limit{};
        if (seconds >= 0) {
            const double left = deadline - steadyClockSeconds();
            if (left <= 0) return false;
            limit = sleepTime(sleepMilliseconds(left));
        }
        const int woken = ::ppoll(watched.data(), watched.size(), seconds >= 0 ? &limit : nullptr, held.whileAsleep());
        if (woken == 0) continue;  // the time is looked at above
        if (woken < 0 && errno == EINTR) continue;
        if (woken < 0 || watched[0].revents != 0) return true;  // ready, or a failed sleep the caller finds out
        int unread = 0;
        if (::ioctl(input_, FIONREAD, &unread) == 0 && unread > 0) {
            watched[1].fd = -1;
        } else {
            playerHasGone(Departure::ConnectionLost);
        }
    }
}

void PlainTerminal::sayIdleWarning(int secondsLeft) {
    const std::string left = secondsLeft >= static_cast<int>(IDLE_WARNING_SECONDS)
                                 ? std::string("one minute")
                                 : std::to_string(secondsLeft) + (secondsLeft == 1 ? " second" : " seconds");
    // A line of its own, after the prompt that waits for the answer.
    lines_.lineEnded();
    lines_.printed("Are you still there? Type a line, or the game ends in " + left + ".");
    lines_.lineEnded();
    lines_.flush();
}

bool PlainTerminal::readLineBytes(std::string& line) {
    line.clear();
    bool begun = false;  // a byte of this line has come, so an end of the input ends the line
    while (true) {
        if (taken_ == buffer_.size() && !fill()) return begun;
        const char byte = buffer_[taken_++];
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (byte == '\n') continue;
        }
        if (byte == '\n') return true;
        if (byte == '\r') {
            skipLineFeed_ = true;
            return true;
        }
        begun = true;
        if (line.size() < MOST_LINE_BYTES) line += byte;
    }
}

std::vector<int> PlainTerminal::keysOf(std::string_view bytes) {
    std::vector<int> keys;
    KeyBytes characters;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char32_t character = 0;
        bool takeAgain = false;
        switch (characters.take(static_cast<unsigned char>(bytes[i]), character, takeAgain)) {
            case KeyBytes::Result::Pending:
                break;
            case KeyBytes::Result::NoCharacter:
                keys.push_back(KEY_CODE_OTHER);
                if (takeAgain) --i;  // the byte begins the next character
                break;
            case KeyBytes::Result::Character:
                if (const auto key = keyPress(false, static_cast<uint32_t>(character))) keys.push_back(*key);
                break;
        }
    }
    if (characters.pending()) keys.push_back(KEY_CODE_OTHER);  // a character broken off at the line's end
    return keys;
}

}  // namespace wayfarers
