#include "FuzzGame.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "game/RunEnd.h"

namespace wayfarers::fuzzing {

namespace fs = std::filesystem;

std::string FuzzInput::piece(std::size_t index) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t nul = bytes_.find('\0', start);
        if (nul == std::string::npos) return {};
        start = nul + 1;
    }
    const std::size_t end = bytes_.find('\0', start);
    return bytes_.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

double FuzzInput::draw(std::size_t index) const {
    if (index >= bytes_.size()) return 0.0;
    return static_cast<unsigned char>(bytes_[index]) / 256.0;
}

namespace {

struct FolderHolder {
    fs::path path;
    FolderHolder() {
        // Where ./fuzz says, else memory-backed when there is such a folder: every input writes files.
        const char* chosen = std::getenv("WAYFARERS_FUZZ_FOLDER");
        const fs::path base = chosen && *chosen        ? fs::path(chosen)
                              : fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
        // A private folder of its own (mkdtemp), never a name another user could guess and
        // prepare beforehand with links to elsewhere.
        std::string pattern = (base / "wayfarers-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror(pattern.c_str());
            std::abort();
        }
        path = pattern;
    }
    ~FolderHolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

}  // namespace

const fs::path& fuzzWorldFolder() {
    static FolderHolder holder;
    return holder.path;
}

static const fs::path& emptiedFolder() {
    const fs::path& folder = fuzzWorldFolder();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) fs::remove_all(entry.path(), error);
    return folder;
}

FuzzGame::FuzzGame(int16_t playerCount, std::string_view keyScript)
    : HeadlessGame(emptiedFolder(), playerCount, HeadlessWindow::Play) {
    keys.type(keyScript);
    random.setDefault(0.0);
}

bool FuzzGame::writeFile(std::string_view gameName, std::string_view contents) {
    // Named as the game names it, so a fuzzed name lands where the game will look for it.
    const auto path = files.resolve(gameName);
    if (!path) return false;
    std::error_code error;
    fs::create_directories(path->parent_path(), error);
    if (error) return false;
    std::ofstream out(*path, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return static_cast<bool>(out);
}

bool runStep(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const RunEnded&) {
    } catch (const ScriptExhausted&) {
    } catch (const WorldUnplayable&) {
    }
    return false;
}

}  // namespace wayfarers::fuzzing
