"""The games of the games' table, their keys and the variants a player reaches."""
import collections
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "Game/Source/MiniGame/AMiniGameTable.cpp")

Game = collections.namedtuple("Game", "id name state variants party keys turns dirs end light")

# Per game (the id of its scripts, "minigame_<id>"): its row's name, the keys
# it answers (the main key first), the keys that turn the camera or the aim,
# its four direction keys (forward, left, back, right: a walk's, a steer's
# or an aim's), the key clock's end of a game (s) and whether it plays the
# lighter families (its runs cost a few seconds each: the vehicles).
KEYS = {
    "whack": ("AWhackARaccMiniGameState", ["F", "W", "A", "S", "D"], ["A", "D"], "WASD", 240, False),
    "chicken_launch": ("AChickenFireMinigameState", ["M", "W", "S", "A", "D"], ["A", "D"], "WASD", 150, False),
    "statues": ("AStatuesMiniGameState", ["Left", "Right", "Up", "Down"], ["Right"], "ULDR", 240, False),
    "car_chase": ("ACarChaseMiniGameState", ["W", "A", "S", "D", "H"], ["A", "D"], "WASD", 330, True),
    "gate_crash": ("AGateCrashMiniGameState", ["Space", "F", "W", "A", "S", "D"], ["A", "D"], "WASD", 180, False),
    "pool": ("APastRelPoolMiniGameState", ["F", "Left", "Right", "Up", "Down"], ["Left", "Right"], "ULDR", 300, False),
    "bike_race": ("ABikeRaceMicroGame", ["W", "Left_Shift", "A", "D", "S"], ["A", "D"], "WASD", 200, True),
    "chasing_chicks": ("AChasingChicksMiniGame", ["E", "W", "A", "S", "D"], ["A", "D"], "WASD", 240, False),
    "veggie_patch": ("AVeggiePatchDefenderGame", ["F", "W", "A", "S", "D", "E", "X", "Z"], ["X", "Z"], "WASD", 240, False),
    "cow_tipping": ("ACowTippingMiniGameState", ["F", "W", "A", "S", "D", "E", "X", "Z"], ["X", "Z"], "WASD", 240, False),
    "tapper": ("ATapperMiniGameState", ["F", "W", "S", "A", "D", "G"], ["W", "S"], "WASD", 300, False),
    "golf": ("AGolfMiniGameState", ["F", "W", "S", "A", "D"], ["A", "D"], "WASD", 240, False),
    "darts": ("ADartMiniGame", ["E", "W", "A", "S", "D", "F"], ["A", "D"], "WASD", 330, False),
    "coop_defender": ("AChickenCoopDefender", ["F", "W", "A", "S", "D", "E", "Z", "X"], ["Z", "X"], "WASD", 240, False),
    "precision": ("APrecisionSquirt", ["F", "W", "A", "S", "D", "Z", "X"], ["A", "D"], "WASD", 240, False),
    "honey": ("AHoneyCollectingGame", ["E", "W", "A", "S", "D", "Space", "F"], ["A", "D"], "WASD", 180, False),
    "pellow": ("ATeaseMrsPellowGame", ["Left", "Right", "Up", "Down"], ["Right"], "ULDR", 240, False),
}
DIRECTION_KEYS = {"WASD": ("W", "A", "S", "D"), "ULDR": ("Up", "Left", "Down", "Right")}
# A game of the table missing from KEYS is played with these.
DEFAULT_KEYS = (["F", "E", "Space", "W", "A", "S", "D"], ["A", "D"], "WASD", 300, False)

# Where a player reaches a variant other than through "-minigame".
REACHED = {("pool", 5): "the night barn's table"}
# Variants left out unless asked for, and why.
GOLF_COPY = "plays variant 0's course (the demo's course file holds variants 0 and 1)"
POOL_UNOFFERED = "a table no menu offers (the carousel plays 4, the barn 5, \"-minigame\" 0)"
LEFT_OUT = {("golf", 2): GOLF_COPY, ("golf", 3): GOLF_COPY, ("golf", 4): GOLF_COPY, ("golf", 5): GOLF_COPY,
            ("pool", 1): POOL_UNOFFERED, ("pool", 2): POOL_UNOFFERED, ("pool", 3): POOL_UNOFFERED,
            ("car_chase", 7): "the story's own level: it reports no result when started on its own"}


def read_table():
    """The games' table's rows: [(name, state class, variants, party variant)]."""
    rows = []
    with open(TABLE) as source:
        text = source.read()
    body = text[text.index("s_aMiniGameTable[]"):]
    body = body[:body.index("\n};")]
    for block in body.split("\n    {")[1:]:
        name = re.search(r'\.m_szName = "([^"]+)"', block)
        state = re.search(r'\.m_szStateClass = "([^"]+)"', block)
        variants = re.search(r"\.m_iNumVariants = (\d+)", block)
        party = re.search(r"\.m_iPartyVariant = (\d+)", block)
        if name:
            rows.append((name.group(1), state.group(1) if state else name.group(1), int(variants.group(1)) if variants else 1,
                         int(party.group(1)) if party else 0))
    return rows


def games():
    """[Game] in the table's order."""
    by_name = {entry[0].lower(): game_id for game_id, entry in KEYS.items()}
    result = []
    for name, state, variants, party in read_table():
        game_id = by_name.get(name.lower(), name)
        keys, turns, dirs, end, light = KEYS[game_id][1:] if game_id in KEYS else DEFAULT_KEYS
        result.append(Game(game_id, name, state, variants, party, keys, turns, DIRECTION_KEYS[dirs], end, light))
    return result


def select(game=None, variant=None, all_variants=False):
    """[(Game, variant)] chosen by a game's id or name and a variant."""
    chosen = []
    for entry in games():
        if game and game not in (entry.id, entry.name):
            continue
        for number in range(entry.variants):
            if variant is not None and variant != number:
                continue
            if (entry.id, number) in LEFT_OUT and not all_variants and variant != number:
                continue
            chosen.append((entry, number))
    return chosen


def where(game, variant):
    """Where a player reaches the variant besides "-minigame" (the carousel...)."""
    places = []
    if variant == game.party:
        places.append("carousel")
    if (game.id, variant) in REACHED:
        places.append(REACHED[(game.id, variant)])
    return ", ".join(places)
