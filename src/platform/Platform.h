// Everything the game does to the outside world goes through these services.
#pragma once

#include "platform/Devices.h"
#include "platform/RunNotes.h"
#include "platform/Screen.h"
#include "platform/WorldFiles.h"

namespace wayfarers {

struct Platform {
    Screen& screen;
    Keyboard& keyboard;
    Clock& clock;
    Random& random;
    WorldFiles& files;
    RunNotes& notes;
};

}  // namespace wayfarers
