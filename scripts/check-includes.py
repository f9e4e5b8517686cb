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
    return None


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
    for source in source_files(top):
        with open(os.path.join(top, source), encoding="utf-8", errors="replace") as stream:
            for number, line in enumerate(stream, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, name = match.groups()
                found = resolve(top, source, quote, name)
                if quote == '"' and not found:
                    problems.append("%s:%d: %s  [reaches no file of the tree]" % (source, number, line.strip()))
                if len(found) > 1:
                    problems.append("%s:%d: %s  [reaches %s]" % (source, number, line.strip(), " and ".join(found)))
                for target in found[:1]:
                    rule = layer_rule(source, target)
                    if rule:
                        problems.append("%s:%d: %s  [%s: %s]" % (source, number, line.strip(), rule, target))
    return problems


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
