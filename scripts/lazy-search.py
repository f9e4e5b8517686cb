#!/usr/bin/env python3
"""Plays every mini-game and variant with lazy key patterns and reports wins.

Each run starts the game headless (SDL's dummy video driver, the recording
back end) in a game folder of its own that links build/Data, with
"-minigame <name>", "+set minigame.variant N" and "-devkeys <pattern>", as
the end-to-end tests do. A run is won when the log holds the game's result
line "[minigame] result: ... won 1" (or honey's "the jar is full": a won
honey game leaves by the exit without a result row). A run stops as soon as
its result is logged, else when its frames or its wall-clock timeout run
out.

The patterns, for each game's keys (the table KEYS below):
  nothing          no key at all
  hold K           K held all game
  tap K at T       K pressed once for 0.5 s at T (at a few times for the main
                   key, 1 s in for the others)
  beat K P/L       K pressed for L s every P s from the start (the main
                   key over the full range of rates and press lengths, the
                   others at a few rates)
  turn T, beat K   a camera or aim key held 1 s, then the main key's beat
  hold M + beat K  a moving key held all game with the main key's beat
  random N         a random series of the game's keys (seed N)
  walk M S s       a moving key held S s (1 to 4) from the start, then
                   nothing, or then the main key every 2 s (held 0.5 s)
Every run starts the game's random numbers from one seed, 1 as in the
end-to-end tests, or --game-seed's.
A key script holds at most 128 entries, so a beat stops after 110 presses
(the marks that date the result take the rest).

    scripts/lazy-search.py --jobs 3 --report lazy.md
    scripts/lazy-search.py --game golf --variant 0 --quick
    scripts/lazy-search.py --list
"""
import argparse
import concurrent.futures
import datetime
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "Game/Source/MiniGame/AMiniGameTable.cpp")

FRAME_TIME = 0.033333335
# The key clock's time the patterns start at: the instruction screen is
# dismissed 2 s after it shows, a few seconds after the main menu is up.
START = 6.0
MAX_ENTRIES = 110
# A mark every half minute dates the result (at most 14 of them).
MARK_EVERY = 30

# Per game (the id of its scripts, "minigame_<id>"): its row's name, the
# keys it answers (the main key first), the keys that turn the camera or
# the aim, the keys that move, and the key clock's end of a game (s).
KEYS = {
    "whack": ("AWhackARaccMiniGameState", ["F", "W", "A", "S", "D"], ["A", "D"], ["W", "A", "S", "D"], 240),
    "chicken_launch": ("AChickenFireMinigameState", ["M", "W", "S", "A", "D"], ["A", "D"], ["W", "S"], 150),
    "statues": ("AStatuesMiniGameState", ["Left", "Right", "Up", "Down"], ["Right"], ["Up"], 240),
    "car_chase": ("ACarChaseMiniGameState", ["W", "A", "S", "D", "H"], ["A", "D"], ["A", "D"], 330),
    "gate_crash": ("AGateCrashMiniGameState", ["Space", "F", "W", "A", "S", "D"], ["A", "D"], ["W", "D"], 180),
    "pool": ("APastRelPoolMiniGameState", ["F", "Left", "Right", "Up", "Down"], ["Left", "Right"], ["Left", "Up"], 300),
    "bike_race": ("ABikeRaceMicroGame", ["W", "Left_Shift", "A", "D", "S"], ["A", "D"], ["W", "A"], 200),
    "chasing_chicks": ("AChasingChicksMiniGame", ["E", "W", "A", "S", "D"], ["A", "D"], ["W", "A", "S", "D"], 240),
    "veggie_patch": ("AVeggiePatchDefenderGame", ["F", "W", "A", "S", "D", "E", "X", "Z"], ["X", "Z"], ["W", "A", "S", "D"], 240),
    "cow_tipping": ("ACowTippingMiniGameState", ["F", "W", "A", "S", "D", "E", "X", "Z"], ["X", "Z"], ["W", "A", "D"], 240),
    "tapper": ("ATapperMiniGameState", ["F", "W", "S", "A", "D", "G"], ["W", "S"], ["W", "S"], 300),
    "golf": ("AGolfMiniGameState", ["F", "W", "S", "A", "D"], ["A", "D"], ["W", "S"], 240),
    "darts": ("ADartMiniGame", ["E", "W", "A", "S", "D", "F"], ["A", "D"], ["W", "A"], 330),
    "coop_defender": ("AChickenCoopDefender", ["F", "W", "A", "S", "D", "E", "Z", "X"], ["Z", "X"], ["W", "A", "S", "D"], 240),
    "precision": ("APrecisionSquirt", ["F", "W", "A", "S", "D", "Z", "X"], ["A", "D"], ["W", "A", "D"], 240),
    "honey": ("AHoneyCollectingGame", ["E", "W", "A", "S", "D", "Space", "F"], ["A", "D"], ["W", "A", "S", "D"], 180),
    "pellow": ("ATeaseMrsPellowGame", ["Left", "Right", "Up", "Down"], ["Right"], ["Up"], 240),
}
# A game of the table missing from KEYS is played with these.
DEFAULT_KEYS = (["F", "E", "Space", "W", "A", "S", "D"], ["A", "D"], ["W"], 300)

# Where a player reaches a variant other than through "-minigame".
REACHED = {("pool", 5): "the night barn's table"}
# Variants left out unless --all-variants is given, and why.
LEFT_OUT = {("golf", 2): "plays variant 0's course (the demo's course file holds variants 0 and 1)",
            ("golf", 3): "plays variant 0's course (the demo's course file holds variants 0 and 1)",
            ("golf", 4): "plays variant 0's course (the demo's course file holds variants 0 and 1)",
            ("golf", 5): "plays variant 0's course (the demo's course file holds variants 0 and 1)",
            ("pool", 1): "a table no menu offers (the carousel plays 4, the barn 5, \"-minigame\" 0)",
            ("pool", 2): "a table no menu offers (the carousel plays 4, the barn 5, \"-minigame\" 0)",
            ("pool", 3): "a table no menu offers (the carousel plays 4, the barn 5, \"-minigame\" 0)",
            ("car_chase", 7): "the story's own level: it reports no result when started on its own"}

RESULT = re.compile(r"\[minigame\] result: (\S+) winner (-?\d+) won (\d) total (-?\d+)")
JAR_FULL = "[minigame] honey: the jar is full"


def read_table():
    """The games' table's rows: [(name, variants, party variant)] in order."""
    rows = []
    with open(TABLE) as source:
        text = source.read()
    body = text[text.index("s_aMiniGameTable[]"):]
    body = body[:body.index("\n};")]
    for block in body.split("\n    {")[1:]:
        name = re.search(r'\.m_szName = "([^"]+)"', block)
        variants = re.search(r"\.m_iNumVariants = (\d+)", block)
        party = re.search(r"\.m_iPartyVariant = (\d+)", block)
        if name:
            rows.append((name.group(1), int(variants.group(1)) if variants else 1, int(party.group(1)) if party else 0))
    return rows


def games():
    """[(id, name, variants, party variant, keys, turns, moves, end)]."""
    by_name = {entry[0]: game_id for game_id, entry in KEYS.items()}
    result = []
    for name, variants, party in read_table():
        game_id = by_name.get(name, name)
        keys, turns, moves, end = KEYS[game_id][1:] if game_id in KEYS else DEFAULT_KEYS
        result.append((game_id, name, variants, party, keys, turns, moves, end))
    return result


def fmt(value):
    return ("%.2f" % value).rstrip("0").rstrip(".")


def beat(key, period, length, start, end):
    entries = []
    at = start
    while at + length <= end and len(entries) < MAX_ENTRIES:
        entries.append("%s:%s-%s" % (key, fmt(at), fmt(at + length)))
        at += period
    return entries


def patterns(keys, turns, moves, end, quick):
    """[(label, key script entries)] for one game."""
    main = keys[0]
    result = [("nothing", [])]
    for key in keys:
        result.append(("hold " + key, ["%s:%s-%s" % (key, fmt(START), fmt(end))]))
    # A single press matters to the frame the game starts moving at: the
    # main key is tried at a few times, the others at two.
    for key in keys:
        for at in [START, START + 1, START + 2, START + 4, START + 6] if key == main else [START + 1]:
            result.append(("tap %s at %s" % (key, fmt(at)), ["%s:%s-%s" % (key, fmt(at), fmt(at + 0.5))]))
    main_periods = [0.5, 1, 2, 3, 4, 5, 6] if not quick else [1, 2, 4, 5]
    for period in main_periods:
        for length in [0.1, 0.5] + ([1.0] if period in (2, 4) and not quick else []):
            if length < period:
                result.append(("beat %s %s/%s" % (main, fmt(period), fmt(length)), beat(main, period, length, START, end)))
    for key in keys[1:]:
        for period in [0.5, 2] if not quick else [2]:
            result.append(("beat %s %s/0.1" % (key, fmt(period)), beat(key, period, 0.1, START, end)))
    for turn in turns:
        for length in [0.1, 0.5]:
            entries = ["%s:%s-%s" % (turn, fmt(START), fmt(START + 1))] + beat(main, 2, length, START + 1.5, end)
            result.append(("turn %s 1 s, beat %s 2/%s" % (turn, main, fmt(length)), entries))
    for move in moves:
        if move == main:
            continue
        for period in [2, 4] if not quick else [3]:
            entries = ["%s:%s-%s" % (move, fmt(START), fmt(end))] + beat(main, period, 0.5, START + 1, end)
            result.append(("hold %s + beat %s %s/0.5" % (move, main, fmt(period)), entries))
    for seed in range(1, (20 if not quick else 8) + 1):
        result.append(("random %d" % seed, random_series(keys, seed, end)))
    # Walk to a place and stand there: a moving key held a few seconds from
    # the start, then nothing, or then the main key's beat.
    for move in moves:
        if move == main:
            continue
        for seconds in [1, 2, 3, 4]:
            walk = ["%s:%s-%s" % (move, fmt(START), fmt(START + seconds))]
            result.append(("walk %s %d s" % (move, seconds), walk))
            result.append(("walk %s %d s, beat %s 2/0.5" % (move, seconds, main), walk + beat(main, 2, 0.5, START + seconds, end)))
    return result


def priority(label, main):
    """The order a search plays a game's patterns in (a stable sort)."""
    if label == "nothing":
        return 0
    if label.startswith("hold ") and "+" not in label:
        return 1
    if label.startswith("beat " + main + " "):
        return 7 if label.endswith("/1") else 2
    if label.startswith("turn "):
        return 3
    if label.startswith("hold "):
        return 4
    if label.startswith("beat "):
        return 5
    if label.startswith("random "):
        return 6
    if label.startswith("walk "):
        return 6
    return 7


def random_series(keys, seed, end):
    """Presses of random keys at random times and lengths over the game."""
    rng = random.Random(seed * 7919 + len(keys))
    count = rng.randint(30, 100)
    window = min(end, START + 180) - START
    entries = []
    for at in sorted(START + rng.random() * window for _ in range(count)):
        length = rng.choice([0.1, 0.1, 0.2, 0.3, 0.5, 1.0, 2.0, 5.0])
        entries.append("%s:%s-%s" % (rng.choice(keys), fmt(at), fmt(at + length)))
    return entries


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


def read_log(folder):
    logs = os.path.join(folder, "Logs")
    try:
        names = sorted(os.listdir(logs))
    except OSError:
        return ""
    if not names:
        return ""
    with open(os.path.join(logs, names[0]), errors="replace") as log:
        return log.read()


def play(executable, folders, name, variant, entries, end, timeout, game_seed=1):
    """One run: (outcome, detail); outcome "won", "lost", "none" or "error"."""
    folder = folders.take()
    try:
        for part in ("Logs", "config", "data-home", "tmp", "runtime"):
            shutil.rmtree(os.path.join(folder, part), ignore_errors=True)
        for part in ("runtime", "tmp"):
            os.makedirs(os.path.join(folder, part), mode=0o700)
        environment = dict(os.environ)
        environment.update({
            "XDG_RUNTIME_DIR": os.path.join(folder, "runtime"),
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "XDG_DATA_HOME": os.path.join(folder, "data-home"),
            "TMPDIR": os.path.join(folder, "tmp"),
            "PASTREL_CLOSE_AFTER_FRAMES": str(int((end + 10) / FRAME_TIME)),
            "PASTREL_FIXED_FRAME_TIME": "%.9f" % FRAME_TIME,
            "PASTREL_RANDOM_SEED": str(game_seed),
            "SDL_VIDEODRIVER": "dummy",
            "SDL_AUDIODRIVER": "dummy",
            "VORLEN_D3D8_BACKEND": "record",
        })
        command = [executable, "-noassertdialog", "-minigame", name, "+set", "minigame.variant", str(variant)]
        marks = ["mark:%d" % at for at in range(MARK_EVERY, int(end), MARK_EVERY)][:14]
        command += ["-devkeys", ",".join(entries + marks)]
        process = subprocess.Popen(command, cwd=folder, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        started = time.monotonic()
        timed_out = False
        while process.poll() is None:
            time.sleep(0.2)
            log = read_log(folder)
            if RESULT.search(log) or JAR_FULL in log:
                break
            if time.monotonic() - started > timeout:
                timed_out = True
                break
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        log = read_log(folder)
        result = RESULT.search(log)
        full = log.find(JAR_FULL)
        if full >= 0 or result:
            ended = full if full >= 0 else result.start()
            passed = re.findall(r"\[devkeys\] mark at ([0-9.]+):", log[:ended])
            when = "by %d s" % (int(float(passed[-1])) + MARK_EVERY) if passed else "by %d s" % MARK_EVERY
            if full >= 0:
                return "won", "the jar is full, " + when
            return ("won" if result.group(3) == "1" else "lost"), "total %s, %s" % (result.group(4), when)
        if timed_out:
            return "error", "timed out after %d s" % timeout
        if process.returncode not in (0, -signal.SIGKILL):
            return "error", "ended with %d" % process.returncode
        if "more than %d keys" % 128 in log:
            return "error", "too many keys"
        return "none", "no result"
    finally:
        folders.give(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder (its Game/pastrel and Data)")
    parser.add_argument("--jobs", type=int, default=3, help="runs at once")
    parser.add_argument("--game", help="one game, by its id (golf) or its row's name")
    parser.add_argument("--variant", type=int, help="one variant (level) of the game(s)")
    parser.add_argument("--quick", action="store_true", help="fewer rates, press lengths and random series")
    parser.add_argument("--timeout", type=int, default=180, help="a run's wall-clock limit (s)")
    parser.add_argument("--game-seed", type=int, default=1, help="the game's own random seed (the end-to-end tests' is 1)")
    parser.add_argument("--report", help="the markdown table's file (else printed)")
    parser.add_argument("--all-variants", action="store_true", help="also the variants left out (LEFT_OUT)")
    parser.add_argument("--runs-log", help="a file each run's outcome is added to as it ends (tab-separated)")
    parser.add_argument("--from-runs-log", action="store_true", help="write the report from --runs-log's outcomes, playing nothing")
    parser.add_argument("--resume", action="store_true", help="skip the runs --runs-log already holds")
    parser.add_argument("--patterns", help="only the patterns whose label matches this regular expression")
    parser.add_argument("--verbose", action="store_true", help="print every run's outcome, not only wins and errors")
    parser.add_argument("--list", action="store_true", help="list the games, variants and patterns, and play nothing")
    options = parser.parse_args()

    selected = []
    for game in games():
        game_id, name, variants, party = game[:4]
        if options.game and options.game not in (game_id, name):
            continue
        for variant in range(variants):
            if (game_id, variant) in LEFT_OUT and not options.all_variants and options.variant != variant:
                continue
            if options.variant is None or options.variant == variant:
                selected.append((game, variant))
    if not selected:
        print("no game or variant matches", file=sys.stderr)
        return 2

    if options.list:
        for (game_id, name, variants, party, keys, turns, moves, end), variant in selected:
            count = len(patterns(keys, turns, moves, end, options.quick))
            print("%-15s %-27s variant %d%s: %d patterns, keys %s" % (game_id, name, variant, " (carousel)" if variant == party else "", count,
                                                                      " ".join(keys)))
        return 0

    runs = []
    for game, variant in selected:
        game_id, name, variants, party, keys, turns, moves, end = game
        for label, entries in patterns(keys, turns, moves, end, options.quick):
            if options.patterns and not re.search(options.patterns, label):
                continue
            runs.append((game_id, name, variant, label, entries, end))

    if options.from_runs_log:
        if not options.runs_log:
            print("--from-runs-log needs --runs-log", file=sys.stderr)
            return 2
        wanted = {(run[0], run[2], run[3]) for run in runs}
        outcomes = {}
        with open(options.runs_log) as log:
            for line in log:
                fields = line.rstrip("\n").split("\t")
                if len(fields) == 5 and (fields[0], int(fields[1]), fields[2]) in wanted:
                    outcomes.setdefault((fields[0], int(fields[1])), []).append((fields[2], fields[3], fields[4]))
        played = [run for run in runs if any(entry[0] == run[3] for entry in outcomes.get((run[0], run[2]), []))]
        return output_report(write_report(selected, played, outcomes, options, None), options)

    if options.resume and options.runs_log and os.path.exists(options.runs_log):
        with open(options.runs_log) as log:
            logged = {tuple(line.split("\t")[:3]) for line in log}
        runs = [run for run in runs if (run[0], str(run[2]), run[3]) not in logged]
    # Round the games and variants, each from its plainest patterns to its
    # extra ones: a search cut short has played each about as far.
    groups = {}
    for run in sorted(runs, key=lambda run: priority(run[3], KEYS.get(run[0], (None, DEFAULT_KEYS[0]))[1][0])):
        groups.setdefault((run[0], run[2]), []).append(run)
    runs = [group[index] for index in range(max([len(group) for group in groups.values()] or [0])) for group in groups.values()
            if index < len(group)]

    executable = os.path.join(options.build, "Game", "pastrel")
    if not os.access(executable, os.X_OK) or not os.path.exists(os.path.join(options.build, "Data", "DemoWorld.txt")):
        print("no game or demo world in " + options.build + " (build pastrel and demo_world_data)", file=sys.stderr)
        return 2

    folders = Folders(options.build, options.jobs)
    outcomes = {}
    started = time.monotonic()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            futures = {pool.submit(play, executable, folders, run[1], run[2], run[4], run[5], options.timeout, options.game_seed): run for run in runs}
            done = 0
            for future in concurrent.futures.as_completed(futures):
                game_id, name, variant, label, entries, end = futures[future]
                outcome, detail = future.result()
                outcomes.setdefault((game_id, variant), []).append((label, outcome, detail))
                if options.runs_log:
                    with open(options.runs_log, "a") as log:
                        log.write("%s\t%d\t%s\t%s\t%s\n" % (game_id, variant, label, outcome, detail))
                done += 1
                if outcome in ("won", "error") or options.verbose:
                    print("%s %d: %s %s (%s)" % (game_id, variant, label, outcome, detail), flush=True)
                if done % 50 == 0:
                    print("%d of %d runs, %d s" % (done, len(runs), time.monotonic() - started), file=sys.stderr, flush=True)
    finally:
        folders.remove()

    return output_report(write_report(selected, runs, outcomes, options, time.monotonic() - started), options)


def output_report(report, options):
    if options.report:
        with open(options.report, "w") as output:
            output.write(report)
    else:
        print(report)
    return 0


def write_report(selected, runs, outcomes, options, seconds):
    order = {(run[0], run[2], run[3]): index for index, run in enumerate(runs)}
    took = " in %d s" % seconds if seconds is not None else ""
    lines = ["Lazy-play search, %s UTC, %d runs%s%s." % (datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M"), len(runs), took,
                                                          (" (--quick)" if options.quick else "") +
                                                          (", the game's seed %d" % options.game_seed if options.game_seed != 1 else "")),
             "",
             "| game | variant | patterns run | wins | lost | no result | errors | winning patterns | first win |",
             "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
    chosen = set((game[0], variant) for game, variant in selected)
    rows = []
    for game, variant in selected:
        if not rows or rows[-1][0][0] != game[0]:
            rows += [(game, other) for other in range(game[2]) if (game[0], other) not in chosen and options.variant is None]
        rows.append((game, variant))
    rows.sort(key=lambda row: [entry[0][0] for entry in selected].index(row[0][0]) * 100 + row[1])
    for game, variant in rows:
        game_id, name, variants, party = game[:4]
        if (game_id, variant) not in chosen:
            lines.append("| %s | %d | - | - | - | - | - | not played: %s | - |" % (game_id, variant, LEFT_OUT.get((game_id, variant), "left out")))
            continue
        results = sorted(outcomes.get((game_id, variant), []), key=lambda entry: order.get((game_id, variant, entry[0]), 0))
        counts = {kind: sum(1 for entry in results if entry[1] == kind) for kind in ("won", "lost", "none", "error")}
        wins = [label for label, outcome, detail in results if outcome == "won"]
        first = next(("%s: %s" % (label, detail) for label, outcome, detail in results if outcome == "won"), "-")
        if results and len(wins) == len(results):
            wins = ["every pattern"]
        elif len(wins) > 20:
            wins = wins[:20] + ["and %d more" % (len(wins) - 20)]
        where = []
        if variant == party:
            where.append("carousel")
        if (game_id, variant) in REACHED:
            where.append(REACHED[(game_id, variant)])
        variant_text = "%d%s" % (variant, " (%s)" % ", ".join(where) if where else "")
        lines.append("| %s | %s | %d | %d | %d | %d | %d | %s | %s |" % (game_id, variant_text, len(results), counts["won"], counts["lost"],
                                                                       counts["none"], counts["error"], "; ".join(wins) if wins else "-", first))
    return "\n".join(lines) + "\n"


def stop(number, frame):
    # A search stopped from outside still removes its game folders.
    raise SystemExit(128 + number)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, stop)
    sys.exit(main())
