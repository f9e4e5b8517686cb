#!/usr/bin/env python3
"""The cost of the demo world's end-to-end runs, from a ctest log.

Every run of the game prints "[demo-run] <what> <back end>: wall W s,
processor P s" (tests/DemoWorld/DemoRunSupport.cpp). This sums them per
script (or test) and back end, and prints the average processor time per
script against the budget in docs/performance.md:

    scripts/demo-run-costs.py build/Testing/Temporary/LastTest.log
"""
import re
import sys

BUDGET_SECONDS = 9.0
LINE = re.compile(r"\[demo-run\] (\S+) (OpenGL|recording): wall ([0-9.]+) s, processor ([0-9.]+) s")


def read_costs(path):
    """{what: {back end: [runs, wall, processor]}} in the order first seen."""
    costs = {}
    with open(path, errors="replace") as log:
        for line in log:
            match = LINE.search(line)
            if not match:
                continue
            what, backend = match.group(1), match.group(2)
            entry = costs.setdefault(what, {}).setdefault(backend, [0, 0.0, 0.0])
            entry[0] += 1
            entry[1] += float(match.group(3))
            entry[2] += float(match.group(4))
    return costs


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    costs = read_costs(sys.argv[1])
    if not costs:
        print("demo runs: none in " + sys.argv[1])
        return 0
    print("demo runs (wall / processor seconds; runs):")
    print(f"  {'script or test':<58} {'OpenGL':>22} {'recording':>22}")
    scripts = 0
    script_seconds = 0.0
    total = [0.0, 0.0]
    for what, backends in sorted(costs.items(), key=lambda item: -sum(e[2] for e in item[1].values())):
        cells = []
        for backend in ("OpenGL", "recording"):
            entry = backends.get(backend)
            cells.append(f"{entry[1]:7.1f} / {entry[2]:6.1f}; {entry[0]:3d}" if entry else "")
            if entry:
                total[0] += entry[1]
                total[1] += entry[2]
        print(f"  {what:<58} {cells[0]:>22} {cells[1]:>22}")
        # Scripts are named by their file ("farm_walk"), tests by Suite.Name.
        if "." not in what:
            scripts += 1
            script_seconds += sum(e[2] for e in backends.values())
    print(f"  all runs: wall {total[0]:.1f} s, processor {total[1]:.1f} s")
    if scripts:
        print(f"  scripts: {scripts}, processor {script_seconds / scripts:.1f} s a script on average "
              f"(budget {BUDGET_SECONDS:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
