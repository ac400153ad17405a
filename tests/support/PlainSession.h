// The real program played in the plain mode through pipes, as a script plays it: lines written to
// its standard input, its standard output read line by line.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wayfarers::testing {

class PlainSession {
public:
    // Starts `wayfarers --world <world> --plain --no-delays --seed 20261212 <arguments...>` with
    // pipes for its standard input, output and error, under LANG=C.UTF-8 unless `environment`
    // ("NAME=value") says otherwise.
    explicit PlainSession(const std::filesystem::path& world, const std::vector<std::string>& extraArguments = {},
                          const std::vector<std::string>& environment = {});
    ~PlainSession();
    PlainSession(const PlainSession&) = delete;
    PlainSession& operator=(const PlainSession&) = delete;

    bool started() const { return pid_ > 0; }

    // Writes a line and its end to the program's standard input.
    void send(std::string_view line);
    // Ends the program's standard input.
    void closeInput();

    // Waits until the program waits for input with `prompt` on its last line (the line it left open,
    // or the last one it ended), then sends `line`.
    ::testing::AssertionResult answer(std::string_view prompt, std::string_view line);
    // Plays through key waits, fights, level rises and wandering events, as the full-screen
    // session's player does, until the program waits with `prompt` on its last line.
    ::testing::AssertionResult playUntil(std::string_view prompt);
    // Waits for the program to end, reading the rest of its output, and gives its exit status; a
    // failure when it does not end or ends by a signal.
    ::testing::AssertionResult ends(int& status);

    // Every line read from the standard output, and the line left open after them.
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& openLine() const { return open_; }
    // All of the standard output, and of the standard error.
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }
    // What the program has written since the last line sent.
    std::string sinceLastAnswer() const;

private:
    ::testing::AssertionResult failure(std::string_view what) const;
    // Reads until the program waits for input with everything it wrote read; false when it ended
    // or took too long.
    bool waitForInputWait();
    // Reads what there is within `milliseconds`; true when anything came.
    bool readSome(int milliseconds);
    bool waitsAt(std::string_view prompt) const;
    bool reaped();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_fd_ = -1;
    int errors_fd_ = -1;
    std::string output_;
    std::string errors_;
    std::vector<std::string> lines_;
    std::string open_;
    std::size_t answeredAtLine_ = 0;  // lines_ held this many when the last line was sent
    std::size_t answeredAtOpen_ = 0;  // and the open line this many bytes
    long sleepsWhenSent_ = -1;
    bool finished_ = false;
    int status_ = -1;
    int skillChoice_ = 1;
};

}  // namespace wayfarers::testing
