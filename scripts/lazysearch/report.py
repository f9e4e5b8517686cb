"""The search's report: a table per game and variant, then every winning
pattern with the seeds it won at, then the errors."""
import collections
import datetime

from . import games as gamelist


def seeds_text(seeds):
    """"1-3, 7" for [1, 2, 3, 7]."""
    seeds = sorted(seeds)
    parts = []
    start = previous = None
    for seed in seeds + [None]:
        if start is not None and seed == previous + 1:
            previous = seed
            continue
        if start is not None:
            parts.append("%d" % start if start == previous else "%d-%d" % (start, previous))
        start = previous = seed
    return ", ".join(parts)


class Pattern:
    """A pattern's records over the seeds, the seed-free run standing for all."""

    def __init__(self, label, by_seed, seeds):
        self.label = label
        first = by_seed.get(seeds[0])
        self.seed_free = bool(first and first.seed_free)
        self.family = next(iter(by_seed.values())).family
        self.results = dict(by_seed)
        if self.seed_free:
            for seed in seeds:
                self.results.setdefault(seed, first)
        self.wins = sorted(seed for seed, record in self.results.items() if record.outcome == "won" and seed in seeds)
        self.played = sorted(seed for seed in self.results if seed in seeds)

    def count(self, outcome):
        return sum(1 for record in self.results.values() if record.outcome == outcome)

    def win_detail(self):
        return self.results[self.wins[0]].detail if self.wins else ""


def variant_rows(selected, search):
    """[(game, variant, calibration, [Pattern])] in the table's order."""
    rows = []
    for game, variant in selected:
        labels = collections.OrderedDict()
        for family, label, _ in search.patterns.get((game.id, variant), []):
            labels[label] = True
        for (game_id, number, label) in search.records:
            if game_id == game.id and number == variant:
                labels.setdefault(label, True)
        found = [Pattern(label, search.records[(game.id, variant, label)], search.seeds) for label in labels
                 if (game.id, variant, label) in search.records]
        rows.append((game, variant, search.calibrations.get((game.id, variant)), found))
    return rows


def header(search, seconds, runs):
    seeds = search.seeds
    took = ", %d runs in %d s" % (runs, seconds) if seconds is not None else ""
    return ["Lazy-play search, %s UTC%s, game seeds %s; a pattern fails when it wins at more than 1 of them." % (
        datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M"), took, seeds_text(seeds)), ""]


def write(selected, search, seconds=None):
    rows = variant_rows(selected, search)
    lines = header(search, seconds, sum(len(pattern.played) for _, _, _, found in rows for pattern in found))
    lines += ["| game | variant | T (s) | patterns | seed-free | runs | won | lost | no result | errors | failing (> 1 seed) | winning at 1 seed |",
              "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
    chosen = {(game.id, variant) for game, variant in selected}
    for game in gamelist.games():
        if not any(game.id == entry.id for entry, _ in selected):
            continue
        for variant in range(game.variants):
            if (game.id, variant) not in chosen:
                if (game.id, variant) in gamelist.LEFT_OUT:
                    lines.append("| %s | %d | - | - | - | - | - | - | - | - | not played: %s | - |" % (game.id, variant, gamelist.LEFT_OUT[(game.id, variant)]))
                continue
            lines.append(table_row(next(row for row in rows if row[0].id == game.id and row[1] == variant), len(search.seeds)))
    lines += ["", "Winning patterns (seeds it won at; \"every seed\": its run never drew from the game's random source):", ""]
    for game, variant, calibration, found in rows:
        winners = [pattern for pattern in found if pattern.wins]
        if winners:
            lines.append("- %s %d%s:" % (game.id, variant, place(game, variant)))
            for pattern in sorted(winners, key=lambda entry: -len(entry.wins)):
                lines.append("  - %s%s: %s (%d of %d)%s; %s" % (pattern.label, " (fails)" if len(pattern.wins) > 1 else "",
                                                                  "every seed" if pattern.seed_free else "seeds " + seeds_text(pattern.wins),
                                                                  len(pattern.wins), len(pattern.played), "" if len(pattern.played) == len(search.seeds)
                                                                  else ", stopped after its wins", pattern.win_detail()))
    lines += errors(rows)
    return "\n".join(lines) + "\n"


def place(game, variant):
    text = gamelist.where(game, variant)
    return " (%s)" % text if text else ""


def table_row(row, seeds):
    game, variant, calibration, found = row
    if calibration is not None and calibration.fault:
        return "| %s | %d%s | - | - | - | - | - | - | - | 1 | not played: %s | - |" % (game.id, variant, place(game, variant), calibration.fault)
    controls = "-" if calibration is None else ("%.2f" % calibration.controls) + (" (moves from %.2f)" % calibration.early if calibration.early else "")
    runs = sum(len(pattern.played) for pattern in found)
    counts = {kind: sum(pattern.count(kind) for pattern in found) for kind in ("won", "lost", "none", "error")}
    failing = [pattern for pattern in found if len(pattern.wins) > 1]
    single = [pattern for pattern in found if len(pattern.wins) == 1]
    return "| %s | %d%s | %s | %d | %d | %d | %d | %d | %d | %d | %s | %s |" % (
        game.id, variant, place(game, variant), controls, len(found), sum(1 for pattern in found if pattern.seed_free), runs, counts["won"],
        counts["lost"], counts["none"], counts["error"], summary(failing), summary(single))


def summary(found):
    if not found:
        return "-"
    text = "; ".join(pattern.label for pattern in found[:6])
    return "%d: %s%s" % (len(found), text, "; ..." if len(found) > 6 else "")


def errors(rows):
    seen = collections.OrderedDict()
    for game, variant, calibration, found in rows:
        for pattern in found:
            for seed, record in sorted(pattern.results.items()):
                if record.outcome == "error":
                    seen.setdefault((game.id, variant, record.detail), []).append("%s, seed %d" % (pattern.label, seed))
    if not seen:
        return []
    lines = ["", "Errors:", ""]
    for (game_id, variant, detail), where in seen.items():
        lines.append("- %s %d: %s: %d run%s (%s%s)" % (game_id, variant, detail, len(where), "s" if len(where) > 1 else "", "; ".join(where[:3]),
                                                        "; ..." if len(where) > 3 else ""))
    return lines
