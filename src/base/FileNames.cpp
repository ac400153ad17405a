/*
 * Checks the names that data files give for world files before the game opens them.
 * staysInsideFolder refuses names that could reach outside their folder; namesEnemyFile accepts
 * only names under the foe folder whose rest passes that same check.
 */
#include "base/FileNames.h"

#include <cctype>

namespace wayfarers {

bool staysInsideFolder(std::string_view name) {
    if (name.empty() || name.front() == '\\' || name.front() == '/') return false;
    if (name.find(':') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Using start <= size lets a trailing separator give an empty last part; "a/../b" splits into
    // "a", ".." and "b", and fails.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool namesEnemyFile(std::string_view name) {
    constexpr std::string_view FOLDER = "foe";
    if (name.size() <= FOLDER.size() + 1) return false;
    for (std::size_t i = 0; i < FOLDER.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != FOLDER[i]) return false;
    }
    const char separator = name[FOLDER.size()];
    if (separator != '\\' && separator != '/') return false;
    return staysInsideFolder(name.substr(FOLDER.size() + 1));
}

}  // namespace wayfarers
