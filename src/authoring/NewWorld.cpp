/*
 * Makes a new world folder by copying into the target the first sample folder that holds
 * core/main.txt. A target that is a file, already holds a world or is not empty is refused first.
 * Each refusal writes one line to `errors` and returns 1. Success writes two lines to `out` and
 * returns 0.
 */
#include "authoring/NewWorld.h"

#include <system_error>

#include "platform/FolderCopy.h"
#include "platform/TextOutput.h"

namespace wayfarers {

namespace {

// The exit statuses makeNewWorld returns: 0 when the world was copied, 1 for every refusal or
// failed copy.
constexpr int MADE = 0;
constexpr int NOT_MADE = 1;
// The file that makes a folder a world.
constexpr const char* WORLD_MARK = "core/main.txt";

// Uses the error_code overload, so an unreadable or missing path counts as holding no world
// instead of throwing.
bool holdsWorld(const std::filesystem::path& folder) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(folder / WORLD_MARK, ignored);
}

}  // namespace

int makeNewWorld(const std::vector<std::filesystem::path>& samples, const std::filesystem::path& target,
                 TextOutput& out, TextOutput& errors) {
    namespace fs = std::filesystem;
    const std::string shown = target.string();
    std::error_code failure;
    // A target that does not exist skips the three checks below and goes straight to choosing a
    // sample and copying.
    const fs::file_status status = fs::status(target, failure);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            errors << "wayfarers: " << shown << " is a file, not a folder; no world was made\n";
            return NOT_MADE;
        }
        // Tested before emptiness, so a folder that already holds a world gets its own message
        // rather than the generic "not empty" one.
        if (holdsWorld(target)) {
            errors << "wayfarers: there is already a world in " << shown << "; it is left as it is\n";
            return NOT_MADE;
        }
        // A failure while listing the folder is treated as not empty, and the system's reason is
        // added in parentheses.
        if (!fs::is_empty(target, failure) || failure) {
            errors << "wayfarers: " << shown << " is not empty; give a new folder or an empty one"
                   << (failure ? " (" + failure.message() + ")" : std::string()) << "\n";
            return NOT_MADE;
        }
    }
    // Points into `samples`, so their order is their priority: the first folder holding
    // core/main.txt wins.
    const fs::path* sample = nullptr;
    for (const fs::path& candidate : samples) {
        if (holdsWorld(candidate)) {
            sample = &candidate;
            break;
        }
    }
    if (sample == nullptr) {
        errors << "wayfarers: the sample world was not found";
        // With samples "a" and "b" this writes " (looked in a, b)"; with no samples, no
        // parentheses are written at all.
        for (std::size_t i = 0; i < samples.size(); ++i)
            errors << (i == 0 ? " (looked in " : ", ") << samples[i].string();
        errors << (samples.empty() ? "" : ")") << "; no world was made\n";
        return NOT_MADE;
    }
    std::string error;
    if (!copyFolder(*sample, target, error)) {
        errors << "wayfarers: no world was made in " << shown << ": " << error << "\n";
        return NOT_MADE;
    }
    out << "Made a new world in " << shown << " from the sample world.\n"
        << "Play it with: wayfarers --world " << shown << "\n";
    return MADE;
}

}  // namespace wayfarers
