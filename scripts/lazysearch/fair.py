"""The fair mode: every winning script of tests/DemoWorld/Scripts replayed as
a hand plays it. The presses made while the game is in play (between the
"controls at" and "controls off" lines of the script's own run) are moved:
all together early and late, and in draws each on its own; the presses
of the menus, the instruction and result screens and the farm stay where
the script has them, since a hand waits for a screen to show before it
presses on it and their timing says nothing of the game."""
import collections
import concurrent.futures
import os
import random
import re
import shutil
import sys
import tempfile
import time

from . import runner
from .games import ROOT

SCRIPTS = os.path.join(ROOT, "tests/DemoWorld/Scripts")
PLAY_TEST = os.path.join(ROOT, "tests/DemoWorld/ADemoWorldPlayTest.cpp")
# Scripts that restate another moved in time: the fair mode moves the
# route itself.
RESTATED = re.compile(r"_(slack|early|late)(_|$)")
WON = re.compile(r"\[minigame\] result: (\S+) winner -?\d+ won 1")
FRAME = runner.FRAME_TIME


class Script:
    """What a script gives a run: its words, keys, pointer places, frames,
    variables, and the wins its log lines expect."""

    def __init__(self, name):
        self.name = name
        self.frames = 300
        self.words = []  # [(kind, value)]: "arg" a word, "pointer" [x, y, t]
        self.keys = []  # [key, press, release] or ["mark", t]
        self.env = []
        self.played_by = None
        self.wins = collections.Counter()
        self.jar = False
        with open(os.path.join(SCRIPTS, name + ".script")) as text:
            for line in text:
                self.read(line)

    def read(self, line):
        line = strip_comment(line)
        words = line.split()
        if not words:
            return
        command = words[0]
        if command == "frames":
            self.frames = int(words[1])
        elif command == "arg":
            self.words.append(("arg", words[1]))
        elif command == "console":
            for index, word in enumerate(console_words(line[line.index(words[1]):])):
                self.words.append(("arg", "+" + word if index == 0 else word))
        elif command == "key" and len(words) == 4:
            self.keys.append([words[1], float(words[2]), float(words[3])])
        elif command == "mark":
            self.keys.append(["mark", float(words[1])])
        elif command == "pointer":
            self.words.append(("pointer", [int(words[1]), int(words[2]), float(words[3])]))
        elif command == "env":
            self.env.append(words[1])
        elif command == "playedby":
            self.played_by = words[1]
        elif command == "log":
            text = line[line.index(words[1]):]
            match = WON.search(text)
            if match:
                self.wins[match.group(1)] += 1
            self.jar = self.jar or runner.JAR_FULL in text

    def seed(self):
        return next((int(entry.split("=", 1)[1]) for entry in self.env if entry.startswith("PASTREL_RANDOM_SEED=")), 1)

    def arguments(self, keys=None, words=None):
        """The command line (as Script::CommandLine builds it)."""
        line = []
        for kind, value in words or self.words:
            if kind == "arg":
                line.append(value)
            else:
                line += ["-devpointer", "%d,%d:%s" % (value[0], value[1], fmt(value[2]))]
        entries = [("mark:%s" % fmt(entry[1])) if entry[0] == "mark" else "%s:%s-%s" % (entry[0], fmt(entry[1]), fmt(entry[2]))
                   for entry in (keys if keys is not None else self.keys)]
        return line + (["-devkeys", ",".join(entries)] if entries else [])

    def won(self, facts):
        """Whether the run won as the script expects (as many wins of each game)."""
        counts = collections.Counter(result[0] for result in facts.results if result[2])
        if any(counts[name] < count for name, count in self.wins.items()):
            return False
        return not self.jar or facts.jar_full is not None

    def text(self, keys, words, note):
        """The script with its keys and pointer places moved (for --keep-failed)."""
        with open(os.path.join(SCRIPTS, self.name + ".script")) as original:
            lines = [line for line in original if not re.match(r"\s*(key|pointer)\s", line)]
        lines.insert(0, "# %s, moved: %s\n" % (self.name, note))
        lines += ["key %s %s %s\n" % (entry[0], fmt(entry[1]), fmt(entry[2])) for entry in keys if entry[0] != "mark"]
        lines += ["pointer %d %d %s\n" % (value[0], value[1], fmt(value[2])) for kind, value in words if kind == "pointer"]
        return "".join(lines)


def fmt(value):
    return ("%.3f" % value).rstrip("0").rstrip(".")


def strip_comment(line):
    quoted = False
    for index, char in enumerate(line):
        if char == '"':
            quoted = not quoted
        if char == "#" and not quoted:
            return line[:index]
    return line


def console_words(text):
    words = []
    for match in re.finditer(r'"([^"]*)"|(\S+)', text):
        words.append(match.group(1) if match.group(1) is not None else match.group(2))
    return words


def winning_scripts(options):
    names = sorted(name[:-7] for name in os.listdir(SCRIPTS) if name.endswith(".script"))
    chosen = []
    for name in names:
        if options.scripts and not re.search(options.scripts, name):
            continue
        if RESTATED.search(name) and not options.with_restated:
            continue
        script = Script(name)
        if script.wins or script.jar:
            chosen.append(script)
    return chosen


def preparing_scripts(script):
    """The scripts its test plays before it in the same folder."""
    if not script.played_by:
        return []
    with open(PLAY_TEST) as source:
        text = source.read()
    suite, test = script.played_by.split(".")
    start = text.find("TEST(%s, %s)" % (suite, test))
    if start < 0:
        return None
    body = text[start:text.find("\n}\n", start)]
    names = re.findall(r'PlayScriptIn\("([^"]+)"', body)
    return names[:names.index(script.name)] if script.name in names else None


def windows(facts):
    """The stretches of the key clock the game was in play with the
    player's controls: [(from, to)]."""
    found = []
    start = None
    for at, _, off in facts.controls:
        if not off and start is None:
            start = at
        elif off and start is not None:
            found.append((start, at))
            start = None
    if start is not None:
        found.append((start, float("inf")))
    return found


class Mover:
    """The moved copies of a script's keys and pointer places."""

    def __init__(self, script, played, options):
        self.script = script
        self.windows = played
        self.options = options
        self.only = set(options.only_keys.split(",")) if options.only_keys else None

    def movable(self, entry):
        if entry[0] == "mark" or (self.only and entry[0] not in self.only):
            return False
        return any(entry[1] < end and entry[2] > start for start, end in self.windows)

    def moved(self, shift, release=None):
        """The keys with each movable press moved by shift(index) (s) and its
        release by release(index) more; a key pressed again before its last
        press ends is let go a frame before, as a hand does."""
        keys = []
        for index, entry in enumerate(self.script.keys):
            if not self.movable(entry):
                keys.append(list(entry) + [False])
                continue
            by = shift(index)
            end = entry[2] + by + (release(index) if release else 0.0)
            start = max(0.0, entry[1] + by)
            keys.append([entry[0], start, max(end, start + FRAME), True])
        return untangle(keys)

    def together(self, seconds):
        return self.moved(lambda index: seconds), self.script.words

    def draw(self, number, pick):
        rng = random.Random(self.options.draw_seed * 1000 + number)
        shifts = [pick(rng) for _ in self.script.keys]
        return self.moved(lambda index: shifts[index]), self.script.words

    def holds(self, pick, number=0):
        rng = random.Random(self.options.draw_seed * 1000 + 500 + number)
        ends = [pick(rng) for _ in self.script.keys]
        return self.moved(lambda index: 0.0, lambda index: ends[index]), self.script.words

    def pointer(self, number):
        rng = random.Random(self.options.draw_seed * 1000 + 900 + number)
        pixels = self.options.pointer_pixels
        start = self.windows[0][0] if self.windows else 0.0
        words = []
        for kind, value in self.script.words:
            if kind == "pointer" and value[2] >= start:
                value = [value[0] + rng.randint(-pixels, pixels), value[1] + rng.randint(-pixels, pixels), value[2]]
            words.append((kind, value))
        return [list(entry) for entry in self.script.keys], words

    def moves(self):
        """[(name, keys, words)]: the moves the options ask for."""
        options = self.options
        spread, frames, holds = options.spread, options.frames, options.hold_frames
        found = [("all %s s early" % fmt(options.together), *self.together(-options.together)),
                 ("all %s s late" % fmt(options.together), *self.together(options.together))]
        found += [("each within %s s, draw %d" % (fmt(spread), number), *self.draw(number, lambda rng: rng.uniform(-spread, spread)))
                  for number in range(1, options.draws + 1)]
        if holds:
            found += [("holds %d frames longer" % holds, *self.holds(lambda rng: holds * FRAME)),
                      ("holds %d frames shorter" % holds, *self.holds(lambda rng: -holds * FRAME))]
            found += [("each hold %d frames either way, draw %d" % (holds, number), *self.holds(lambda rng: rng.choice((-1, 1)) * holds * FRAME, number))
                      for number in range(1, options.draws + 1)]
        if frames:
            found += [("each press %d frames either way, draw %d" % (frames, number),
                       *self.draw(100 + number, lambda rng: rng.choice((-1, 1)) * frames * FRAME)) for number in range(1, options.draws + 1)]
        if options.pointer_pixels:
            found += [("each pointer place within %d pixels, draw %d" % (options.pointer_pixels, number), *self.pointer(number))
                      for number in range(1, options.draws + 1)]
        return found


def untangle(keys):
    by_key = collections.defaultdict(list)
    for entry in keys:
        if entry[0] != "mark":
            by_key[entry[0]].append(entry)
    for presses in by_key.values():
        presses.sort(key=lambda entry: entry[1])
        for before, after in zip(presses, presses[1:]):
            if (before[3] or after[3]) and after[1] < before[2] + FRAME:
                before[2] = max(before[1] + FRAME, after[1] - FRAME)
    return [entry[:3] if entry[0] != "mark" else entry[:2] for entry in keys]


class Fair:
    """The fair mode's runs and their outcomes."""

    def __init__(self, options, scripts):
        self.options = options
        self.scripts = scripts
        self.prepared = {}
        self.outcomes = collections.OrderedDict()  # (script, seed) -> [(move, won, detail)]
        self.baselines = {}
        self.moved_counts = {}
        self.root = tempfile.mkdtemp(prefix="lazy-fair-")

    def seeds(self, script):
        return self.options.fair_seed_list or [script.seed()]

    def run(self, executable, folders, script, seed, keys=None, words=None):
        """(won, detail, facts) of one run of the script."""
        folder = folders.take()
        try:
            runner.clear_folder(folder, self.prepared.get(script.name))
            if script.name not in self.prepared:
                runner.small_display(folder)
            env = [entry for entry in script.env if not entry.startswith("PASTREL_RANDOM_SEED=")]
            outcome = runner.play(executable, folder, script.arguments(keys, words), script.frames, seed, self.options.timeout, env,
                                  stop_on_result=False)
            if outcome is None:
                return None
            fault = outcome.fault()
            if fault:
                return False, "error: " + fault, outcome.facts
            facts = outcome.facts
            won = script.won(facts)
            results = ["%s %s" % ("won" if result[2] else "lost", result[3]) for result in facts.results]
            return won, ("won" if won else "lost") + (" (results: %s)" % ", ".join(results) if results else " (no result)"), facts
        finally:
            folders.give(folder)

    def prepare(self, executable, folders, script):
        """Plays the scripts its test plays before it, keeping their files."""
        names = preparing_scripts(script)
        if not names:
            return names is not None or script.played_by is None
        folder = os.path.join(self.root, script.name)
        os.makedirs(folder)
        for name in names:
            before = Script(name)
            with folders.lock:
                folders.make(os.path.join(folder, "game"))
            game = os.path.join(folder, "game")
            runner.clear_folder(game, os.path.join(folder, "kept") if os.path.exists(os.path.join(folder, "kept")) else None)
            if not os.path.exists(os.path.join(folder, "kept")):
                runner.small_display(game)
            env = [entry for entry in before.env if not entry.startswith("PASTREL_RANDOM_SEED=")]
            if runner.play(executable, game, before.arguments(), before.frames, before.seed(), self.options.timeout, env, stop_on_result=False) is None:
                return False
            shutil.rmtree(os.path.join(folder, "kept"), ignore_errors=True)
            shutil.copytree(game, os.path.join(folder, "kept"), symlinks=True, ignore=shutil.ignore_patterns("Data", "Logs", "runtime"))
            shutil.rmtree(game)
        self.prepared[script.name] = os.path.join(folder, "kept")
        return True

    def play(self, executable, folders):
        jobs = self.options.jobs
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for script in self.scripts:
                if not self.prepare(executable, folders, script):
                    print("%s: its test's earlier scripts cannot be found; left out" % script.name, file=sys.stderr)
            baselines = {pool.submit(self.run, executable, folders, script, seed): (script, seed)
                         for script in self.scripts for seed in self.seeds(script) if script.played_by is None or script.name in self.prepared}
            moved = {}
            for future in concurrent.futures.as_completed(baselines):
                script, seed = baselines[future]
                result = future.result()
                if result is None:
                    return
                self.baselines[(script.name, seed)] = result[:2]
                self.outcomes[(script, seed)] = []
                if not result[0]:
                    print("%s, seed %d: %s as it stands" % (script.name, seed, result[1]), flush=True)
                    continue
                mover = Mover(script, windows(result[2]), self.options)
                self.moved_counts[(script.name, seed)] = (sum(1 for entry in script.keys if mover.movable(entry)),
                                                          sum(1 for entry in script.keys if entry[0] != "mark"))
                if not mover.windows:
                    self.baselines[(script.name, seed)] = (False, "won, but its run logged no controls: nothing to move")
                    continue
                for name, keys, words in mover.moves():
                    moved[pool.submit(self.run, executable, folders, script, seed, keys, words)] = (script, seed, name, keys, words)
            for future in concurrent.futures.as_completed(moved):
                script, seed, name, keys, words = moved[future]
                result = future.result()
                if result is None:
                    return
                self.outcomes[(script, seed)].append((name, result[0], result[1]))
                if not result[0]:
                    print("%s, seed %d, %s: %s" % (script.name, seed, name, result[1]), flush=True)
                    self.keep(script, seed, name, keys, words)

    def keep(self, script, seed, name, keys, words):
        if not self.options.keep_failed:
            return
        os.makedirs(self.options.keep_failed, exist_ok=True)
        file = "%s_seed%d_%s.script" % (script.name, seed, re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_"))
        with open(os.path.join(self.options.keep_failed, file), "w") as out:
            out.write(script.text(keys, words, "%s, at game seed %d" % (name, seed)))

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def verdict(outcomes, options):
    """Fair: won with every press moved together both ways and in at least
    3 of the draws with each press moved on its own."""
    together = [won for name, won, _ in outcomes if name.startswith("all ")]
    draws = [won for name, won, _ in outcomes if name.startswith("each within")]
    return all(together) and len(together) == 2 and sum(draws) >= min(3, len(draws))


def column(outcomes, prefix):
    chosen = [(name, won) for name, won, _ in outcomes if name.startswith(prefix)]
    if not chosen:
        return "-"
    if len(chosen) == 1:
        return "won" if chosen[0][1] else "LOST"
    lost = sorted((re.sub(r".*draw ", "", name) for name, won in chosen if not won), key=lambda text: int(text) if text.isdigit() else 0)
    return "%d of %d" % (len(chosen) - len(lost), len(chosen)) + (" (lost: draw %s)" % ", ".join(lost) if lost else "")


def write(fair, options, seconds):
    extra = []
    if options.hold_frames:
        extra += [("holds +%d fr" % options.hold_frames, "holds %d frames longer" % options.hold_frames),
                  ("holds -%d fr" % options.hold_frames, "holds %d frames shorter" % options.hold_frames),
                  ("each hold ±%d fr" % options.hold_frames, "each hold")]
    if options.frames:
        extra.append(("each press ±%d fr" % options.frames, "each press"))
    if options.pointer_pixels:
        extra.append(("pointer ±%d px" % options.pointer_pixels, "each pointer"))
    lines = ["Fair mode, %s UTC, %d scripts in %d s: the presses made while the game is in play (its \"controls at\" to \"controls off\") "
             "moved; the menus' and screens' presses stay." % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()), len(fair.scripts), seconds), "",
             "| script | seed | presses moved | as it stands | all %s s early | all %s s late | each within ±%s s | %sfair |" % (
                 fmt(options.together), fmt(options.together), fmt(options.spread), "".join("%s | " % title for title, _ in extra)),
             "| --- | --- | --- | --- | --- | --- | --- | %s--- |" % ("--- | " * len(extra))]
    for (script, seed), outcomes in sorted(fair.outcomes.items(), key=lambda item: (item[0][0].name, item[0][1])):
        won, detail = fair.baselines[(script.name, seed)]
        counts = fair.moved_counts.get((script.name, seed))
        moved = "%d of %d" % counts if counts else "-"
        if not won:
            lines.append("| %s | %d | %s | %s | - | - | - | %sNO |" % (script.name, seed, moved, detail, "- | " * len(extra)))
            continue
        lines.append("| %s | %d | %s | won | %s | %s | %s | %s%s |" % (
            script.name, seed, moved, column(outcomes, "all %s s early" % fmt(options.together)), column(outcomes, "all %s s late" % fmt(options.together)),
            column(outcomes, "each within"), "".join("%s | " % column(outcomes, prefix) for _, prefix in extra),
            "yes" if verdict(outcomes, options) else "NO"))
    lost = [(script, seed, name, detail) for (script, seed), outcomes in sorted(fair.outcomes.items(), key=lambda item: (item[0][0].name, item[0][1]))
            for name, won, detail in sorted(outcomes) if not won]
    if lost:
        lines += ["", "The moved runs that lost:", ""]
        lines += ["- %s, seed %d, %s: %s" % (script.name, seed, name, detail) for script, seed, name, detail in lost]
    return "\n".join(lines) + "\n"


def main(options):
    from .cli import output, seed_list
    options.fair_seed_list = seed_list(options.fair_seeds) if options.fair_seeds else None
    executable = os.path.join(options.build, "Game", "pastrel")
    if not os.access(executable, os.X_OK) or not os.path.exists(os.path.join(options.build, "Data", "DemoWorld.txt")):
        print("no game or demo world in " + options.build + " (build pastrel and demo_world_data)", file=sys.stderr)
        return 2
    scripts = winning_scripts(options)
    if not scripts:
        print("no winning script matches", file=sys.stderr)
        return 2
    fair = Fair(options, scripts)
    folders = runner.Folders(options.build, options.jobs)
    started = time.monotonic()
    try:
        fair.play(executable, folders)
    finally:
        folders.remove()
        fair.remove()
    if runner.STOPPING.is_set():
        return 130
    return output(write(fair, options, time.monotonic() - started), options)
