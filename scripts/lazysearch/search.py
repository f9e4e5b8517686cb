"""The search: every pattern of every game and variant a player reaches, at
the game's seeds, from the moment each hands the player his controls."""
import collections
import concurrent.futures
import os
import re
import sys
import time

from . import patterns as families
from . import runner

Run = collections.namedtuple("Run", "game variant family label entries seed")
Record = collections.namedtuple("Record", "outcome detail seed_free family processor")
# A run whose controls come later or earlier than the calibration's by more
# than this (s) played its pattern at other times.
CONTROLS_SLACK = 0.02
CALIBRATION_END = 90
MARK_AT = re.compile(r"\[devkeys\] mark at ([0-9.]+): state (\S+), player (\S+) at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\)")


class Calibration:
    """When a game and variant hand the player his controls (T), and whether
    his forward key moves him before that (from T-2.5 on)."""

    def __init__(self, controls=None, early=None, fault=None):
        self.controls = controls
        self.early = early
        self.fault = fault


def minigame_arguments(game, variant, entries):
    return ["-minigame", game.name, "+set", "minigame.variant", str(variant), "-devkeys", ",".join(entries)]


def calibrate(executable, folders, game, variant, timeout):
    folder = folders.take()
    try:
        runner.clear_folder(folder)
        outcome = runner.play(executable, folder, minigame_arguments(game, variant, ["mark:%d" % CALIBRATION_END]), CALIBRATION_END * 30, 1, timeout,
                              until=re.compile(r"\[devkeys\] controls at"))
        if outcome is None:
            return None
        facts = outcome.facts
        if not facts.has_state(game.state):
            return Calibration(fault="the game did not start (no %s state in its log)" % game.state)
        controls = facts.first_controls()
        if controls is None:
            return Calibration(fault="no controls within %d s on the key clock" % CALIBRATION_END)
        return Calibration(controls, early_movement(executable, folder, game, variant, controls, timeout))
    finally:
        folders.give(folder)


def early_movement(executable, folder, game, variant, controls, timeout):
    """T-2.5 when the forward key held from then to T-0.1 moves the player."""
    start, stop = controls - 2.5, controls - 0.1
    entries = ["mark:%s" % families.fmt(start - 0.1), families.press(game.dirs[0], start, stop - start), "mark:%s" % families.fmt(stop + 0.05)]
    runner.clear_folder(folder)
    outcome = runner.play(executable, folder, minigame_arguments(game, variant, entries), int((controls + 2) * 30), 1, timeout)
    if outcome is None:
        return None
    places = [(match.group(2), match.group(3), tuple(float(match.group(index)) for index in (4, 5, 6)))
              for match in MARK_AT.finditer(outcome.facts.log)]
    if len(places) < 2 or places[0][0].lower() != game.state.lower() or places[0][:2] != places[1][:2] or places[0][1] == "none":
        return None
    moved = sum((a - b) ** 2 for a, b in zip(places[0][2], places[1][2])) ** 0.5
    return start if moved > 0.05 else None


def classify(game, calibration, outcome):
    """(outcome, detail, seed free) of a run."""
    facts = outcome.facts
    fault = outcome.fault()
    if fault:
        return "error", fault, False
    if not facts.has_state(game.state):
        return "error", "the game did not start (no %s state in its log)" % game.state, False
    if facts.errors:
        return "error", "logged: " + facts.errors[0].split("]: ", 1)[-1][:120], False
    controls = facts.first_controls()
    if controls is None:
        return "error", "the game never handed over its controls", False
    if abs(controls - calibration.controls) > CONTROLS_SLACK:
        return "error", "controls at %s, not at %s" % (families.fmt(controls), families.fmt(calibration.controls)), False
    seed_free = facts.seed_free(outcome.returncode == 0 and not outcome.killed)
    if facts.jar_full is not None and (not facts.results or facts.jar_full < facts.results[0][4]):
        return "won", "the jar is full, " + facts.by(facts.jar_full, families.MARK_EVERY), seed_free
    if facts.results:
        name, winner, won, total, place = facts.results[0]
        return ("won" if won else "lost"), "total %d, %s" % (total, facts.by(place, families.MARK_EVERY)), seed_free
    return "none", "no result", seed_free


class Search:
    """The runs of a search, their records and the runs log."""

    def __init__(self, options, selected):
        self.options = options
        self.selected = selected
        self.seeds = options.seed_list
        self.calibrations = {}
        self.patterns = {}
        self.records = {}  # (game id, variant, label) -> {seed: Record}
        self.played = 0
        self.started = time.monotonic()

    # The runs log: game, variant, label, seed, outcome, detail, seed free,
    # family, processor seconds.
    def read_runs_log(self):
        if not self.options.runs_log or not os.path.exists(self.options.runs_log):
            return
        with open(self.options.runs_log) as log:
            for line in log:
                fields = line.rstrip("\n").split("\t")
                if len(fields) in (8, 9):
                    record = Record(fields[4], fields[5], fields[6] == "1", fields[7], float(fields[8]) if len(fields) == 9 else 0.0)
                    self.records.setdefault((fields[0], int(fields[1]), fields[2]), {})[int(fields[3])] = record

    def log_run(self, run, record):
        self.records.setdefault((run.game.id, run.variant, run.label), {})[run.seed] = record
        if self.options.runs_log:
            with open(self.options.runs_log, "a") as log:
                log.write("%s\t%d\t%s\t%d\t%s\t%s\t%d\t%s\t%.2f\n" % (run.game.id, run.variant, run.label, run.seed, record.outcome, record.detail,
                                                                     1 if record.seed_free else 0, record.family, record.processor))

    def calibrate_all(self, executable, folders):
        todo = [(game, variant) for game, variant in self.selected]
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.options.jobs) as pool:
            futures = {pool.submit(calibrate, executable, folders, game, variant, self.options.timeout): (game, variant) for game, variant in todo}
            for future in concurrent.futures.as_completed(futures):
                game, variant = futures[future]
                calibration = future.result()
                if calibration is None:
                    return False
                self.calibrations[(game.id, variant)] = calibration
                if calibration.fault:
                    print("%s %d: %s" % (game.id, variant, calibration.fault), flush=True)
                    continue
                chosen = families.patterns(game, calibration.controls, calibration.early)
                chosen = [entry for entry in chosen if self.wanted(entry)]
                self.patterns[(game.id, variant)] = chosen
        return True

    def wanted(self, entry):
        family, label, _ = entry
        if self.options.families and not re.search(self.options.families, family):
            return False
        return not self.options.patterns or re.search(self.options.patterns, label)

    def phases(self):
        """The seeds' phases, each round the variants, their patterns in order."""
        for seed in self.seeds:
            groups = []
            for game, variant in self.selected:
                chosen = self.patterns.get((game.id, variant), [])
                groups.append([Run(game, variant, family, label, entries, seed) for family, label, entries in chosen])
            yield [group[index] for index in range(max([len(group) for group in groups] or [0])) for group in groups if index < len(group)]

    def skipped(self, run):
        """Whether the run is needed no more: played already, its pattern
        plays the same at every seed, or it has won often enough."""
        known = self.records.get((run.game.id, run.variant, run.label), {})
        if run.seed in known:
            return True
        first = known.get(self.seeds[0])
        if run.seed != self.seeds[0] and first and first.seed_free:
            return True
        wins = sum(1 for record in known.values() if record.outcome == "won")
        return bool(self.options.stop_after_wins) and wins >= self.options.stop_after_wins

    def play_run(self, executable, folders, run):
        folder = folders.take()
        try:
            runner.clear_folder(folder)
            calibration = self.calibrations[(run.game.id, run.variant)]
            entries = run.entries + families.marks(run.game.end)
            outcome = runner.play(executable, folder, minigame_arguments(run.game, run.variant, entries), (run.game.end + 10) * 30, run.seed,
                                  self.options.timeout)
            if outcome is None:
                return None
            return Record(*classify(run.game, calibration, outcome), run.family, outcome.processor)
        finally:
            folders.give(folder)

    def finished(self, run, record, total):
        if record is None:
            return
        self.log_run(run, record)
        self.played += 1
        if record.outcome in ("won", "error") or self.options.verbose:
            print("%s %d: %s, seed %d: %s (%s)%s" % (run.game.id, run.variant, run.label, run.seed, record.outcome, record.detail,
                                                    ", the same at every seed" if record.seed_free and record.outcome == "won" else ""), flush=True)
        if self.played % 100 == 0:
            print("%d runs (%d planned at most), %d s" % (self.played, total, time.monotonic() - self.started), file=sys.stderr, flush=True)

    def play_all(self, executable, folders):
        total = sum(len(chosen) for chosen in self.patterns.values()) * len(self.seeds)
        jobs = self.options.jobs
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for phase in self.phases():
                pending = {}
                for run in phase:
                    if runner.STOPPING.is_set():
                        return
                    if self.skipped(run):
                        continue
                    while len(pending) >= 2 * jobs:
                        done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
                        for future in done:
                            self.finished(pending.pop(future), future.result(), total)
                    pending[pool.submit(self.play_run, executable, folders, run)] = run
                for future in concurrent.futures.as_completed(list(pending)):
                    self.finished(pending.pop(future), future.result(), total)
