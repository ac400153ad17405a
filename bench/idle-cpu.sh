#!/usr/bin/env bash
# Measures the processor time the game uses while it waits. The release program runs in an
# 80 x 30 pseudo-terminal on a copy of data/; the script reads its processor time (user + system)
# over 10 seconds at a key wait (the title screen) and over 10 seconds of timed pauses, and prints
# both. The goal is below 1 % of one core: a waiting game should sleep, not poll.
#
#   bench/idle-cpu.sh            measure (builds the release program first if needed)
#   SECONDS_PER_PHASE=30 bench/idle-cpu.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release >/dev/null

exec python3 - "$PWD" "${SECONDS_PER_PHASE:-10}" <<'PYTHON'
import fcntl, os, pty, select, shutil, struct, sys, tempfile, termios, threading, time

root, seconds = sys.argv[1], float(sys.argv[2])
binary = os.path.join(root, "build/release/wayfarers")
GOAL = 1.0  # per cent of one core

# Timed pauses come after the title, the day question and the log-in. To measure them, the game is
# driven to a menu where one key starts a pause that leads back to the same menu:
#   PAUSE_SETUP:  (text to wait for, keys to type) pairs that reach that menu;
#   PAUSE_REPEAT: (keys that start a pause, text shown when the game is back at the menu).
# Empty while no timed pause can be reached from the start of a run.
PAUSE_SETUP = []
PAUSE_REPEAT = None


def cpu_seconds(pid):
    """Processor time the program has used so far (nanosecond counter when the kernel has it)."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Game:
    """The program in a pseudo-terminal, its output read all along so it never blocks writing."""

    def __init__(self, world):
        self.output = b""
        self.lock = threading.Lock()
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
            os.environ.pop("LC_ALL", None)
            os.execv(binary, [binary, "--world", world])
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.output += chunk

    def wait_for(self, text, after=0, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                at = self.output.find(text.encode(), after)
                if at >= 0:
                    return at + len(text)
            time.sleep(0.01)
        sys.exit(f"idle-cpu: the game never showed {text!r}")

    def size(self):
        with self.lock:
            return len(self.output)

    def type(self, keys):
        os.write(self.master, keys.encode())

    def stop(self):
        try:
            os.kill(self.pid, 15)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.master)


def report(name, used, wall):
    share = 100.0 * used / wall
    verdict = "ok" if share < GOAL else "ABOVE THE GOAL"
    print(f"{name:<12} {used:8.4f} s of processor time in {wall:5.1f} s = {share:6.3f} % of one core  ({verdict})")


world = tempfile.mkdtemp(prefix="wayfarers-idle-")
try:
    world_copy = os.path.join(world, "world")
    shutil.copytree(os.path.join(root, "data"), world_copy)

    game = Game(world_copy)
    game.wait_for("Press Z to skip intro, or any key to continue.")
    time.sleep(0.5)  # let the start-up finish drawing
    before, start = cpu_seconds(game.pid), time.monotonic()
    time.sleep(seconds)
    report("key wait", cpu_seconds(game.pid) - before, time.monotonic() - start)

    if PAUSE_REPEAT is None:
        print("timed pause  not measured: no timed pause can be reached from the start of a run yet")
    else:
        at = 0
        for text, keys in PAUSE_SETUP:
            at = game.wait_for(text, at)
            game.type(keys)
        keys, back_at_menu = PAUSE_REPEAT
        at = game.wait_for(back_at_menu, at)
        before, start = cpu_seconds(game.pid), time.monotonic()
        while time.monotonic() - start < seconds:
            game.type(keys)
            at = game.wait_for(back_at_menu, at)
        report("timed pause", cpu_seconds(game.pid) - before, time.monotonic() - start)
    game.stop()
finally:
    shutil.rmtree(world, ignore_errors=True)
PYTHON
