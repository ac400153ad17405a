// What a running program is doing, as /proc tells it: whether it sleeps waiting for input, and
// what it has used.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace wayfarers::testing {

// A number from the program's status in /proc ("VmHWM:", say), or -1.
long processStatusField(pid_t pid, std::string_view name);

// How many times the program has gone to sleep of its own accord: each wait for input is one.
long voluntarySleeps(pid_t pid);

// The program's processor time so far, user and system, in seconds (to the nanosecond, from its
// scheduler statistics), or 0.
double processorSecondsOf(pid_t pid);

// Whether the program sleeps waiting for input: in a read of its standard input, or in the sleep
// before one (a wait for that input alone, which a signal can end).
bool waitingForInput(pid_t pid);

}  // namespace wayfarers::testing
