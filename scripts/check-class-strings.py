#!/usr/bin/env python3
"""Refuses class names written as strings in the faces and the world's files.

The faces (Game/Source/Services) and the world's folders reach the ring
through the faces only; a string that names a class of the game (any class
or struct declared under Game/Source) hides a dependency that the include
check cannot see (a state asked for by name, a class made or compared by
name). Every such literal is printed, and the check exits 1.

A file may name the classes it sees (the owner named in its log lines, a
data key spelled like a class it reads): those declared in the file itself,
in its own header (the same name) or in a header it includes, and those whose
members it defines; the include check keeps the ring out of that set. The
ring's own files in the world's folders (the loader: check-includes.py's
RING) are not the world's and are not scanned. The few other literals that equal a class name are listed in
EXCEPTIONS, each with its reason.

--self-test checks the checker on a small tree.
"""

import argparse
import importlib.util
import os
import re
import sys
import tempfile

GAME = "Game/Source/"
SCANNED = tuple(GAME + folder + "/" for folder in (
    "Services", "Units", "UnitMovement", "Animation", "Physics", "Terrain", "World", "FSM", "Assets", "Quests", "Player",
    "Helpers"))
EXTENSIONS = (".h", ".hpp", ".inc", ".cpp", ".cc")

# Literals of the scanned files that equal a class name and are no request
# by class: file: (literals, reason).
EXCEPTIONS = {
    "Game/Source/Units/Player/AControlComponentData.cpp": (
        ("AGameState",), "the control data names game states by class (data keys); the base bounds their look-up"),
    "Game/Source/Units/Requirements/ALocationRequirement.cpp": (
        ("ASimState", "ABarnExploreMinigameState"),
        "the location requirement's data names a state by class; its defaults are written the same way"),
    "Game/Source/Units/Population/AAnimalPopulationMarkers.cpp": (
        ("AUnitProfileComponent", "AUnitGameEventComponent", "AInteractionComponent", "AUnitBehaviour", "ANPCBehaviourComponent",
         "AInventoryComponent"), "the components a saved animal keeps, by the class names the save files write"),
    "Game/Source/FSM/AFSMManager.cpp": (
        ("AMiscFunctions",), "the scripts' natives are ring (Presentation/Scripts): the manager makes them by class"),
    "Game/Source/Assets/AAssetLoader.cpp": (
        ("ABarnExploreMinigameState", "AInteriorNetwork"),
        "the barn's asset library and a key of the main asset file, named in the data like classes"),
}

DECLARATION = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\w+\s+)?(A[A-Z]\w*)\b(?!\s*;)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
DEFINITION = re.compile(r"^(?:[\w:<>*&]+[ \t]+)*[*&]?(A[A-Z]\w*)::~?\w+\s*\(", re.M)
NAME = re.compile(r"^A[A-Z][A-Za-z0-9_]*$")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def without_comments(text):
    """The text with its comments blanked (strings kept: a '//' inside one stays)."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            m = STRING.match(text, i)
            if m:
                out.append(m.group(0))
                i = m.end()
                continue
        if c == "'":
            j = text.find("'", i + 1)
            while j > 0 and text[j - 1] == "\\" and text[j - 2] != "\\":
                j = text.find("'", j + 1)
            if 0 < j - i <= 4:
                out.append(text[i:j + 1])
                i = j + 1
                continue
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = len(text) if j < 0 else j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            end = len(text) if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        out.append(c)
        i += 1
    return "".join(out)


def source_files(root, prefix):
    base = os.path.join(root, prefix)
    for folder, _, names in os.walk(base):
        for name in sorted(names):
            if name.endswith(EXTENSIONS):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def declared_classes(root):
    """Every class name declared (defined) under Game/Source, with its files."""
    classes = {}
    for path in source_files(root, GAME):
        for name in DECLARATION.findall(without_comments(read(os.path.join(root, path)))):
            classes.setdefault(name, set()).add(path)
    return classes


def implemented_classes(text):
    """The classes whose members the file defines (Name::Member at a line's start)."""
    return set(DEFINITION.findall(text))


def own_files(root, path, text):
    """The file itself, its own header and the headers it includes."""
    own = {path} | {GAME + name for name in INCLUDE.findall(text)}
    stem = os.path.splitext(path)[0]
    for ext in (".h", ".hpp"):
        if os.path.exists(os.path.join(root, stem + ext)):
            own.add(stem + ext)
    return own


def ring_prefixes():
    """The ring's files and classes in the world's folders, as the include check lists them."""
    spec = importlib.util.spec_from_file_location("check_includes", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-includes.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return tuple(module.RING)


def check(root):
    classes = declared_classes(root)
    ring = ring_prefixes()
    problems = []
    for prefix in SCANNED:
        for path in source_files(root, prefix):
            if path.startswith(ring):
                continue
            raw = read(os.path.join(root, path))
            own = own_files(root, path, raw)
            text = without_comments(raw)
            implemented = implemented_classes(text)
            for m in STRING.finditer(text):
                literal = m.group(1)
                if not NAME.match(literal) or literal not in classes:
                    continue
                if classes[literal] & own or literal in implemented or literal in EXCEPTIONS.get(path, ((), ""))[0]:
                    continue
                line = text.count("\n", 0, m.start()) + 1
                problems.append(f'{path}:{line}: "{literal}" names a game class as a string')
    return problems


def self_test():
    files = {
        GAME + "GameInterface/AShopState.h": "class AShopState : public AGameState\n{\n};\nclass AForward;\n",
        GAME + "World/AWorld.h": "// \"AShopState\" in a comment is fine\nclass AWorld\n{\n};\n",
        GAME + "World/AWorld.cpp": ('#include "World/AWorld.h"\nconst char* s = "AWorld";\n'
                                    'bool b = IsOn("AShopState");\nconst char* c = "AForward";\n'
                                    '/* "AShopState" */ const char* d = "AShopStateX";\n'),
        GAME + "Services/AFace.h": 'struct AFace\n{\n  const char* n = "a // AShopState";\n};\n',
        GAME + "MiniGame/AGame.cpp": 'const char* s = "AShopState";\n',
        GAME + "GameInterface/Loader/AGameLoader.cpp": 'const char* s = "AShopState";\n',
        GAME + "Services/AStack.h": 'bool IsShop() { return IsOn("AShopState"); }\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        problems = check(root)
    expected = [GAME + 'Services/AStack.h:1: "AShopState" names a game class as a string',
                GAME + 'World/AWorld.cpp:3: "AShopState" names a game class as a string']
    if problems != expected:
        print("self-test failed:\n  " + "\n  ".join(problems or ["(nothing reported)"]))
        return 1
    print("self-test passed")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    problems = check(os.path.abspath(args.root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} class name(s) written as strings in the faces and the world's files")
        return 1
    print("no class name written as a string in the faces and the world's files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
