// Holding back the signals that end a run while the day is written, so that a hang-up, Ctrl-C or
// a termination never cuts a save in half: they act as soon as the save is done.
#pragma once

#include <csignal>

namespace wayfarers {

class SignalsHeld {
public:
    SignalsHeld();   // holds back SIGHUP, SIGINT, SIGQUIT and SIGTERM
    ~SignalsHeld();  // lets them through again; one that came meanwhile acts now
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Tells the words said when a signal ends the run that this run's day is already saved.
void noteDaySaved();
// Whether it is; safe to ask from a signal handler.
bool daySaved();

}  // namespace wayfarers
