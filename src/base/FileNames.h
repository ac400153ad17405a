// Names of world files as the data files give them, checked before the game opens them.
#pragma once

#include <string_view>

namespace wayfarers {

// A name relative to a folder that stays inside it: not empty, not absolute, no drive, and no
// ".." among its components ("\" and "/" both separate them).
bool staysInsideFolder(std::string_view name);

// A name of a file inside the foe folder, as the list of every enemy gives it ("foe\rat.txt",
// the folder's name in any case): only such files are rewritten as enemies.
bool namesEnemyFile(std::string_view name);

}  // namespace wayfarers
