/*
 * Prepares a forked child for the program under test, then replaces the child with it.
 */
#include "support/ChildProgram.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace wayfarers::testing {

void runInChild(const std::string& program, std::vector<std::string> words,
                const std::vector<std::string>& environment) {
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    // These settings come after the locale defaults, so an entry such as "LANG=..." overrides
    // them.
    for (const std::string& setting : environment) {
        const std::size_t equals = setting.find('=');
        ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::vector<char*> argv;
    // execv wants non-const char pointers, so the words are taken by value and stay alive until
    // the exec.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace wayfarers::testing
