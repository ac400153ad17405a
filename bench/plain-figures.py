"""The plain mode's figures (--plain through pipes): start-up, peak memory and processor time
while waiting, beside the same figures of the full-screen game in an 80 x 30 pseudo-terminal.

    python3 bench/plain-figures.py BUILD_DIR [LAUNCHES]

BUILD_DIR holds an optimised wayfarers (build/release after ./play, say). Each launch plays the
sample world in a fresh copy; the two modes are launched by turns, so a load that comes and goes
disturbs both alike. Printed: the median time from launch to the title's text, the high-water
mark of memory at the player list, and the processor time over 5 seconds at the title's key wait.
"""
import fcntl, os, pty, shutil, statistics, struct, subprocess, sys, tempfile, termios, time

BUILD = sys.argv[1]
LAUNCHES = int(sys.argv[2]) if len(sys.argv) > 2 else 41
BINARY = os.path.join(BUILD, "wayfarers")
SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
TITLE = b"Press Z to skip intro"
PLAYER_LIST = b"Choose player number"
READ_SYSCALL = {"x86_64": 0, "aarch64": 63}.get(os.uname().machine, 0)


def waiting_for_input(pid):
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
        return int(fields[0]) == READ_SYSCALL and fields[1] == "0x0" or fields[0] in ("271", "73")
    except (OSError, ValueError, IndexError):
        return False


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name):
                return int(line.split()[1])
    return -1


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def launch(plain, world):
    """The program and the descriptors to type into and to read from, and when it was launched."""
    environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    environment.pop("LC_ALL", None)
    arguments = [BINARY, "--world", world, "--seed", "1", "--no-delays"] + (["--plain"] if plain else [])
    if plain:
        started = time.monotonic()
        game = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=environment)
        return game, game.stdin.fileno(), game.stdout.fileno(), started
    master, terminal = pty.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
    started = time.monotonic()
    game = subprocess.Popen(arguments, stdin=terminal, stdout=terminal, stderr=terminal, env=environment,
                            start_new_session=True)
    os.close(terminal)
    return game, master, master, started


def read_until(source, text, seen):
    while text not in seen:
        seen += os.read(source, 65536)
    return seen


def wait_for_input(game, source, seen):
    while not waiting_for_input(game.pid):
        time.sleep(0.001)
    os.set_blocking(source, False)
    try:
        while True:
            seen += os.read(source, 65536)
    except BlockingIOError:
        pass
    os.set_blocking(source, True)
    return seen


def one_run(plain, measure_waiting):
    folder = tempfile.mkdtemp()
    world = os.path.join(folder, "world")
    shutil.copytree(SAMPLE, world)
    game, sink, source, started = launch(plain, world)
    seen = read_until(source, TITLE, b"")
    to_title = time.monotonic() - started
    waiting = None
    if measure_waiting:
        seen = wait_for_input(game, source, seen)
        before = cpu_seconds(game.pid)
        time.sleep(5)
        waiting = cpu_seconds(game.pid) - before
    os.write(sink, b"x\n" if plain else b"x")
    seen = read_until(source, b"Increase day by one?", seen)
    os.write(sink, b"no\n" if plain else b"no\r")
    seen = read_until(source, PLAYER_LIST, seen)
    wait_for_input(game, source, seen)
    peak = status_field(game.pid, "VmHWM:")
    game.kill()
    game.wait()
    shutil.rmtree(folder)
    return to_title, peak, waiting


results = {True: [], False: []}
waiting = {}
for launch_number in range(LAUNCHES):
    for plain in ((True, False) if launch_number % 2 == 0 else (False, True)):
        to_title, peak, idle = one_run(plain, launch_number == 0)
        results[plain].append((to_title, peak))
        if idle is not None:
            waiting[plain] = idle

for plain, name in ((False, "full screen (pseudo-terminal)"), (True, "--plain (pipes)")):
    times = [t for t, _ in results[plain]]
    peaks = [p for _, p in results[plain]]
    print(f"{name:32} launch to title {statistics.median(times) * 1000:6.1f} ms   "
          f"peak memory at the player list {statistics.median(peaks):6.0f} KB   "
          f"processor time over 5 s at the title {waiting[plain] * 1000:4.0f} ms")
