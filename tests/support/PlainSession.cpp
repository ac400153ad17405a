/*
 * Runs the game as a child process joined by three pipes and drives it the way a script would, one
 * line at a time. The constructor forks the child and wires its standard streams. send writes a
 * line and first records how much output was read and how many voluntary sleeps the process had.
 * readSome splits standard output into ended lines and one open line, and waitForInputWait uses
 * the sleep count and the process state to tell when the program blocks for its next line. answer
 * and playUntil build on that wait and on waitsAt, and ends or the destructor reap the child.
 */
#include "support/PlainSession.h"

#include "support/ChildProgram.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "support/PlayedGame.h"
#include "support/ProcessStatus.h"

namespace wayfarers::testing {

using Clock = std::chrono::steady_clock;

PlainSession::PlainSession(const std::filesystem::path& world, const std::vector<std::string>& extraArguments,
                           const std::vector<std::string>& environment) {
    // A program that has ended must not end the test when a line is sent to it.
    ::signal(SIGPIPE, SIG_IGN);
    // Every run gets the same fixed seed and --no-delays, and any arguments the test gives come
    // after these words.
    std::vector<std::string> command = {"wayfarers",   "--world", world.string(), "--plain",
                                        "--no-delays", "--seed",  "20261212"};
    command.insert(command.end(), extraArguments.begin(), extraArguments.end());
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // If a pipe cannot be made, the constructor returns with pid_ still -1, so started() reports
    // false.
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    // In the child the pipe ends become its standard streams, and then all six original
    // descriptors are closed. If the child kept a copy of the input's write end open, the program
    // could never read end of input after closeInput.
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        runInChild(WAYFARERS_BINARY, std::move(command), environment);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The parent has closed the child's ends, so reads on output_fd_ and errors_fd_ see end of
    // file once the program exits. The parent keeps only these three descriptors.
    input_ = in[1];
    output_fd_ = out[0];
    errors_fd_ = err[0];
}

// A program still running when the session goes away is killed and waited for, so no child
// outlives the test. A child that was already reaped is not waited on again.
PlainSession::~PlainSession() {
    if (pid_ > 0 && !finished_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {input_, output_fd_, errors_fd_}) {
        if (fd >= 0) ::close(fd);
    }
}

void PlainSession::send(std::string_view line) {
    // These three values are taken before writing. waitForInputWait uses the sleep count to tell a
    // new wait for input from the one this line answers, and sinceLastAnswer uses the two
    // positions to find where the reply starts.
    sleepsWhenSent_ = voluntarySleeps(pid_);
    answeredAtLine_ = lines_.size();
    answeredAtOpen_ = open_.size();
    const std::string bytes = std::string(line) + "\n";
    std::size_t written = 0;
    // The loop is needed because one pipe write may take only part of the bytes. A write that
    // returns zero or less ends the send, as happens once the program has closed its input;
    // SIGPIPE is ignored, so that shows up as an error return.
    while (input_ >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(input_, bytes.data() + written, bytes.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

void PlainSession::closeInput() {
    // Closing the only write end gives the program end of input. After input_ is set to -1, later
    // sends write nothing.
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

bool PlainSession::readSome(int milliseconds) {
    // Standard output and error are polled together for up to `milliseconds`. On a timeout or a
    // poll error the method returns false with nothing read.
    std::array<pollfd, 2> ready = {pollfd{output_fd_, POLLIN, 0}, pollfd{errors_fd_, POLLIN, 0}};
    if (::poll(ready.data(), ready.size(), milliseconds) <= 0) return false;
    bool came = false;
    std::array<char, 8192> buffer{};
    for (std::size_t i = 0; i < ready.size(); ++i) {
        // POLLHUP counts too, so a pipe whose writer has gone is still read and its last bytes are
        // collected.
        if ((ready[i].revents & (POLLIN | POLLHUP)) == 0 || ready[i].fd < 0) continue;
        const ssize_t n = ::read(ready[i].fd, buffer.data(), buffer.size());
        if (n <= 0) continue;
        came = true;
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
        // Index 1 is the standard error pipe. Its bytes are kept whole and are not split into
        // lines.
        if (i == 1) {
            errors_ += bytes;
            continue;
        }
        output_ += bytes;
        // Line by line: each line end completes the open line.
        for (char c : bytes) {
            if (c == '\n') {
                // For example, with open_ "Name" and new bytes "> ok\nNe", lines_ gains "Name> ok"
                // and open_ becomes "Ne".
                lines_.push_back(std::move(open_));
                open_.clear();
            } else {
                open_ += c;
            }
        }
    }
    return came;
}

// This checks for the child's exit without blocking. Once the child is reaped, its status is kept
// and the remaining output is drained with 50 ms reads until one brings nothing, so output written
// just before exit is not lost. Later calls return true at once.
bool PlainSession::reaped() {
    if (finished_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    finished_ = true;
    status_ = status;
    while (readSome(50)) {
    }
    return true;
}

// The program counts as waiting for the next line when three things hold: a 20 ms read brought
// nothing, its voluntary sleep count has grown since send (or nothing was sent), and the process
// is blocked reading. Any read that brings data starts the check again.
bool PlainSession::waitForInputWait() {
    const auto deadline = Clock::now() + PATIENCE;
    while (Clock::now() < deadline) {
        const bool came = readSome(20);
        if (reaped()) return false;
        if (came) continue;
        // Without the count test, the program still blocked in the read that the sent line is
        // about to wake would look like a new wait.
        const bool tookTheLine = sleepsWhenSent_ < 0 || voluntarySleeps(pid_) > sleepsWhenSent_;
        if (tookTheLine && waitingForInput(pid_)) {
            // Drains the output already written, so waitsAt sees everything printed before the
            // wait.
            while (readSome(0)) {
            }
            sleepsWhenSent_ = -1;
            return true;
        }
    }
    return false;
}

bool PlainSession::waitsAt(std::string_view prompt) const {
    if (open_.find(prompt) != std::string::npos) return true;
    // When no line is open, the last ended line counts only if it ended after the last send, so a
    // prompt answered earlier is not matched again.
    return open_.empty() && lines_.size() > answeredAtLine_ && lines_.back().find(prompt) != std::string::npos;
}

// Example: at send the open line was "Name>", so answeredAtLine_ is 3 and answeredAtOpen_ is 5. If
// lines_[3] is now "Name> ok", the text starts with " ok\n". If no line has ended since the send,
// only the open line's new bytes are returned.
std::string PlainSession::sinceLastAnswer() const {
    std::string text;
    for (std::size_t i = answeredAtLine_; i < lines_.size(); ++i) {
        text +=
            (i == answeredAtLine_ ? lines_[i].substr(std::min(answeredAtOpen_, lines_[i].size())) : lines_[i]) + "\n";
    }
    return text + (answeredAtLine_ == lines_.size() ? open_.substr(std::min(answeredAtOpen_, open_.size())) : open_);
}

::testing::AssertionResult PlainSession::failure(std::string_view what) const {
    // The message shows at most the last 40 ended lines, then the open line followed by '|' to
    // mark where the output stops, then all of standard error.
    constexpr std::size_t shownLines = 40;
    std::string tail;
    for (std::size_t i = lines_.size() > shownLines ? lines_.size() - shownLines : 0; i < lines_.size(); ++i) {
        tail += lines_[i] + "\n";
    }
    return ::testing::AssertionFailure() << what << "\nThe last lines written:\n"
                                         << tail << open_ << "|\n"
                                         << "Standard error:\n"
                                         << errors_;
}

::testing::AssertionResult PlainSession::answer(std::string_view prompt, std::string_view line) {
    if (!waitForInputWait()) {
        return failure("the program ended or stopped answering before \"" + std::string(prompt) + "\"");
    }
    // The prompt is checked after the wait, so a wait at some other question is reported instead
    // of being answered.
    if (!waitsAt(prompt)) return failure("the program waits, but not at \"" + std::string(prompt) + "\"");
    send(line);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlainSession::playUntil(std::string_view prompt) {
    // Gives up after at most 400 replies. Key waits and yes/no questions are matched on the
    // waiting line. The other questions are matched on anything printed since the last answer,
    // because their text may end lines before the prompt line.
    for (int step = 0; step < 400; ++step) {
        if (!waitForInputWait()) {
            return failure("the program ended or stopped answering before \"" + std::string(prompt) + "\"");
        }
        if (waitsAt(prompt)) return ::testing::AssertionSuccess();
        const std::string since = sinceLastAnswer();
        const auto shown = [&](std::string_view text) { return since.find(text) != std::string::npos; };
        if (waitsAt("Press any key.")) {
            send("");
        } else if (shown("(R)un away")) {
            send("a");  // a fight turn: attack with the main weapon
        } else if (shown("Choose where to put a point.")) {
            send("4");  // endurance
        } else if (shown("Choose what skill to give a point")) {
            send("4");  // toughness
        } else if (waitsAt("Do you really want")) {
            send("y");
        } else if (shown("Choose an ability slot to improve")) {
            send("1");
        } else if (waitsAt("Choose the skill you want")) {
            // Cycles through the skill choices: from 1 it sends 2, and from 10 it sends 1, so
            // repeated questions get different answers.
            skillChoice_ = skillChoice_ % 10 + 1;
            send(std::to_string(skillChoice_));
        } else if (shown("Choose a stat:")) {
            send("4");  // the old enhancer's gift
        } else {
            return failure("the program waits at a question this player does not know, before \"" +
                           std::string(prompt) + "\"");
        }
    }
    return failure("still not at \"" + std::string(prompt) + "\" after many steps");
}

::testing::AssertionResult PlainSession::ends(int& status) {
    // Output is read in 50 ms steps while waiting, so a program blocked on a full output pipe can
    // still reach its exit.
    const auto deadline = Clock::now() + PATIENCE;
    while (!reaped()) {
        if (Clock::now() >= deadline) return failure("the program did not end");
        readSome(50);
    }
    status = status_;
    // An exit by any exit code hands the status to the caller. Only a death by signal is a
    // failure.
    if (!WIFEXITED(status)) return failure("the program ended by signal " + std::to_string(WTERMSIG(status)));
    return ::testing::AssertionSuccess();
}

}  // namespace wayfarers::testing
