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
    std::string descriptor;
    if (!(file >> number >> descriptor)) return false;
    return (number == SYS_read && descriptor == "0x0") || number == SYS_ppoll;
}

}  // namespace wayfarers::testing
