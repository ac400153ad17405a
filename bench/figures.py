"""The performance figures of WAYFARERS in one table (run by bench/figures.sh, which builds first).

Every figure comes from the optimised program or from small optimised tools built beside it:
  - processor time while the game waits for a key (the title) and during timed pauses (the
    pause after refusing to pay for a post on the board), in an 80 x 30 pseudo-terminal, and
    while a game started with --wait waits for the world that another game plays;
  - start-up time from launch to the title and to the player list, on the sample world and on a
    large world (40 players, a board of 100,000 entries), and the time to the title and the peak
    memory at the player list against a bare curses program that shows one line
    (wayfarers_bare_curses), launched by turns with the game;
  - time to post on the board at 10, 10,000 and 1,000,000 entries (wayfarers_board_bench, when
    Google Benchmark is installed) and peak memory while reading a board of 10,000 and of
    1,000,000 entries (wayfarers_board_read_bench);
  - peak memory of a whole typical day (wayfarers_day_bench);
  - what recording costs that day: processor time and key-to-screen time with and without the
    recording, and the room the recording takes, plain and gzipped (wayfarers_recording_bench);
  - fight turns per second of the balance simulator (wayfarers --balance).
"""
import fcntl, gzip, json, os, pty, re, shutil, statistics, struct, subprocess, sys, tempfile, termios, threading, time

BUILD = sys.argv[1]
ROOT = sys.argv[2]
SECONDS = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
ONLY = sys.argv[4] if len(sys.argv) > 4 else ""  # "cpu": the two processor-time figures; "start-up"; "recording"
BINARY = os.path.join(BUILD, "wayfarers")
BARE = os.path.join(BUILD, "wayfarers_bare_curses")
TITLE = "Press Z to skip intro"
READ_SYSCALL = {"x86_64": 0, "aarch64": 63}.get(os.uname().machine, 0)
# The sleep before a key read (a ppoll of the terminal alone), which a resize can end; a game
# waiting for the world sleeps in a ppoll of two descriptors.
PPOLL_SYSCALL = {"x86_64": 271, "aarch64": 73}.get(os.uname().machine, 271)

rows = []  # (figure, value, goal, verdict)


def figure(name, value, goal="", met=None):
    rows.append((name, value, goal, "" if met is None else ("met" if met else "NOT MET")))


def cpu_seconds_of_every_thread(pid):
    """The processor time of all the program's threads (a waiting game has one of its own)."""
    total = 0.0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0]) / 1e9
    return total


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Game:
    """The program in a pseudo-terminal; its output read all along so it never blocks writing."""

    def __init__(self, world, *arguments, command=None):
        """The game on `world`, or with `command` that program instead."""
        self.output = b""
        self.arrivals = []  # (length of the output so far, when that much had arrived)
        self.lock = threading.Lock()
        self.waits_when_typed = -1
        command = command or [BINARY, "--world", world, "--seed", "1", *arguments]
        self.master, terminal = pty.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
        environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        environment.pop("LC_ALL", None)
        # Started without Python code between the fork and the program (the launch time counts
        # from here), in a session of its own.
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdin=terminal, stdout=terminal, stderr=terminal, env=environment,
                                        start_new_session=True)
        os.close(terminal)
        self.pid = self.process.pid
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            arrived = time.monotonic()
            with self.lock:
                self.output += chunk
                self.arrivals.append((len(self.output), arrived))

    def _voluntary_sleeps(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    return int(line.split()[1])
        return -1

    def _reading_keys(self):
        """Asleep in a read of the terminal, or in the wait for it (a poll of that one descriptor)."""
        try:
            with open(f"/proc/{self.pid}/syscall") as f:
                fields = f.read().split()
            return len(fields) >= 3 and ((fields[0] == str(READ_SYSCALL) and fields[1] == "0x0") or
                                         (fields[0] == str(PPOLL_SYSCALL) and fields[2] == "0x1"))
        except OSError:
            return False

    def wait_for_text(self, text, timeout=60.0):
        """When the output that completed `text` arrived (as the reader saw it, not this poll)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                found = self.output.find(text.encode())
                if found >= 0:
                    end = found + len(text.encode())
                    return next(when for length, when in self.arrivals if length >= end)
            time.sleep(0.0005)
        sys.exit(f"figures: the game never showed {text!r}")

    def key_wait(self, timeout=60.0):
        """Waits until the program sleeps reading its keys (after taking the keys typed last)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if (self.waits_when_typed < 0 or self._voluntary_sleeps() > self.waits_when_typed) and self._reading_keys():
                self.waits_when_typed = -1
                return time.monotonic()
            time.sleep(0.0005)
        sys.exit("figures: the game stopped answering")

    def type(self, keys):
        self.waits_when_typed = self._voluntary_sleeps()
        os.write(self.master, keys.encode())

    def answer(self, *lines):
        for line in lines:
            self.key_wait()
            self.type(line)

    def peak_kilobytes(self):
        """The most memory the program has held so far (since its exec, unlike the rusage figure)."""
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return -1

    def end(self):
        status = self.process.wait()
        # The reader stops once the program's side of the terminal is closed; only then may the
        # descriptor go, or a reader still looping could read the next program's terminal.
        self.reader.join()
        os.close(self.master)
        return status

    def stop(self):
        try:
            os.kill(self.pid, 15)
        except OSError:
            pass
        return self.end()


def copy_world(into):
    world = os.path.join(into, "world")
    shutil.copytree(os.path.join(ROOT, "data"), world)
    return world


# A new character in slot 1, ending in the town square.
NEW_CHARACTER = ["x", "no\r", "1\r", "\r", "no\r", "Bench\r", "no\r", "3\r", "no\r", "4\r", "3\r", "1\r", "3\r",
                 "no\r", " ", " ", " "]


def measure_waiting(scratch):
    world = copy_world(os.path.join(scratch, "idle"))
    game = Game(world)
    game.key_wait()
    time.sleep(0.5)
    before, start = cpu_seconds(game.pid), time.monotonic()
    time.sleep(SECONDS)
    share = 100.0 * (cpu_seconds(game.pid) - before) / (time.monotonic() - start)
    figure("CPU while waiting for a key (title)", f"{share:.3f} % of a core", "< 1 %", share < 1.0)

    # Timed pauses: in the town square, "p" and then refusing to pay ends in a one-second pause
    # after "Ok.", and the town square comes back.
    game.answer(*NEW_CHARACTER)
    used = paused = 0.0
    while paused < SECONDS:
        game.answer("p\r")
        game.key_wait()
        game.type("no\r")
        before, start = cpu_seconds(game.pid), time.monotonic()
        game.key_wait()
        used += cpu_seconds(game.pid) - before
        paused += time.monotonic() - start
    share = 100.0 * used / paused
    figure("CPU during timed pauses", f"{share:.3f} % of a core", "< 1 %", share < 1.0)

    # A second game waits for the world that this one plays: it sleeps on the world's lock and
    # on the notices of changes to the recording of the turn it watches, which is at a key wait.
    waiting = Game(world, "--wait")
    waiting.wait_for_text("turn starts by itself")
    time.sleep(0.5)
    before, start = cpu_seconds_of_every_thread(waiting.pid), time.monotonic()
    time.sleep(SECONDS)
    share = 100.0 * (cpu_seconds_of_every_thread(waiting.pid) - before) / (time.monotonic() - start)
    figure("CPU while waiting for the world (--wait)", f"{share:.3f} % of a core", "< 1 %", share < 1.0)

    # The same while the turn it watches is played: the first player posts and refuses to pay,
    # again and again, and every screen reaches the waiting game.
    before, start = cpu_seconds_of_every_thread(waiting.pid), time.monotonic()
    screens = 0
    while time.monotonic() - start < SECONDS:
        game.answer("p\r")
        game.key_wait()
        game.type("no\r")
        game.key_wait()
        screens += 2
    share = 100.0 * (cpu_seconds_of_every_thread(waiting.pid) - before) / (time.monotonic() - start)
    figure("CPU while watching the turn being played (--wait)",
           f"{share:.3f} % of a core ({screens} key waits watched)", "< 1 %", share < 1.0)

    # Sleep, so that the character is saved: the large world copies him into 40 slots. The
    # waiting game starts then, and leaves at its title.
    game.answer("f\r", "g\r", "yes\r", " ")
    game.end()
    waiting.key_wait()
    waiting.stop()
    return os.path.join(world, "core", "player1.sav")


def write_board(path, entries):
    with open(path, "wb") as out:
        day = 0
        for i in range(entries):
            if i % 20 == 0:
                day += 1
                out.write(b"0,%d\r\n" % day)
            if i % 4 == 3:
                out.write(b'2\r\n"Grimwald ( 7) of Titania\'s followers","Osric ( 9) of Brotherhood of Johap"\r\n')
            else:
                out.write(b'1\r\n8,"Osric: the caves are deep today, friends %d"\r\n' % i)
    return day


def make_large_world(scratch, character):
    world = copy_world(os.path.join(scratch, "large"))
    for n in range(1, 41):
        shutil.copyfile(character, os.path.join(world, "core", f"player{n}.sav"))
    day = write_board(os.path.join(world, "core", "towntxt.txt"), 100_000)
    with open(os.path.join(world, "core", "main.txt"), "wb") as f:
        f.write(b'"A large world"\r\n40\r\n%d\r\n' % day)
    return world


def launch_game(world):
    """The game to its title and on to the player list: (time to the title, time to the player
    list, processor time to the title, peak memory at the player list)."""
    game = Game(world, "--no-delays")
    title = game.wait_for_text(TITLE) - game.started
    game.key_wait()
    processor = cpu_seconds(game.pid)
    game.type("x")
    game.key_wait()
    typed = time.monotonic()
    game.type("no\r")
    listed = game.key_wait() - typed
    memory = game.peak_kilobytes()
    game.stop()
    return title, title + listed, processor, memory


def launch_bare():
    """The bare curses program to its one line: (time, processor time, peak memory)."""
    bare = Game(None, command=[BARE])
    title = bare.wait_for_text(TITLE) - bare.started
    bare.key_wait()
    processor = cpu_seconds(bare.pid)
    memory = bare.peak_kilobytes()
    bare.stop()
    return title, processor, memory


def start_up_times(world, runs=41):
    """`runs` launches of the game and of the bare curses program, in pairs, each pair launched
    back to back (in turn game first and bare program first) so that both meet the same load.
    Gives the medians of the game's and the bare program's times, the median of the pairs' ratios
    (which a load that comes and goes disturbs least) and the peak memory of each."""
    game_runs, bare_runs = [], []
    for run in range(runs):
        # Each launch of the game writes the working copy of the board (6 MB on the large world);
        # real runs are minutes apart, long enough for the system to have written that out, so
        # the writing is finished here before the next pair instead of being met by it.
        os.sync()
        if run % 2 == 0:
            game_runs.append(launch_game(world))
            bare_runs.append(launch_bare())
        else:
            bare_runs.append(launch_bare())
            game_runs.append(launch_game(world))
    median = lambda values: statistics.median(values)
    return dict(
        title=median(g[0] for g in game_runs), listed=median(g[1] for g in game_runs),
        processor=median(g[2] for g in game_runs), memory=max(g[3] for g in game_runs),
        bare_title=median(b[0] for b in bare_runs), bare_processor=median(b[1] for b in bare_runs),
        bare_memory=max(b[2] for b in bare_runs),
        title_ratio=median(g[0] / b[0] for g, b in zip(game_runs, bare_runs)),
        processor_ratio=median(g[2] / b[1] for g, b in zip(game_runs, bare_runs)))


def measure_start_up(scratch, character):
    sample = copy_world(os.path.join(scratch, "sample"))
    large = make_large_world(scratch, character)
    small = start_up_times(sample)
    big = start_up_times(large)
    figure("Start-up to the title, sample world", f"{1000 * small['title']:.1f} ms")
    figure("Start-up to the player list, sample world", f"{1000 * small['listed']:.1f} ms")
    figure("Start-up to the title, large world", f"{1000 * big['title']:.1f} ms", "< 2 x sample",
           big['title'] < 2 * small['title'])
    figure("Start-up to the player list, large world", f"{1000 * big['listed']:.1f} ms", "< 2 x sample",
           big['listed'] < 2 * small['listed'])
    figure("Peak memory at the player list, sample / large world", f"{small['memory']} KB / {big['memory']} KB")
    for name, times in (("sample", small), ("large", big)):
        ratio = times["title_ratio"]
        figure(f"Start-up to the title / bare curses program, {name} world",
               f"{1000 * times['title']:.1f} ms / {1000 * times['bare_title']:.1f} ms: {ratio:.2f} x", "<= 1.3 x",
               ratio <= 1.3)
        ratio = times["processor_ratio"]
        figure(f"Processor time to the title / bare curses program, {name} world",
               f"{1000 * times['processor']:.2f} ms / {1000 * times['bare_processor']:.2f} ms: {ratio:.2f} x")
        ratio = times["memory"] / times["bare_memory"]
        figure(f"Peak memory at the player list / bare curses program, {name} world",
               f"{times['memory']} KB / {times['bare_memory']} KB: {ratio:.2f} x", "<= 1.5 x", ratio <= 1.5)


def measure_board(scratch):
    bench = os.path.join(BUILD, "wayfarers_board_bench")
    if os.path.exists(bench):
        out = os.path.join(scratch, "post.json")
        subprocess.run([bench, "--benchmark_out=" + out, "--benchmark_out_format=json"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            times = {b["run_name"]: b["real_time"] for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"}
        shapes = {0: "a heading a day", 1: "one long day", 2: "no heading"}
        by_shape = {}
        for name, t in times.items():
            size, shape = map(int, re.search(r"/(\d+)/(\d+)", name).groups())
            by_shape.setdefault(shape, {})[size] = t
        for shape in sorted(by_shape):
            by_size = by_shape[shape]
            for size in sorted(by_size):
                goal, met = (("< 2 x 10 entries", by_size[size] < 2 * by_size[min(by_size)]) if size == max(by_size)
                             else ("", None))
                figure(f"Post on a board of {size:,} entries, {shapes[shape]}", f"{by_size[size]:.1f} us", goal, met)
    else:
        figure("Post on the board", "not measured: Google Benchmark is not installed")

    reader = os.path.join(BUILD, "wayfarers_board_read_bench")
    peaks = {}
    for entries in (10_000, 1_000_000):
        world = os.path.join(scratch, f"board{entries}")
        subprocess.run([reader, "make", world, str(entries)], check=True)
        shown = subprocess.run([reader, "read", world], check=True, capture_output=True, text=True).stdout
        peaks[entries] = int(shown.split()[0])
        shutil.rmtree(world, ignore_errors=True)
    figure("Peak memory reading a board of 10,000 entries", f"{peaks[10_000]} KB")
    figure("Peak memory reading a board of 1,000,000 entries", f"{peaks[1_000_000]} KB", "same as 10,000",
           peaks[1_000_000] < peaks[10_000] * 1.1 + 256)


def measure_day():
    result = subprocess.run([os.path.join(BUILD, "wayfarers_day_bench")], capture_output=True, text=True)
    if result.returncode != 0:
        figure("Peak memory of a typical day", "not measured: " + result.stderr.strip().splitlines()[-1])
        return
    kilobytes = int(result.stdout.split()[0])
    figure("Peak memory of a typical day", f"{kilobytes} KB", "< 16 MB", kilobytes < 16 * 1024)


def measure_recording(days=9):
    kept = os.path.join(tempfile.gettempdir(), f"wayfarers-typical-day-{os.getpid()}.cast")
    result = subprocess.run([os.path.join(BUILD, "wayfarers_recording_bench"), str(days), kept], capture_output=True,
                            text=True)
    if result.returncode != 0:
        figure("A typical day, recorded", "not measured: " + (result.stderr.strip().splitlines() or ["?"])[-1])
        return
    found = dict(line.split() for line in result.stdout.splitlines())
    value = lambda name: float(found[name])
    with_, without = value("day_processor_ms_recorded"), value("day_processor_ms_unrecorded")
    # A player's day lasts minutes: what counts is the processor time the recording adds to it.
    figure("Processor time of a typical day, recorded / not recorded",
           f"{with_:.1f} ms / {without:.1f} ms (+{with_ - without:.1f} ms)", "< 10 ms more", with_ < without + 10)
    # The 95th percentile moves with the load of a shared machine, either way: it has no goal.
    for kind, label in (("median", "median"), ("p95", "95th percentile")):
        a, b = value(f"key_to_screen_{kind}_ms_recorded"), value(f"key_to_screen_{kind}_ms_unrecorded")
        if kind == "median":
            figure(f"Key-to-screen time, {label}, recorded / not recorded", f"{a:.2f} ms / {b:.2f} ms",
                   "< 1 ms more", a < b + 1.0)
        else:
            figure(f"Key-to-screen time, {label}, recorded / not recorded", f"{a:.2f} ms / {b:.2f} ms")
    # The room a host keeps for the recordings: as written, and gzipped for an archive.
    with open(kept, "rb") as f:
        contents = f.read()
    os.unlink(kept)
    figure("Room a typical day's recording takes, plain / gzipped",
           f"{len(contents) / 1024:.1f} KB / {len(gzip.compress(contents)) / 1024:.1f} KB "
           f"({int(found['key_waits_recorded'])} key waits)")


def measure_balance():
    result = subprocess.run([BINARY, "--balance", os.path.join(ROOT, "data"), "--seed", "1"], capture_output=True,
                            text=True)
    found = re.search(r"(\d+) turns per second", result.stdout)
    figure("Balance simulator, fight turns per second", found.group(1) if found else "not measured")


def main():
    if ONLY == "recording":
        measure_recording()
        return print_table()
    scratch = tempfile.mkdtemp(prefix="wayfarers-figures-")
    try:
        character = measure_waiting(scratch)
        if ONLY == "cpu":
            rows[:] = rows[:4]
            return print_table()
        if ONLY == "start-up":
            rows.clear()
        measure_start_up(scratch, character)
        if ONLY == "start-up":
            return print_table()
        measure_board(scratch)
        measure_day()
        measure_recording()
        measure_balance()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print_table()


def print_table():
    widths = [max(len(str(row[i])) for row in rows + [("Figure", "Value", "Goal", "")]) for i in range(4)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(("Figure", "Value", "Goal", "")))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


main()
