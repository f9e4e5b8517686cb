#!/usr/bin/env python3
"""Checks the include rules of the tree and prints every line that breaks one.

  - Each include string reaches one file: it must not resolve under two of
    the include roots (nor under a root and the including file's folder),
    and a quoted one must reach a file of the tree (outside headers are
    included with <>).
  - The engine (Vorlen/) never includes the game (Game/).
  - The stand-ins (Platform/) never include the engine or the game.
  - Below its back ends (every folder of Vorlen/Source but Platform), the
    engine never includes a back end (Vorlen/Source/Platform/) or the
    Direct3D 8, D3DX 8 and GDI stand-ins; nor do the render core's tests.
  - The game's world (units, their movement, animation, physics, terrain,
    the world, scripts, assets, quests, players and the world's helpers)
    includes no header of the ring above it (game states, GUI, HUD, sound,
    effects, cameras, mini-games, debug, movies, tasks, the presentation's
    classes in Presentation/, the loader, the shell); it reaches the ring
    through the service faces of Game/Source/Services. No exception. A
    file's folder tells which side it is on.
  - A face (Game/Source/Services), and each low header of the ring that the
    world may include, includes no game header but other faces.
  - No include circle holds world and ring files together (a .cpp counts
    with the header it includes first, its own; every include counts): the
    ring is above the world.
  - The mini-games' layout (one game, one folder under Game/Source/MiniGame,
    only the framework at that folder's top): every file at the top is the
    framework's, a game includes no other game, nothing outside a game's
    folder includes it, the framework includes no game, and every file of
    Game/Source outside the mini-games' folder includes only AMiniGame.h,
    AMiniGameResult.h and AMiniGameCallbacks.h of them. Tests, tools and the
    benchmarks may include any of it. A game reaches the game loader through
    its face (Services/AGameLoaderService.h), never by its headers (the
    barn, a play state of its own, excepted).
  - Of the state stack's files (Game/Source/GameInterface, any sub-folder,
    named AGameStateController*), only AGameStateControllerScreens.cpp
    includes a particular screen (a state header of GameInterface other than
    the stack's own AGameState* files, or of Debug) or a quest rule (Quests).

With --compile-commands, the include folders of every compilation inside the
tree must be among the roots below, so that the check sees what the build
sees. Exits 1 on a violation. --self-test checks the checker on a small tree.
"""

import argparse
import json
import os
import re
import shlex
import sys
import tempfile

# The include roots of the build, in the order the compiler searches them.
ROOTS = ["Platform", "Vorlen/Source", "Game/Source", "tests", "tools"]
SCANNED = ["Vorlen", "Platform", "Game", "tests", "tools", "bench"]
EXTENSIONS = (".h", ".hpp", ".inc", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')

BACK_ENDS = ("Vorlen/Source/Platform/", "Platform/D3D8/", "Platform/D3DX8/", "Platform/GDI/")

GAME = "Game/Source/"
FACES = GAME + "Services/"
WORLD = tuple(GAME + folder + "/" for folder in (
    "Units", "UnitMovement", "Animation", "Physics", "Terrain", "World", "FSM", "Assets", "Quests", "Player", "Helpers"))
# The ring, by folder: the screens (the loader among them), their elements
# and the presentation above the world; and the shell's files at the top.
RING = tuple(GAME + name for name in (
    "GameInterface/", "GUI/", "HUD/", "Sound/", "FX/", "Cameras/", "MiniGame/", "Debug/", "Movie/", "Tasks/", "Presentation/",
    "AApplication", "ALoadScreen", "ACheatActivator", "main.cpp",
    "Render/ARenderer.h", "Render/ARenderer.cpp", "Input/AInputHandler."))
# Headers of the ring's folders that belong below it: records, events and
# leaf widgets that include nothing of the game (the quick save's buffers, the
# state stack's event, a mini-game's result, a replayable game's record, the
# text box over the engine's GUI). The world may include them.
LOW_IN_RING = tuple(GAME + name for name in (
    "GameInterface/Stack/AHackedQuickSave.h", "GameInterface/Stack/AGameStateControllerEvent.h", "MiniGame/AMiniGameResult.h",
    "MiniGame/AReplayableGame.h", "GUI/AGUI2TextBox.h"))
# Classes of the ring's folders that belong below it all the same: the quick
# save (its buffers are the world's; it saves the world).
BELOW_RING = tuple(GAME + name for name in (
    "GameInterface/Stack/AHackedQuickSave.", "GameInterface/Stack/AGameStateControllerEvent.", "MiniGame/AMiniGameResult.",
    "MiniGame/AReplayableGame.", "GUI/AGUI2TextBox."))
MINIGAMES = GAME + "MiniGame/"
# The framework: the files at the top of the mini-game folder, where no
# game's file sits.
MINIGAME_FRAMEWORK = tuple(MINIGAMES + name for name in ("AMiniGame", "AReplay", "AMinigamePlayerAi."))
# What the rest of the game may include of the mini-games.
MINIGAME_OPEN = tuple(MINIGAMES + name for name in ("AMiniGame.h", "AMiniGameResult.h", "AMiniGameCallbacks.h"))


def minigame_of(path):
    """The game a file belongs to (its folder under the mini-games'), or None."""
    if not under(path, MINIGAMES):
        return None
    rest = path[len(MINIGAMES):]
    return rest.split("/", 1)[0] if "/" in rest else None


def minigame_file_rule(path):
    """The mini-game layout rule that the file breaks by its place, or None."""
    if under(path, MINIGAMES) and "/" not in path[len(MINIGAMES):] and not under(path, *MINIGAME_FRAMEWORK):
        return "a file at the top of the mini-games' folder is not the framework's: a game's files go in its own folder"
    return None


def minigame_rule(source, target):
    """The mini-game layout rule that including target from source breaks, or
    None."""
    if not under(source, GAME) or not under(target, MINIGAMES):
        return None
    source_game, target_game = minigame_of(source), minigame_of(target)
    if source_game and target_game and source_game != target_game:
        return "a mini-game includes another game"
    if under(source, *MINIGAME_FRAMEWORK) and target_game:
        return "the mini-game framework includes a game"
    if target_game and source_game != target_game:
        return "a file outside a mini-game's folder includes the game"
    if not under(source, MINIGAMES) and not under(target, *MINIGAME_OPEN):
        return "a file outside the mini-games includes more of them than their open headers"
    return None


# The game loader, which the games and their framework reach through the
# loader's face; the barn, a play state of its own, is the one game that
# includes it.
LOADER = GAME + "GameInterface/Loader/AGameLoader"
LOADER_GAMES = ("BarnExplore",)


def loader_rule(source, target):
    """The loader rule that including target from source breaks, or None."""
    if not under(target, LOADER):
        return None
    game = minigame_of(source)
    if game and game not in LOADER_GAMES:
        return "a mini-game includes the game loader (its face is Services/AGameLoaderService.h)"
    if under(source, *MINIGAME_FRAMEWORK):
        return "the mini-game framework includes the game loader (its face is Services/AGameLoaderService.h)"
    return None


STACK_FOLDER = GAME + "GameInterface/"
STACK_SCREENS = "AGameStateControllerScreens.cpp"


def stack_rule(source, target):
    """The state stack's rule that including target from source breaks, or
    None."""
    name = os.path.basename(source)
    if not under(source, STACK_FOLDER) or not name.startswith("AGameStateController") or name == STACK_SCREENS:
        return None
    screen = under(target, STACK_FOLDER) and not os.path.basename(target).startswith("AGameState") and not under(target, LOADER)
    if screen or under(target, GAME + "Debug/", GAME + "Quests/"):
        return "the state stack includes a screen or a quest rule outside " + STACK_SCREENS
    return None


def under(path, *prefixes):
    return any(path.startswith(p) for p in prefixes)


def layer_rule(source, target):
    """The rule that including target from source breaks, or None."""
    if under(source, "Vorlen/") and under(target, "Game/"):
        return "the engine includes the game"
    if under(source, "Platform/") and under(target, "Vorlen/", "Game/"):
        return "a stand-in includes the engine or the game"
    below_back_ends = under(source, "Vorlen/Source/") and not under(source, "Vorlen/Source/Platform/")
    if below_back_ends and under(target, *BACK_ENDS):
        return "the engine below its back ends includes a back end"
    if under(source, "tests/Vorlen/Render/") and under(target, *BACK_ENDS):
        return "a render-core test includes a back end"
    if under(source, *WORLD) and not is_ring(source) and is_ring(target):
        return "world code includes a ring header"
    if (under(source, FACES) or under(source, *LOW_IN_RING)) and under(target, GAME) and not under(target, FACES):
        return "a face includes a game header"
    return None


def is_ring(path):
    return under(path, *RING) and not under(path, *BELOW_RING)


def game_unit(path, first_includes):
    """The class a game file belongs to: a .cpp counts with the header of its
    folder that it includes first."""
    base, extension = os.path.splitext(path)
    own = first_includes.get(path)
    if extension in (".cpp", ".cc", ".c") and own and os.path.dirname(own) == os.path.dirname(path):
        return os.path.splitext(own)[0]
    return base


def circle_problems(edges, first_includes):
    """The include circles (strongly connected classes) that hold world and
    ring files together; every include counts."""
    graph = {}
    for source, target in edges:
        if not under(source, GAME) or not under(target, GAME):
            continue
        a, b = game_unit(source, first_includes), game_unit(target, first_includes)
        if a != b:
            graph.setdefault(a, set()).add(b)
            graph.setdefault(b, set())
    index, low, stack, on_stack, circles = {}, {}, [], set(), []
    counter = [0]

    def visit(root):
        # Tarjan's algorithm without recursion.
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                circle = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    circle.append(member)
                    if member == node:
                        break
                circles.append(circle)

    for node in sorted(graph):
        if node not in index:
            visit(node)
    problems = []
    for circle in circles:
        world = sorted(n for n in circle if under(n, *WORLD) and not is_ring(n + "."))
        ring = sorted(n for n in circle if is_ring(n + "."))
        if world and ring:
            problems.append("%s: [an include circle holds the world and the ring: %d classes, among them %s and %s]" %
                            (ring[0], len(circle), ", ".join(world[:3]), ", ".join(ring[:6])))
    return problems


def source_files(top):
    for folder in SCANNED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(top, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(dirpath, name), top).replace(os.sep, "/")


def resolve(top, source, quote, name):
    """Every distinct file the include string reaches, in search order."""
    folders = []
    if quote == '"':
        folders.append(os.path.dirname(source))
    folders += ROOTS
    found = []
    for folder in folders:
        candidate = os.path.normpath(os.path.join(top, folder, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, top).replace(os.sep, "/")
            if relative not in found:
                found.append(relative)
    return found


def check_tree(top):
    problems = []
    edges = []
    first_includes = {}
    for source in source_files(top):
        rule = minigame_file_rule(source)
        if rule:
            problems.append("%s: [%s]" % (source, rule))
        with open(os.path.join(top, source), encoding="utf-8", errors="replace") as stream:
            for number, line in enumerate(stream, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, name = match.groups()
                found = resolve(top, source, quote, name)
                if found and quote == '"':
                    edges.append((source, found[0]))
                    first_includes.setdefault(source, found[0])
                if quote == '"' and not found:
                    problems.append("%s:%d: %s  [reaches no file of the tree]" % (source, number, line.strip()))
                if len(found) > 1:
                    problems.append("%s:%d: %s  [reaches %s]" % (source, number, line.strip(), " and ".join(found)))
                for target in found[:1]:
                    rule = (layer_rule(source, target) or minigame_rule(source, target) or loader_rule(source, target) or
                            stack_rule(source, target))
                    if rule:
                        problems.append("%s:%d: %s  [%s: %s]" % (source, number, line.strip(), rule, target))
    return problems + circle_problems(edges, first_includes)


def check_compile_commands(top, path):
    problems = []
    roots = {os.path.normpath(os.path.join(top, root)) for root in ROOTS}
    top = os.path.normpath(top)
    with open(path, encoding="utf-8") as stream:
        entries = json.load(stream)
    seen = set()
    for entry in entries:
        words = entry.get("arguments") or shlex.split(entry.get("command", ""))
        folders = []
        index = 0
        while index < len(words):
            word = words[index]
            if word in ("-I", "-isystem", "-iquote") and index + 1 < len(words):
                folders.append(words[index + 1])
                index += 1
            elif word.startswith("-I") and len(word) > 2:
                folders.append(word[2:])
            index += 1
        for folder in folders:
            folder = os.path.normpath(os.path.join(entry.get("directory", ""), folder))
            inside = folder == top or folder.startswith(top + os.sep)
            if inside and folder not in roots and folder not in seen:
                seen.add(folder)
                problems.append("%s: include folder %s is not one of the roots %s" %
                                (os.path.relpath(entry["file"], top), os.path.relpath(folder, top), ", ".join(ROOTS)))
    return problems


def self_test():
    files = {
        "Platform/D3D8/D3D8.h": "",
        "Platform/Win32/Win32Layer.h": '#include "Platform/DX8/TModelHAL.h"\n',
        "Vorlen/Source/Render/TMesh.h": '#include "D3D8/D3D8.h"\n#include "Win32/Win32Layer.h"\n',
        "Vorlen/Source/Render/TModel.cpp": '#include "Render/TMesh.h"\n#include "GUI/AGUI.h"\n#include <vector>\n',
        "Vorlen/Source/Platform/DX8/TModelHAL.h": '#include "D3D8/D3D8.h"\n#include "Win32/Win32Layer.h"\n',
        "Vorlen/Source/GUI/T2GUIElement.cpp": '#include "Platform/DX8/TModelHAL.h"\n',
        "Game/Source/GUI/AGUI.h": '#include "Platform/DX8/TModelHAL.h"\n',
        "Game/Source/Render/TMesh.h": "",
        "Game/Source/Render/ARenderer.cpp": '#include "Render/TMesh.h"\n',
        "tests/Vorlen/Render/TMeshTest.cpp": '#include "Platform/DX8/TModelHAL.h"\n#include "support/TFake.h"\n',
        "tests/support/TFake.h": '#include "Platform/Win32/Win32Layer.h"\n#include <gtest/gtest.h>\n',
        "Game/Source/Services/AGameMode.h": "",
        "Game/Source/Services/ASoundService.h": '#include "Services/AGameMode.h"\n#include "Units/AUnit.h"\n',
        "Game/Source/GameInterface/Stack/AHackedQuickSave.h": '#include "Math/TVector4.h"\n#include "Units/AUnit.h"\n',
        "Game/Source/GameInterface/Play/AInventoryState2.h": "",
        "Game/Source/Units/AUnit.h": "",
        "Game/Source/Units/AUnit.cpp": ('#include "Units/AUnit.h"\n#include "Services/ASoundService.h"\n'
                                        '#include "GameInterface/Stack/AHackedQuickSave.h"\n#include "Sound/ASoundManager.h"\n'),
        "Game/Source/Units/AInventoryGroupComponent.cpp": ('#include "GameInterface/Play/AInventoryState2.h"\n'
                                                           '#include "Presentation/Activities/ACoinTrailActivity.h"\n'),
        "Game/Source/Presentation/Activities/ACoinTrailActivity.h": '#include "Units/AUnit.h"\n',
        "Game/Source/Quests/AQuest.cpp": '#include "GameInterface/Play/AInventoryState2.h"\n#include "GUI/AGUI2TextBox.h"\n',
        "Game/Source/GUI/AGUI2TextBox.h": "",
        "Game/Source/Sound/ASoundManager.h": '#include "Services/ASoundService.h"\n',
        "Game/Source/Sound/ASoundManager.cpp": '#include "Sound/ASoundManager.h"\n#include "Units/AUnit.h"\n',
        "Vorlen/Source/Math/TVector4.h": "",
        "Game/Source/MiniGame/AMiniGame.h": "",
        "Game/Source/MiniGame/AMiniGameCallbacks.h": "",
        "Game/Source/MiniGame/AMiniGameManager.h": '#include "MiniGame/AMiniGame.h"\n',
        "Game/Source/MiniGame/AMiniGameTable.cpp": '#include "MiniGame/AMiniGame.h"\n#include "MiniGame/Darts/ADarts.h"\n',
        "Game/Source/MiniGame/Darts/ADarts.h": '#include "MiniGame/AMiniGameManager.h"\n#include "MiniGame/Darts/ADartsRules.h"\n',
        "Game/Source/MiniGame/Darts/ADartsRules.h": "",
        "Game/Source/MiniGame/Pool/APool.cpp": '#include "MiniGame/Darts/ADartsRules.h"\n',
        "Game/Source/HUD/ADartsHud.cpp": ('#include "MiniGame/AMiniGameCallbacks.h"\n#include "MiniGame/AMiniGameManager.h"\n'
                                         '#include "MiniGame/Darts/ADarts.h"\n'),
        "Game/Source/GameInterface/ALoader.cpp": ('#include "MiniGame/AMiniGameManager.h"\n#include "MiniGame/AMiniGame.h"\n'
                                                  '#include "MiniGame/ABarnData.h"\n'),
        "Game/Source/MiniGame/ABarnData.h": '#include "MiniGame/AMiniGame.h"\n',
        "tests/Game/MiniGame/Darts/ADartsTest.cpp": '#include "MiniGame/Darts/ADarts.h"\n#include "MiniGame/AMiniGameManager.h"\n',
        "Game/Source/GameInterface/Stack/AGameState.h": "",
        "Game/Source/GameInterface/Stack/AGameStateController.h": '#include "GameInterface/Stack/AGameState.h"\n',
        "Game/Source/GameInterface/Stack/AGameStateController.cpp": ('#include "GameInterface/Stack/AGameStateController.h"\n'
                                                               '#include "GameInterface/Play/AInventoryState2.h"\n'
                                                               '#include "Quests/AQuestManager.h"\n'),
        "Game/Source/GameInterface/Stack/AGameStateControllerScreens.cpp": ('#include "GameInterface/Stack/AGameStateController.h"\n'
                                                                      '#include "GameInterface/Play/AInventoryState2.h"\n'
                                                                      '#include "Quests/AQuestManager.h"\n'),
        "Game/Source/Quests/AQuestManager.h": "",
        "Game/Source/GameInterface/Loader/AGameLoader.h": "",
        "Game/Source/GameInterface/Loader/AGameLoaderPrivate.h": "",
        "Game/Source/MiniGame/Darts/ADartsSetup.cpp": '#include "GameInterface/Loader/AGameLoader.h"\n#include "Services/AGameMode.h"\n',
        "Game/Source/MiniGame/Pool/APoolSetup.cpp": '#include "Services/AGameMode.h"\n#include "GameInterface/Loader/AGameLoaderPrivate.h"\n',
        "Game/Source/MiniGame/BarnExplore/ABarnExplore.cpp": '#include "GameInterface/Loader/AGameLoader.h"\n',
        "Game/Source/MiniGame/AMiniGameState.cpp": '#include "GameInterface/Loader/AGameLoader.h"\n',
    }
    expected = [
        ("Platform/Win32/Win32Layer.h:1", "a stand-in includes the engine or the game"),
        ("Vorlen/Source/Render/TMesh.h:1", "the engine below its back ends includes a back end"),
        ("Vorlen/Source/Render/TModel.cpp:1", "reaches Vorlen/Source/Render/TMesh.h and Game/Source/Render/TMesh.h"),
        ("Vorlen/Source/Render/TModel.cpp:2", "the engine includes the game"),
        ("Vorlen/Source/GUI/T2GUIElement.cpp:1", "the engine below its back ends includes a back end"),
        ("Game/Source/Render/ARenderer.cpp:1", "reaches Vorlen/Source/Render/TMesh.h and Game/Source/Render/TMesh.h"),
        ("tests/Vorlen/Render/TMeshTest.cpp:1", "a render-core test includes a back end"),
        ("tests/support/TFake.h:1", "reaches no file of the tree"),
        ("Game/Source/Services/ASoundService.h:2", "a face includes a game header: Game/Source/Units/AUnit.h"),
        ("Game/Source/GameInterface/Stack/AHackedQuickSave.h:2", "a face includes a game header: Game/Source/Units/AUnit.h"),
        ("Game/Source/Units/AUnit.cpp:4", "world code includes a ring header: Game/Source/Sound/ASoundManager.h"),
        ("Game/Source/Units/AInventoryGroupComponent.cpp:1", "world code includes a ring header: Game/Source/GameInterface/Play/AInventoryState2.h"),
        ("Game/Source/Units/AInventoryGroupComponent.cpp:2",
         "world code includes a ring header: Game/Source/Presentation/Activities/ACoinTrailActivity.h"),
        ("Game/Source/Quests/AQuest.cpp:1", "world code includes a ring header: Game/Source/GameInterface/Play/AInventoryState2.h"),
        ("Game/Source/Sound/ASoundManager", "an include circle holds the world and the ring"),
        ("Game/Source/MiniGame/AMiniGameTable.cpp:2", "the mini-game framework includes a game"),
        ("Game/Source/MiniGame/Pool/APool.cpp:1", "a mini-game includes another game"),
        ("Game/Source/HUD/ADartsHud.cpp:2", "a file outside the mini-games includes more of them than their open headers"),
        ("Game/Source/GameInterface/ALoader.cpp:1", "a file outside the mini-games includes more of them than their open headers"),
        ("Game/Source/GameInterface/ALoader.cpp:3", "a file outside the mini-games includes more of them than their open headers"),
        ("Game/Source/MiniGame/ABarnData.h", "a file at the top of the mini-games' folder is not the framework's"),
        ("Game/Source/HUD/ADartsHud.cpp:3", "a file outside a mini-game's folder includes the game"),
        ("Game/Source/GameInterface/Stack/AGameStateController.cpp:2", "the state stack includes a screen or a quest rule"),
        ("Game/Source/GameInterface/Stack/AGameStateController.cpp:3", "the state stack includes a screen or a quest rule"),
        ("Game/Source/MiniGame/Darts/ADartsSetup.cpp:1", "a mini-game includes the game loader"),
        ("Game/Source/MiniGame/Pool/APoolSetup.cpp:2", "a mini-game includes the game loader"),
        ("Game/Source/MiniGame/AMiniGameState.cpp:1", "the mini-game framework includes the game loader"),
    ]
    with tempfile.TemporaryDirectory() as top:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(top, name)), exist_ok=True)
            with open(os.path.join(top, name), "w", encoding="utf-8") as stream:
                stream.write(text)
        problems = check_tree(top)
        commands = os.path.join(top, "compile_commands.json")
        with open(commands, "w", encoding="utf-8") as stream:
            json.dump([{"directory": top, "file": os.path.join(top, "Vorlen/Source/Render/TModel.cpp"),
                        "command": "c++ -I%s -I%s -isystem /usr/include/x -c TModel.cpp" %
                                   (os.path.join(top, "Vorlen/Source"), top)}], stream)
        root_problems = check_compile_commands(top, commands)
    failures = []
    for place, text in expected:
        if not any(p.startswith(place + ":") and text in p for p in problems):
            failures.append("not reported: %s %s" % (place, text))
    if len(problems) != len(expected):
        failures.append("reported %d problems, expected %d:\n  %s" % (len(problems), len(expected), "\n  ".join(problems)))
    if len(root_problems) != 1 or "include folder . is not one of the roots" not in root_problems[0]:
        failures.append("include folders: %s" % root_problems)
    for failure in failures:
        print("self-test: " + failure)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--compile-commands")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    top = os.path.abspath(args.root)
    problems = check_tree(top)
    if args.compile_commands:
        problems += check_compile_commands(top, args.compile_commands)
    for problem in problems:
        print(problem)
    if problems:
        print("%d include rule violation(s)" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
