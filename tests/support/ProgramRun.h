// Runs the real program as a shell would, with standard input from /dev/null.
#pragma once

#include <string>

namespace wayfarers::testing {

struct ProgramOutcome {
    int status = -1;     // the exit status, or -1 when the program did not exit normally
    std::string output;  // standard output and standard error together
};

// Runs `wayfarers <arguments>`, in `directory` when one is given.
ProgramOutcome runProgram(const std::string& arguments, const std::string& directory = "");

}  // namespace wayfarers::testing
