// What a run tells about itself besides what its screen shows: who plays on which day, and how
// the run ended. A recorded run keeps the notes in its recording; otherwise they go nowhere.
#pragma once

#include <string_view>

namespace wayfarers {

class RunNotes {
public:
    virtual ~RunNotes() = default;
    // The player has logged in (or tried to) on this day, under this name (code page 437).
    virtual void playerKnown(int /*day*/, std::string_view /*name*/) {}
    // The run is over, in a few words ("went to sleep", "a wrong password").
    virtual void ended(std::string_view /*how*/) {}
};

}  // namespace wayfarers
