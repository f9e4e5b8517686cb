#!/usr/bin/env python3
"""Plays every mini-game and variant with lazy key patterns and reports the
wins; with --fair, replays the winning scripts as a hand would play them.
See docs/testing.md ("The lazy-play search").

    scripts/lazy-search.py --jobs 3 --runs-log runs.tsv --report lazy.md
    scripts/lazy-search.py --game veggie_patch --seeds 1-20 --jobs 3
    scripts/lazy-search.py --fair --jobs 3 --report fair.md
    scripts/lazy-search.py --list
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lazysearch.cli import run  # noqa: E402

if __name__ == "__main__":
    run()
