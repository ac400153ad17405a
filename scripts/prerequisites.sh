# Checks what the build and the checks need. Sourced by ./play, ./test, ./fuzz and .ci/run.
#
# Both functions take the needs to check; with none, what ./play and ./test need (build tests):
#   build       a C++20 g++ (10 or newer), cmake, ninja and the ncursesw headers
#   tests       GoogleTest
#   benchmark   Google Benchmark
#   fuzz        clang++ with libFuzzer, cmake, ninja and the ncursesw headers
#   format      clang-format
#   ssh         the OpenSSH server and client, for the end-to-end test of hosting over ssh
#   chronicle   Chromium and npm, for the test that opens the chronicle page in a browser (it
#               skips itself, saying why, where they cannot be had)

# clang++ can build a libFuzzer target with the sanitizers the fuzz build uses.
have_libfuzzer() {
    command -v clang++ >/dev/null 2>&1 || return 1
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - >/dev/null 2>&1
}

# The Debian packages missing for the given needs, separated by spaces.
missing_packages() {
    local needs=("$@") missing=() need major
    [ ${#needs[@]} -eq 0 ] && needs=(build tests)
    for need in "${needs[@]}"; do
        case "$need" in
            build | fuzz)
                command -v cmake >/dev/null 2>&1 || missing+=(cmake)
                command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
                [ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncurses.h ] || missing+=(libncurses-dev)
                ;;
            tests) [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev) ;;
            benchmark | with-benchmark) [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev) ;;
            format) command -v clang-format >/dev/null 2>&1 || missing+=(clang-format) ;;
            ssh)
                [ -x /usr/sbin/sshd ] || missing+=(openssh-server)
                command -v ssh >/dev/null 2>&1 && command -v ssh-keygen >/dev/null 2>&1 || missing+=(openssh-client)
                ;;
            chronicle)
                command -v chromium >/dev/null 2>&1 || missing+=(chromium)
                command -v npm >/dev/null 2>&1 || missing+=(npm)
                ;;
            *)
                echo "prerequisites: no need named $need" >&2
                return 2
                ;;
        esac
        if [ "$need" = build ]; then
            # C++20 needs g++ 10 or newer.
            major=$(g++ -dumpversion 2>/dev/null | cut -d. -f1)
            if [ -z "$major" ] || [ "$major" -lt 10 ]; then missing+=(g++); fi
        fi
        if [ "$need" = fuzz ]; then
            have_libfuzzer || missing+=(clang)
        fi
    done
    # Each package once, in the order first named.
    printf '%s\n' "${missing[@]}" | awk 'NF && !seen[$0]++' | paste -sd ' ' -
}

# check_prerequisites [--check-only | --if-root] [NEED...]
# Installs what is missing with apt-get when run as root; otherwise names the exact command and
# exits 1. With --check-only it never installs anything: it names what is missing and the command,
# and returns 1, so the caller can skip instead of stopping. With --if-root it installs as root and
# otherwise names what is missing and returns 1, for what only some tests need (they say why they
# are skipped).
check_prerequisites() {
    local check_only=0 if_root=0 missing
    if [ "${1:-}" = "--check-only" ]; then
        check_only=1
        shift
    elif [ "${1:-}" = "--if-root" ]; then
        if_root=1
        shift
    fi
    missing=$(missing_packages "$@") || exit 2
    [ -z "$missing" ] && return 0
    if [ "$check_only" = 0 ] && [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing what is needed: $missing"
        DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null || {
            echo "Could not install: $missing" >&2
            exit 1
        }
        return 0
    fi
    echo "These Debian packages are needed: $missing" >&2
    echo "Install them with:" >&2
    echo "    sudo apt-get install -y $missing" >&2
    [ "$check_only" = 1 ] || [ "$if_root" = 1 ] && return 1
    exit 1
}

# The version of playwright-core, the npm package the chronicle's browser test drives Chromium
# with. It brings no browser of its own: the test uses Debian's.
PLAYWRIGHT_CORE_VERSION=1.65.1

# What the chronicle's browser test needs: Chromium and npm (installed as the other packages are,
# when run as root), the asciinema-player web component, and playwright-core in
# build/browser-test, both from npm. Never stops the caller: what cannot be had is said, and the
# test skips itself.
prepare_chronicle_test() {
    local skipped="The chronicle's browser test will be skipped"
    if ! (check_prerequisites chronicle); then
        echo "$skipped: Chromium or npm cannot be had." >&2
        return 0
    fi
    if ! scripts/get-asciinema-player.sh >/dev/null; then
        echo "$skipped: the asciinema-player package cannot be had." >&2
        return 0
    fi
    local tools=build/browser-test
    [ "$(cat "$tools/VERSION" 2>/dev/null)" = "$PLAYWRIGHT_CORE_VERSION" ] && return 0
    if npm install --prefix "$tools" --no-audit --no-fund --ignore-scripts --loglevel=error \
        "playwright-core@$PLAYWRIGHT_CORE_VERSION" >/dev/null; then
        echo "$PLAYWRIGHT_CORE_VERSION" >"$tools/VERSION"
    else
        echo "$skipped: the playwright-core package cannot be had." >&2
    fi
    return 0
}
