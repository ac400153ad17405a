/*
 * Reads what /proc tells of a process by its id: a named field of its status file, its processor
 * time from schedstat, and the system call it sleeps in. Each reader gives -1, 0 or false when the
 * file cannot be opened or parsed, as once the process has ended.
 */
#include "support/ProcessStatus.h"

#include <sys/syscall.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace wayfarers::testing {

long processStatusField(pid_t pid, std::string_view name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The name is matched only at the start of a line; atol skips the padding after it and
        // stops before a unit such as kB.
        if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + name.size());
    }
    return -1;
}

long voluntarySleeps(pid_t pid) { return processStatusField(pid, "voluntary_ctxt_switches:"); }

double processorSecondsOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    if (!(file >> nanoseconds)) return 0;
    return nanoseconds / 1e9;
}

bool waitingForInput(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string first;
    std::string second;
    if (!(file >> number >> first >> second)) return false;
    // A ppoll of the input alone; a game waiting for the world sleeps in one of two descriptors.
    return (number == SYS_read && first == "0x0") || (number == SYS_ppoll && second == "0x1");
}

}  // namespace wayfarers::testing
