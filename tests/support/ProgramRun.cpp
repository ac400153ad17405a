/*
 * Runs the program through the shell with popen and collects all it writes until its output
 * closes.
 */
#include "support/ProgramRun.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace wayfarers::testing {

ProgramOutcome runProgram(const std::string& arguments, const std::string& directory) {
    // Only the directory is put in single quotes; the arguments reach the shell as written, so
    // their quoting is the caller's.
    const std::string command = (directory.empty() ? "" : "cd '" + directory + "' && ") +
                                std::string(WAYFARERS_BINARY) + " " + arguments + " </dev/null 2>&1";
    ProgramOutcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) outcome.output += buffer.data();
    const int status = ::pclose(pipe);
    // A program ended by a signal gives -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace wayfarers::testing
