// Sleeping until something is written in a folder: the system's notices of changes (inotify),
// so that a watcher sleeps without waking until there is something new to read.
#pragma once

#include <filesystem>

namespace wayfarers {

class FolderChanges {
public:
    FolderChanges();
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Notices files made, written, closed after writing, renamed or removed in `folder` (not in
    // its subfolders); false when it cannot be watched (it does not exist, say).
    bool watch(const std::filesystem::path& folder);
    // Readable once a change has come; -1 when the system gives no notices.
    int descriptor() const { return descriptor_; }
    // Reads away the notices that came.
    void clear();

private:
    int descriptor_ = -1;
};

}  // namespace wayfarers
