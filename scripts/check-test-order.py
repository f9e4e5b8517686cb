#!/usr/bin/env python3
"""Runs every GoogleTest program of a build folder shuffled (a few seeds,
each order twice) and each of its tests alone, one process a test, so that a
test that reads what another one left behind shows.

Each process starts in a fresh, empty folder of its own, with fresh HOME,
XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME folders, and the rest of
the environment ctest gives the program. Of test_demo_world every test that
plays no game is taken; those that start the game ctest already runs each in
a process of its own.

    scripts/check-test-order.py [--build build] [--jobs 3] [--seeds 1,2,3]
                                [--programs REGEX] [--tests REGEX] [--no-alone]
                                [--no-shuffle]

Prints each failure with the command that shows it; the exit status is 1
when anything failed.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# test_demo_world's tests that start the game (played by the real program on
# the demo world): ctest already runs them one per process. Every other test
# of the program is taken.
DEMO_WORLD_GAMES = re.compile(
    r"^(DemoWorldPlay|DemoWorldSave|DemoWorldHudBounds|[^.]*/DemoWorldHudBounds|[^.]*/DemoWorldScript|[^.]*/DemoWorldSanitized)\."
    r"|^DemoWorldFiles\.(EveryFileCutShort|AFileOfEveryKind)"
)


def ctest_programs(build):
    """The gtest programs of the build: path -> (environment, folder), from
    ctest's own list."""
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True, capture_output=True, text=True).stdout
    programs = {}
    for test in json.loads(out).get("tests", []):
        command = test.get("command") or []
        if not command:
            continue
        path = command[0]
        name = os.path.basename(path)
        if not name.startswith("test_") or not os.access(path, os.X_OK):
            continue
        env, cwd = {}, os.path.dirname(path)
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                for item in prop["value"]:
                    key, _, value = item.partition("=")
                    env[key] = value
            elif prop["name"] == "WORKING_DIRECTORY":
                cwd = prop["value"]
        # The first entry of a program carries its own environment.
        programs.setdefault(path, (env, cwd))
    return programs


def list_tests(path, env, cwd):
    out = subprocess.run([path, "--gtest_list_tests"], check=True, capture_output=True, text=True, env=env, cwd=cwd).stdout
    tests, suite = [], ""
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            tests.append(suite + line.split("#")[0].strip())
    return tests


def run(command, env, cwd, timeout):
    """(exit status, output) of the command in fresh user folders."""
    home = tempfile.mkdtemp(prefix="test-order-")
    try:
        full = dict(env)
        full.update(HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config", XDG_CACHE_HOME=home + "/cache")
        try:
            work = home + "/work"
            os.makedirs(work)
            done = subprocess.run(command, env=full, cwd=work, capture_output=True, text=True, errors="replace", timeout=timeout)
            return done.returncode, done.stdout + done.stderr
        except subprocess.TimeoutExpired as expired:
            out = (expired.stdout or b"").decode(errors="replace") if isinstance(expired.stdout, bytes) else (expired.stdout or "")
            return -1, out + "\n(timed out after %d s)" % timeout
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--programs", default=".", help="regex over the programs' names")
    parser.add_argument("--tests", default=".", help="regex over Suite.Name for the runs alone")
    parser.add_argument("--no-alone", action="store_true")
    parser.add_argument("--no-shuffle", action="store_true")
    parser.add_argument("--timeout", type=int, default=900)
    args = parser.parse_args()

    base_env = dict(os.environ)
    programs = {p: v for p, v in ctest_programs(args.build).items() if re.search(args.programs, os.path.basename(p))}
    jobs = []  # (label, command, env, cwd)
    for path, (env, cwd) in sorted(programs.items()):
        name = os.path.basename(path)
        full_env = dict(base_env)
        full_env.update(env)
        tests = list_tests(path, full_env, cwd)
        if name == "test_demo_world":
            tests = [t for t in tests if not DEMO_WORLD_GAMES.search(t)]
            if not tests:
                continue
        filter_all = ":".join(tests) if name == "test_demo_world" else "*"
        if not args.no_shuffle:
            for seed in args.seeds.split(","):
                command = [path, "--gtest_brief=1", "--gtest_shuffle", "--gtest_repeat=2", "--gtest_random_seed=" + seed, "--gtest_filter=" + filter_all]
                jobs.append(("%s shuffled, seed %s" % (name, seed), command, full_env, cwd))
        if not args.no_alone:
            for test in tests:
                if re.search(args.tests, test):
                    jobs.append(("%s %s alone" % (name, test), [path, "--gtest_brief=1", "--gtest_filter=" + test], full_env, cwd))

    print("%d programs, %d runs" % (len(programs), len(jobs)), flush=True)
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run, command, env, cwd, args.timeout): (label, command) for label, command, env, cwd in jobs}
        for future in concurrent.futures.as_completed(futures):
            label, command = futures[future]
            status, output = future.result()
            if status != 0:
                failures += 1
                print("FAILED (%d): %s\n  %s\n%s" % (status, label, " ".join(command), output[-4000:]), flush=True)
    print("%d of %d runs failed" % (failures, len(jobs)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
