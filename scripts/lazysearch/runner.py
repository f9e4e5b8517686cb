"""One run of the game: its folder, its command line, its log's facts."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

FRAME_TIME = 0.033333335
MAX_KEYS = 128

RESULT = re.compile(r"\[minigame\] result: (\S+) winner (-?\d+) won (\d) total (-?\d+)")
JAR_FULL = "[minigame] honey: the jar is full"
CONTROLS = re.compile(r"\[devkeys\] controls (off )?at ([0-9.]+)")
DRAWN = re.compile(r"\[devkeys\] random source drawn at ([0-9.]+)")
STATE = re.compile(r"\[devstate\] (\S+)")
MARK_PASSED = re.compile(r"\[devkeys\] mark at ([0-9.]+): state ")
# After a result the run goes on until the watch has logged the controls'
# end (and a draw of that frame), at most this long (s).
AFTER_RESULT = 3.0


class Folders:
    """Game folders linking the demo world's data, one per job."""

    def __init__(self, build, jobs):
        self.data = os.path.join(build, "Data")
        self.root = tempfile.mkdtemp(prefix="lazy-search-")
        self.free = []
        self.lock = threading.Lock()
        for number in range(jobs):
            self.free.append(self.make(os.path.join(self.root, "game%d" % number)))

    def make(self, folder):
        with open(os.path.join(self.data, "DemoWorld.txt")) as marker:
            lines = marker.read().splitlines()
        os.makedirs(os.path.join(folder, "Data"))
        os.symlink(os.path.join(self.data, "DemoWorld.txt"), os.path.join(folder, "Data/DemoWorld.txt"))
        for line in lines[1:]:
            if not line.startswith("Data/"):
                continue
            link = os.path.join(folder, line)
            os.makedirs(os.path.dirname(link), exist_ok=True)
            os.symlink(os.path.join(self.data, line[5:]), link)
        return folder

    def take(self):
        with self.lock:
            return self.free.pop()

    def give(self, folder):
        with self.lock:
            self.free.append(folder)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def clear_folder(folder, keep=None):
    """The game's own files gone (all but the data's links: its settings,
    saves, logs, and the files it writes beside them), or replaced by a copy
    of keep's."""
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name == "Data":
            shutil.rmtree(os.path.join(path, "Screenshots"), ignore_errors=True)
        elif os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        else:
            os.remove(path)
    if keep:
        for name in os.listdir(keep):
            path = os.path.join(keep, name)
            if name in ("Data", "Logs", "runtime"):
                continue
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.copytree(path, os.path.join(folder, name), symlinks=True)
            else:
                shutil.copy2(path, os.path.join(folder, name), follow_symlinks=False)
    for part in ("runtime", "tmp"):
        os.makedirs(os.path.join(folder, part), mode=0o700, exist_ok=True)


def small_display(folder):
    """The 640 x 480 window the end-to-end scripts play in."""
    os.makedirs(os.path.join(folder, "config/pastrel"), exist_ok=True)
    with open(os.path.join(folder, "config/pastrel/registry.txt"), "w") as registry:
        registry.write("[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n\"Width\"=dword:%08x\n\"Height\"=dword:%08x\n" % (640, 480))


def read_log(folder):
    logs = os.path.join(folder, "Logs")
    try:
        names = sorted(os.listdir(logs))
    except OSError:
        return None
    if not names:
        return None
    with open(os.path.join(logs, names[0]), errors="replace") as log:
        return log.read()


class Facts:
    """What a run's log says: its states, the controls, the random source's
    first draw, its results, its marks and its faults."""

    def __init__(self, log):
        self.log = log or ""
        self.states = STATE.findall(self.log)
        self.controls = [(float(match.group(2)), match.start(), bool(match.group(1))) for match in CONTROLS.finditer(self.log)]
        drawn = DRAWN.search(self.log)
        self.drawn = (float(drawn.group(1)), drawn.start()) if drawn else None
        self.results = [(match.group(1), int(match.group(2)), match.group(3) == "1", int(match.group(4)), match.start())
                        for match in RESULT.finditer(self.log)]
        full = self.log.find(JAR_FULL)
        self.jar_full = full if full >= 0 else None
        self.errors = [line for line in self.log.splitlines() if "[Error]" in line or "[Critical]" in line or "Assertion (" in line]
        self.warnings = [line for line in self.log.splitlines() if "[Warning]" in line]

    def first_controls(self):
        return next((at for at, _, off in self.controls if not off), None)

    def ended_at(self):
        """Where in the log the game ended: its first result or a full jar."""
        places = [result[4] for result in self.results[:1]] + ([self.jar_full] if self.jar_full is not None else [])
        return min(places) if places else None

    def off_after(self, place):
        """The first "controls off" after that place of the log."""
        return next(((at, where) for at, where, off in self.controls if off and where > place), None)

    def seed_free(self, ran_out):
        """Whether the game's random source was drawn from at no frame of the
        game's play: then the run plays the same at every seed. A draw the
        watch saw at the step that saw the controls go off may be of the
        result's own frame, before it: that counts as drawn."""
        if self.drawn is None:
            return ran_out or self.ended_at() is not None
        ended = self.ended_at()
        if ended is None or self.drawn[1] < ended:
            return False
        off = self.off_after(ended)
        return off is not None and self.drawn[0] > off[0] + 1e-6

    def by(self, place, every):
        """The half minute of the key clock a result at that place came by."""
        passed = [float(value) for value in MARK_PASSED.findall(self.log[:place])]
        return "by %d s" % ((int(passed[-1]) + every) if passed else every)

    def has_state(self, name):
        return any(state.lower() == name.lower() for state in self.states)


def environment(folder, frames, seed, extra=()):
    variables = dict(os.environ)
    variables.update({
        "XDG_RUNTIME_DIR": os.path.join(folder, "runtime"),
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_DATA_HOME": os.path.join(folder, "data-home"),
        "TMPDIR": os.path.join(folder, "tmp"),
        "PASTREL_CLOSE_AFTER_FRAMES": str(int(frames)),
        "PASTREL_FIXED_FRAME_TIME": "%.9f" % FRAME_TIME,
        "PASTREL_RANDOM_SEED": str(seed),
        "SDL_VIDEODRIVER": "dummy",
        "SDL_AUDIODRIVER": "dummy",
        "VORLEN_D3D8_BACKEND": "record",
    })
    for entry in extra:
        name, _, value = entry.partition("=")
        variables[name] = value
    return variables


class Outcome:
    """A run's end: the process's, and the log's facts."""

    def __init__(self, facts, returncode, killed, timed_out, seconds):
        self.facts = facts
        self.returncode = returncode
        self.killed = killed
        self.timed_out = timed_out
        self.seconds = seconds
        self.processor = 0.0

    def fault(self):
        """Why the run is an error, or None."""
        if self.facts.log == "":
            return "no log (the game did not start)"
        if self.timed_out:
            return "timed out after %d s" % self.seconds
        if self.returncode is not None and self.returncode < 0 and not self.killed:
            number = -self.returncode
            kind = "crashed" if number in (signal.SIGSEGV, signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGILL) else "killed from outside"
            return "%s (signal %d)" % (kind, number)
        if self.returncode not in (None, 0) and not self.killed:
            return "ended with %d" % self.returncode
        if "more than %d keys" % MAX_KEYS in self.facts.log:
            return "too many keys"
        return None


# The runs going on, and whether the search is being stopped: a run it
# stops is neither won nor lost, and is not logged.
LIVE = set()
LIVE_LOCK = threading.Lock()
STOPPING = threading.Event()


def stop_all():
    STOPPING.set()
    with LIVE_LOCK:
        for process in LIVE:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def play(executable, folder, arguments, frames, seed, timeout, env=(), stop_on_result=True, until=None):
    """One run in the folder (cleared first by the caller): an Outcome, or
    None when the search is being stopped. It stops at the game's result,
    or when the log holds until's pattern."""
    if STOPPING.is_set():
        return None
    started = time.monotonic()
    process = subprocess.Popen([executable, "-noassertdialog"] + arguments, cwd=folder, env=environment(folder, frames, seed, env),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    with LIVE_LOCK:
        LIVE.add(process)
    try:
        return watch(process, folder, started, timeout, stop_on_result, until)
    finally:
        with LIVE_LOCK:
            LIVE.discard(process)


def reap(process, block):
    """The process's processor seconds once it has ended (it is reaped), or
    None while it runs."""
    try:
        pid, status, usage = os.wait4(process.pid, 0 if block else os.WNOHANG)
    except ChildProcessError:
        return 0.0
    if pid == 0:
        return None
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime


def watch(process, folder, started, timeout, stop_on_result, until):
    timed_out = killed = False
    ended = None
    processor = None
    while processor is None:
        time.sleep(0.2)
        processor = reap(process, False)
        if processor is not None:
            break
        if time.monotonic() - started > timeout:
            timed_out = True
            break
        if not stop_on_result and until is None:
            continue
        log = read_log(folder) or ""
        if until is not None and until.search(log):
            break
        if not stop_on_result:
            continue
        if ended is None:
            match = RESULT.search(log)
            place = match.start() if match else log.find(JAR_FULL)
            if place >= 0:
                ended = (time.monotonic(), place)
        if ended is not None and ("[devkeys] controls off at" in log[ended[1]:] or time.monotonic() - ended[0] > AFTER_RESULT):
            break
    if processor is None:
        killed = True
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        processor = reap(process, True)
    if STOPPING.is_set():
        return None
    outcome = Outcome(Facts(read_log(folder)), process.returncode, killed and not timed_out, timed_out, int(time.monotonic() - started))
    outcome.processor = processor
    return outcome
