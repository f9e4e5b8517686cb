#!/usr/bin/env python3
"""Finds file-scope names that two .cpp files of one target both declare.

A unity build compiles a target's sources in batches, each batch one
translation unit, so helpers in anonymous namespaces, statics, file-scope
types and aliases, and macros left defined, meet the other files of their
batch. Which files share a batch changes as files are added, so a name may
be declared at file scope in only one .cpp file of each target.

    check-unity.py --compile-commands build/compile_commands.json

reads each target's sources from the unity files the build writes (their
#include lines) and prints every name declared at file scope in more than
one of them. File scope is read from the layout: declarations start in the
first column, inside `namespace {` or, with `static`, anywhere outside a
class. Exits 1 when it prints anything.
"""
import argparse
import json
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^#include "(.+\.cpp)"$')
DEFINE = re.compile(r'^#\s*define\s+([A-Za-z_]\w*)')
UNDEF = re.compile(r'^#\s*undef\s+([A-Za-z_]\w*)')
NAMESPACE_OPEN = re.compile(r'^namespace\s*([\w:]*)\s*\{')
NAMESPACE_ALIAS = re.compile(r'^namespace\s+([A-Za-z_]\w*)\s*=\s*([\w:]+)\s*;')
TYPE = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?[:{;]?')
ALIAS = re.compile(r'^(?:template\s*<[^>]*>\s*)?using\s+([A-Za-z_]\w*)\s*=')
TYPEDEF = re.compile(r'^typedef\b.*?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*;\s*$')
TYPEDEF_FN = re.compile(r'^typedef\b[^(]*\(\s*\*\s*([A-Za-z_]\w*)\s*\)')
# A declaration of a function or variable: the name before '(', '=', '{',
# '[' or ';', not qualified.
DECL = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:\[\[[^\]]*\]\]\s*)?[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([A-Za-z_]\w*)\s*(?:\(|=|\{|\[|;)')
USING_DECLARATION = re.compile(r'^using\s+((?:[A-Za-z_]\w*)?(?:::[A-Za-z_]\w*)*::([A-Za-z_]\w*))\s*;')
SKIP_WORDS = {'return', 'else', 'if', 'for', 'while', 'switch', 'case', 'delete', 'new', 'operator', 'using',
              'namespace', 'extern', 'friend', 'goto', 'throw', 'typedef'}


def names_of(path, namespace=None):
    """File-scope internal names of one source: name -> (line, alias text).
    With a namespace: the names a header declares in that namespace."""
    try:
        lines = open(path, encoding='utf-8', errors='replace').read().split('\n')
    except OSError:
        return {}
    names = {}
    # Stack of open column-0 blocks: 'anon', 'named' or 'other'.
    stack = []
    defined = {}
    for number, line in enumerate(lines, 1):
        m = DEFINE.match(line)
        if m:
            defined[m.group(1)] = number
            continue
        m = UNDEF.match(line)
        if m:
            defined.pop(m.group(1), None)
            continue
        if not line or line[0] in ' \t#/':
            continue
        m = NAMESPACE_OPEN.match(line)
        if m:
            stack.append(m.group(1) or 'anon')
            continue
        if line.startswith('}') and stack and line.rstrip().startswith('}') and ('namespace' in line or line.strip() == '}'):
            # A namespace's closing brace sits in the first column, as does a
            # function's; only namespace blocks are on the stack.
            if 'namespace' in line:
                stack.pop()
            continue
        in_anon = 'anon' in stack
        m = NAMESPACE_ALIAS.match(line)
        if m:
            # A namespace alias outside any named namespace is file-scope too.
            if namespace is None and (not stack or in_anon):
                names.setdefault(m.group(1), (number, m.group(2)))
            continue
        is_static = line.startswith('static ') or line.startswith('static\t')
        m = USING_DECLARATION.match(line)
        if m:
            # A using-declaration brings a name into its scope: the same name
            # brought in elsewhere from the same place is no clash.
            if namespace is None and (not stack or in_anon):
                names.setdefault(m.group(2), (number, m.group(1).lstrip(':') + ';'))
            continue
        if namespace is not None:
            if stack != [namespace]:
                continue
        elif not (in_anon or is_static):
            continue
        text = line[len('static '):] if is_static else line
        if text.startswith('using ') and '=' not in text:
            continue  # a using-directive names no new entity
        text = re.sub(r'__attribute__\s*\(\(.*?\)\)\s*', '', text)
        text = re.sub(r'^static\s+', '', text)
        text = re.sub(r'^(?:inline|constexpr|const|thread_local|volatile|static|mutable)\s+', '', text)
        text = re.sub(r'^(?:inline|constexpr|const|thread_local|volatile|static|mutable)\s+', '', text)
        for pattern in (TYPE, ALIAS, TYPEDEF_FN, TYPEDEF, DECL):
            m = pattern.match(text)
            if m and m.group(1) not in SKIP_WORDS:
                if text[m.end(1):].lstrip().startswith('::'):
                    break
                before = text[:m.start(1)]
                if before.rstrip().endswith('::'):
                    break
                # An alias may be repeated for the same type.
                alias = ''
                if pattern is ALIAS:
                    alias = ' '.join(text[m.end():].split())
                elif pattern in (TYPEDEF, TYPEDEF_FN):
                    alias = ' '.join(text.split())
                names.setdefault(m.group(1), (number, alias))
                break
    if namespace is None:
        for name, number in defined.items():
            names.setdefault(name, (number, ''))
    return names


USING = re.compile(r'^using namespace ([A-Za-z_]\w*);')
# Namespaces every file may bring in: their names are declared in headers
# that every file includes anyway.
COMMON_NAMESPACES = {'Vorlen', 'std', 'testing'}


def used_namespaces(path):
    try:
        text = open(path, encoding='utf-8', errors='replace').read()
    except OSError:
        return set()
    return {m.group(1) for m in map(USING.match, text.split('\n')) if m} - COMMON_NAMESPACES


def headers_declaring(top):
    """namespace -> headers that open it in the first column."""
    found = defaultdict(list)
    for folder, _, files in os.walk(top):
        if '/build' in folder or '/.git' in folder:
            continue
        for name in files:
            if name.endswith('.h'):
                path = os.path.join(folder, name)
                for line in open(path, encoding='utf-8', errors='replace'):
                    m = NAMESPACE_OPEN.match(line)
                    if m and m.group(1):
                        found[m.group(1)].append(path)
    return found


def targets_from(compile_commands):
    targets = defaultdict(list)
    with open(compile_commands) as handle:
        for entry in json.load(handle):
            unity = entry['file']
            if '/Unity/unity_' not in unity:
                continue
            target = unity.split('/Unity/')[0]
            for line in open(unity, encoding='utf-8'):
                m = INCLUDE.match(line.strip())
                if m:
                    targets[target].append(m.group(1))
    return targets


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--compile-commands', required=True)
    args = parser.parse_args()
    found = 0
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    declaring = headers_declaring(top)
    for target, sources in sorted(targets_from(args.compile_commands).items()):
        where = defaultdict(list)
        for source in sorted(set(sources)):
            for name, (number, alias) in names_of(source).items():
                where[name].append((source, number, alias))
        # A file's `using namespace` reaches the other files of its batch:
        # their file-scope names must not be names of that namespace.
        namespaces = set().union(*(used_namespaces(source) for source in set(sources))) if sources else set()
        for namespace in sorted(namespaces):
            for header in declaring.get(namespace, []):
                for name, (number, _) in names_of(header, namespace).items():
                    if name in where:
                        where[name].append((header, number, namespace + '::' + name + ';'))
        for name, places in sorted(where.items()):
            aliases = {alias for _, _, alias in places}
            if len(places) > 1 and (len(aliases) > 1 or '' in aliases):
                found += 1
                label = os.path.basename(target).replace('.dir', '')
                print(f'{label}: {name}: ' + ', '.join(f'{os.path.relpath(s)}:{n}' for s, n, _ in places))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
