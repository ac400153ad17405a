// The real program played in a pseudo-terminal, as a player at a terminal plays it: keys typed,
// the screen read back through a terminal's view of what the program wrote.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/TerminalView.h"

namespace wayfarers::testing {

class PlayedGame {
public:
    // A program to start: its path, and the words of its command line (the name first).
    struct Command {
        std::string program;
        std::vector<std::string> words;
    };

    // Starts `wayfarers --world <world> <arguments...>` in a pseudo-terminal of the given size,
    // with TERM=xterm-256color and LANG=C.UTF-8 unless `environment` ("NAME=value") says otherwise.
    // With an empty `world`, only the arguments are given (for the commands that take no world).
    PlayedGame(const std::filesystem::path& world, const std::vector<std::string>& arguments = {}, int columns = 80,
               int rows = 30, const std::vector<std::string>& environment = {});
    // Starts another program in the same way (a client that reaches the game elsewhere, say).
    PlayedGame(Command command, int columns = 80, int rows = 30, const std::vector<std::string>& environment = {});
    ~PlayedGame();
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }
    pid_t pid() const { return pid_; }
    // The process whose key waits are looked for: the program started, unless the game runs
    // elsewhere (under an ssh server, say) and is named here.
    void watch(pid_t game) { watched_ = game; }

    // Reads what the program writes until `text` shows up in its output after the last mark.
    bool waitFor(std::string_view text);
    // Reads for a short while longer, so a drawing that was under way has arrived.
    void settle();
    // Later waits look only at what is written from here on.
    void mark() { mark_ = output_.size(); }
    std::string sinceMark() const { return output_.substr(mark_); }
    const std::string& output() const { return output_; }

    // Reads until the program waits for a key with everything it wrote read (and, after
    // typing, only once it has taken the typed keys). False when it ended or took too long.
    bool waitForKeyWait();
    // The screen as the terminal shows it.
    const TerminalView& view() const { return view_; }

    void type(std::string_view keys);
    // Everything typed, one entry for each type().
    const std::vector<std::string>& typed() const { return typed_; }
    void resize(int columns, int rows);
    termios modes() const;

    // How many times the program's main thread has gone to sleep of its own accord so far: a
    // program that sleeps without waking keeps this number.
    long sleepsSoFar() const { return keyWaitsSoFar(); }

    // The program's wait status once it has ended (reading its last output meanwhile), or -1.
    int finish();
    bool finished() const { return finished_; }
    // The most memory the program has held at once, in kilobytes, as seen at its last key wait.
    long peakKilobytes() const { return peakKilobytes_; }
    // The processor time (user and system) the program had used at its last key wait, in seconds.
    double processorSeconds() const { return processorSeconds_; }
    // For each key wait reached after typing: the seconds from the typing to the last of the
    // screen's output before that wait (key-to-screen time).
    const std::vector<double>& responseSeconds() const { return responseSeconds_; }
    void hangUp();

private:
    // Reads what is there within `timeout`; false once the terminal is closed.
    bool readSome(std::chrono::milliseconds timeout);
    long keyWaitsSoFar() const;
    bool blockedReadingKeys() const;

    int master_ = -1;
    pid_t pid_ = -1;
    pid_t watched_ = -1;
    bool finished_ = false;
    std::string output_;
    std::vector<std::string> typed_;
    std::size_t mark_ = 0;
    TerminalView view_;
    long waitsWhenTyped_ = -1;
    long peakKilobytes_ = 0;
    double processorSeconds_ = 0;
    std::vector<double> responseSeconds_;
    std::chrono::steady_clock::time_point typedAt_;
    std::chrono::steady_clock::time_point lastOutputAt_;
    bool typedSinceKeyWait_ = false;
    int status_ = -1;
    // Collects the program's end without waiting; true once it has ended.
    bool reaped(int& status);
};

constexpr std::chrono::seconds PATIENCE{30};  // generous: the sanitizer build on a busy machine

}  // namespace wayfarers::testing
