# Checks what building the game needs; installs what is missing with apt-get when run as root,
# otherwise names the exact command and stops. Sourced by ./play and ./test.

missing_packages() {
    local missing=()
    command -v g++ >/dev/null 2>&1 || missing+=(g++)
    if command -v g++ >/dev/null 2>&1; then
        # C++20 needs g++ 10 or newer.
        local major
        major=$(g++ -dumpversion 2>/dev/null | cut -d. -f1)
        if [ -n "$major" ] && [ "$major" -lt 10 ]; then missing+=(g++); fi
    fi
    command -v cmake >/dev/null 2>&1 || missing+=(cmake)
    command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
    [ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncurses.h ] || missing+=(libncurses-dev)
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
    if [ "${1:-}" = "with-benchmark" ]; then
        [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
    fi
    echo "${missing[@]:-}"
}

check_prerequisites() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing what the build needs: $missing"
        DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null || {
            echo "Could not install: $missing" >&2
            exit 1
        }
        return 0
    fi
    echo "The build needs these Debian packages: $missing" >&2
    echo "Install them with:" >&2
    echo "    sudo apt-get install -y $missing" >&2
    exit 1
}
