// Starting the program under test in a child process that a test has forked.
#pragma once

#include <string>
#include <vector>

namespace wayfarers::testing {

// In the child: sets the locale the tests read the program in (UTF-8, nothing that overrides
// it), then the settings of `environment` ("NAME=value"), turns core files off (a test that ends
// a program by a signal leaves none), and runs `program` with `words` (its name first). Never
// returns: a program that cannot be run ends the child with status 127.
[[noreturn]] void runInChild(const std::string& program, std::vector<std::string> words,
                             const std::vector<std::string>& environment);

}  // namespace wayfarers::testing
