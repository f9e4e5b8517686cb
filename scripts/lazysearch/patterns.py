"""The lazy players: key patterns timed from the moment a game hands the
player his controls (T on the key clock, read from the game's log).

Each pattern is (family, label, entries): its label gives its times from T
("from T+1"), its entries the key script's absolute times.
"""
import random

# A key script holds at most 128 entries: the marks that date a result
# take up to 14 of them.
MAX_PRESSES = 110
MARK_EVERY = 30
LENGTHS = [round(0.1 + 0.05 * step, 2) for step in range(29)]  # 0.1 to 1.5 s
PERIODS = [1, 1.5, 2, 3, 4, 6]


def fmt(value):
    return ("%.3f" % value).rstrip("0").rstrip(".")


def rel(offset):
    """A time from T as the labels show it: "T", "T+1", "T-1"."""
    return "T" if abs(offset) < 1e-9 else "T%+g" % offset


def press(key, at, length):
    return "%s:%s-%s" % (key, fmt(at), fmt(at + length))


def beat(key, length, period, start, end):
    entries = []
    at = start
    while at + length <= end and len(entries) < MAX_PRESSES:
        entries.append(press(key, at, length))
        at += period
    return entries


def combos(dirs):
    """The eight directions: each key, and each pair of neighbours together."""
    forward, left, back, right = dirs
    return [(forward,), (left,), (back,), (right,), (forward, left), (forward, right), (back, left), (back, right)]


class Families:
    """The patterns of one game and variant, T its controls' time."""

    def __init__(self, game, controls, early=None):
        self.game = game
        self.t = controls
        self.early = early
        self.main = game.keys[0]
        self.end = game.end
        self.out = []

    def add(self, family, label, entries):
        self.out.append((family, label, entries))

    def beat_label(self, key, length, period):
        return "%s %s/%s" % (key, fmt(length), fmt(period))

    def nothing(self):
        self.add("nothing", "nothing", [])

    def holds(self):
        # Held as the controls come (a key held through the countdown, as a
        # keyboard holds it) and pressed a little after.
        for key in self.game.keys:
            for offset in (-1, 2):
                self.add("hold", "hold %s from %s" % (key, rel(offset)), ["%s:%s-%s" % (key, fmt(self.t + offset), fmt(self.end))])
        for pair in combos(self.game.dirs)[4:]:
            self.add("hold", "hold %s from T" % "+".join(pair), ["%s:%s-%s" % (key, fmt(self.t), fmt(self.end)) for key in pair])

    def beats(self):
        light = self.game.light
        lengths = [round(0.1 + 0.2 * step, 2) for step in range(8)] if light else LENGTHS
        for index, length in enumerate(lengths):
            rotated = PERIODS[index % len(PERIODS):] + PERIODS[:index % len(PERIODS)]
            period = next(value for value in rotated if value >= length + 0.15)
            self.add("beat", "beat %s from T" % self.beat_label(self.main, length, period), beat(self.main, length, period, self.t, self.end))
        for length in ((0.1, 0.5) if light else (0.1, 0.5, 1.0)):
            for period in ((0.5, 1, 2) if light else (0.5, 1, 2, 4)):
                if length <= period - 0.15:
                    self.add("beat", "beat %s from T" % self.beat_label(self.main, length, period), beat(self.main, length, period, self.t, self.end))
        for length, period, offsets in ((0.3, 2, (0.5, 1, 1.5)), (0.5, 4, (1, 2, 3))):
            for offset in offsets if not light else ():
                self.add("beat", "beat %s from %s" % (self.beat_label(self.main, length, period), rel(offset)),
                         beat(self.main, length, period, self.t + offset, self.end))
        others = [key for key in self.game.keys[1:] if key not in self.game.dirs and key not in self.game.turns]
        for key in others:
            for length, period in ((0.2, 1), (0.5, 2)):
                self.add("beat", "beat %s from T" % self.beat_label(key, length, period), beat(key, length, period, self.t, self.end))
        for key in self.game.dirs if not light else ():
            if key != self.main:
                self.add("beat", "beat %s from T" % self.beat_label(key, 0.2, 1), beat(key, 0.2, 1, self.t, self.end))

    def walks(self, start=None, lengths=None):
        """A walk (a steer, an aim) in one of eight directions, then nothing
        or the main key at a beat: 0.5 s every 2 s after the walks of 0.5
        and 2 s, 0.3 s every second after those of 1 and 4 s. Pool's arrows
        aim: its strokes stand for these."""
        if self.game.id == "pool":
            return
        start = self.t if start is None else start
        light = self.game.light
        lengths = lengths or ((1, 2, 3) if light else (0.5, 1, 2, 4))
        for keys in combos(self.game.dirs):
            for seconds in lengths:
                walk = [press(key, start, seconds) for key in keys]
                name = "walk %s %s s from %s" % ("+".join(keys), fmt(seconds), rel(start - self.t))
                then = (0.3, 1) if seconds in (1, 4) else (0.5, 2)
                if not light or seconds != 2:
                    self.add("walk", name, walk)
                if self.main not in keys and (not light or seconds == 2):
                    self.add("walk", "%s, then %s" % (name, self.beat_label(self.main, *then)), walk + beat(self.main, then[0], then[1], start + seconds, self.end))

    def turns(self):
        for key in self.game.turns:
            for seconds in ((1,) if self.game.light else (0.2, 0.5, 1, 2)):
                length, period = (0.5, 2) if seconds in (0.2, 1) else (0.3, 1)
                self.add("turn", "turn %s %s s from T, then %s" % (key, fmt(seconds), self.beat_label(self.main, length, period)),
                         [press(key, self.t, seconds)] + beat(self.main, length, period, self.t + seconds, self.end))

    def moving_beats(self):
        for keys in combos(self.game.dirs)[4 if self.game.light else 0:]:
            if self.main in keys:
                continue
            held = ["%s:%s-%s" % (key, fmt(self.t), fmt(self.end)) for key in keys]
            self.add("moving beat", "hold %s from T + beat %s from T+1" % ("+".join(keys), self.beat_label(self.main, 0.5, 2)),
                     held + beat(self.main, 0.5, 2, self.t + 1, self.end))

    def randoms(self):
        for seed in range(1, (3 if self.game.light else 4) + 1):
            self.add("random", "random %d from T" % seed, random_series(self.game.keys, seed, self.t, self.end))

    def early_walks(self):
        """Where the player moves before the game hands over its controls."""
        if self.early is not None:
            self.walks(start=self.early, lengths=(2,))

    def all(self):
        for step in (self.nothing, self.holds, self.beats, self.walks, self.turns, self.moving_beats, self.randoms, self.early_walks):
            step()
        found(self)
        seen = set()
        unique = []
        for family, label, entries in self.out:
            key = tuple(sorted(entries))
            if key in seen:
                continue
            seen.add(key)
            unique.append((family, label, entries))
        return unique


def random_series(keys, seed, start, end):
    """Presses of random keys at random times and lengths over three minutes."""
    rng = random.Random(seed * 7919 + len(keys))
    count = rng.randint(30, 100)
    window = min(end, start + 180) - start
    entries = []
    for at in sorted(start + rng.random() * window for _ in range(count)):
        length = rng.choice([0.1, 0.1, 0.2, 0.3, 0.5, 1.0, 2.0, 5.0])
        entries.append("%s:%s-%s" % (rng.choice(keys), fmt(at), fmt(at + length)))
    return entries


def found(families):
    """The patterns found winning before, kept as they were reported."""
    game, t, end = families.game, families.t, families.end
    if game.id == "veggie_patch":
        families.add("found", "found: S+D 9.5-11.5, then F 0.5/2", [press("S", 9.5, 2), press("D", 9.5, 2)] + beat("F", 0.5, 2, 11.5, end))
    if game.id == "coop_defender":
        families.add("found", "found: A 9.5-10.5, then F 0.5/2", [press("A", 9.5, 1)] + beat("F", 0.5, 2, 10.5, end))
        for offset in (0, 0.25, 0.5, 1, 1.5, 2):
            families.add("found", "found: W+A 4 s from %s, then F 0.5/1" % rel(offset),
                         [press("W", t + offset, 4), press("A", t + offset, 4)] + beat("F", 0.5, 1, t + offset + 4, end))
            families.add("found", "found: Z 0.5 s from %s, then F 0.5/1" % rel(offset),
                         [press("Z", t + offset, 0.5)] + beat("F", 0.5, 1, t + offset + 0.5, end))
    if game.id == "pool":
        strokes(families)
        for period in (1.25, 1.5, 2, 2.5, 3, 3.5):
            families.add("found", "found: beat F 0.3/%s from T" % fmt(period), beat("F", 0.3, period, t, end))
        families.add("found", "found: beat F 0.6/6 and Left 0.1/8 from T", beat("F", 0.6, 6, t, end) + beat("Left", 0.1, 8, t + 3, end))
    if game.id == "car_chase":
        # The old search's series 124, as it played it: from 6 s on the key
        # clock, over the keys of its table.
        families.add("found", "found: the old random 124", random_series(game.keys, 124, 6.0, end))


def strokes(families):
    """Pool: an aim turn or none, one stroke of every length, then no key."""
    t = families.t
    for aim in (None, ("Left", 0.5), ("Right", 0.5), ("Left", 1.5), ("Right", 1.5)):
        for length in LENGTHS:
            turn = [press(aim[0], t, aim[1])] if aim else []
            at = t + (aim[1] + 0.5 if aim else 0)
            label = "stroke F %s%s, then nothing" % (fmt(length), " after %s %s s" % aim if aim else "")
            families.add("stroke", label, turn + [press("F", at, length)])


def patterns(game, controls, early=None):
    """[(family, label, entries)] of one game and variant."""
    return Families(game, controls, early).all()


def marks(end):
    return ["mark:%d" % at for at in range(MARK_EVERY, int(end), MARK_EVERY)][:14]
