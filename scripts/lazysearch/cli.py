"""The command line of scripts/lazy-search.py."""
import argparse
import os
import signal
import sys
import time

from . import games as gamelist
from . import patterns as families
from . import report
from . import runner
from .games import ROOT


def seed_list(text):
    """"1-20", "1,4,9" or "3" as a list."""
    seeds = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        seeds += list(range(int(low), int(high or low) + 1))
    return seeds


def parser():
    options = argparse.ArgumentParser(description="Plays every mini-game and variant with lazy key patterns, or replays the winning scripts "
                                                  "as a hand would (--fair), and reports the wins.")
    options.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder (its Game/pastrel and Data)")
    options.add_argument("--jobs", type=int, default=3, help="runs at once")
    options.add_argument("--timeout", type=int, default=300, help="a run's wall-clock limit (s)")
    options.add_argument("--report", help="the report's file (else printed)")
    options.add_argument("--verbose", action="store_true", help="print every run's outcome, not only wins and errors")
    search = options.add_argument_group("the search")
    search.add_argument("--game", help="one game, by its id (golf) or its row's name")
    search.add_argument("--variant", type=int, help="one variant (level) of the game(s)")
    search.add_argument("--all-variants", action="store_true", help="also the variants no player reaches (LEFT_OUT)")
    search.add_argument("--seeds", default="1-20", help="the game's random seeds, \"1-20\" or \"1,4,9\" (the first is played first by every pattern)")
    search.add_argument("--game-seed", help="the same as --seeds")
    search.add_argument("--families", help="only the families whose name matches this regular expression (nothing, hold, beat, walk, turn, "
                                           "moving beat, random, found, stroke)")
    search.add_argument("--patterns", help="only the patterns whose label matches this regular expression")
    search.add_argument("--stop-after-wins", type=int, default=0, help="play no more seeds of a pattern once it has won this often (0: all)")
    search.add_argument("--runs-log", help="a file each run's outcome is added to as it ends (tab-separated)")
    search.add_argument("--resume", action="store_true", help="skip the runs --runs-log already holds")
    search.add_argument("--from-runs-log", action="store_true", help="write the report from --runs-log, playing nothing but the calibration")
    search.add_argument("--list", action="store_true", help="list the games, variants and pattern counts (without the early walks of a "
                                                             "game whose player moves before T), and play nothing")
    fair = options.add_argument_group("the fair mode")
    fair.add_argument("--fair", action="store_true", help="replay every winning script with its presses moved as a hand moves them")
    fair.add_argument("--scripts", help="only the scripts whose name matches this regular expression")
    fair.add_argument("--with-restated", action="store_true", help="also the scripts that restate another moved (_slack, _early, _late)")
    fair.add_argument("--together", type=float, default=0.1, help="every press moved by this much, early and late (s)")
    fair.add_argument("--spread", type=float, default=0.05, help="each press moved on its own within this much (s)")
    fair.add_argument("--draws", type=int, default=5, help="the draws of presses moved on their own")
    fair.add_argument("--draw-seed", type=int, default=1, help="the first draw's seed (draw k uses seed + k)")
    fair.add_argument("--hold-frames", type=int, default=0, help="also each hold's end moved by this many frames: all longer, all shorter, "
                                                                    "and the draws with each one's own way")
    fair.add_argument("--frames", type=int, default=0, help="also the draws with each press moved by this many frames, early or late at random")
    fair.add_argument("--pointer-pixels", type=int, default=0, help="also the draws with each pointer place moved by up to this many pixels")
    fair.add_argument("--only-keys", help="move only these keys' presses (\"F,Left\")")
    fair.add_argument("--fair-seeds", help="the game's seeds to replay at (default: the script's own)")
    fair.add_argument("--keep-failed", help="a folder the moved scripts that lost are written to (as .script files)")
    return options


def main():
    options = parser().parse_args()
    options.seed_list = seed_list(options.game_seed or options.seeds)
    if options.fair:
        from . import fair
        return fair.main(options)
    selected = gamelist.select(options.game, options.variant, options.all_variants)
    if not selected:
        print("no game or variant matches", file=sys.stderr)
        return 2
    if options.list:
        for game, variant in selected:
            counts = {}
            for family, _, _ in families.patterns(game, 10.0):
                counts[family] = counts.get(family, 0) + 1
            print("%-15s variant %d%s: %d patterns (%s), keys %s" % (game.id, variant, report.place(game, variant), sum(counts.values()),
                                                                      ", ".join("%s %d" % entry for entry in counts.items()), " ".join(game.keys)))
        return 0
    executable = os.path.join(options.build, "Game", "pastrel")
    if not os.access(executable, os.X_OK) or not os.path.exists(os.path.join(options.build, "Data", "DemoWorld.txt")):
        print("no game or demo world in " + options.build + " (build pastrel and demo_world_data)", file=sys.stderr)
        return 2
    from .search import Search
    search = Search(options, selected)
    if options.runs_log and os.path.exists(options.runs_log) and not (options.resume or options.from_runs_log):
        print("%s exists: --resume to go on with it, or another file" % options.runs_log, file=sys.stderr)
        return 2
    search.read_runs_log()
    folders = runner.Folders(options.build, options.jobs)
    started = time.monotonic()
    try:
        if not search.calibrate_all(executable, folders):
            return 130
        if not options.from_runs_log:
            search.play_all(executable, folders)
    finally:
        folders.remove()
    if runner.STOPPING.is_set():
        print("stopped: --resume goes on from the runs log", file=sys.stderr)
        return 130
    text = report.write(selected, search, None if options.from_runs_log else time.monotonic() - started)
    return output(text, options)


def output(text, options):
    if options.report:
        with open(options.report, "w") as out:
            out.write(text)
    else:
        print(text)
    return 0


def stop(number, frame):
    # Stopped from outside: the runs going on are ended and not logged, the
    # game folders removed.
    runner.stop_all()


def run():
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    sys.exit(main())
