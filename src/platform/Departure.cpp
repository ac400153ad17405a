#include "platform/Departure.h"

#include <pthread.h>

#include <array>

namespace wayfarers {

namespace {

constexpr std::array<int, 4> LEAVING_SIGNALS = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

volatile std::sig_atomic_t firstLeavingSignal = 0;
Departure recorded = Departure::None;  // written by ordinary code only

// The whole of the handler's work: a signal handler may not do more than this safely.
extern "C" void noteSignal(int signal) {
    if (firstLeavingSignal == 0) firstLeavingSignal = signal;
}

}  // namespace

void noteLeavingSignals() {
    for (int signal : LEAVING_SIGNALS) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && (previous.sa_flags & SA_SIGINFO) == 0 &&
            previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        // Calls under way go on (a write to the terminal, a file of the save); only the key
        // reader's sleep is woken, which is never restarted.
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

sigset_t leavingAndResizeSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : LEAVING_SIGNALS) sigaddset(&signals, signal);
    sigaddset(&signals, SIGWINCH);
    return signals;
}

HeldOutsideSleep::HeldOutsideSleep() {
    const sigset_t held = leavingAndResizeSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
    whileAsleep_ = before_;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&held, signal) == 1) sigdelset(&whileAsleep_, signal);
    }
}

HeldOutsideSleep::~HeldOutsideSleep() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

int leavingSignal() { return firstLeavingSignal; }

Departure departureBySignal(int signal) {
    switch (signal) {
        case SIGHUP:
            return Departure::ConnectionLost;
        case SIGINT:
        case SIGQUIT:
            return Departure::Interrupted;
        case SIGTERM:
            return Departure::Terminated;
        default:
            return Departure::None;
    }
}

void noteDeparture(Departure how) {
    if (recorded == Departure::None) recorded = how;
}

Departure departure() {
    if (recorded != Departure::None) return recorded;
    return departureBySignal(leavingSignal());
}

void playerHasGone(Departure how) {
    noteDeparture(how);
    throw PlayerGone{departure()};
}

void endByLeavingSignal() {
    const int signal = leavingSignal();
    // A hang-up ends with a status instead, as an input that ended does.
    if (signal == 0 || signal == SIGHUP) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

}  // namespace wayfarers
