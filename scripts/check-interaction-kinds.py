#!/usr/bin/env python3
"""Checks that the programs which read interaction files know every kind.

Interaction files name their requirement and activity kinds, which the
interaction manager makes by class name; a kind whose object a program does
not link is never registered there, and its blocks are read as a kind of
none. The kinds are the classes of the class table (tests/Static/ClassTable.inc,
which the static test holds against the real registrations) below
AInteractionActivity and AInteractionRequirement that data may create and
name (their names end in "Activity" and "Requirement").

    check-interaction-kinds.py --class-table tests/Static/ClassTable.inc PROGRAM...

reads each program's defined symbols (nm) and prints, per program, every
kind whose class record it lacks. Exits 1 when it prints a missing kind or
finds no kinds at all.
"""
import argparse
import re
import subprocess
import sys

ROW = re.compile(r'\{"(\w+)", "(\w+)", \d+, \d+, (\w+)\}')
BASES = ('AInteractionActivity', 'AInteractionRequirement')
RECORD = re.compile(r'^\S+ \S (\w+)::ms_oClass$', re.M)


def kinds_of(table_text):
    rows = ROW.findall(table_text)
    parents = {name: parent for name, parent, _ in rows}
    creatable = {name for name, _, how in rows if how == 'kCreate'}

    def base_of(name):
        while name in parents:
            name = parents[name]
            if name in BASES:
                return name
        return None

    # Data names a kind by the class name without "A" and the base's last
    # word ("walk" for AWalkActivity): only such names are kinds.
    def is_kind(name):
        base = base_of(name)
        return base is not None and name.endswith(base[len('AInteraction'):])

    return sorted(name for name in creatable if is_kind(name))


def records_of(program):
    out = subprocess.run(['nm', '--defined-only', '-C', program], capture_output=True, text=True, check=True).stdout
    return set(RECORD.findall(out))


def self_test():
    table = '''{"AInteractionActivity", "TObject", 0, 1, kNoCreate},
{"AWalkActivity", "AInteractionActivity", 0, 1, kCreate},
{"ABranchActivity", "AInteractionActivity", 0, 1, kCreate},
{"ASideActivity", "ABranchActivity", 0, 1, kCreate},
{"AInteractionActivityBoolean", "AInteractionActivity", 0, 1, kCreate},
{"APlaceholderActivity", "AInteractionActivity", 0, 1, kNoCreate},
{"AGameState", "TObject", 0, 1, kCreate},'''
    assert kinds_of(table) == ['ABranchActivity', 'ASideActivity', 'AWalkActivity'], kinds_of(table)
    symbols = '0000000000401000 B AWalkActivity::ms_oClass\n0000000000401100 T AWalkActivity::Update()\n'
    assert RECORD.findall(symbols) == ['AWalkActivity']
    print('self-test passed')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--class-table')
    parser.add_argument('--self-test', action='store_true')
    parser.add_argument('programs', nargs='*')
    args = parser.parse_args()
    if args.self_test:
        self_test()
        return 0
    with open(args.class_table, encoding='utf-8') as table:
        kinds = kinds_of(table.read())
    if not kinds:
        print('no interaction kinds in %s' % args.class_table)
        return 1
    failed = False
    for program in args.programs:
        records = records_of(program)
        missing = [kind for kind in kinds if kind not in records]
        for kind in missing:
            print('%s: does not know the interaction kind %s' % (program, kind))
        failed = failed or bool(missing)
    if not failed:
        print('%d programs know the same %d interaction kinds' % (len(args.programs), len(kinds)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
