/*
 * Blocks the run-ending signals for the life of a SignalsHeld and restores the earlier mask
 * afterwards.
 */
#include "platform/SignalsHeld.h"

namespace wayfarers {

namespace {
// volatile sig_atomic_t lets a signal handler read this flag.
volatile std::sig_atomic_t dayIsSaved = 0;
}

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGHUP);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGQUIT);
    sigaddset(&held, SIGTERM);
    // The earlier mask is saved so the destructor restores exactly it. A nested hold then leaves
    // the signals blocked.
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void noteDaySaved() { dayIsSaved = 1; }

bool daySaved() { return dayIsSaved != 0; }

}  // namespace wayfarers
