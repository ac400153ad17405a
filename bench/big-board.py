"""Start-up and --check-world on a world whose message board is 2 GB (docs/performance.md).

    python3 bench/big-board.py build/release/wayfarers [SIZE_IN_MB]

Makes a copy of the sample world in a private temporary folder with a board of SIZE_IN_MB
megabytes (2048 unless given) of sound entries, then measures:
  - the game in an 80 x 30 pseudo-terminal: the time from the title's key to the day question,
    which is start-up's copy of the board to the working board, and the program's peak memory
    (VmHWM, the maximum resident set size) at the day question;
  - `wayfarers --check-world` on the same world under /usr/bin/time -v: its elapsed time, its
    maximum resident set size and its exit status.
The folder, and with it both copies of the board, is removed afterwards.
"""
import fcntl, os, pty, re, shutil, struct, subprocess, sys, tempfile, termios, threading, time

BINARY = os.path.abspath(sys.argv[1])
MEGABYTES = int(sys.argv[2]) if len(sys.argv) > 2 else 2048
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write_board(path, megabytes):
    """One day heading, then messages and defeat notices of that day, to the size asked."""
    entries = []
    for i in range(4096):
        if i % 4 == 3:
            entries.append(b'2\r\n"Grimwald ( 7) of Titania\'s followers","Osric ( 9) of Brotherhood of Johap"\r\n')
        else:
            entries.append(b'1\r\n8,"Osric: the caves are deep today, friends %d"\r\n' % i)
    block = b"".join(entries)
    target = megabytes * 1024 * 1024
    with open(path, "wb") as out:
        out.write(b"0,1\r\n")
        written = 5
        while written + len(block) <= target:
            out.write(block)
            written += len(block)
    return os.path.getsize(path)


def peak_kilobytes(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def start_up(world):
    """The game to its title, then the title's key and on to the day question: (seconds from the
    key to the day question, peak memory in KB there)."""
    master, terminal = pty.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
    environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    game = subprocess.Popen([BINARY, "--world", world, "--no-delays"], stdin=terminal, stdout=terminal,
                            stderr=terminal, env=environment, start_new_session=True)
    os.close(terminal)
    output = bytearray()
    done = threading.Event()

    def read():
        while not done.is_set():
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            output.extend(chunk)

    reader = threading.Thread(target=read, daemon=True)
    reader.start()

    def wait_for(text):
        deadline = time.monotonic() + 600
        while text.encode() not in output:
            if time.monotonic() > deadline or game.poll() is not None:
                sys.exit(f"big-board: the game never showed {text!r}:\n{output.decode(errors='replace')}")
            time.sleep(0.001)

    wait_for("Press Z to skip intro")
    time.sleep(0.5)  # the title drawn whole, and the game waiting for its key
    typed = time.monotonic()
    os.write(master, b"x")
    wait_for("Increase day by one?")
    seconds = time.monotonic() - typed
    memory = peak_kilobytes(game.pid)
    game.terminate()
    game.wait()
    done.set()
    os.close(master)
    return seconds, memory


def check_world(world):
    """--check-world under /usr/bin/time -v: (elapsed seconds, maximum resident KB, exit status, output)."""
    report = os.path.join(os.path.dirname(world), "time.txt")
    started = time.monotonic()
    run = subprocess.run(["/usr/bin/time", "-v", "-o", report, BINARY, "--check-world", world],
                         capture_output=True, text=True)
    seconds = time.monotonic() - started
    with open(report) as f:
        resident = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read()).group(1))
    return seconds, resident, run.returncode, run.stdout + run.stderr


def main():
    scratch = tempfile.mkdtemp(prefix="wayfarers-big-board-")
    try:
        world = os.path.join(scratch, "world")
        shutil.copytree(os.path.join(ROOT, "data"), world)
        size = write_board(os.path.join(world, "core", "towntxt.txt"), MEGABYTES)
        os.sync()
        print(f"board: {size} bytes")
        seconds, memory = start_up(world)
        copied = os.path.getsize(os.path.join(world, "core", "towntxt2.txt"))
        print(f"start-up, title key to the day question (the board copied, {copied} bytes): "
              f"{seconds:.2f} s, peak memory {memory} KB")
        os.remove(os.path.join(world, "core", "towntxt2.txt"))
        os.sync()
        seconds, resident, status, said = check_world(world)
        print(f"--check-world: {seconds:.2f} s, maximum resident set {resident} KB, exit status {status}")
        if said:
            print(said, end="")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


main()
