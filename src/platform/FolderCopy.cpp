#include "platform/FolderCopy.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace wayfarers {

namespace {

namespace fs = std::filesystem;

std::string systemWords(int error) { return std::strerror(error); }

bool copyContents(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code failure;
    fs::directory_iterator entries(from, failure);
    if (failure) {
        error = from.string() + ": " + failure.message();
        return false;
    }
    for (const fs::directory_entry& entry : entries) {
        const fs::file_status status = entry.symlink_status(failure);
        if (failure) {
            error = entry.path().string() + ": " + failure.message();
            return false;
        }
        const fs::path target = to / entry.path().filename();
        if (fs::is_directory(status)) {
            if (!fs::create_directory(target, failure) || failure) {
                error = target.string() + ": " + (failure ? failure.message() : systemWords(EEXIST));
                return false;
            }
            if (!copyContents(entry.path(), target, error)) return false;
        } else if (fs::is_regular_file(status)) {
            if (!fs::copy_file(entry.path(), target, fs::copy_options::none, failure) || failure) {
                error = target.string() + ": " + (failure ? failure.message() : systemWords(EEXIST));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool copyFolder(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code failure;
    const fs::path parent = to.has_parent_path() ? to.parent_path() : fs::path(".");
    // The copy is made in the same folder as its final place, so the rename cannot cross disks.
    std::string pattern = (parent / ("." + to.filename().string() + ".new-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = parent.string() + ": " + systemWords(errno);
        return false;
    }
    const fs::path made(pattern);
    // mkdtemp makes a private folder; the world takes the usual permissions of a new folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(made.c_str(), static_cast<mode_t>(0777 & ~mask));
    const bool copied = copyContents(from, made, error);
    // rename() puts a folder in place of a missing or empty one only, never over a filled one.
    if (copied && std::rename(made.c_str(), to.c_str()) == 0) return true;
    if (copied) error = to.string() + ": " + systemWords(errno);
    fs::remove_all(made, failure);
    return false;
}

bool makeFolders(const fs::path& folder, std::string& error) {
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure || !fs::is_directory(folder, failure)) {
        error = folder.string() + ": " + (failure ? failure.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

}  // namespace wayfarers
